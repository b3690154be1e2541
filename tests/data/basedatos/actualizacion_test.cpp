/*
 * Runs the database start-up against an older database built by CrearBaseAntigua and checks the
 * outcome on the file. The fixture records the step numbers that the upgrade reports, so a test
 * can tell which steps ran as well as what they left behind. Tests call LiberarBaseDatos after a
 * successful start before they reopen the file or hand it to a child process. The kill tests
 * launch ActualizacionHijo in a child, wait for a one-letter signal, kill it and start again on
 * the same file.
 */
#include "baseantigua.h"
#include "inicioprueba.h"

#include "data/esquema.h"
#include "data/plantilla.h"
#include "startup/matriculas.h"
#include "procesohijo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <sqlite3.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One column as the layout comparison sees it. Indexes and the permission for empty text are not
// part of it, so comprobarActualizada checks those on their own.
struct Forma {
    QString nombre;
    int16_t tipo;
    int32_t tamano;
    bool operator==(const Forma&) const = default;
};

// Fields of a table, in order, with type and size.
QList<Forma> forma(const dao::Database& db, const QString& tabla) {
    QList<Forma> out;
    for (const dao::Field& f : db.TableDefs()[tabla].Fields())
        out << Forma{f.Name(), f.Type(), f.Size()};
    return out;
}

// Gives a layout as one line of name:type:size entries, so a failed comparison prints both layouts
// in full. The order of the columns counts: the same columns in another order give another text.
QString texto(const QList<Forma>& f) {
    QStringList out;
    for (const Forma& x : f)
        out << QString("%1:%2:%3").arg(x.nombre).arg(x.tipo).arg(x.tamano);
    return out.join(' ');
}

// The stored design of the whole file, as SQLite keeps it.
QStringList esquemaDelFichero(const QString& ruta) {
    QStringList out;
    sqlite3* db = nullptr;
    // A separate read-only connection, so the answer comes from the file and not from objects the
    // program still holds.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY type, name", -1, &s,
                           nullptr);
        // The type only sorts the list; an entry is "name: sql". Indexes that SQLite makes by
        // itself have a null sql, which becomes an empty text here.
        while (sqlite3_step(s) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) + ": " +
                       QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        sqlite3_finalize(s);
    }
    // Also reached when the open fails: SQLite normally hands back a handle even then, and closing
    // a null one does nothing.
    sqlite3_close(db);
    return out;
}

// Returns "ok" for a sound file and otherwise the first problem found. If the file can't be opened
// or the check can't run, the text stays empty, so a comparison with "ok" fails in that case too.
QString integridad(const QString& ruta) {
    QString out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Collations belong to one connection, so this has to happen before the check walks the
        // indexes.
        dao::JetCollation::install(db); // the text indexes are ordered by it
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

class ActualizacionTest : public InicioPrueba {
protected:
    void SetUp() override {
        InicioPrueba::SetUp();
        CrearBaseAntigua(base());
        // The observer writes into this fixture's own list, so the steps seen belong to the
        // running test. The base class has to be set up first because base() is used just before.
        setObservadorActualizacion([this](int paso) { pasos << paso; });
    }

    // Everything the upgrade gives an older database, checked on the file.
    void comprobarActualizada() {
        dao::Database db = abrir();
        // the layout is today's, as a new template has it
        {
            // The reference is a template built now, not a list written here, so a change of the
            // template is followed without touching this test.
            dao::Database nueva = ws().CreateDatabase(dir.file("nueva.mdb"));
            LlenarPlantilla(nueva);
            for (const char* t : {"TRANSITO", "VEHICU", "PRODUC", "PESADA", "ExportacionPendiente"})
                EXPECT_EQ(texto(forma(db, t)), texto(forma(nueva, t))) << t;
            // The numbered table must end up like PESADA itself, although it started with a REMOLQ
            // column that PESADA lacked.
            EXPECT_EQ(texto(forma(db, "PESADA01")), texto(forma(nueva, "PESADA")));
            nueva.Close();
            // The kill test comes through here once per round with the same file name, so the
            // reference file must be gone before the next call.
            dao::DBEngine::DeleteDatabase(dir.file("nueva.mdb"));
        }
        // transits: the old flag as 2 or no value, in its place; the plates normalised
        dao::TableDef tr = db.TableDefs()["TRANSITO"];
        EXPECT_EQ(tr.Fields()["BtoEnt"].Type(), dao::dbInteger);
        EXPECT_FALSE(tr.Fields().Contains("xBtoEnt"));
        dao::Recordset t =
            db.OpenRecordset("SELECT IDENTI, BtoEnt, MATRIC, fMATRI, REMOLQ, VEH_ST, NETOFINAL, PES_ENT "
                             "FROM TRANSITO ORDER BY IDENTI",
                             dao::dbOpenSnapshot);
        // Expected values for IDENTI 1, 2 and 3, which were stored as true, false and null: only
        // true becomes 2, and false can no longer be told from null.
        const Variant bto[] = {Variant(int16_t(2)), Variant::null(), Variant::null()};
        for (int i = 0; i < 3; ++i, t.MoveNext()) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(t.Eof());
            EXPECT_EQ(t.Value("BtoEnt").isNull(), bto[i].isNull());
            if (!bto[i].isNull()) {
                EXPECT_EQ(t.Value("BtoEnt").toLong(), 2);
            }
            EXPECT_EQ(t.Value("fMATRI"), NormalizarMatricula(t.Value("MATRIC")));
            EXPECT_EQ(t.Value("VEH_ST").toLong(), 0);
            EXPECT_EQ(t.Value("NETOFINAL").toDouble(), 0.0);
            EXPECT_TRUE(t.Value("REMOLQ").isNull());
        }
        t.Close();
        // The loop compares fMATRI with the result of the same function the program has, so one
        // fixed value is checked as well: 1234BCD is stored as 1234-BCD.
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM TRANSITO WHERE fMATRI = ?", {QString("1234-BCD")}), 1);
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM TRANSITO WHERE fMATRI IS NULL"), 1); // "XX" does not parse
        EXPECT_EQ(cuenta(db, "SELECT PES_ENT FROM TRANSITO WHERE IDENTI = ?", {1}), 14000);

        // vehicles
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM VEHICU WHERE NETOFINAL = 0 AND FASE = 0"), 2);
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM VEHICU WHERE fMATRI = ? AND TARA = ?",
                         {QString("1234-BCD"), 9000.0}),
                  1);

        // weighings: the old total is the amount now, discount and VAT 0, no total of its own
        for (int i = 0; i < kNumPesadasAntiguas; ++i) {
            const PesadaAntigua& p = kPesadasAntiguas[i];
            SCOPED_TRACE(p.numpes);
            dao::Recordset w = db.OpenRecordset(QString("SELECT * FROM %1 WHERE NUMPES = ?").arg(p.tabla),
                                                dao::dbOpenSnapshot, {p.numpes});
            ASSERT_FALSE(w.Eof());
            // A negative amount in the table of expected rows means that the old total was null,
            // as for weighing 2; the upgrade must not turn it into 0.
            if (p.dinero < 0) {
                EXPECT_TRUE(w.Value("Importe").isNull());
            } else {
                // Exact comparison works because the sample totals, such as 123.5 and 7.25, have
                // an exact single-precision value.
                EXPECT_EQ(w.Value("Importe").toDouble(), p.dinero);
            }
            EXPECT_EQ(w.Value("Descto").toDouble(), 0.0);
            EXPECT_EQ(w.Value("IVA").toDouble(), 0.0);
            EXPECT_TRUE(w.Value("Dinero").isNull());
            EXPECT_EQ(w.Value("NOMAX1").toString(), QString("ORIGEN %1").arg(p.numpes));
        }
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM PESADA"), 3);
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM PESADA01"), 2);
        dao::TableDef pe = db.TableDefs()["PESADA"];
        EXPECT_TRUE(pe.Indexes()["FCH_SAL"].Fields()[0].Attributes() & dao::dbDescending);
        // The old columns refused empty text, and the layout comparison doesn't show that
        // property.
        for (int n = 1; n <= 6; ++n)
            EXPECT_TRUE(pe.Fields()[QString("NOMAX%1").arg(n)].AllowZeroLength());
        // nwPESADA has the old Dinero column too, but the upgrade must pass it by.
        EXPECT_FALSE(db.TableDefs()["nwPESADA"].Fields().Contains("Importe"));

        // products: the older prices gone, the new columns 0 for old rows
        dao::Recordset p = db.OpenRecordset("SELECT * FROM PRODUC", dao::dbOpenSnapshot);
        EXPECT_EQ(p.Value("PRECIO1").toDouble(), 2.5);
        EXPECT_EQ(p.Value("DOSIFICAR").toLong(), 0);
        EXPECT_EQ(p.Value("PESO_COLA").toDouble(), 0.0);
        EXPECT_EQ(p.Value("NUM_TOLVA").toLong(), 0);
        EXPECT_TRUE(p.Value("TipoIVA").isNull());
        p.Close();

        // special prices with their cascades
        EXPECT_EQ(db.Relations()["PrecioCliente_CLIENTE"].Attributes(), 4352);
        // 4352 is 256 + 4096, the DAO flags for cascading updates and cascading deletes.
        EXPECT_EQ(db.Relations()["PrecioCliente_PRODUC"].Attributes(), 4352);
        // the transits' query is today's
        EXPECT_EQ(nombres(db.OpenRecordset("QTRANS", dao::dbOpenSnapshot).Fields()).size(), 51);
        db.Close();
    }

    // Step numbers in the order reported. Tests that start the database more than once clear it in
    // between.
    QList<int> pasos;
};

TEST_F(ActualizacionTest, AnOlderDatabaseIsBroughtToTodaysLayout) {
    // where the old flag sat
    int posicionBtoEnt = -1;
    {
        dao::Database db = abrir();
        // Has to be read before the start, since the upgrade replaces the column with one of
        // another type.
        posicionBtoEnt = db.TableDefs()["TRANSITO"].Fields()["BtoEnt"].OrdinalPosition();
        db.Close();
    }
    ASSERT_TRUE(IniciarBaseDatos());
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(pasos, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    comprobarActualizada();
    dao::Database db = abrir();
    // BtoEnt keeps its place among the older columns (fMATRI, REMOLQ and VEH_ST came before it)
    EXPECT_EQ(db.TableDefs()["TRANSITO"].Fields()["BtoEnt"].OrdinalPosition(), posicionBtoEnt + 3);
    db.Close();
}

TEST_F(ActualizacionTest, ASecondStartChangesNothing) {
    ASSERT_TRUE(IniciarBaseDatos());
    LiberarBaseDatos();
    const QStringList antes = esquemaDelFichero(base());
    pasos.clear();
    ASSERT_TRUE(IniciarBaseDatos());
    EXPECT_TRUE(pasos.isEmpty()) << pasos.size();
    EXPECT_EQ(esquemaDelFichero(base()), antes);
    // The design text says nothing about the rows, so the data is checked again after the second
    // start.
    comprobarActualizada();
}

TEST_F(ActualizacionTest, AFreshTemplatePassesUntouched) {
    // Points the start-up at a name for which the fixture built no older database, so the steps
    // must find nothing to do.
    General().BaseDatos = dir.file("otra.MDB");
    ASSERT_TRUE(IniciarBaseDatos());
    EXPECT_TRUE(pasos.isEmpty()) << pasos.size();
}

TEST_F(ActualizacionTest, AFailingStepIsReportedAndUndoneWhileEarlierStepsStay) {
    {
        dao::Database db = abrir();
        // Step 16 needs this column; without it the step ends in DAO error 3265, item not found in
        // the collection.
        db.TableDefs()["PRODUC"].Fields().Delete("PesoTotal");
        db.Close();
    }
    EXPECT_FALSE(IniciarBaseDatos());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("(3265)-")) << mensajes.last().texto.toStdString();
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    // A step reports itself after its work but before its commit, so the failing step 16 leaves no
    // number here.
    EXPECT_EQ(pasos.last(), 15);
    dao::Database db = abrir();
    EXPECT_TRUE(db.TableDefs()["PESADA"].Fields().Contains("Importe")); // step 15 kept
    EXPECT_TRUE(db.TableDefs()["PRODUC"].Fields().Contains("PRECIO2")); // step 16 undone
    EXPECT_FALSE(db.TableDefs()["PRODUC"].Fields().Contains("TipoIVA"));
    EXPECT_FALSE(db.TableDefs().Contains("PrecioCliente")); // never reached
    db.Close();
}

// ---- a process killed while it upgrades or compacts --------------------------------------------

// The child: upgrades (stopping inside step n) or compacts the database of the folder it is given.
TEST(ActualizacionHijo, TrabajaHastaQueLoMatan) {
    const EncargoHijo encargo = EncargoDelHijo();
    // In a normal run no folder is handed over and the test is skipped; otherwise it would wait
    // for ever in the loop at its end.
    if (encargo.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the kill tests";
    const int fd = encargo.fd;
    const QString& modo = encargo.modo;
    setCarpetaPrograma(encargo.carpeta);
    Literal::CargarTextosBase();
    ConfiguracionPorDefecto();
    RecordingMessages mensajes;
    if (modo == "compactar") {
        // 'V' goes out just before the compaction and 'C' after it, so the parent can time its
        // kill from the start of the work.
        SenalAlPadre(fd, 'V');
        CompactarBaseDatos(General().BaseDatos);
        SenalAlPadre(fd, 'C');
    } else {
        const int parada = modo.toInt();
        setObservadorActualizacion([fd, parada](int paso) {
            if (paso != parada) return;
            SenalAlPadre(fd, 'M');
            for (;;)
                ::pause(); // killed here, inside the step's transaction
        });
        IniciarBaseDatos();
        // Reached only if the upgrade ended without stopping at the requested step, since the
        // observer never returns from that one.
        SenalAlPadre(fd, 'E');
    }
    // Keeps the process alive until it is killed, so it never gets to an orderly exit that would
    // tidy up the database.
    for (;;)
        ::pause();
}

TEST_F(ActualizacionTest, AProcessKilledInsideAStepLeavesItToBeDoneAgainWhole) {
    for (int paso : {9, 15, 17}) {
        SCOPED_TRACE(paso);
        ProcesoHijo h = LanzarHijo(QStringLiteral("ActualizacionHijo.*"), dir.path(), QString::number(paso));
        ASSERT_GT(h.pid, 0);
        const bool llego = EsperarSenalHijo(h.fd, "M") == 'M';
        // The kill comes before the assertion, so a child that never reached the step isn't left
        // running when the test stops.
        MatarHijo(h);
        ASSERT_TRUE(llego) << "the child did not reach the step";
        EXPECT_EQ(integridad(base()), "ok");
        pasos.clear();
        ASSERT_TRUE(IniciarBaseDatos());
        LiberarBaseDatos();
        // the killed step was done again, and nothing before it
        ASSERT_FALSE(pasos.isEmpty());
        // For step 9 this means that 1 to 8 were committed by the child and stayed, while 9 was
        // rolled back.
        EXPECT_EQ(pasos.first(), paso);
        comprobarActualizada();
        // an older database again for the next round
        dao::DBEngine::DeleteDatabase(base());
        CrearBaseAntigua(base());
    }
}

TEST_F(ActualizacionTest, AProcessKilledWhileCompactingLosesNoWeighing) {
    ASSERT_TRUE(IniciarBaseDatos());
    LiberarBaseDatos();
    {
        dao::Database db = abrir();
        // One transaction around the 8000 rows avoids a commit for each of them.
        dao::Transaction tx;
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        for (int i = 0; i < 8000; ++i) {
            rs.AddNew();
            rs.setValue("NUMPES", 1000 + i);
            rs.setValue("MATRIC", QString("%1ABC").arg(i, 4, 10, QChar('0')));
            rs.setValue("NOMAX2", QString(30, QChar('a' + i % 26)));
            rs.Update();
        }
        rs.Close();
        tx.Commit();
        // Numbers run from 1000 to 8999, so 4000 even ones go and 4000 odd ones stay. The gaps
        // give the compaction something to do, and the limit of 1000 spares the three original
        // weighings.
        db.Execute("delete from PESADA where NUMPES >= ? and NUMPES % 2 = 0", {1000});
        db.Close();
    }
    const qint64 total = 3 + 4000;
    // Milliseconds between the signal and the kill, to hit the compaction at different moments.
    // Whatever the moment, the next start must find the same rows.
    for (int retraso : {0, 20, 100}) {
        SCOPED_TRACE(retraso);
        ProcesoHijo h = LanzarHijo(QStringLiteral("ActualizacionHijo.*"), dir.path(), "compactar");
        ASSERT_GT(h.pid, 0);
        const bool empezo = EsperarSenalHijo(h.fd, "V") == 'V';
        MatarHijo(h, retraso * 1000);
        ASSERT_TRUE(empezo);
        EXPECT_EQ(integridad(base()), "ok");
        ASSERT_TRUE(IniciarBaseDatos());
        LiberarBaseDatos();
        dao::Database db = abrir();
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM PESADA"), total);
        EXPECT_EQ(cuenta(db, "SELECT count(*) FROM PESADA WHERE NUMPES = ?", {1001}), 1);
        db.Close();
    }
    // After the last start no intermediate file may remain in the folder.
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
}
