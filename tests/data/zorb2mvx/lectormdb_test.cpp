/*
 * Checks how older databases are read from Jet files, from the opening of the file to the single
 * typed value. One group of tests works on a real Jet file, which its fixture unpacks into the
 * test's folder, and is skipped where there is none: it reads the file directly, imports it, and
 * reads a damaged copy. The others need no such file: they open missing or unfit files, and turn
 * texts into values. Throughout, a file that cannot be read has to end in a dao::DaoError, with
 * the reader closed after a failed opening.
 */
#include "compat/dao/dao.h"
#include "data/lectormdb.h"
#include "importacionprueba.h"

#include <QDirIterator>
#include <QProcess>

namespace {

// A small Jet file that a Debian package ships among its examples, unpacked into folder;
// "" when the package is not installed.
QString ficheroJet(const TempFolder& folder) {
    // The whole documentation tree is searched because the package's folder name is not fixed
    // here; the first match is taken.
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("testodbc.mdb.gz")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext()) return QString();
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), it.next()});
    // A gzip that is missing, fails or takes over a minute also gives an empty path, so the tests
    // are then skipped and do not fail.
    if (!gzip.waitForFinished(60000) || gzip.exitCode() != 0) return QString();
    folder.write("testodbc.mdb", gzip.readAllStandardOutput());
    return folder.file("testodbc.mdb");
}

// Unpacks the Jet file afresh for each test into that test's own folder, where a test may write
// damaged copies beside it.
class LectorMdbTest : public ImportacionPrueba {
protected:
    void SetUp() override {
        ImportacionPrueba::SetUp();
        jet = ficheroJet(dir);
        // A skip in SetUp keeps the test's body from running, but TearDown still runs and releases
        // the database that the base fixture started.
        if (jet.isEmpty()) GTEST_SKIP() << "no Jet file on this machine (package fp-units-db)";
    }
    QString jet;
};

TEST_F(LectorMdbTest, ReadsTheTablesColumnsAndRowsOfAJetFile) {
    LectorMdb lector;
    lector.Abrir(jet);
    ASSERT_TRUE(lector.Abierto());
    EXPECT_EQ(lector.Tablas(), QStringList{"FPdev"});

    // names are found in any letter case, as the engine finds them
    std::unique_ptr<TablaAntigua> t = lector.AbrirTabla("fpdev");
    ASSERT_EQ(t->Campos().size(), 3u);
    EXPECT_EQ(t->Campos()[0].nombre, "id");
    EXPECT_EQ(t->Campos()[0].tipo, dao::dbLong);
    EXPECT_EQ(t->Campos()[1].nombre, "UserName");
    EXPECT_EQ(t->Campos()[1].tipo, dao::dbText);
    // The table opens before its first row, so Siguiente has to succeed once before any value is
    // read.
    ASSERT_TRUE(t->Siguiente());
    EXPECT_EQ(t->Valor(0), Variant(int32_t(1)));
    EXPECT_EQ(t->Valor(1), Variant(QString("Michael Van Canneyt")));
    int filas = 1;
    int ultimo = 0;
    while (t->Siguiente()) {
        ++filas;
        ultimo = t->Valor(0).toLong();
    }
    // The row read last has id 6 although there are eight rows, so the count cannot be taken from
    // the ids.
    EXPECT_EQ(filas, 8);
    EXPECT_EQ(ultimo, 6);
    EXPECT_FALSE(t->Siguiente());
    EXPECT_THROW(lector.AbrirTabla("CLIENTE"), dao::DaoError);
    lector.Cerrar();
    EXPECT_FALSE(lector.Abierto());
}

TEST_F(LectorMdbTest, ImportingAJetFileWithoutTheOlderTablesReportsEveryOne) {
    // The base fixture installed a reader for SQLite files; taking it out lets the import use its
    // default reader on the Jet file.
    setFabricaLectorAntiguo({});
    const ResultadoImportacion r = ImportarBaseAntigua(jet);
    // A missing table does not stop the import: all seven are tried, each keeps its own error
    // text, and the user gets a single message for them all.
    ASSERT_EQ(r.fin, FinImportacion::ConFallos);
    ASSERT_EQ(r.tablas.size(), 7u);
    for (const CopiaTabla& t : r.tablas) {
        EXPECT_EQ(t.copiadas, 0);
        EXPECT_TRUE(t.error.startsWith("(3078)-")) << t.error.toStdString();
    }
    EXPECT_EQ(mensajes.count(), 1);
    // the fresh database is in place, with its tables
    EXPECT_EQ(filas("PESADA"), 0);
}

// A damaged copy of the Jet file, one byte changed, on which the library follows a null pointer:
// the engine's error, and this program (the library's caller) lives on to read the next file.
TEST_F(LectorMdbTest, AFileThatTheLibraryCannotGetThroughIsTheEnginesErrorAndTheProgramGoesOn) {
    const QByteArray sano = dir.read("testodbc.mdb");
    const struct {
        const char* caso;
        qsizetype posicion;
        char byte;
    } casos[] = {{"null pointer", 69667, char(187)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Guards the write below: the position must lie inside the file.
        ASSERT_GT(sano.size(), c.posicion);
        // Each case changes a copy, so the sound bytes stay unchanged for the next one.
        QByteArray danado = sano;
        danado[c.posicion] = c.byte;
        dir.write("danado.mdb", danado);
        LectorMdb lector;
        // The damage may show on opening, on listing the tables or only on reading rows, so all
        // three steps are inside the try. Getting through them without an error is a failure of
        // the test.
        try {
            lector.Abrir(dir.file("danado.mdb"));
            for (const QString& t : lector.Tablas()) {
                std::unique_ptr<TablaAntigua> tabla = lector.AbrirTabla(t);
                while (tabla->Siguiente()) {
                }
            }
            ADD_FAILURE() << "read whole";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.Number(), dao::errUnrecognizedFormat);
            EXPECT_TRUE(e.Description().contains("danado.mdb")) << e.Description().toStdString();
        }
    }
    // the sound file still reads
    LectorMdb lector;
    lector.Abrir(jet);
    EXPECT_EQ(lector.Tablas(), QStringList{"FPdev"});
}

struct FicheroMalo {
    const char* caso;
    QByteArray contenido; // empty: no file at all
    int error;
};

class LectorMdbErrorTest : public ::testing::TestWithParam<FicheroMalo> {};

// Needs no program folder or started database, only a file, so it runs on every machine. The error
// must name the full path as well as carry the right number.
TEST_P(LectorMdbErrorTest, AFileThatIsNoJetDatabaseIsTheEnginesError) {
    TempFolder dir;
    const QString ruta = dir.file("camion.mdb");
    // Empty content means that no file is written, which is how the Missing case comes about.
    if (!GetParam().contenido.isEmpty()) dir.write("camion.mdb", GetParam().contenido);
    LectorMdb lector;
    try {
        lector.Abrir(ruta);
        FAIL() << "opened";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), GetParam().error);
        EXPECT_TRUE(e.Description().contains(ruta));
    }
    // After a failed opening the reader can still be asked: it is closed and lists no tables.
    EXPECT_FALSE(lector.Abierto());
    EXPECT_TRUE(lector.Tablas().isEmpty());
}

// The case name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores. The Short case gives its length of 4 explicitly: its first byte is zero,
// and without the length the content would be empty and count as a missing file.
INSTANTIATE_TEST_SUITE_P(Ficheros, LectorMdbErrorTest,
                         ::testing::Values(FicheroMalo{"Missing", QByteArray(), dao::errFileNotFound},
                                           FicheroMalo{"Text", QByteArray("no database here\r\n").repeated(500),
                                                       dao::errUnrecognizedFormat},
                                           FicheroMalo{"Short", QByteArray("\x00\x01\x00\x00", 4),
                                                       dao::errUnrecognizedFormat}),
                         [](const ::testing::TestParamInfo<FicheroMalo>& i) { return std::string(i.param.caso); });

struct ValorRendido {
    int16_t tipo;
    QByteArray texto;
    Variant esperado;
};

// A text that does not fit its column type becomes Null and raises no error: 70000 is beyond the
// 32767 of a 16-bit integer, "12a" is no number, and 31/03/2019 is not in the expected date form.
// An empty memo stays an empty text and does not become Null.
TEST(ValorJetTest, TheLibrarysTextsComeBackAsTypedValues) {
    // Dates are expected in UTC, so a value keeps the clock time written in the file whatever the
    // machine's time zone.
    const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const ValorRendido casos[] = {
        {dao::dbBoolean, "1", Variant(true)},
        {dao::dbBoolean, "0", Variant(false)},
        {dao::dbByte, "200", Variant(int16_t(200))},
        {dao::dbInteger, "-5", Variant(int16_t(-5))},
        {dao::dbInteger, "70000", Variant::null()},
        {dao::dbLong, "123456", Variant(int32_t(123456))},
        {dao::dbLong, "12a", Variant::null()},
        {dao::dbDouble, "12.5", Variant(12.5)},
        // a decimal comma, should the library ever write one
        {dao::dbDouble, "12,5", Variant(12.5)},
        {dao::dbCurrency, "3.1400", Variant(3.14)},
        {dao::dbSingle, "0.25", Variant(0.25f)},
        {dao::dbDate, "2019-03-31 23:59:58", Variant(QDateTime(QDate(2019, 3, 31), QTime(23, 59, 58), Qt::UTC))},
        {dao::dbDate, "1899-12-30 00:00:00", Variant(cero)},
        {dao::dbDate, "31/03/2019", Variant::null()},
        {dao::dbText, QString("Ñandú 1234-BCD").toUtf8(), Variant(QString("Ñandú 1234-BCD"))},
        {dao::dbMemo, "", Variant(QString(""))},
        {9, "0102", Variant::null()},
    };
    for (const ValorRendido& c : casos)
        EXPECT_EQ(ValorJet(c.tipo, c.texto), c.esperado) << c.tipo << " " << c.texto.toStdString();
}

} // namespace
