/*
 * Runs the clean-up on small databases and reads back what is left. It covers which weighings go,
 * the new order and ids, the choice of backup name, copies left behind under an nw name, the
 * refusal while the database is in use, and the state after a failure. The tests write rows
 * through the fixture's helpers, run LimpiarBaseDatos, mostly through limpiar, and compare the
 * weighing numbers with the expected lists in sequence, so order is checked along with content.
 * The returned report carries the result, the copy's path, the error and the table that failed.
 */
#include "pesadasprueba.h"

#include "data/cerrojobasedatos.h"

#include <QDir>
#include <QFile>

namespace {

// A weighing that stays and one of each kind that goes.
const QList<Pesada> kMezcla = {
    {1, 1, fecha(2024, 3, 5, 10), 15000.0, 6000.0},
    {2, Variant(), fecha(2024, 3, 5, 11), 15000.0, 6000.0}, // no platform
    {3, 1, Variant(), 15000.0, 6000.0},                     // no exit date
    {4, 1, fecha(1899, 12, 30, 9), 15000.0, 6000.0},        // a time of day with no date
    {5, 1, fecha(2024, 3, 4, 8), 0.0, 0.0},                 // both weights zero
    {6, 1, fecha(2024, 3, 4, 9), 0.0, 12000.0},
};
// The survivors by ascending exit date: number 6 left on 4 March, number 1 on 5 March.
const QList<int> kValidasMezcla = {6, 1};

} // namespace

class LimpiezaTest : public PesadasPrueba {
protected:
    // Runs the clean-up and checks that no transaction is left open in the workspace, whether the
    // run succeeded or failed.
    InformeLimpieza limpiar() {
        InformeLimpieza r = LimpiarBaseDatos();
        EXPECT_EQ(ws().TransactionLevel(), 0);
        return r;
    }
};

TEST_F(LimpiezaTest, BackupNamesAreTheFirstFreeOnesAndNoneFreeChangesNothing) {
    escribir("PESADA", kMezcla);
    InformeLimpieza r = limpiar();
    ASSERT_TRUE(r.hecha()) << TextoInformeLimpieza(r).toStdString();
    EXPECT_EQ(r.copia, QDir(dir.path()).filePath("MvxBak01.mdb"));
    // the copy holds the database as it was
    {
        // Opening the copy and counting its rows shows that it is a usable database taken before
        // the cleaning: six rows, where the cleaned table keeps two.
        dao::Database copia = ws().OpenDatabase(r.copia);
        EXPECT_EQ(cuenta(copia, "SELECT count(*) FROM PESADA"), kMezcla.size());
        copia.Close();
    }
    // 01 is taken, so this run uses 02. Once 01 is deleted the next run goes back to it instead of
    // moving on to 03, since the first gap wins.
    EXPECT_EQ(limpiar().copia, dir.file("MvxBak02.mdb"));
    QFile::remove(dir.file("MvxBak01.mdb"));
    EXPECT_EQ(limpiar().copia, dir.file("MvxBak01.mdb"));

    // The table still holds 6 and 1 from the earlier runs, and the six new rows are added after
    // them.
    escribir("PESADA", kMezcla);
    // 01 and 02 exist already, so filling 03 to 99 leaves no name free.
    for (int n = 3; n <= 99; ++n)
        dir.write(QString("MvxBak%1.mdb").arg(n, 2, 10, QChar('0')), "x");
    r = limpiar();
    EXPECT_EQ(r.resultado, ResultadoLimpieza::SinNombreCopia);
    EXPECT_TRUE(r.copia.isEmpty());
    // Reads 6, 1, 1, 2, 3, 4, 5, 6: without a copy not a single row is removed or moved.
    EXPECT_EQ(numeros("PESADA"), kValidasMezcla + QList<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(TextoInformeLimpieza(r).contains("MvxBak99.mdb"));
}

TEST_F(LimpiezaTest, InvalidRowsGoAndTheOthersStay) {
    struct Caso {
        const char* nombre;
        Pesada pesada;
        bool queda;
    };
    // The zero date, 30 December 1899, is day 0 and the time is a fraction of a day. 11:59 is
    // about 0.499 and goes, while 13:00 is about 0.542 and stays, as if rounded to the nearest
    // day. A weighing goes for its weights only when both are zero; a missing weight does not
    // count as zero.
    const Caso casos[] = {
        {"a whole weighing", {1, 2, fecha(2024, 1, 2, 8), 30000.0, 12000.0}, true},
        {"no platform", {2, Variant(), fecha(2024, 1, 2, 8), 30000.0, 12000.0}, false},
        {"no exit date", {3, 2, Variant(), 30000.0, 12000.0}, false},
        {"the zero date", {4, 2, fecha(1899, 12, 30), 30000.0, 12000.0}, false},
        {"a morning with no date", {5, 2, fecha(1899, 12, 30, 11, 59), 30000.0, 12000.0}, false},
        {"an afternoon with no date", {6, 2, fecha(1899, 12, 30, 13), 30000.0, 12000.0}, true},
        {"the day after the zero date", {7, 2, fecha(1899, 12, 31), 30000.0, 12000.0}, true},
        {"both weights zero", {8, 2, fecha(2024, 1, 2, 8), 0.0, 0.0}, false},
        {"entry zero, exit 12000", {9, 2, fecha(2024, 1, 2, 8), 0.0, 12000.0}, true},
        {"entry 12000, exit zero", {10, 2, fecha(2024, 1, 2, 8), 12000.0, 0.0}, true},
        {"entry without value, exit zero", {11, 2, fecha(2024, 1, 2, 8), Variant(), 0.0}, true},
        {"no weights at all", {12, 2, fecha(2024, 1, 2, 8), Variant(), Variant()}, true},
    };
    QList<Pesada> todas;
    for (const Caso& c : casos)
        todas << c.pesada;
    escribir("PESADA", todas);
    // The same rows in a second table show that the rules do not depend on which weighings table
    // holds them.
    escribir("PESADA01", todas);
    ASSERT_TRUE(limpiar().hecha());
    for (const char* tabla : {"PESADA", "PESADA01"}) {
        const QList<int> quedan = numeros(tabla);
        // Checks each weighing on its own, so a failure names the case and the table; order is
        // left to other tests.
        for (const Caso& c : casos)
            EXPECT_EQ(quedan.contains(c.pesada.numpes), c.queda) << tabla << ": " << c.nombre;
    }
}

TEST_F(LimpiezaTest, EveryWeighingsTableIsRebuiltInExitDateOrderAndNoOtherTable) {
    // Sorted by exit they read 13 (2021), 11 (2023), 14 (2 May 2024 at 23:59), 10 and 12 (both 3
    // May). The pair with equal dates shows that ties keep their former order.
    const QList<Pesada> desordenadas = {
        {10, 1, fecha(2024, 5, 3), 9000.0, 3000.0}, {11, 1, fecha(2023, 1, 9), 9000.0, 3000.0},
        {12, 1, fecha(2024, 5, 3), 9000.0, 3000.0}, // same exit as 10: stays after it
        {13, 1, fecha(2021, 7, 1), 9000.0, 3000.0}, {14, 1, fecha(2024, 5, 2, 23, 59), 9000.0, 3000.0},
    };
    // ids that do not start at 1
    escribir("PESADA02",
             {{90, 1, fecha(2024, 1, 1), 9000.0, 3000.0}, {91, 1, fecha(2024, 1, 1), 9000.0, 3000.0}});
    // Pesada07 differs in letter case and PESOS in name, so neither counts as a weighings table
    // and both must come through unsorted.
    for (const char* tabla : {"PESADA", "PESADA01", "PESADA02", "Pesada07", "PESOS"})
        escribir(tabla, desordenadas);
    {
        dao::Database db = abrir();
        // Numbers 90 and 91 took the first ids, so the rows left in PESADA02 start at a higher one
        // and the renumbering can be seen.
        db.Execute("delete from PESADA02 where NUMPES >= 90");
        db.Close();
    }
    ASSERT_TRUE(limpiar().hecha());
    dao::Database db = abrir();
    for (const char* tabla : {"PESADA", "PESADA01", "PESADA02"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(numeros(tabla), (QList<int>{13, 11, 14, 10, 12}));
        // Five rows with ids from 1 to 5: the rebuild numbers them afresh in their new order.
        EXPECT_EQ(cuenta(db, QString("SELECT min(ID) FROM %1").arg(tabla)), 1);
        EXPECT_EQ(cuenta(db, QString("SELECT max(ID) FROM %1").arg(tabla)), 5);
        // full layout and indexes, and new rows go on from the last id
        EXPECT_EQ(nombres(db.TableDefs()[tabla].Fields()).size(), CamposPesadas().size());
        EXPECT_EQ(db.TableDefs()[tabla].Indexes().Count(), static_cast<int>(IndicesPesadas().size()));
        escribir(db, tabla, {{99, 1, fecha(2025, 1, 1), 1.0, 2.0}});
        // The highest id was 5, so the new row gets 6.
        EXPECT_EQ(cuenta(db, QString("SELECT ID FROM %1 WHERE NUMPES = 99").arg(tabla)), 6);
    }
    for (const char* tabla : {"Pesada07", "PESOS"})
        EXPECT_EQ(numeros(tabla), (QList<int>{10, 11, 12, 13, 14})) << tabla;
    EXPECT_FALSE(tablas().contains("nwPESADA"));
    // the stored query still reads the active table
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM QPESA"), 6);
    db.Close();
}

TEST_F(LimpiezaTest, AnOlderTableLosesOrigenAndDestinoAndKeepsEverythingElse) {
    escribir("PESADA01", {{1, 3, fecha(2020, 2, 2, 14, 30), 21000.0, 8000.0}});
    {
        dao::Database db = abrir();
        dao::TableDef td = db.TableDefs()["PESADA01"];
        // Two columns outside the current layout, added to a table that already holds a row.
        // Unlike the EXTRA column of the failure test, these two are dropped without stopping the
        // rebuild.
        AgregarCampo(td, "ORIGEN", -1, dao::dbText, 30);
        AgregarCampo(td, "Destino", -1, dao::dbText, 30);
        db.Execute(
            "update PESADA01 set ORIGEN = 'Cantera', Destino = 'Obra', CODCLI = 4, NOMAX3 = 'Tercero', "
            "FCH_ENT = #2/2/2020#, MERMA = 20, Importe = 130.5, ES_TARA = True, REMOLQ = 'R1'");
        db.Close();
    }
    ASSERT_TRUE(limpiar().hecha());
    dao::Database db = abrir();
    QStringList esperados;
    for (const CampoTabla& c : CamposPesadas())
        esperados << c.nombre;
    // The field list must equal the current layout, order included, which also proves that ORIGEN
    // and Destino are gone.
    EXPECT_EQ(nombres(db.TableDefs()["PESADA01"].Fields()), esperados);
    dao::Recordset rs = db.OpenRecordset("PESADA01");
    ASSERT_FALSE(rs.Eof());
    // The values cover several types, so that a column copied into the wrong place or converted
    // badly shows up.
    EXPECT_EQ(rs.Value("NUMPES").toLong(), 1);
    EXPECT_EQ(rs.Value("NUMBAS").toLong(), 3);
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 4);
    EXPECT_EQ(rs.Value("MATRIC").toString(), "M1");
    EXPECT_EQ(rs.Value("REMOLQ").toString(), "R1");
    EXPECT_EQ(rs.Value("NOMAX3").toString(), "Tercero");
    EXPECT_EQ(rs.Value("FCH_ENT").toDate(), QDateTime(QDate(2020, 2, 2), QTime(0, 0)));
    EXPECT_EQ(rs.Value("FCH_SAL").toDate(), QDateTime(QDate(2020, 2, 2), QTime(14, 30)));
    EXPECT_EQ(rs.Value("PES_ENT").toDouble(), 21000.0);
    EXPECT_EQ(rs.Value("PES_SAL").toDouble(), 8000.0);
    EXPECT_EQ(rs.Value("MERMA").toDouble(), 20.0);
    // A Single holds fewer digits than a Double, so this is compared as a float with a small
    // tolerance.
    EXPECT_FLOAT_EQ(rs.Value("Importe").toSingle(), 130.5f);
    EXPECT_TRUE(rs.Value("ES_TARA").toBool());
    rs.Close();
    db.Close();
}

TEST_F(LimpiezaTest, LeftoverCopiesAreDeletedOnlyBesideTheirTableAndRenamedBackOtherwise) {
    escribir("PESADA01", kMezcla);
    // a half-filled copy beside its table, and a full copy whose table is gone
    escribir("nwPESADA01", {{1, 1, fecha(2024, 3, 5, 10), 15000.0, 6000.0}});
    // There is no PESADA02, so this copy holds the sole rows. It is renamed back and then cleaned
    // like the rest: 31 has no exit date and goes, and 32, from 2023, comes before 30.
    escribir("nwPESADA02", {{30, 1, fecha(2024, 1, 1), 5000.0, 2000.0},
                            {31, 1, Variant(), 5000.0, 2000.0},
                            {32, 1, fecha(2023, 1, 1), 5000.0, 2000.0}});
    // another letter case holds the name: neither is known to be whole, both stay
    escribir("nwPESADA03", {{40, 1, fecha(2024, 1, 1), 5000.0, 2000.0}});
    escribir("Pesada03", {{41, 1, fecha(2024, 1, 1), 5000.0, 2000.0}});
    ASSERT_TRUE(limpiar().hecha());
    // The row of the half-filled copy must not turn up twice here; the table beside it was the
    // complete one.
    EXPECT_EQ(numeros("PESADA01"), kValidasMezcla);
    EXPECT_EQ(numeros("PESADA02"), (QList<int>{32, 30}));
    EXPECT_EQ(numeros("nwPESADA03"), QList<int>{40});
    EXPECT_EQ(numeros("Pesada03"), QList<int>{41});
    const QStringList t = tablas();
    EXPECT_FALSE(t.contains("nwPESADA01"));
    EXPECT_FALSE(t.contains("nwPESADA02"));

    // a copy in the way of a rebuild under another letter case is never filled with its rows
    escribir("PESADA04", kMezcla);
    // The rebuild of PESADA04 needs the name nwPESADA04, and SQLite does not tell table names
    // apart by letter case. Creating the copy therefore fails with errTableExists, and both tables
    // keep their rows.
    escribir("NWPESADA04", {{50, 1, fecha(2024, 1, 1), 5000.0, 2000.0}});
    const InformeLimpieza r = limpiar();
    EXPECT_EQ(r.resultado, ResultadoLimpieza::Fallida);
    EXPECT_EQ(r.error, dao::errTableExists);
    EXPECT_EQ(r.tabla, "PESADA04");
    EXPECT_EQ(numeros("PESADA04"), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(numeros("NWPESADA04"), QList<int>{50});
}

TEST_F(LimpiezaTest, ARunRefusesWhileTheDatabaseIsInUse) {
    escribir("PESADA", kMezcla);
    struct Caso {
        const char* nombre;
        std::function<std::function<void()>()> ocupar; // returns what frees it again
        ResultadoLimpieza resultado;
    };
    const Caso casos[] = {
        {"an operation's transaction",
         [] {
             // The open transaction belongs to this same program, hence EnUsoAqui and not
             // EnUsoOtraEstacion.
             ws().BeginTrans();
             return [] { ws().Rollback(); };
         },
         ResultadoLimpieza::EnUsoAqui},
        {"another station",
         [] {
             // A second lock object on the same database plays the other station. It is shared so
             // that it lives until the returned function frees it.
             auto otra = std::make_shared<CerrojoBaseDatos>(base());
             EXPECT_TRUE(otra->compartido());
             return [otra] { otra->liberar(); };
         },
         ResultadoLimpieza::EnUsoOtraEstacion},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::function<void()> liberar = c.ocupar();
        // Called directly, because limpiar expects transaction level 0 and the first case still
        // has its transaction open at this point.
        InformeLimpieza r = LimpiarBaseDatos();
        // Freed before the checks, which read the table again.
        liberar();
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_FALSE(dir.exists("MvxBak01.mdb"));
        EXPECT_EQ(numeros("PESADA").size(), kMezcla.size());
        EXPECT_FALSE(TextoInformeLimpieza(r).isEmpty());
    }
}

TEST_F(LimpiezaTest, TheStationKeepsItsSharedLockAfterARun) {
    // Starting the database takes the station's shared lock, which the run must give back in the
    // same state.
    ASSERT_TRUE(IniciarBaseDatos());
    dao::Database abierta = abrir(); // the program's own connection does not count as use
    ASSERT_TRUE(limpiar().hecha());
    CerrojoBaseDatos otra(base());
    // Exclusive access is refused because this station still holds its shared lock, while another
    // shared one is granted. Both are needed: the first shows the lock was not lost, the second
    // that it did not stay exclusive.
    EXPECT_FALSE(otra.exclusivo());
    EXPECT_TRUE(otra.compartido(0));
    // The connection opened before the run must still work after it. No weighings were written in
    // this test, so the count is 0.
    EXPECT_EQ(cuenta(abierta, "SELECT count(*) FROM PESADA"), 0);
    abierta.Close();
}

TEST_F(LimpiezaTest, AFailedRebuildLeavesItsTableAsItWasAndTellsWhereTheCopyIs) {
    escribir("PESADA", kMezcla);
    escribir("PESADA01", kMezcla);
    {
        dao::Database db = abrir();
        // A column outside the layout makes the rebuild of PESADA01 fail after PESADA has been
        // done.
        AgregarCampo(db.TableDefs()["PESADA01"], "EXTRA", -1, dao::dbLong, 0);
        db.Close();
    }
    const InformeLimpieza r = limpiar();
    ASSERT_EQ(r.resultado, ResultadoLimpieza::Fallida);
    EXPECT_EQ(r.tabla, "PESADA01");
    EXPECT_EQ(r.copia, dir.file("MvxBak01.mdb"));
    EXPECT_EQ(numeros("PESADA"), kValidasMezcla);                   // done before
    // The invalid rows 2 to 5 are still there, so the deletion was undone together with the
    // rebuild.
    EXPECT_EQ(numeros("PESADA01"), (QList<int>{1, 2, 3, 4, 5, 6})); // not even cleaned
    EXPECT_FALSE(tablas().contains("nwPESADA01"));
    const QString texto = TextoInformeLimpieza(r);
    EXPECT_TRUE(texto.contains("PESADA01: (")) << texto.toStdString();
    // The path closes the message, so the user learns where the original is even though the run
    // failed.
    EXPECT_TRUE(texto.endsWith("Hay una copia de la base original en:\n" + r.copia)) << texto.toStdString();
}

TEST_F(LimpiezaTest, AMissingDatabaseFailsWithoutACopy) {
    // With the database gone the run must fail at once. It must not create an empty database in
    // its place, nor a copy, nor mention one in the text.
    QFile::remove(base());
    const InformeLimpieza r = limpiar();
    EXPECT_EQ(r.resultado, ResultadoLimpieza::Fallida);
    EXPECT_EQ(r.error, dao::errFileNotFound);
    EXPECT_TRUE(r.copia.isEmpty());
    EXPECT_FALSE(dir.exists("MvxBak01.mdb"));
    EXPECT_FALSE(QFileInfo::exists(base()));
    EXPECT_FALSE(TextoInformeLimpieza(r).contains("Hay una copia"));
}
