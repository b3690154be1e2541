/*
 * Runs a fixed-column text import against a fresh database in a temporary folder and compares its
 * counters with what the tables then hold. The import object is made with 1 for CLIENTE or 2 for
 * PROVEE, opened, given a file and started, and from there it takes its lines in ticks. Tests that
 * need just the outcome let the timer run the ticks through importar(), while tests about tick
 * boundaries call Paso themselves. The column layout and the database path are globals that SetUp
 * sets again for each test, so a test with another layout changes it before making its import.
 */
#include "printing/importacionsocios.h"

#include "compat/dao/dao.h"
#include "compat/dao/objects.h"
#include "compat/trebuc/utilidades.h"
#include "data/plantilla.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/importartexto.h"
#include "startup/programa.h"
#include "support/ficheroprincipal.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using trebuc::Variant;

namespace {

// Builds one line of the default layout: code in columns 1 to 6, name in 7 to 36, first address in
// 37 to 66, NIF from 67 on. An omitted address still takes its 30 blanks, which keeps the NIF in
// place. leftJustified pads but does not cut, so a value wider than its column would shift the
// ones after it.
QByteArray linea(const QByteArray& codigo, const QByteArray& nombre, const QByteArray& dir1 = {},
                 const QByteArray& nif = {}) {
    return codigo.leftJustified(6, ' ') + nombre.leftJustified(30, ' ') + dir1.leftJustified(30, ' ') + nif;
}

class ImportacionSociosTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        // The layout is global: without this reset, the ten-column code of one test would still
        // apply in the next.
        ImportarTextoPorDefecto();
        General().BaseDatos = dir.file("MirvexBase.MDB");
        db = ws().CreateDatabase(General().BaseDatos);
        // Leaves CLIENTE and PROVEE in place, so a test can put records into them before its
        // import runs.
        LlenarPlantilla(db);
    }
    void TearDown() override {
        // EXPECT rather than ASSERT, so that after a failure the loop below still runs and the
        // database is not closed inside an open transaction.
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0)
            ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    // Returns the full path of the file written, ready for setFichero.
    QString fichero(const QByteArray& contenido, const QString& nombre = QStringLiteral("socios.txt")) {
        dir.write(nombre, contenido);
        return dir.file(nombre);
    }
    // Runs a whole import of the file through the timer, as the window does.
    void importar(ImportacionSocios& imp, const QString& ruta) {
        imp.setFichero(ruta);
        // A failed ASSERT leaves this helper but not the test that called it, so callers still
        // check the final phase themselves.
        ASSERT_EQ(imp.Fase(), ImportacionSocios::Listo);
        imp.Importar();
        // Importar just starts the work. The wait ends on any phase other than Importando, an
        // interrupted import included.
        ASSERT_TRUE(waitFor([&] { return imp.Fase() != ImportacionSocios::Importando; }, 10000));
    }
    // Field values of the record with that code, "" for Null; empty list when there is none.
    QStringList registro(const QString& tabla, const QString& sufijo, int32_t codigo) {
        // Each # becomes the table's suffix: with CLI, NOM# is NOMCLI, DIR#1 is DIRCLI1 and COD#
        // is CODCLI. The column order here is the order of the returned list: name, four
        // addresses, NIF.
        QString sql = QStringLiteral("SELECT NOM#, DIR#1, DIR#2, DIR#3, DIR#4, NIF# FROM ") + tabla +
                      QStringLiteral(" WHERE COD# = ?");
        sql.replace(u'#', sufijo);
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, {Variant(codigo)});
        QStringList out;
        if (rs.Eof()) return out;
        for (int i = 0; i < 6; ++i)
            out << Utilidades::TextoDe(rs.Value(i));
        return out;
    }
    int32_t cuantos(const QString& tabla) {
        // Count(*) gives one row even for an empty table, so the value is read without testing
        // Eof.
        return Utilidades::EnteroDe(
            db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM ") + tabla, dao::dbOpenSnapshot).Value(0));
    }

    // Declared before the database so that it is destroyed after it; TearDown has closed the file
    // by then.
    TempFolder dir;
    dao::Database db;
    RecordingMessages mensajes;
};

} // namespace

TEST_F(ImportacionSociosTest, ALineOfTheDefaultLayoutAddsACustomer) {
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    importar(imp, fichero(linea("000042", "GARCIA LOPEZ", "CALLE MAYOR 1") + "\r\n"));
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Terminado);
    EXPECT_EQ(imp.TextoFase(), "Proceso de importación terminado");
    // The line is 66 columns long, so the NIF column lies past its end and reads as empty. The
    // padding of the name and address is not stored, and "000042" is found as the number 42.
    EXPECT_EQ(registro("CLIENTE", "CLI", 42), QStringList({"GARCIA LOPEZ", "CALLE MAYOR 1", "", "", "", ""}));
    EXPECT_EQ(imp.Nuevos(), 1);
    EXPECT_EQ(imp.Reescritos(), 0);
    EXPECT_EQ(imp.Errores(), 0);
    EXPECT_EQ(mensajes.count(), 0);
}

// The ticks commit without waiting for the disk: what they wrote goes to the main file in ticks of
// their own before the log grows long, and all of it before the end is shown.
TEST_F(ImportacionSociosTest, TheLogGoesToTheDiskInTicksOfItsOwnAndWhollyAtTheEnd) {
    QByteArray texto;
    // At 100 lines a tick this takes at least 50 importing ticks, enough for the log to reach its
    // mark more than once.
    const int total = 5000;
    for (int i = 1; i <= total; ++i)
        texto += linea(QByteArray::number(i), "CLIENTE " + QByteArray::number(i), "CALLE " + QByteArray::number(i)) + "\r\n";
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    imp.setFichero(fichero(texto));
    imp.Importar();
    // Counts the ticks that wrote the log to the main file and imported nothing; mas keeps the
    // most pages seen waiting between ticks.
    int volcados = 0;
    int mas = 0;
    while (imp.Fase() == ImportacionSocios::Importando) {
        const int antes = imp.Importados();
        imp.Paso(100);
        // The last tick has already changed the phase, so it is left out of both figures and
        // judged by the checks after the loop.
        if (imp.Fase() != ImportacionSocios::Importando) break;
        mas = std::max(mas, ws().PagesToSync());
        // All lines of this file are valid, so an unchanged count cannot come from bad lines: the
        // tick was spent on the log, and no page may be left waiting.
        if (imp.Importados() == antes) {
            ++volcados;
            EXPECT_EQ(ws().PagesToSync(), 0);
        }
    }
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Terminado);
    EXPECT_GE(volcados, 2) << "most pages waiting: " << mas;
    // The mark can be passed by the pages of one tick, because the log is written out in a later
    // one; 64 pages are allowed for that.
    EXPECT_LT(mas, ImportacionSocios::kPaginasPorVolcado + 64) << "the log waits no longer than a tick past its mark";
    EXPECT_EQ(ws().PagesToSync(), 0);
    // Counted in the main file itself, since a query through the open database would also see rows
    // that are still in the log.
    EXPECT_EQ(filasEnFicheroPrincipal(General().BaseDatos, "CLIENTE"), total);
}

// An operation on the screen holds its transaction open until its weighing is written; the import
// waits for its end, so that the operation's cancel takes none of the lines imported.
TEST_F(ImportacionSociosTest, AnOperationsOpenTransactionHoldsTheTicksBackAndItsCancelTakesNoLine) {
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    imp.setFichero(fichero(linea("000001", "UNO") + "\r\n" + linea("000002", "DOS") + "\r\n"));
    imp.Importar();
    {
        dao::Transaction operacion;
        // A marker row in the other table: its absence at the end proves that the operation really
        // was rolled back.
        db.Execute("INSERT INTO PROVEE (CODPRV, NOMPRV) VALUES (9, 'DE LA OPERACION')");
        // Three ticks while the transaction is open must neither import a line nor end the import.
        // A line stored now would be lost with the rollback.
        for (int i = 0; i < 3; ++i)
            imp.Paso(1);
        EXPECT_EQ(imp.Importados(), 0);
        EXPECT_EQ(imp.Fase(), ImportacionSocios::Importando);
    } // cancelled: rolled back
    // With the transaction gone the same import goes on by itself, without a new call to Importar.
    while (imp.Fase() == ImportacionSocios::Importando)
        imp.Paso(1);
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Terminado);
    EXPECT_EQ(cuantos("CLIENTE"), 2);
    EXPECT_EQ(cuantos("PROVEE"), 0);
    EXPECT_EQ(registro("CLIENTE", "CLI", 2), QStringList({"DOS", "", "", "", "", ""}));
}

// A code already in the table is rewritten rather than added, and the rewrite covers the columns
// the layout does not fill, so nothing typed by hand survives in them.
TEST_F(ImportacionSociosTest, ImportingAgainRewritesEveryFieldAndEmptiesUnusedColumns) {
    const QString ruta = fichero(linea("000001", "ANA", "CALLE 1", "A1") + "\r\n" + linea("000002", "LUIS") +
                                 "\r\n" + linea("000003", "EVA", "PLAZA 3") + "\r\n");
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    importar(imp, ruta);
    EXPECT_EQ(imp.Nuevos(), 3);
    EXPECT_EQ(imp.Reescritos(), 0);

    // The default layout has no column for DIRCLI2, so this text can disappear only if the second
    // import writes the unused fields too.
    db.Execute(QStringLiteral("UPDATE CLIENTE SET DIRCLI2 = ? WHERE CODCLI = 1"),
               {Variant(QStringLiteral("TECLEADA"))});
    ASSERT_EQ(registro("CLIENTE", "CLI", 1).value(2), "TECLEADA");

    // After a finished import the first call just makes it ready again; the one inside importar()
    // starts the second run.
    imp.Importar(); // phase 3 back to 1
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Listo);
    importar(imp, ruta);
    EXPECT_EQ(imp.Nuevos(), 0);
    EXPECT_EQ(imp.Reescritos(), 3);
    // The counters start afresh with each run: 3 rewritten lines give 3 imported, not 6 over both
    // runs.
    EXPECT_EQ(imp.Importados(), 3);
    EXPECT_EQ(registro("CLIENTE", "CLI", 1), QStringList({"ANA", "CALLE 1", "", "", "", "A1"}));
    EXPECT_EQ(cuantos("CLIENTE"), 3);
}

TEST_F(ImportacionSociosTest, BadLinesCountAsErrorsAndTheCountersAlwaysAddUp) {
    // codes of ten columns, so that one past the largest fits
    ImportarTexto().Codigo = {true, 1, 10};
    ImportarTexto().Nombre = {true, 11, 30};
    QByteArray contenido;
    // The first six fail for one reason each: a letter in the code, no name, zero, a negative, a
    // fraction, and 2147483648, one past the largest 32-bit integer. The last one shows that a
    // blank before the code does no harm.
    for (const auto& [codigo, nombre] : QList<std::pair<QByteArray, QByteArray>>{{"12A456", "MALO"},
                                                                                 {"7", ""},
                                                                                 {"0", "CERO"},
                                                                                 {"-5", "NEGATIVO"},
                                                                                 {"12.5", "MEDIO"},
                                                                                 {"2147483648", "DEMASIADO"},
                                                                                 {" 42", "BIEN"}})
        contenido += codigo.leftJustified(10, ' ') + nombre + "\r\n";
    contenido += "\r\n";             // the text ends with two line ends: one empty line
    contenido += "12        ULTIMA"; // and a last line without its end

    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    // One line per tick, so that the check in the slot below sees the counters after each line and
    // not only at the end.
    imp.setLineasPorPaso(1);
    int cambios = 0;
    QObject::connect(&imp, &ImportacionSocios::contadoresCambiados, [&] {
        ++cambios;
        // Both sums must hold at each signal, so no counter may be announced while another still
        // lags behind.
        EXPECT_EQ(imp.Importados(), imp.Nuevos() + imp.Reescritos());
        EXPECT_EQ(imp.Total(), imp.Nuevos() + imp.Reescritos() + imp.Errores());
    });
    importar(imp, fichero(contenido));
    EXPECT_EQ(imp.Nuevos(), 2);  // " 42" and the last line
    EXPECT_EQ(imp.Errores(), 7); // six bad codes or names and the empty line
    // Seven listed lines, the empty one and the unterminated last one: 2 stored and 7 errors.
    EXPECT_EQ(imp.Total(), 9);
    EXPECT_GE(cambios, 9);
    EXPECT_EQ(registro("CLIENTE", "CLI", 42).value(0), "BIEN");
    EXPECT_EQ(registro("CLIENTE", "CLI", 12).value(0), "ULTIMA");
    EXPECT_EQ(cuantos("CLIENTE"), 2);
}

TEST_F(ImportacionSociosTest, LinuxLineEndsAndSuppliers) {
    ImportacionSocios imp(2);
    ASSERT_TRUE(imp.Abrir());
    EXPECT_EQ(imp.Titulo(), "Importación de Proveedores");
    // The empty address of the third line is still 30 blanks wide, which keeps X3 in the NIF
    // column. Being the last field, it would also show any line end left on the text.
    importar(imp, fichero(linea("000001", "UNO", "", "") + "\n" + linea("000002", "DOS") + "\n" +
                          linea("000003", "TRES", "", "X3") + "\n"));
    EXPECT_EQ(imp.Nuevos(), 3);
    EXPECT_EQ(cuantos("PROVEE"), 3);
    // An import made with 2 must not touch the customers.
    EXPECT_EQ(cuantos("CLIENTE"), 0);
    EXPECT_EQ(registro("PROVEE", "PRV", 3), QStringList({"TRES", "", "", "", "", "X3"}));
}

TEST_F(ImportacionSociosTest, ALineThatCannotBeStoredLeavesNothingAndTheNextIsImported) {
    // The name column is widened to 60 so that 55 letters arrive whole and the table refuses them,
    // rather than the layout cutting them to fit. The address and NIF columns are switched off
    // because they would overlap it.
    ImportarTexto().Nombre = {true, 7, 60};
    ImportarTexto().Direccion1 = {false, 0, 0};
    ImportarTexto().NIF = {false, 0, 0};
    // With no address column in the layout, a rewrite would empty DIRCLI1. Finding SIGUE there
    // afterwards proves that the failed rewrite of code 5 changed none of its fields.
    db.Execute(QStringLiteral("INSERT INTO CLIENTE (CODCLI, NOMCLI, DIRCLI1) VALUES (5, 'ANTES', 'SIGUE')"));
    const QByteArray largo(55, 'N'); // the name field holds 50
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    // Code 4 fails as a new record, code 5 as a rewrite, and code 6 shows that the import goes on
    // after both.
    importar(imp, fichero("000004" + largo + "\r\n000005" + largo + "\r\n000006CORTO\r\n"));
    EXPECT_EQ(imp.Errores(), 2);
    EXPECT_EQ(imp.Nuevos(), 1);
    EXPECT_TRUE(registro("CLIENTE", "CLI", 4).isEmpty());
    EXPECT_EQ(registro("CLIENTE", "CLI", 5).mid(0, 2), QStringList({"ANTES", "SIGUE"}));
    EXPECT_EQ(registro("CLIENTE", "CLI", 6).value(0), "CORTO");
}

// The disk fills up in the middle of a tick: the engine takes the whole tick back, so none of
// its later lines is stored on its own, and the counters say what the table holds.
TEST_F(ImportacionSociosTest, ADiskThatFillsUpMidTickCountsOnlyTheLinesKept) {
    // Full-width addresses and NIFs make the records large, so that 2000 of them need pages beyond
    // the limit set below.
    QByteArray texto;
    for (int i = 1; i <= 2000; ++i)
        texto += linea(QByteArray::number(i), "CLIENTE " + QByteArray::number(i), QByteArray(30, 'D'),
                       QByteArray(20, 'N')) + "\r\n";
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    imp.setFichero(fichero(texto));
    imp.Importar();
    // Five lines are committed before the limit, so there is something that the later failure must
    // not take away.
    imp.Paso(5);
    ASSERT_EQ(imp.Importados(), 5);
    // the file may grow no further than it is now
    sqlite3* h = db.state()->connection().db();
    const qint64 paginas = db.OpenRecordset("PRAGMA page_count", dao::dbOpenSnapshot).Value(0).toLong();
    // SQLite refuses to grow the file past this page count, which looks like a full disk to the
    // engine. The limit belongs to the connection, so it is set on the handle the database itself
    // uses.
    ASSERT_EQ(sqlite3_exec(h, QByteArray("PRAGMA max_page_count = " + QByteArray::number(paginas)).constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    while (imp.Fase() == ImportacionSocios::Importando)
        imp.Paso(50);
    // Lifts the limit again before the connection is used for the queries below and closed in
    // TearDown.
    sqlite3_exec(h, "PRAGMA max_page_count = 1073741823", nullptr, nullptr, nullptr);
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Interrumpido);
    // The exact number depends on the free space in the pages, so the counter is compared with the
    // table instead of a fixed figure. Lines of the tick taken back must not remain counted.
    EXPECT_EQ(imp.Importados(), cuantos("CLIENTE"));
    EXPECT_GE(cuantos("CLIENTE"), 5);
    // One message for the whole failure, not one for each line lost.
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.startsWith("(3026)")) << mensajes.last().texto.toStdString();
}

TEST_F(ImportacionSociosTest, AStopIsAskedAfterTheLineAndCancelGoesOn) {
    QByteArray contenido;
    for (int i = 1; i <= 5; ++i)
        contenido += linea(QByteArray::number(i), "SOCIO") + "\r\n";
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    imp.setFichero(fichero(contenido));
    imp.Importar();
    ASSERT_EQ(imp.Fase(), ImportacionSocios::Importando);
    EXPECT_FALSE(imp.OpcionesHabilitado());
    EXPECT_FALSE(imp.ListasHabilitadas());
    imp.Paso(1);
    // The file holds just "1"; the phase text shows the code padded to six digits.
    EXPECT_EQ(imp.TextoFase(), "Procesando: 000001 SOCIO");

    // During an import this call only notes the request. The question waits for the next tick, so
    // no message exists yet.
    imp.Importar(); // the import button asks to stop
    EXPECT_EQ(mensajes.count(), 0);
    // The answer has to be set before Paso, because the question is asked and answered inside that
    // call.
    mensajes.answer(RespuestaMensaje::Cancelar);
    imp.Paso(1);
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, "Interrumpir el proceso ¿Seguro?");
    EXPECT_EQ(mensajes.last().botones.toLong(), 49);
    EXPECT_EQ(mensajes.last().titulo.toString(), "Importación de Clientes");
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Importando);
    // The question comes before the tick takes its line: after Cancelar the same tick goes on and
    // stores the second one.
    EXPECT_EQ(imp.Nuevos(), 2);

    // Refuses to close while lines are being imported, but leaves the same request to stop.
    EXPECT_FALSE(imp.Salir()); // closing asks to stop too
    mensajes.answer(RespuestaMensaje::Aceptar);
    imp.Paso(1);
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Interrumpido);
    EXPECT_EQ(imp.TextoFase(), "Proceso de importación interrumpido por el usuario");
    // Still 2: with Aceptar the tick ends at the question and takes no third line. The two lines
    // already stored stay in the table.
    EXPECT_EQ(imp.Nuevos(), 2);
    EXPECT_EQ(cuantos("CLIENTE"), 2);
    EXPECT_TRUE(imp.Salir());
}

TEST_F(ImportacionSociosTest, PhasesFollowTheChosenFile) {
    ImportacionSocios imp(1);
    EXPECT_EQ(imp.Fase(), ImportacionSocios::SinFichero);
    EXPECT_EQ(imp.TextoFase(), "Debe seleccionar un fichero texto para importar");
    EXPECT_FALSE(imp.ImportarHabilitado());
    EXPECT_TRUE(imp.OpcionesHabilitado());
    EXPECT_FALSE(imp.ContadorVisible());
    imp.Importar(); // nothing
    EXPECT_EQ(imp.Fase(), ImportacionSocios::SinFichero);

    // This file does not exist: choosing a path makes the import ready without looking at the
    // disk.
    imp.setFichero(dir.file("a.txt"));
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Listo);
    EXPECT_EQ(imp.TextoFase(), "Listo para iniciar el proceso cuando desee");
    EXPECT_TRUE(imp.ImportarHabilitado());
}

TEST_F(ImportacionSociosTest, AFileThatCannotBeOpenedIsReportedAndTheImportIsReadyAgain) {
    ImportacionSocios imp(1);
    ASSERT_TRUE(imp.Abrir());
    const QString ruta = dir.file("no-existe.txt");
    imp.setFichero(ruta);
    // The missing file is noticed here, when it is first opened. The phase returns to Listo, so
    // another attempt needs no new setup.
    imp.Importar();
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto,
              QStringLiteral("'%1' no es una ruta válida para un fichero de texto.").arg(ruta));
    EXPECT_EQ(imp.Fase(), ImportacionSocios::Listo);
}

TEST_F(ImportacionSociosTest, ATableThatCannotBeOpenedIsReported) {
    db.Execute(QStringLiteral("DROP TABLE PROVEE"));
    ImportacionSocios imp(2);
    // Abrir itself reports the missing table and returns false, so a caller need not show a second
    // message.
    EXPECT_FALSE(imp.Abrir());
    EXPECT_EQ(mensajes.count(), 1);
}
