/*
 * Imports an older database into the current one and checks the converted rows, the outcome, the
 * counts per table, the message and the backup. Where a test builds an older file, it does so in
 * an inner block, so that the file is closed before ImportarBaseAntigua opens it. Two tests
 * replace the reader factory to make a table fail part-way, by an error in the reading or by a
 * full disk. A parameterised test covers the stops that must leave everything untouched, and the
 * last one covers the search for the older file.
 */
#include "compat/dao/objects.h"
#include "compat/trebuc/utilidades.h"
#include "data/copiaseguridad.h"
#include "data/plantilla.h"
#include "importacionprueba.h"
#include "startup/matriculas.h"

#include <QDateTime>
#include <QDir>
#include <functional>
#include <map>
#include <sqlite3.h>

namespace {

class Zorb2MvxTest : public ImportacionPrueba {};

// The files of a folder, without the side files of a database open at the time.
QStringList ficheros(const QString& carpeta) {
    QStringList out;
    // SQLite makes the -wal and -shm files while connections are open and normally removes them
    // with the last one. Listing them would make a before-and-after comparison depend on who has
    // the database open.
    for (const QString& f : QDir(carpeta).entryList(QDir::Files))
        if (!f.endsWith("-wal") && !f.endsWith("-shm")) out << f;
    return out;
}

// The number 123 has to become the text "000123" in the vehicles, the weighings in transit and the
// finished weighings alike, or the rows would no longer refer to the same vehicle.
TEST_F(Zorb2MvxTest, VehicleCodesBecomeSixDigitsWhereverTheyAreUsed) {
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        b.fila("VEHICU", {{"CODVEH", 123}, {"MATRIC", "1234BCD"}, {"TARA", 14200.0}});
        b.fila("TRANSITO", {{"IDENTI", 1}, {"CODVEH", 123}, {"MATRIC", "1234BCD"}, {"BtoEnt", true}, {"NOMAX1", "X"}});
        // This row has no vehicle code. It must stay without one, not turn into a code made of
        // zeros.
        b.fila("TRANSITO", {{"IDENTI", 2}, {"MATRIC", "9999ZZZ"}, {"BtoEnt", false}});
        b.fila("PESADA", {{"NUMPES", 10}, {"CODVEH", 123}});
        b.fila("PESADA", {{"NUMPES", 11}});
    }
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    EXPECT_EQ(r.fin, FinImportacion::Importada) << InformeImportacion(r).toStdString();
    EXPECT_EQ(mensajes.count(), 0);

    EXPECT_EQ(valor("VEHICU", "CODVEH", "MATRIC", "1234BCD").toString(), "000123");
    // The older layout has no fMATRI column: the import has to work it out from the plate, and the
    // expected value comes from the same function the program uses.
    EXPECT_EQ(valor("VEHICU", "fMATRI", "CODVEH", "000123").toString(),
              NormalizarMatricula(Variant("1234BCD")).toString());
    EXPECT_EQ(valor("VEHICU", "TARA", "CODVEH", "000123").toDouble(), 14200.0);

    EXPECT_EQ(valor("TRANSITO", "CODVEH", "IDENTI", 1).toString(), "000123");
    EXPECT_TRUE(valor("TRANSITO", "CODVEH", "IDENTI", 2).isNull());
    // a first weighing that was the loaded one
    EXPECT_EQ(valor("TRANSITO", "BtoEnt", "IDENTI", 1).toLong(), 2);
    // The older column is a yes/no and the new one holds a number: true becomes 2, while false
    // becomes Null and not 0.
    EXPECT_TRUE(valor("TRANSITO", "BtoEnt", "IDENTI", 2).isNull());
    // The older row holds "X" in this column, and the text is not carried over.
    EXPECT_TRUE(valor("TRANSITO", "NOMAX1", "IDENTI", 1).isNull());

    EXPECT_EQ(valor("PESADA", "CODVEH", "NUMPES", 10).toString(), "000123");
    EXPECT_TRUE(valor("PESADA", "CODVEH", "NUMPES", 11).isNull());
}

// Two cases are kept apart: a column the older table does not have is filled with empty text or
// zero, while a column it has but left without value stays Null.
TEST_F(Zorb2MvxTest, FieldsTheOlderTablesLackGetEmptyTextOrZero) {
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        b.fila("CLIENTE", {{"CODCLI", 5}, {"NOMCLI", "ACME"}, {"DIRCLI1", "Calle Mayor 1"}});
        b.fila("PRODUC", {{"CODPRD", 7}, {"NOMPRD", "Grava"}, {"PRECIO1", 12.5}});
        b.fila("PESADA", {{"NUMPES", 1}, {"PES_ENT", 30000.0}, {"PES_SAL", 12000.0}});
    }
    ASSERT_EQ(ImportarBaseAntigua(antigua()).fin, FinImportacion::Importada);

    // the tax identification is newer than the older customers
    EXPECT_EQ(valor("CLIENTE", "NIFCLI", "CODCLI", 5), Variant(QString("")));
    EXPECT_EQ(valor("CLIENTE", "DIRCLI1", "CODCLI", 5).toString(), "Calle Mayor 1");
    // an older field without value keeps none
    EXPECT_TRUE(valor("CLIENTE", "DIRCLI2", "CODCLI", 5).isNull());
    EXPECT_EQ(valor("PRODUC", "AUXILIAR", "CODPRD", 7), Variant(QString("")));
    // The variant is built from an int32_t, so the comparison is with a numeric zero and not with
    // an empty text.
    EXPECT_EQ(valor("PRODUC", "TipoIVA", "CODPRD", 7), Variant(int32_t(0)));
    EXPECT_EQ(valor("PRODUC", "DOSIFICAR", "CODPRD", 7).toLong(), 0);
    EXPECT_EQ(valor("PRODUC", "PRECIO1", "CODPRD", 7).toDouble(), 12.5);
    EXPECT_EQ(valor("PESADA", "REMOLQ", "NUMPES", 1), Variant(QString("")));
    EXPECT_EQ(valor("PESADA", "Importe", "NUMPES", 1).toDouble(), 0.0);
    EXPECT_EQ(valor("PESADA", "PES_SAL", "NUMPES", 1).toDouble(), 12000.0);
}

TEST_F(Zorb2MvxTest, OlderSeriesTablesBecomeSeriesWithEmptyOnesForGaps) {
    // the current installation had series up to B
    NuevoBloque();
    // The starting point matters: with one series beyond the default already there, the import has
    // to replace the old count and not merely set a first one.
    ASSERT_EQ(General().UltimoBloque, 1);
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        // The tables are created out of order, in mixed case and without a number 02, so the
        // series must come from the number in the name. The current database should end with
        // PESADA, PESADA01, an empty PESADA02 and PESADA03.
        b.tabla("Pesada03");
        b.tabla("PESADA01");
        b.fila("PESADA", {{"NUMPES", 1}});
        b.fila("PESADA01", {{"NUMPES", 100}});
        b.fila("PESADA01", {{"NUMPES", 101}});
        b.fila("Pesada03", {{"NUMPES", 300}});
    }
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    ASSERT_EQ(r.fin, FinImportacion::Importada) << InformeImportacion(r).toStdString();

    // The highest older number decides both the last and the active series. The gap at 02 counts
    // as a series, which is why the result is 3 although only two numbered tables were read.
    EXPECT_EQ(General().UltimoBloque, 3);
    EXPECT_EQ(General().BloqueActivo, 3);
    EXPECT_EQ(General().TablaPesadas, "PESADA03");
    EXPECT_EQ(columna("PESADA", "NUMPES"), (VariantList{1}));
    EXPECT_EQ(columna("PESADA01", "NUMPES"), (VariantList{100, 101}));
    EXPECT_EQ(filas("PESADA02"), 0);
    EXPECT_EQ(columna("PESADA03", "NUMPES"), (VariantList{300}));
    dao::Database db = abrir();
    // The stored query names its table in its text, so it must be rewritten for the active series
    // or it would go on reading another one.
    EXPECT_TRUE(db.QueryDefs()["QPESA"].SQL().contains("PESADA03"));
    db.Close();
}

TEST_F(Zorb2MvxTest, WithoutOlderSeriesTheDefaultSeriesEndsActive) {
    // Two new series are added first, so that ending at 0 shows a real reset and not a value that
    // was there from the start.
    NuevoBloque();
    NuevoBloque();
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
    }
    ASSERT_EQ(ImportarBaseAntigua(antigua()).fin, FinImportacion::Importada);
    EXPECT_EQ(General().UltimoBloque, 0);
    EXPECT_EQ(General().BloqueActivo, 0);
    EXPECT_EQ(General().TablaPesadas, "PESADA");
    // what a later start reads
    bool ok = false;
    // The settings are read again, so the check below would catch a reset made only in memory.
    LeerGeneral(ok);
    EXPECT_EQ(General().UltimoBloque, 0);
}

// NUMPES does not identify a weighing: copying must neither replace a row with the same number nor
// refuse it.
TEST_F(Zorb2MvxTest, WeighingsThatShareANumberAreAllKept) {
    // the template goes missing: the import makes it again
    ASSERT_TRUE(QFile::remove(RutaPrograma(kNombrePlantilla)));
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        // two shares of a split load, and a number used again after the counter wrapped
        b.fila("PESADA", {{"NUMPES", 7}, {"PES_ENT", 30000.0}, {"CODCLI", 1}});
        b.fila("PESADA", {{"NUMPES", 7}, {"PES_ENT", 30000.0}, {"CODCLI", 2}});
        b.fila("PESADA", {{"NUMPES", 8}, {"PES_ENT", 15000.0}});
        b.fila("PESADA", {{"NUMPES", 7}, {"PES_ENT", 9000.0}, {"CODCLI", 3}});
    }
    ASSERT_EQ(ImportarBaseAntigua(antigua()).fin, FinImportacion::Importada);
    // The expected list follows the order in which the rows were written, with the last 7 after
    // the 8, so rows are neither merged nor sorted by number.
    EXPECT_EQ(columna("PESADA", "NUMPES"), (VariantList{7, 7, 8, 7}));
    // The weighing numbered 8 was written without a customer and keeps a Null in its place in the
    // list.
    EXPECT_EQ(columna("PESADA", "CODCLI"), (VariantList{1, 2, Variant::null(), 3}));
    EXPECT_EQ(columna("PESADA", "PES_ENT"), (VariantList{30000.0, 30000.0, 15000.0, 9000.0}));
}

TEST_F(Zorb2MvxTest, AnUnreadableOlderFileLeavesTheDatabaseAsTheBackup) {
    clienteActual(1, "ANTES");
    // The 42 characters repeated 200 times make 8400 bytes, enough to hold a database header, so
    // the file is refused for its content and not for its length.
    dir.write("camion.mdb", QByteArray("this is no database at all, just some text", 42).repeated(200));
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());

    // The failure comes after the backup was made, so the outcome is a restored database and not
    // one that was never touched. The byte comparison further down confirms that base and backup
    // are the same.
    EXPECT_EQ(r.fin, FinImportacion::Restaurada);
    EXPECT_EQ(r.copia, dir.file("MvxBak01.mdb"));
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              TextoErrorBaseDatos(dao::errUnrecognizedFormat,
                                  dao::DaoError::make(dao::errUnrecognizedFormat, antigua()).Description()));
    EXPECT_EQ(bytes(base()), bytes(r.copia));
    EXPECT_EQ(valor("CLIENTE", "NOMCLI", "CODCLI", 1).toString(), "ANTES");
}

TEST_F(Zorb2MvxTest, EveryTableCountsItsRowsAndAFailureIsReportedWithTheBackup) {
    clienteActual(50, "ANTES");
    {
        BaseAntiguaPrueba b(antigua());
        // The tables are created one by one, not with todasLasTablas, so that TRANSP can be left
        // out.
        for (const char* t : {"CLIENTE", "PROVEE", "PRODUC", "VEHICU", "TRANSITO", "PESADA"}) b.tabla(t);
        b.fila("CLIENTE", {{"CODCLI", 1}, {"NOMCLI", "PRIMERO"}});
        // the same code again: the later row stands for the customer
        b.fila("CLIENTE", {{"CODCLI", 1}, {"NOMCLI", "SEGUNDO"}});
        // a name longer than the new field holds
        b.fila("CLIENTE", {{"CODCLI", 2}, {"NOMCLI", QString(60, 'N')}});
        b.fila("CLIENTE", {{"CODCLI", 3}, {"NOMCLI", "TERCERO"}});
        // a vehicle without its code
        b.fila("VEHICU", {{"MATRIC", "1111AAA"}});
        b.fila("VEHICU", {{"CODVEH", 4}, {"MATRIC", "2222BBB"}});
        b.fila("PESADA", {{"NUMPES", 1}, {"MATRIC", "1111AAA"}});
        b.fila("PESADA", {{"NUMPES", 2}, {"MATRIC", "A PLATE FAR TOO LONG"}});
        b.fila("PESADA", {{"NUMPES", 3}, {"MATRIC", "2222BBB"}});
        // no TRANSP at all
    }
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    ASSERT_EQ(r.fin, FinImportacion::ConFallos);

    std::map<QString, std::pair<int, int>> cuentas;
    for (const CopiaTabla& t : r.tablas) cuentas[t.tabla] = {t.copiadas, t.fallidas};
    // Of the four rows, PRIMERO, SEGUNDO and TERCERO count as copied and the 60-letter name as
    // failed. The table still ends with two customers, because SEGUNDO takes the place of PRIMERO:
    // the count is of rows copied, not of rows left in the table.
    EXPECT_EQ(cuentas["CLIENTE"], std::make_pair(3, 1));
    EXPECT_EQ(cuentas["VEHICU"], std::make_pair(1, 1));
    EXPECT_EQ(cuentas["PESADA"], std::make_pair(2, 1));
    EXPECT_EQ(cuentas["TRANSP"], std::make_pair(0, 0));
    // Indexing the map above creates a zero entry for a name it lacks, so that check alone would
    // pass with TRANSP missing from the results. This search proves that the table is listed, and
    // the next checks that it carries an error.
    const auto transp = std::find_if(r.tablas.begin(), r.tablas.end(), [](const CopiaTabla& t) { return t.tabla == "TRANSP"; });
    ASSERT_NE(transp, r.tablas.end());
    EXPECT_FALSE(transp->error.isEmpty());

    // rows after a failed one are copied all the same
    EXPECT_EQ(columna("CLIENTE", "NOMCLI", "CODCLI"), (VariantList{"SEGUNDO", "TERCERO"}));
    EXPECT_EQ(columna("PESADA", "NUMPES"), (VariantList{1, 3}));
    EXPECT_EQ(columna("VEHICU", "CODVEH", "CODVEH"), (VariantList{"000004"}));

    ASSERT_EQ(mensajes.count(), 1);
    const QString texto = mensajes.last().texto;
    // The text opens with the error for a value too long for its field, goes on with the counts
    // per table and ends with the place of the backup.
    EXPECT_TRUE(texto.startsWith(TextoErrorBaseDatos(dao::errFieldTooSmall, dao::DaoError::text(dao::errFieldTooSmall))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("CLIENTE: Importados 3, Errores 1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("PESADA: Importados 2, Errores 1")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("Hay una copia de la base inicial en:\n" + dir.file("MvxBak01.mdb")));
    EXPECT_EQ(mensajes.last().titulo.toString(), "Importación de datos del antiguo Zorb");
    // the backup holds the database the import replaced
    dao::Database copia = dao::DBEngine::Workspaces(0).OpenDatabase(r.copia);
    // Customer 50 was only in the database before the import, and the list of names checked above
    // no longer has it, so it can be found only in the backup.
    dao::Recordset rs = copia.OpenRecordset("select NOMCLI from CLIENTE where CODCLI=50", dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(0).toString(), "ANTES");
    rs.Close();
    copia.Close();
}

// The Jet reader fails part-way through a table when its child crashes, hangs or ends without
// its end mark after some rows: that table keeps none of its rows, and the report counts none.
TEST_F(Zorb2MvxTest, ATableWhoseReadingFailedPartWayReportsNoRowImported) {
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        for (int c = 1; c <= 5; ++c) b.fila("CLIENTE", {{"CODCLI", c}, {"NOMCLI", QStringLiteral("C%1").arg(c)}});
        b.fila("PROVEE", {{"CODPRV", 1}, {"NOMPRV", "P1"}});
    }
    setFabricaLectorAntiguo([] {
        return std::make_unique<LectorSqlite>([](const QString& tabla, int fila) {
            // The hook runs before a row is handed over, so failing at row 4 means that rows 1 to
            // 3 were delivered and rows 4 and 5 never were.
            if (tabla == "CLIENTE" && fila == 4) throw dao::DaoError::make(dao::errUnrecognizedFormat, "camion.mdb");
        });
    });
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    ASSERT_EQ(r.fin, FinImportacion::ConFallos);
    std::map<QString, std::pair<int, int>> cuentas;
    for (const CopiaTabla& t : r.tablas) cuentas[t.tabla] = {t.copiadas, t.fallidas};
    // The three rows delivered are taken back with the table and move from copied to failed. The
    // two rows that were never read are counted nowhere, so the sum is 3 and not 5.
    EXPECT_EQ(cuentas["CLIENTE"], std::make_pair(0, 3));
    // The failure stays within its table: the suppliers are still copied.
    EXPECT_EQ(cuentas["PROVEE"], std::make_pair(1, 0));
    EXPECT_EQ(filas("CLIENTE"), 0);
    EXPECT_EQ(filas("PROVEE"), 1);
    ASSERT_EQ(mensajes.count(), 1);
    const QString texto = mensajes.last().texto;
    EXPECT_TRUE(texto.startsWith(TextoErrorBaseDatos(dao::errUnrecognizedFormat,
                                                     dao::DaoError::make(dao::errUnrecognizedFormat, "camion.mdb")
                                                         .Description())))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("CLIENTE: Importados 0, Errores 3")) << texto.toStdString();
}

// The disk fills up while a table is copied: the engine takes the table's transaction back, so
// no later row may be stored on its own, and the report counts what the table holds.
TEST_F(Zorb2MvxTest, ADiskThatFillsUpMidTableCountsOnlyTheRowsKept) {
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        // The two address columns alone bring 80 characters a row, 32000 in all, so the copy needs
        // new pages long after the limit is set at row 3.
        for (int c = 1; c <= 400; ++c)
            b.fila("CLIENTE", {{"CODCLI", c}, {"NOMCLI", QStringLiteral("CLIENTE %1").arg(c)},
                               {"DIRCLI1", QString(40, 'D')}, {"DIRCLI2", QString(40, 'E')}});
    }
    // The handle lives outside the hook so that the connection stays open, with its limit, until
    // the import has ended. It must also outlive the reader that refers to it.
    dao::Database nueva;
    setFabricaLectorAntiguo([&nueva] {
        return std::make_unique<LectorSqlite>([&nueva](const QString& tabla, int fila) {
            // By row 3 the copy of the table is under way, so the limit strikes in the middle of
            // it. The other rows and tables pass through untouched.
            if (tabla != "CLIENTE" || fila != 3) return;
            // the file may grow no further than it is now
            nueva = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
            sqlite3* h = nueva.state()->connection().db();
            // The limit is set to the present size: a file of 60 pages may keep its 60, and the
            // first request for another fails as on a full disk. SQLite applies max_page_count to
            // a connection and does not store it in the file, so it reaches the import only if
            // this handle shares its connection.
            const qint64 paginas = nueva.OpenRecordset("PRAGMA page_count", dao::dbOpenSnapshot).Value(0).toLong();
            sqlite3_exec(h, QByteArray("PRAGMA max_page_count = " + QByteArray::number(paginas)).constData(), nullptr,
                         nullptr, nullptr);
        });
    });
    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    // An empty handle would mean that the hook never reached row 3 of CLIENTE and that no limit
    // was set, which would make the checks below meaningless.
    ASSERT_FALSE(nueva.isNothing());
    nueva.Close();
    ASSERT_EQ(r.fin, FinImportacion::ConFallos);
    const auto cliente =
        std::find_if(r.tablas.begin(), r.tablas.end(), [](const CopiaTabla& t) { return t.tabla == "CLIENTE"; });
    ASSERT_NE(cliente, r.tablas.end());
    // How many rows survive is left to the engine, so the count is compared with the table itself
    // and not with a fixed number.
    EXPECT_EQ(cliente->copiadas, filas("CLIENTE"));
    // Here the reading does not fail, so each of the 400 rows has to appear as either copied or
    // failed.
    EXPECT_EQ(cliente->copiadas + cliente->fallidas, 400);
    EXPECT_TRUE(mensajes.last().texto.contains(QStringLiteral("CLIENTE: Importados %1,").arg(filas("CLIENTE"))))
        << mensajes.last().texto.toStdString();
}

// One way to stop an import: the name of the case, the step that provokes it and the error
// expected. The preparation can leave a database in retenida to keep it open after it returns.
struct Parada {
    const char* caso;
    std::function<void(ImportacionPrueba&, const QString& antigua, dao::Database& retenida)> preparar;
    int error;
};

class Zorb2MvxParadaTest : public ImportacionPrueba, public ::testing::WithParamInterface<Parada> {};

TEST_P(Zorb2MvxParadaTest, StopsBeforeChangingAnything) {
    {
        BaseAntiguaPrueba b(antigua());
        todasLasTablas(b);
        b.fila("CLIENTE", {{"CODCLI", 9}, {"NOMCLI", "NUEVO"}});
    }
    clienteActual(1, "ANTES");
    dao::Database retenida;
    GetParam().preparar(*this, antigua(), retenida);
    // The state is recorded after the preparation, which may itself delete the older file or add
    // files to the folder. Only changes made by the import should show.
    const QStringList antes = ficheros(dir.path());
    const QByteArray contenido = bytes(base());

    const ResultadoImportacion r = ImportarBaseAntigua(antigua());
    // The held database is closed before the files are compared and the customer is read, so the
    // test's own connection does not affect the result.
    if (!retenida.isNothing()) retenida.Close();

    EXPECT_EQ(r.fin, FinImportacion::SinCambios);
    // An empty path means that no backup was made, which the unchanged list of files confirms.
    EXPECT_TRUE(r.copia.isEmpty());
    ASSERT_EQ(mensajes.count(), 1);
    // Only the number in brackets and the dash are compared, so the check does not depend on the
    // wording that follows.
    EXPECT_TRUE(mensajes.last().texto.startsWith(QStringLiteral("(%1)-").arg(GetParam().error)))
        << mensajes.last().texto.toStdString();
    EXPECT_EQ(ficheros(dir.path()), antes);
    EXPECT_EQ(bytes(base()), contenido);
    EXPECT_EQ(valor("CLIENTE", "NOMCLI", "CODCLI", 1).toString(), "ANTES");
}

// The last argument names each case after its caso. GoogleTest accepts only letters, digits and
// underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(
    Paradas, Zorb2MvxParadaTest,
    ::testing::Values(
        Parada{"OlderFileGone", [](ImportacionPrueba&, const QString& a, dao::Database&) { QFile::remove(a); },
               dao::errFileNotFound},
        Parada{"NoFreeBackupName",
               [](ImportacionPrueba&, const QString&, dao::Database&) {
                   // The number is padded to two digits, so the loop takes MvxBak01.mdb to
                   // MvxBak99.mdb. Empty files are enough, as it is the names that must be in use.
                   for (int n = 1; n <= 99; ++n)
                       QFile(RutaPrograma(QStringLiteral("MvxBak%1.mdb").arg(n, 2, 10, QLatin1Char('0'))))
                           .open(QIODevice::WriteOnly);
               },
               dao::errDatabaseExists},
        Parada{"DatabaseOpenHere",
               [](ImportacionPrueba&, const QString&, dao::Database& db) {
                   // Assigning to the reference keeps the database open in the test body while the
                   // import runs.
                   db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
               },
               dao::errFileInUse}),
    [](const ::testing::TestParamInfo<Parada>& i) { return std::string(i.param.caso); });

TEST_F(Zorb2MvxTest, TheOlderFileIsLookedForWhereTheSettingSaysThenInTheProgramFolder) {
    TempFolder otra;
    // The files hold a single letter: the search goes by path and does not need a real database.
    otra.write("Zorb/camion.mdb", "x");
    otra.write("antigua.mdb", "x");
    const auto ajuste = [&](const QString& valor) {
        // The value is written with a space after the equals sign, which must not end up in the
        // path that is found.
        dir.write("Mirvex.INI", ("[IMPORTAR_ZORB]\r\nRuta= " + valor + "\r\n").toUtf8());
    };
    EXPECT_EQ(BuscarBaseAntigua(), QString());
    dir.write("camion.mdb", "x");
    EXPECT_EQ(BuscarBaseAntigua(), dir.file("camion.mdb"));
    // From here camion.mdb is also in the program folder, so this result shows that the setting
    // comes first.
    ajuste(otra.file("antigua.mdb"));
    EXPECT_EQ(BuscarBaseAntigua(), otra.file("antigua.mdb"));
    // a folder stands for its camion.mdb
    ajuste(otra.file("Zorb"));
    EXPECT_EQ(BuscarBaseAntigua(), otra.file("Zorb/camion.mdb"));
    // The setting now names a file that does not exist, and the search falls back to the program
    // folder.
    ajuste(otra.file("nada.mdb"));
    EXPECT_EQ(BuscarBaseAntigua(), dir.file("camion.mdb"));
}

} // namespace
