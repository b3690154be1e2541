/*
 * Drives the start of the station's database, its compaction, its lock and its error texts against
 * real files in a temporary folder. A test lays out the files by hand, calls IniciarBaseDatos or
 * CompactarBaseDatos, and then compares the return value, the messages recorded in mensajes and
 * what is left on disk. A successful start keeps a shared lock on the database until
 * LiberarBaseDatos, so a test that starts twice releases it in between. The read-only case runs
 * this same program again as a child process and reads its printed answer.
 */
#include "inicioprueba.h"

#include "data/cerrojobasedatos.h"
#include "data/esquema.h"
#include "data/plantilla.h"

#include "support/usuariocorriente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Hidden entries and subfolders are listed too, so comparing the result with an empty QStringList
// proves that not even a lock file or a folder was created.
QStringList ficheros(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// A database of the current layout with one customer, at ruta.
void baseConCliente(const QString& ruta, int codigo) {
    // CreateDatabase gives a file without the program's tables; LlenarPlantilla has to run before
    // CLIENTE can be opened. Everything is closed at the end because a database still open in this
    // process would make a later compaction refuse the file.
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(ruta);
    LlenarPlantilla(db);
    dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
    rs.AddNew();
    rs.setValue("CODCLI", codigo);
    rs.Update();
    rs.Close();
    db.Close();
}

} // namespace

class BaseDatosTest : public InicioPrueba {};

// The folder starts empty, so both the template and the database have to come from the start
// itself, and the new database must hold no customers.
TEST_F(BaseDatosTest, AFirstStartCreatesTheDatabaseWithoutAWord) {
    ASSERT_TRUE(IniciarBaseDatos());
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_TRUE(dir.exists(kNombrePlantilla));
    EXPECT_TRUE(dir.exists("MirvexBase.MDB"));
    dao::Database db = abrir();
    for (const char* t : {"PESADA", "TRANSITO", "VEHICU", "PRODUC", "CLIENTE", "REFER6", "PrecioCliente"})
        EXPECT_TRUE(db.TableDefs().Contains(t)) << t;
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM CLIENTE"), 0);
    db.Close();
    // the next start finds it as it is
    LiberarBaseDatos();
    ASSERT_TRUE(IniciarBaseDatos());
    // The recorder was not cleared after the first start, so this zero covers both starts.
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(BaseDatosTest, AnExistingTemplateIsTheOneCopied) {
    // Customer 77 marks this template. Had the start built a fresh one over it, the count for that
    // code below would be 0.
    baseConCliente(dir.file(kNombrePlantilla), 77);
    ASSERT_TRUE(IniciarBaseDatos());
    dao::Database db = abrir();
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM CLIENTE WHERE CODCLI = ?", {77}), 1);
    db.Close();
    // the template itself is not changed by the start
    dao::Database plantilla = ws().OpenDatabase(dir.file(kNombrePlantilla));
    EXPECT_EQ(cuenta(plantilla, "SELECT count(*) FROM CLIENTE"), 1);
    plantilla.Close();
}

TEST_F(BaseDatosTest, WithNoTemplatePossibleTheOperatorReadsThePathAndNothingIsWritten) {
    const QString ausente = dir.file("ausente");
    // The program folder and the database path both point into a folder that does not exist, so
    // the template cannot be written. The empty listing at the end also shows that the start did
    // not create the folder.
    setCarpetaPrograma(ausente);
    General().BaseDatos = ausente + "/MirvexBase.MDB";
    EXPECT_FALSE(IniciarBaseDatos());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString("La base de datos '%1' no existe o no es válida.").arg(base()));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(ficheros(dir.path()), QStringList());
}

TEST_F(BaseDatosTest, AMissingSharedDatabaseIsReportedAndNeverReplaced) {
    QDir(dir.path()).mkdir("remota");
    struct Caso {
        const char* nombre;
        bool servicio;
    } casos[] = {{"remote folder", false}, {"service edition", true}};
    // The two cases reach the same refusal by different settings: in the first the database lies
    // in the configured remote folder, in the second no remote folder is set and the service
    // edition alone decides.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The recorder is shared by the rounds; without this the second one would count two
        // messages.
        mensajes.clear();
        setVersionServicioParaPruebas(c.servicio ? 1 : 0);
        setCarpetaRemota(c.servicio ? QString() : dir.file("remota"));
        General().BaseDatos = dir.file("remota/MirvexBase.MDB");
        EXPECT_FALSE(IniciarBaseDatos());
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_TRUE(mensajes.last().texto.contains(base()));
        EXPECT_EQ(ficheros(dir.file("remota")), QStringList());
        EXPECT_FALSE(dir.exists(kNombrePlantilla));
    }
    // the same database in a folder of its own station is created
    setVersionServicioParaPruebas(0);
    // The remote folder stays configured, but the database now lies outside it. What counts is
    // where the database is, not whether a remote folder is set.
    setCarpetaRemota(dir.file("remota"));
    General().BaseDatos = dir.file("MirvexBase.MDB");
    EXPECT_TRUE(IniciarBaseDatos());
}

TEST_F(BaseDatosTest, ADamagedFileIsReportedAndLeftAlone) {
    // 5000 bytes of 'x' do not begin with the header SQLite requires, so the file has a plausible
    // size but cannot be read as a database.
    const QByteArray basura(5000, 'x');
    dir.write("MirvexBase.MDB", basura);
    EXPECT_FALSE(IniciarBaseDatos());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(mensajes.last().texto.contains("MirvexBase.MDB"));
    EXPECT_EQ(dir.read("MirvexBase.MDB"), basura);
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
}

// SQLite would take a file of no bytes for an empty database and write into it; the operator
// reads which file is not valid, and it is left as it is.
TEST_F(BaseDatosTest, AFileOfNoBytesIsReportedByNameAndLeftAlone) {
    dir.write("MirvexBase.MDB", "");
    EXPECT_FALSE(IniciarBaseDatos());
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString("La base de datos '%1' no existe o no es válida.").arg(base()));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);
    EXPECT_EQ(QFileInfo(base()).size(), 0);
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
    // Opening without the start must refuse the file as well. The size is checked again afterwards
    // because this is a second chance for something to be written into it.
    dao::Database db;
    EXPECT_FALSE(AbrirBaseDatos(db));
    EXPECT_TRUE(db.isNothing());
    EXPECT_EQ(QFileInfo(base()).size(), 0);
}

// A database file this user may only read: the start reports it by name, as a file it cannot
// use, instead of failing at the first change with the engine's own text.
TEST_F(BaseDatosTest, AFileThatCanOnlyBeReadIsReportedByName) {
    baseConCliente(base(), 5);
    const QByteArray antes = dir.read("MirvexBase.MDB");
    // The file loses its write permission while the folder stays writable to everybody, so a
    // refusal comes from the database file and not from being unable to create a lock file beside
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(base()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    AbrirCamino(dir.path());
    QProcess hijo;
    hijo.setProgram(QCoreApplication::applicationFilePath());
    // The filter limits the child to one test, so the lines it prints belong to a single start.
    hijo.setArguments({"--gtest_filter=BaseDatosHijo.IniciaSobreLaCarpeta"});
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("MIRVEX_PROBE_FOLDER", dir.path());
    hijo.setProcessEnvironment(env);
    ComoUsuarioCorriente(hijo);
    hijo.start();
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromUtf8(hijo.readAllStandardOutput());
    EXPECT_TRUE(salida.contains("started=0\n")) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QString("message=La base de datos '%1' no existe o no es válida.\n").arg(base())))
        << salida.toStdString();
    // Exactly one message: the operator must not get the engine's error as well as the text that
    // names the file.
    EXPECT_EQ(salida.count("message="), 1) << salida.toStdString();
    EXPECT_EQ(dir.read("MirvexBase.MDB"), antes);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// The child of AFileThatCanOnlyBeReadIsReportedByName: the start on the folder it is given.
TEST(BaseDatosHijo, IniciaSobreLaCarpeta) {
    // In an ordinary run of the suite the variable is not set and the test skips itself. It is a
    // plain TEST because the fixture would put the program in a temporary folder of its own
    // instead of the one the parent prepared.
    const QString carpeta = qEnvironmentVariable("MIRVEX_PROBE_FOLDER");
    if (carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of AFileThatCanOnlyBeReadIsReportedByName";
    setCarpetaPrograma(carpeta);
    Literal::CargarTextosBase();
    // The default database path follows the program folder, so the folder has to be set before the
    // defaults are loaded.
    ConfiguracionPorDefecto();
    RecordingMessages mensajes;
    // The parent searches the output for these exact "started=" and "message=" lines; a change of
    // format here has to be made there too.
    std::printf("started=%d\n", IniciarBaseDatos() ? 1 : 0);
    for (const RecordingMessages::Message& m : mensajes.messages()) std::printf("message=%s\n", m.texto.toUtf8().constData());
    LiberarBaseDatos();
}

TEST_F(BaseDatosTest, ADatabaseLeftAsideGoesBackInItsPlace) {
    // There is no database, only the copy set aside, with customer 12 in it. A start that made a
    // new database from the template would find no such customer.
    baseConCliente(dir.file("preCompact.mdb"), 12);
    ASSERT_TRUE(IniciarBaseDatos());
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
    dao::Database db = abrir();
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM CLIENTE WHERE CODCLI = ?", {12}), 1);
    db.Close();
}

// The database holds customer 1 and the leftover customer 2, which tells them apart afterwards. As
// preCompact01.mdb is taken, the leftover moves to preCompact02.mdb, and the file numbered 01
// keeps its bytes.
TEST_F(BaseDatosTest, AnOlderLeftoverIsKeptUnderTheNextFreeNumber) {
    baseConCliente(base(), 1);
    baseConCliente(dir.file("preCompact.mdb"), 2);
    dir.write("preCompact01.mdb", "older");
    EXPECT_TRUE(CompactarBaseDatos(base()));
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
    EXPECT_EQ(dir.read("preCompact01.mdb"), "older");
    ASSERT_TRUE(dir.exists("preCompact02.mdb"));
    dao::Database guardada = ws().OpenDatabase(dir.file("preCompact02.mdb"));
    EXPECT_EQ(cuenta(guardada, "SELECT count(*) FROM CLIENTE WHERE CODCLI = ?", {2}), 1);
    guardada.Close();
}

TEST_F(BaseDatosTest, CompactionShrinksTheFileInPlaceAndKeepsTheData) {
    baseConCliente(base(), 1);
    {
        dao::Database db = abrir();
        // A single transaction spares a commit for each of the 3000 inserts.
        dao::Transaction tx;
        dao::Recordset rs = db.OpenRecordset("PESADA", dao::dbOpenTable);
        for (int i = 0; i < 3000; ++i) {
            rs.AddNew();
            rs.setValue("NUMPES", i);
            rs.setValue("NOMAX1", QString(40, QChar('a' + i % 26)));
            rs.Update();
        }
        rs.Close();
        tx.Commit();
        // NUMPES runs from 0 to 2999, so 100 rows stay, 0 to 99. SQLite keeps the freed pages in
        // the file by default, which leaves compaction something to gain.
        db.Execute("delete from PESADA where NUMPES >= ?", {100});
        db.Close();
    }
    // Measured after the delete and the close, so that the drop in size is due to the compaction
    // alone.
    const qint64 antes = QFileInfo(base()).size();
    EXPECT_TRUE(CompactarBaseDatos(base()));
    EXPECT_LT(QFileInfo(base()).size(), antes);
    EXPECT_FALSE(dir.exists("preCompact.mdb"));
    dao::Database db = abrir();
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM PESADA"), 100);
    EXPECT_EQ(cuenta(db, "SELECT count(*) FROM CLIENTE"), 1);
    db.Close();
}

TEST_F(BaseDatosTest, NoCompactionWhileTheFileCouldBeInUse) {
    baseConCliente(base(), 1);
    // open in this process
    dao::Database abierta = abrir();
    EXPECT_FALSE(CompactarBaseDatos(base()));
    abierta.Close();
    // held by another station
    CerrojoBaseDatos otra(base());
    ASSERT_TRUE(otra.compartido());
    EXPECT_FALSE(CompactarBaseDatos(base()));
    // the start goes on with the file uncompacted, and holds it shared beside the other
    EXPECT_TRUE(IniciarBaseDatos());
    EXPECT_EQ(mensajes.count(), 0);
    // alone again, the station compacts
    otra.liberar();
    // The station still holds its own shared lock from the start, and that does not stop it from
    // compacting. The checks with tercera show that the lock is held again afterwards, until
    // LiberarBaseDatos.
    EXPECT_TRUE(CompactarBaseDatos(base()));
    CerrojoBaseDatos tercera(base());
    EXPECT_FALSE(tercera.exclusivo()); // this station still holds it
    LiberarBaseDatos();
    EXPECT_TRUE(tercera.exclusivo());
}

TEST_F(BaseDatosTest, AStationWaitsForAnotherOneCompactingOnlySoLong) {
    CerrojoBaseDatos compactando(base());
    ASSERT_TRUE(compactando.exclusivo());
    CerrojoBaseDatos esta(base());
    EXPECT_FALSE(esta.exclusivo());
    // The wait is bounded: while the other lock is exclusive the call gives up and returns false,
    // and the same call succeeds once that lock is released.
    EXPECT_FALSE(esta.compartido(200));
    compactando.liberar();
    EXPECT_TRUE(esta.compartido(200));
    // The lock file sits beside the database and takes its name with the extension changed to ldb.
    EXPECT_EQ(CerrojoBaseDatos::rutaCerrojo(base()), dir.file("MirvexBase.ldb"));
}

TEST_F(BaseDatosTest, EngineErrorsBecomeTheOperatorsTexts) {
    struct Caso {
        int numero;
        const char* texto;
    } casos[] = {
        {7, "Memoria insuficiente: Debe cerrar ventanas"},
        {3188, "El registro ya está siendo editado en esta máquina"},
        {3260, "La página de datos está bloqueada por otra máquina"},
        {3022, "El código del registro ya existe: No debe duplicarse"},
    };
    // These four numbers have a text of their own, which replaces the engine's description
    // entirely.
    for (const Caso& c : casos) {
        mensajes.clear();
        MostrarErrorBaseDatos(dao::DaoError::make(c.numero));
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, QString(c.texto));
        EXPECT_TRUE(mensajes.last().botones.isEmpty());
        EXPECT_FALSE(mensajes.last().titulo.toString().isEmpty());
    }
    mensajes.clear();
    const dao::DaoError e = dao::DaoError::make(3021);
    MostrarErrorBaseDatos(e);
    // A number without a text of its own shows as the number in brackets, a hyphen and the
    // description, as in "(94)-Uso no válido de Null".
    EXPECT_EQ(mensajes.last().texto, "(3021)-" + e.Description());
    EXPECT_EQ(TextoErrorBaseDatos(94, "Uso no válido de Null"), "(94)-Uso no válido de Null");
}

// The two lists run in parallel and their first place is empty, so kinds count from 1: index 1
// gives CLIENTE and CLI, index 4 TRANSP and TRP.
TEST(ReferenciasTest, TablesAndCodesByKind) {
    EXPECT_EQ(TablasReferencia(), QStringList({"", "CLIENTE", "PROVEE", "PRODUC", "TRANSP"}));
    EXPECT_EQ(CodigosReferencia(), QStringList({"", "CLI", "PRV", "PRD", "TRP"}));
}
