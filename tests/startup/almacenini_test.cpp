/*
 * Checks, byte for byte, how the INI store rewrites one section of a settings file, how it reads
 * sections and keys back, and what is left on disk when a write fails. The store is a set of
 * static functions, so the fixture gives it a temporary folder and a source for the active block
 * number, and takes both away after each test. Failures come from a file layer put in place of the
 * normal one, or from a real limit on file size. The section and key tests work on strings and
 * need no folder. The last test gathers several writes in one batch and compares the files with
 * those of the same writes made singly.
 */
#include "startup/almacenini.h"

#include "compat/trebuc/utilidades.h"
#include "support/tempfolder.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using trebuc::Variant;

namespace {

// A file with text, blank lines and two sections.
const QByteArray kTwoSections("A\r\n\r\n[S]\r\nk= 1\r\n\r\n[T]\r\nj= 2");

// The folder, the block source and the file layer belong to the whole process, not to a fixture
// object, so a test that left one set would change the tests after it.
class IniStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        AlmacenIni::setFolder(dir.path());
        // The lambda reads bloque at the moment of the call, so a test changes the active block by
        // plain assignment. It holds this, and so must be cleared before the fixture is destroyed.
        AlmacenIni::setActiveBlockSource([this] { return bloque; });
    }
    void TearDown() override {
        // The layers are local objects of the test bodies. When a failed ASSERT leaves a test
        // early, the layer is gone but the store still has its address, and this line drops it.
        AlmacenIni::setFileLayer(nullptr);
        AlmacenIni::setActiveBlockSource(nullptr);
        AlmacenIni::setFolder(QString());
    }
    // Every file of the folder, hidden ones included (a temporary file left behind shows here).
    QStringList files() const {
        // Sorted by name, so that a test can compare the result with a fixed list.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    TempFolder dir;
    int bloque = 0;
};

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// ---- section writes, byte for byte ----------------------------------------------------------------

struct WriteCase {
    const char* name;
    // False means there is no file at all, which is a different start from a file with no bytes.
    // Both must end in the same result, a line break and then the new section.
    bool exists;
    QByteArray before;
    const char* seccion;
    // The new body without a line break at its end. An empty text asks for the section to be
    // removed, header included.
    QString texto;
    QByteArray after;
};

// The spacing depends on where the section stands. A rewritten section gets one blank line before
// the next header, or a single line break when it is the last. A new one is added as a line break,
// header and body: after "j= 2" that only ends the line, while after a file that already ends in a
// line break it makes a blank line. A header counts when nothing but blanks precede it on its
// line, so "[GENERAL]" inside a value is neither rewritten nor removed.
TEST_F(IniStoreTest, SectionWritesGiveExactBytes) {
    const WriteCase cases[] = {
        {"rewrite first section", true, kTwoSections, "S", "k= 5", "A\r\n\r\n[S]\r\nk= 5\r\n\r\n[T]\r\nj= 2"},
        {"rewrite last section", true, kTwoSections, "T", "j= 3",
         "A\r\n\r\n[S]\r\nk= 1\r\n\r\n[T]\r\nj= 3\r\n"},
        {"remove first section", true, kTwoSections, "S", "", "A\r\n\r\n\r\n[T]\r\nj= 2"},
        {"remove last section", true, kTwoSections, "T", "", "A\r\n\r\n[S]\r\nk= 1\r\n\r\n"},
        {"append section", true, kTwoSections, "U", "u= 1", kTwoSections + "\r\n[U]\r\nu= 1"},
        {"append many lines", true, "[S]\r\nk= 1", "X", "a= 1\r\nb= 2", "[S]\r\nk= 1\r\n[X]\r\na= 1\r\nb= 2"},
        {"replace with many lines", true, "[X]\r\nold= 1\r\n\r\n[S]\r\nk= 1", "X", "a= 1\r\nb= 2",
         "[X]\r\na= 1\r\nb= 2\r\n\r\n[S]\r\nk= 1"},
        {"missing file", false, "", "GENERAL", "a= 1", "\r\n[GENERAL]\r\na= 1"},
        {"empty file", true, "", "GENERAL", "a= 1", "\r\n[GENERAL]\r\na= 1"},
        {"remove absent section", true, kTwoSections, "U", "", kTwoSections},
        {"remove only section at start", true, "[S]\r\nk= 1\r\nm= 2\r\n", "S", "", ""},
        {"remove only section of a written file", true, "\r\n[S]\r\nk= 1", "S", "", ""},
        {"remove first of two at start", true, "[S]\r\nk= 1\r\n\r\n[T]\r\nj= 2", "S", "", "\r\n[T]\r\nj= 2"},
        {"stored header spelling kept", true, "[general]\r\nx= 1\r\n", "GENERAL", "x= 2",
         "[general]\r\nx= 2\r\n"},
        {"text after header dropped", true, "[S] old\r\nk= 1\r\n\r\n[T]", "S", "k= 2",
         "[S]\r\nk= 2\r\n\r\n[T]"},
        {"header in a value is not the section", true, "[S]\r\nnota= ver [GENERAL]\r\n\r\n[GENERAL]\r\nx= 1",
         "GENERAL", "x= 2", "[S]\r\nnota= ver [GENERAL]\r\n\r\n[GENERAL]\r\nx= 2\r\n"},
        {"header only in a value appends", true, "[S]\r\nnota= [GENERAL]\r\n", "GENERAL", "x= 2",
         "[S]\r\nnota= [GENERAL]\r\n\r\n[GENERAL]\r\nx= 2"},
        {"header only in a value, removal", true, "[S]\r\nnota= [GENERAL]\r\nk= 1", "GENERAL", "",
         "[S]\r\nnota= [GENERAL]\r\nk= 1"},
        {"byte-order mark dropped", true, "\xEF\xBB\xBF[GENERAL]\r\nx= 1\r\n\r\n[S]\r\nk= 1", "GENERAL", "x= 2",
         "[GENERAL]\r\nx= 2\r\n\r\n[S]\r\nk= 1"},
        {"two byte-order marks dropped", true, "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk= 1", "S", "k= 2", "[S]\r\nk= 2\r\n"},
        {"byte-order mark dropped on append", true, "\xEF\xBB\xBF[S]\r\nk= 1", "GENERAL", "x= 1",
         "[S]\r\nk= 1\r\n[GENERAL]\r\nx= 1"},
        {"blanks before the header", true, "A\r\n  [GENERAL]\r\nx= 1", "GENERAL", "x= 2",
         "A\r\n  [GENERAL]\r\nx= 2\r\n"},
        {"blanks before the first header", true, " [GENERAL]\r\nx= 1\r\n\r\n[S]", "GENERAL", "x= 2",
         " [GENERAL]\r\nx= 2\r\n\r\n[S]"},
        {"blanks before the header, removal", true, "A\r\n  [S]\r\nk= 1\r\n\r\n[T]\r\nj= 2", "S", "",
         "A\r\n\r\n[T]\r\nj= 2"},
        {"an indented header ends the section above", true, "[S]\r\nk= 1\r\n [T]\r\nj= 2", "S", "k= 5",
         "[S]\r\nk= 5\r\n\r\n [T]\r\nj= 2"},
        {"an indented header ends the section above, removal", true, "A\r\n[S]\r\nk= 1\r\n [T]\r\nj= 2", "S", "",
         "A\r\n\r\n [T]\r\nj= 2"},
        {"Windows-1252 bytes", true, "; \x80\x81\x9F\xFF\r\n[S]\r\nk= 1", "S", u8("Empresa= Añil €"),
         "; \x80\x81\x9F\xFF\r\n[S]\r\nEmpresa= A\xF1il \x80\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its file behind, and a case with exists false must start without
        // one.
        QFile::remove(dir.file("Mirvex.INI"));
        if (c.exists) dir.write("Mirvex.INI", c.before);
        ASSERT_TRUE(AlmacenIni::GrabarSeccion(true, QString::fromLatin1(c.seccion), c.texto));
        EXPECT_EQ(dir.read("Mirvex.INI"), c.after);
        // The list takes in hidden files, so it also shows that a successful write leaves no
        // temporary file in the folder.
        EXPECT_EQ(files(), QStringList{"Mirvex.INI"});
    }
}

TEST_F(IniStoreTest, BlockFileFollowsTheActiveBlockAtEachCall) {
    // Block 3 gives BQACTV03.INI, with the number padded to two digits. The false passed as first
    // argument chooses the block's file instead of the main one.
    bloque = 3;
    ASSERT_TRUE(AlmacenIni::GrabarSeccion(false, "GENERAL", "Partida= 7"));
    EXPECT_EQ(dir.read("BQACTV03.INI"), QByteArray("\r\n[GENERAL]\r\nPartida= 7"));
    QString texto = "unchanged";
    bloque = 12;
    // Block 12 has no file. The read reports that and must leave the caller's text as it was, not
    // emptied.
    EXPECT_FALSE(AlmacenIni::LeerFicheroBloque(texto));
    EXPECT_EQ(texto, "unchanged");
    bloque = 3;
    ASSERT_TRUE(AlmacenIni::LeerFicheroBloque(texto));
    EXPECT_EQ(texto, "\r\n[GENERAL]\r\nPartida= 7");
    EXPECT_FALSE(dir.exists("Mirvex.INI"));
}

// Covers the round trip through both key functions, and shows that writing a section replaces its
// whole body: keys that are not in the new text are lost, not merged.
TEST_F(IniStoreTest, WritesAndReadsSeeEachOther) {
    QString general;
    AlmacenIni::AgregarClave(general, "DecimalesPeso", Variant(int16_t(2)));
    AlmacenIni::AgregarClave(general, "Empresa", Variant(u8("Básculas Nuñez")));
    ASSERT_TRUE(AlmacenIni::GrabarSeccion(true, "GENERAL", general));
    QString canal;
    AlmacenIni::AgregarClave(canal, "Puerto", Variant(int16_t(1)));
    ASSERT_TRUE(AlmacenIni::GrabarSeccion(true, "CANAL 1", canal));
    // AgregarClave adds to the text it is given, so without this the old DecimalesPeso and Empresa
    // lines would be written again.
    general.clear();
    AlmacenIni::AgregarClave(general, "DecimalesPeso", Variant(int16_t(3)));
    // The lower-case name finds the stored [GENERAL] and keeps its spelling. Were names compared
    // by case, a second section would be added at the end.
    ASSERT_TRUE(AlmacenIni::GrabarSeccion(true, "general", general));
    EXPECT_EQ(dir.read("Mirvex.INI"),
              QByteArray("\r\n[GENERAL]\r\nDecimalesPeso= 3\r\n\r\n[CANAL 1]\r\nPuerto= 1"));

    QString texto;
    ASSERT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
    QMap<QString, QString> read;
    for (const char* seccion : {"GENERAL", "CANAL 1"}) {
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, seccion);
        while (!cuerpo.isEmpty()) {
            // Takes the first line off cuerpo and returns it, so the loop ends once the body is
            // used up.
            const QString linea = Utilidades::CortaHasta(cuerpo, "\r\n");
            QString valor;
            for (const char* clave : {"DecimalesPeso", "Empresa", "Puerto"})
                if (AlmacenIni::LeerClave(linea, clave, valor)) read[QString(seccion) + "/" + clave] = valor;
        }
    }
    // Empresa is missing because the second write of the section did not carry it.
    EXPECT_EQ(read, (QMap<QString, QString>{{"GENERAL/DecimalesPeso", "3"}, {"CANAL 1/Puerto", "1"}}));
}

// ---- whole files -------------------------------------------------------------------------------------

TEST_F(IniStoreTest, WholeFilesAreWindows1252) {
    // In Windows-1252 the byte F1 is ñ and 80 is the euro sign. Read as Latin-1, the second would
    // come out as a control character.
    dir.write("Mirvex.INI", "[GENERAL]\r\nEmpresa= A\xF1il \x80\r\n");
    QString texto;
    ASSERT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
    EXPECT_EQ(texto, u8("[GENERAL]\r\nEmpresa= Añil €\r\n"));

    // The service file is written whole and has no sections, so no header or leading line break is
    // added to the text.
    ASSERT_TRUE(AlmacenIni::GrabarFicheroServicio(u8("Servidor= Añil\r\nPuerto= 2")));
    EXPECT_EQ(dir.read("Servicio.INI"), QByteArray("Servidor= A\xF1il\r\nPuerto= 2"));
    ASSERT_TRUE(AlmacenIni::LeerFicheroServicio(texto));
    EXPECT_EQ(texto, u8("Servidor= Añil\r\nPuerto= 2"));

    QFile::remove(dir.file("Mirvex.INI"));
    texto = "unchanged";
    EXPECT_FALSE(AlmacenIni::LeerFicheroPrincipal(texto));
    EXPECT_EQ(texto, "unchanged");
}

// ---- failures ----------------------------------------------------------------------------------------

namespace {
// Writes the first half of what it is given, then fails, as a full disk would.
class HalfWriteLayer : public AlmacenIni::FileLayer {
public:
    // Half the bytes do reach the device before the failure is reported. A store that wrote
    // straight into the settings file would therefore leave it cut short, and the tests would see
    // it.
    qint64 write(QIODevice& file, const QByteArray& bytes) override {
        file.write(bytes.left(bytes.size() / 2));
        return -1;
    }
};

// A file that is there but cannot be read.
class UnreadableLayer : public AlmacenIni::FileLayer {
public:
    // Fails whatever the path. A store that took a failed read for an empty file would go on to
    // write one section over all the others.
    bool read(const QString&, QByteArray&) override { return false; }
};
} // namespace

TEST_F(IniStoreTest, FailedWriteLeavesTheOldFile) {
    const struct {
        const char* name;
        // Kept as a function because the write has to run after the failing layer is installed,
        // not while the table is being built.
        std::function<bool()> write;
    } cases[] = {
        {"rewrite", [] { return AlmacenIni::GrabarSeccion(true, "S", "k= 5"); }},
        {"append", [] { return AlmacenIni::GrabarSeccion(true, "U", "u= 1"); }},
        {"remove", [] { return AlmacenIni::GrabarSeccion(true, "S", ""); }},
    };
    HalfWriteLayer layer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, so that damage done by one does not show up as a failure
        // of the next.
        dir.write("Mirvex.INI", kTwoSections);
        AlmacenIni::setFileLayer(&layer);
        EXPECT_FALSE(c.write());
        AlmacenIni::setFileLayer(nullptr);
        EXPECT_EQ(dir.read("Mirvex.INI"), kTwoSections);
        EXPECT_EQ(files(), QStringList{"Mirvex.INI"});
    }
    // The service file does not go through the section code, so its protection against a
    // half-finished write is checked separately.
    dir.write("Servicio.INI", "Servidor= uno");
    AlmacenIni::setFileLayer(&layer);
    EXPECT_FALSE(AlmacenIni::GrabarFicheroServicio("Servidor= dos"));
    AlmacenIni::setFileLayer(nullptr);
    EXPECT_EQ(dir.read("Servicio.INI"), QByteArray("Servidor= uno"));
}

TEST_F(IniStoreTest, UnreadableFileIsNeverReplacedByOneSection) {
    dir.write("Mirvex.INI", kTwoSections);
    UnreadableLayer layer;
    AlmacenIni::setFileLayer(&layer);
    QString texto;
    EXPECT_FALSE(AlmacenIni::LeerFicheroPrincipal(texto));
    // S is in the file and U is not, so both the rewriting and the adding of a section are tried.
    // Each must refuse, since the rest of the file is unknown to it.
    EXPECT_FALSE(AlmacenIni::GrabarSeccion(true, "S", "k= 5"));
    EXPECT_FALSE(AlmacenIni::GrabarSeccion(true, "U", "u= 1"));
    AlmacenIni::setFileLayer(nullptr);
    EXPECT_EQ(dir.read("Mirvex.INI"), kTwoSections);
    // A missing file is still created through the same layer.
    AlmacenIni::setFileLayer(&layer);
    EXPECT_TRUE(AlmacenIni::GrabarSeccion(false, "GENERAL", "Partida= 1"));
    // The name ends in 00 because bloque still has its starting value of 0.
    EXPECT_EQ(dir.read("BQACTV00.INI"), QByteArray("\r\n[GENERAL]\r\nPartida= 1"));
}

TEST_F(IniStoreTest, OperatingSystemWriteErrorLeavesTheOldFile) {
    // The file-size limit makes write() fail with EFBIG part-way through the temporary file, even
    // for root.
    dir.write("Mirvex.INI", kTwoSections);
    // 65536 letters and the three characters of "k= " make 65539 bytes, far above the limit of
    // 4096 set below.
    const QString big = "k= " + QString(64 * 1024, u'x');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit also raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write() returns an error that the store can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays as it was, so the old value can be put
    // back without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = AlmacenIni::GrabarSeccion(true, "S", big);
    // The limit holds for every file the process writes, test reports among them, so it is lifted
    // before anything is checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("Mirvex.INI"), kTwoSections);
    EXPECT_EQ(files(), QStringList{"Mirvex.INI"});
}

// ---- reading sections and keys ---------------------------------------------------------------------

TEST(ExtraerSeccionTest, FindsTheBody) {
    // The body starts on the line after the header and stops before the line break that precedes
    // the next header. In kTwoSections "k= 1" is followed by two line breaks, and one of them
    // stays in the result. An absent section and an empty one both give "", so the caller can't
    // tell them apart. Names match without regard to case, accented letters included.
    const struct {
        QString texto;
        QString seccion;
        QString cuerpo;
    } cases[] = {
        {"[general]\r\nDecimalesPeso= 2", "GENERAL", "DecimalesPeso= 2"},
        {"[A]\r\n[B]\r\nb= 1", "A", ""},
        {"[A]\r\n[B]\r\nb= 1", "B", "b= 1"},
        {kTwoSections, "S", "k= 1\r\n"},
        {kTwoSections, "T", "j= 2"},
        {kTwoSections, "U", ""},
        {"A\r\n[S]", "S", ""},
        {"A\r\n[S] old\r\nk= 1", "S", "k= 1"},
        {"[S]\r\nnota= ver [GENERAL]\r\n\r\n[GENERAL]\r\nx= 1", "GENERAL", "x= 1"},
        {"[S]\r\nnota= [GENERAL]\r\nx= 1", "GENERAL", ""},
        {"x[S]\r\nk= 1", "S", ""},
        {"  [S]\r\nk= 1", "S", "k= 1"},
        {"A\r\n [S]\r\nk= 1", "S", "k= 1"},
        {"[T]\r\nnota= [S]\r\n", "S", ""},
        {"[S]\r\nk= 1\r\n  [T]\r\nj= 2", "S", "k= 1"},
        {"[S]\r\n [T]\r\nj= 2", "S", ""},
        {u8("[MÁQUINA]\r\nk= 1"), u8("máquina"), "k= 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.texto + " / " + c.seccion).toStdString());
        EXPECT_EQ(AlmacenIni::ExtraerSeccion(c.texto, c.seccion), c.cuerpo);
    }
}

// The line is split at its first "=", so "a=b" survives as a value. Spaces around key and value
// are dropped but tabs are not: a tab before the key prevents the match, and one before the value
// stays in it.
TEST(LeerClaveTest, MatchesKeyLines) {
    const struct {
        QString linea;
        QString clave;
        bool match;
        QString valor;
    } cases[] = {
        {" decimalespeso =  3 ", "DecimalesPeso", true, "3"},
        {"DecimalesPeso=", "DecimalesPeso", true, ""},
        {"Nota= a=b ", "Nota", true, "a=b"},
        {"DecimalesPeso= \t3", "DecimalesPeso", true, "\t3"},
        {u8("pesomínimo= 5"), u8("PesoMínimo"), true, "5"},
        {"DecimalesPesos= 3", "DecimalesPeso", false, ""},
        {"\tDecimalesPeso= 3", "DecimalesPeso", false, ""},
        {"DecimalesPeso 3", "DecimalesPeso", false, ""},
        {"[GENERAL]", "GENERAL", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linea.toStdString());
        // A mark that no case uses as a value, to show that valor is written on a match and left
        // alone otherwise.
        QString valor = "untouched";
        EXPECT_EQ(AlmacenIni::LeerClave(c.linea, c.clave, valor), c.match);
        EXPECT_EQ(valor, c.match ? c.valor : QString("untouched"));
    }
}

TEST(LeerClaveIndiceTest, MatchesNumberedKeys) {
    const struct {
        QString linea;
        bool match;
        int16_t indice;
        QString valor;
    } cases[] = {
        {"UsoDirecto2= 0,20", true, 2, "0,20"},
        {" usodirecto12 =  x ", true, 12, "x"},
        {"UsoDirecto2.5= 1", true, 2, "1"},
        {"UsoDirecto3.5= 1", true, 4, "1"},
        {"UsoDirecto= 1", false, 0, ""},
        {"UsoDirecto0= 1", false, 0, ""},
        {"UsoDirectoX= 1", false, 0, ""},
        {"UsoDirecto99999= 1", false, 0, ""},
        {"Uso2= 1", false, 0, ""},
        {"UsoDirecto2", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linea.toStdString());
        // Starts at -7 rather than 0, because 0 fills the rows without a match and would hide a
        // stray assignment.
        int16_t indice = -7;
        QString valor = "untouched";
        EXPECT_EQ(AlmacenIni::LeerClaveIndice(c.linea, "UsoDirecto", indice, valor), c.match);
        EXPECT_EQ(indice, c.match ? c.indice : int16_t(-7));
        EXPECT_EQ(valor, c.match ? c.valor : QString("untouched"));
    }
}

// One space follows the "=", and the value is not trimmed, so " 2" gives two spaces. List items
// are joined with "|". Empty items at the front are dropped and later ones kept: "", "", "a", "",
// "b" becomes "a||b". Null and an empty list give an empty value.
TEST(AgregarClaveTest, BuildsKeyLines) {
    const struct {
        Variant valor;
        QString linea;
    } cases[] = {
        {Variant(int16_t(1)), "K= 1"},
        {Variant(int32_t(-250000)), "K= -250000"},
        {Variant(" 2"), "K=  2"},
        {Variant(trebuc::VariantList{"", "", "a", "", "b"}), "K= a||b"},
        {Variant(trebuc::VariantList{int16_t(1), "x", Variant::null()}), "K= 1|x|"},
        {Variant(trebuc::VariantList{}), "K= "},
        {Variant::null(), "K= "},
        {Variant(), "K= "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linea.toStdString());
        QString texto;
        AlmacenIni::AgregarClave(texto, "K", c.valor);
        EXPECT_EQ(texto, c.linea);
    }
    QString texto;
    AlmacenIni::AgregarClave(texto, "A", Variant("1"));
    AlmacenIni::AgregarClave(texto, "B", Variant("2"));
    // The line break goes between keys and not after the last one, which is the form in which
    // GrabarSeccion is handed a body throughout these tests.
    EXPECT_EQ(texto, "A= 1\r\nB= 2");
}

// ---- the exit's batch of section writes -----------------------------------------------------------

namespace {
// Counts whole-file writes and reads, and fails the writes when asked.
class CountingLayer : public AlmacenIni::FileLayer {
public:
    int reads = 0, writes = 0;
    bool fail = false;
    bool read(const QString& path, QByteArray& bytes) override {
        ++reads;
        return FileLayer::read(path, bytes);
    }
    qint64 write(QIODevice& file, const QByteArray& bytes) override {
        ++writes;
        // When failing, nothing is passed on to the file, unlike the layer above that writes half.
        // The call is counted either way.
        return fail ? -1 : FileLayer::write(file, bytes);
    }
};
} // namespace

TEST_F(IniStoreTest, ABatchReadsAndWritesEachFileOnceWithTheBytesOfSingleWrites) {
    // Each call stands before "&& ok", so a failure does not make the later writes be skipped. U
    // is written twice and the second text must win. The block file's write comes between writes
    // to the main file, so changing files must not end the gathering.
    const auto writeAll = [] {
        bool ok = AlmacenIni::GrabarSeccion(true, "S", "k= 5");
        ok = AlmacenIni::GrabarSeccion(true, "U", "u= 1") && ok;
        ok = AlmacenIni::GrabarSeccion(true, "T", "") && ok;
        ok = AlmacenIni::GrabarSeccion(false, "GENERAL", "Partida= 1") && ok;
        return AlmacenIni::GrabarSeccion(true, "U", "u= 2") && ok;
    };
    dir.write("Mirvex.INI", kTwoSections);
    ASSERT_TRUE(writeAll());
    // The bytes left by the single writes are the reference for the batch. This bloque hides the
    // fixture's number, which stays 0.
    const QByteArray principal = dir.read("Mirvex.INI"), bloque = dir.read("BQACTV00.INI");
    dir.write("Mirvex.INI", kTwoSections);
    // The batch must start from the same state as the single writes did, and then the block file
    // did not exist.
    QFile::remove(QDir(dir.path()).filePath("BQACTV00.INI"));

    CountingLayer layer;
    AlmacenIni::setFileLayer(&layer);
    {
        AlmacenIni::LoteEscritura lote;
        ASSERT_TRUE(writeAll());
        // what is gathered is what a reader sees meanwhile; nothing is on disk yet
        EXPECT_EQ(AlmacenIni::FicheroLeido().leer(AlmacenIni::RutaFicheroPrincipal()), true);
        QString texto;
        ASSERT_TRUE(AlmacenIni::LeerFicheroPrincipal(texto));
        // Adding U leaves no line break after "u= 1". The second write finds U as the last section
        // and rewrites it, which ends it with one, hence "u= 2" and a line break.
        EXPECT_TRUE(AlmacenIni::ExtraerSeccion(texto, "U").startsWith("u= 2\r\n"));
        EXPECT_EQ(dir.read("Mirvex.INI"), kTwoSections);
        EXPECT_FALSE(dir.exists("BQACTV00.INI"));
        EXPECT_TRUE(lote.Terminar());
    }
    AlmacenIni::setFileLayer(nullptr);
    // Five section writes, and the reads made in between, cost two reads and two writes, since two
    // files are involved.
    EXPECT_EQ(layer.reads, 2);
    EXPECT_EQ(layer.writes, 2);
    EXPECT_EQ(dir.read("Mirvex.INI"), principal);
    EXPECT_EQ(dir.read("BQACTV00.INI"), bloque);

    // a batch that changes nothing writes nothing; a failed write leaves the file and says so
    layer.reads = layer.writes = 0;
    AlmacenIni::setFileLayer(&layer);
    {
        AlmacenIni::LoteEscritura lote;
        // The file already holds "u= 2", so the gathered text equals what is on disk.
        EXPECT_TRUE(AlmacenIni::GrabarSeccion(true, "U", "u= 2"));
        EXPECT_TRUE(lote.Terminar());
        EXPECT_EQ(layer.writes, 0);
        layer.fail = true;
        // Succeeds although the layer now fails, because a write inside a batch just changes the
        // gathered text. A caller learns of a disk error from Terminar, so its result must not be
        // ignored.
        EXPECT_TRUE(AlmacenIni::GrabarSeccion(true, "U", "u= 3"));
        EXPECT_FALSE(lote.Terminar());
    }
    AlmacenIni::setFileLayer(nullptr);
    EXPECT_EQ(dir.read("Mirvex.INI"), principal);
    EXPECT_EQ(files(), (QStringList{"BQACTV00.INI", "Mirvex.INI"}));
}
