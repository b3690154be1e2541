/*
 * Checks the printer configuration read from IMPRIM.CFG: a named profile with its line length and
 * control sequences, and a character table that maps accented letters to printer bytes. CargaTabla
 * loads both, after which LineaCocinada turns a Windows-1252 line into the bytes to send.
 * Sequences around a whole ticket are taken in chunks, and ResetPrePost has to come before them
 * for every copy. Missing files and profiles fall back to a plain printer, and ListaTiposImpresora
 * lists the profiles to choose from.
 */
#include "compat/trebuc/codec1252.h"
#include "printing/clsacentos.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

// Source literals are UTF-8, while the configuration file and the printed lines are in
// Windows-1252, one byte per letter.
QByteArray Cp(const char* utf8) { return trebuc::Cp1252::encode(QString::fromUtf8(utf8)); }

QByteArray Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b) out.append(static_cast<char>(v));
    return out;
}

// A delivered-style file: two profiles, then the tables; the file ends without CR LF.
const char* const kImprim =
    "; printer profiles\r\n"
    "[Genérica]\r\n"
    "LongMax=40\r\n"
    "[Térmica]\r\n"
    " longmax = 20 \r\n"
    "PreTicket=27,69,13,27,33,8\r\n"
    "PreLinea= 27 , \"AB\" \r\n"
    "PostLinea=27,74,##\r\n"
    "PostTicket=12\r\n"
    "a line without key\r\n"
    "Desconocida=5\r\n"
    "[Matricial]\r\n"
    "LongMax=0\r\n"
    "PreLinea=1\r\n"
    "PostLinea=13,10\r\n"
    "PostLinea=300,10\r\n"
    "[Vacía]\r\n"
    "nothing=here\r\n"
    "[#TC#ASCIIBASE]\r\n"
    "ñ:164, Ñ:165, ó:300, ú:1600, x:12, :065\r\n"
    "  ü:129 ,bad, á:160, é:130";

class ClsAcentosTest : public ::testing::Test {
protected:
    void SetUp() override { carpeta.write("IMPRIM.CFG", Cp(kImprim)); }
    TempFolder carpeta;
};

} // namespace

TEST_F(ClsAcentosTest, CharacterTable) {
    clsAcentos a(carpeta.path());
    EXPECT_TRUE(a.CargaTabla(QString::fromUtf8("Genérica"), "ASCIIBASE"));
    // Entries for ó (300) and ú (1600) do not fit a byte, so these letters keep their Windows-1252
    // values 0xF3 and 0xFA; x and the colon also stay as they are. The á and é entries prove that
    // a last line without CR LF is read.
    EXPECT_EQ(a.LineaCocinada(Cp("áéñÑü óúx:AB")), Bytes({160, 130, 164, 165, 129, ' ', 0xF3, 0xFA, 'x', ':', 'A', 'B'}));
}

TEST_F(ClsAcentosTest, ProfileKeysAndCookedLines) {
    clsAcentos a(carpeta.path());
    // Profile and table names match in any case, including the accented É.
    ASSERT_TRUE(a.CargaTabla(QString::fromUtf8("TÉRMICA"), "asciibase"));
    EXPECT_EQ(a.LongMax(), 20);
    EXPECT_TRUE(a.EstaParametrizado());
    // The text is cut to 20 characters, "Báscula 123456789012", and the line sequences are added
    // outside that limit. The second argument, 30, takes the place of ## in PostLinea.
    EXPECT_EQ(a.LineaCocinada(Cp("Báscula 1234567890123456789"), 30),
              Bytes({27, 'A', 'B'}) + Bytes({'B', 160}) + "scula 123456789012" + Bytes({27, 74, 30}));
    EXPECT_EQ(a.LineaCocinada("X"), Bytes({27, 'A', 'B', 'X', 27, 74, 0}));
    // The value for ## has to fit one byte, so 400 is capped at 255; when omitted it is 0.
    EXPECT_EQ(a.LineaCocinada("X", 400), Bytes({27, 'A', 'B', 'X', 27, 74, 255}));

    clsAcentos m(carpeta.path());
    ASSERT_TRUE(m.CargaTabla("Matricial", "ASCIIBASE"));
    EXPECT_FALSE(m.EstaParametrizado());
    EXPECT_EQ(m.LongMax(), 0);
    // A LongMax of 0 is obeyed and removes the whole text. Of the two PostLinea keys the later
    // counts, with its 300 capped at 255.
    EXPECT_EQ(m.LineaCocinada("TEXT"), Bytes({1, 255, 10}));
}

TEST_F(ClsAcentosTest, TicketSequencesComeInChunks) {
    clsAcentos a(carpeta.path());
    ASSERT_TRUE(a.CargaTabla(QString::fromUtf8("Térmica"), "ASCIIBASE"));
    bool fin = true;
    // Nothing is pending until ResetPrePost loads the sequences.
    EXPECT_TRUE(a.FinPre());
    a.ResetPrePost();
    EXPECT_FALSE(a.FinPre());
    // The six bytes of PreTicket come out as two chunks, each starting with its own 27.
    EXPECT_EQ(a.TakeOneEscPre(fin), Bytes({27, 'E', 13}));
    EXPECT_FALSE(fin);
    EXPECT_FALSE(a.FinPre());
    EXPECT_EQ(a.TakeOneEscPre(fin), Bytes({27, '!', 8}));
    EXPECT_FALSE(fin);
    // FinPre turns true with the last chunk taken, but fin turns true only on the following take,
    // which returns nothing.
    EXPECT_TRUE(a.FinPre());
    EXPECT_EQ(a.TakeOneEscPre(fin), QByteArray());
    EXPECT_TRUE(fin);
    EXPECT_EQ(a.TakeOneEscPost(fin), Bytes({12}));
    EXPECT_FALSE(fin);
    EXPECT_EQ(a.TakeOneEscPost(fin), QByteArray());
    EXPECT_TRUE(fin);
    // the next copy starts again from the whole sequences
    a.ResetPrePost();
    EXPECT_EQ(a.TakeOneEscPre(fin), Bytes({27, 'E', 13}));
}

TEST_F(ClsAcentosTest, ProfileWithoutKnownKeysOrMissing) {
    for (const char* perfil : {"Vacía", "NoSuchProfile"}) {
        clsAcentos a(carpeta.path());
        EXPECT_FALSE(a.CargaTabla(QString::fromUtf8(perfil), "ASCIIBASE")) << perfil;
        // The default line length when the profile sets none.
        EXPECT_EQ(a.LongMax(), 80);
        EXPECT_FALSE(a.EstaParametrizado());
        EXPECT_EQ(a.LineaCocinada(Cp("ñ")), Bytes({164})) << "the table is applied all the same";
        a.ResetPrePost();
        EXPECT_TRUE(a.FinPre());
    }
}

TEST(ClsAcentos, MissingFileGivesThePlainPrinter) {
    TempFolder vacia;
    clsAcentos a(vacia.path());
    EXPECT_FALSE(a.CargaTabla(QString::fromUtf8("Genérica"), "ASCIIBASE"));
    QByteArray todos;
    for (int i = 0; i < 256; ++i) todos.append(static_cast<char>(i));
    // Every byte value passes unchanged, and the line is still cut at the default 80.
    EXPECT_EQ(a.LineaCocinada(todos), todos.left(80));
    EXPECT_EQ(a.LineaCocinada("X", 30), "X");
}

TEST(ClsAcentos, SectionsFoundAnywhereAndLaterKeysWin) {
    TempFolder f;
    // The name is in lower case here and the header sits in the middle of a line; of the two
    // lengths the second, 34, holds.
    f.write("imprim.cfg", Cp("xx [Térmica] yy\r\nLongMax=33\r\nLONGMAX = 34\r\n[#TC#T]\r\né:130"));
    clsAcentos a(f.path());
    EXPECT_TRUE(a.CargaTabla(QString::fromUtf8("Térmica"), "T"));
    EXPECT_EQ(a.LongMax(), 34);
    EXPECT_EQ(a.LineaCocinada(Cp("é")), Bytes({130}));
}

TEST(ClsAcentos, ProfileList) {
    struct Case {
        const char* fichero;
        QStringList tipos;
    } cases[] = {
        {"[Genérica]\r\nLongMax=40\r\n[#TC#ASCIIBASE]\r\ná:160\r\n[Térmica]\r\n",
         {QString::fromUtf8("Genérica"), QString::fromUtf8("Térmica")}},
        {"[#TC#ASCIIBASE]\r\ná:160", {QString::fromUtf8("Genérica")}},
        {"x [Dentro] y\r\n[Matricial] \r\n[]", {"Matricial"}},
    };
    // Table sections are left out, and Genérica stands in when no profile remains. Unlike
    // CargaTabla, the list ignores a header inside a line, so Dentro is missing; trailing spaces
    // do no harm and an empty name is skipped.
    for (const auto& c : cases) {
        TempFolder f;
        f.write("IMPRIM.CFG", Cp(c.fichero));
        // An old entry proves that the list is replaced, not appended to.
        QStringList tipos{"stale"};
        ListaTiposImpresora(tipos, f.path());
        EXPECT_EQ(tipos, c.tipos) << c.fichero;
    }
    TempFolder vacia;
    QStringList tipos;
    ListaTiposImpresora(tipos, vacia.path());
    EXPECT_EQ(tipos, QStringList{QString::fromUtf8("Genérica")});
}
