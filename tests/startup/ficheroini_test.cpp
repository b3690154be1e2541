// FicheroIni (compat/trebuc) reads and writes through the INI store.
#include "compat/trebuc/ficheroini.h"
#include "startup/almacenini.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {
class FicheroIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes FicheroIni through AlmacenIni; the tests depend on this for the layout rules and
        // for the replaceable file layer.
        AlmacenIni::installForFicheroIni();
        ini.Fichero = dir.file("t.ini");
    }
    // The layer is global and the replacement lives on a test's stack, so it is taken out again
    // even when an assertion ends the test early.
    void TearDown() override { AlmacenIni::setFileLayer(nullptr); }
    TempFolder dir;
    FicheroIni ini;
};

// Stands for a file that exists but cannot be read, which has to be told apart from a missing one.
class UnreadableLayer : public AlmacenIni::FileLayer {
public:
    bool read(const QString&, QByteArray&) override { return false; }
};
} // namespace

TEST_F(FicheroIniTest, ReadsAndWritesOneKey) {
    dir.write("t.ini", "[OTRA]\r\nPausa= 9\r\n\r\n[PAUSAS]\r\n pausa =  12 \r\n");
    ini.Seccion = "pausas";
    // Section and key match without regard to case and the blanks around the value go. The 9 under
    // OTRA shows that the search keeps to its section.
    EXPECT_EQ(ini.Valor("Pausa"), "12");
    EXPECT_EQ(ini.Valor("Otra"), "");
    EXPECT_FALSE(ini.Existe("Otra"));
    ASSERT_TRUE(ini.setValor("Pausa", "30"));
    // A known key is rewritten where it stands, in the spelling of the caller; a new one goes to
    // the end of its section.
    ASSERT_TRUE(ini.setValor("Lectura", "5"));
    EXPECT_EQ(dir.read("t.ini"),
              QByteArray("[OTRA]\r\nPausa= 9\r\n\r\n[PAUSAS]\r\nPausa= 30\r\nLectura= 5\r\n"));
    ini.Seccion = "NUEVA";
    // A new section is put at the end of the file after a blank line, and its last line gets no
    // line end.
    ASSERT_TRUE(ini.setValor("A", "1"));
    EXPECT_EQ(
        dir.read("t.ini"),
        QByteArray("[OTRA]\r\nPausa= 9\r\n\r\n[PAUSAS]\r\nPausa= 30\r\nLectura= 5\r\n\r\n[NUEVA]\r\nA= 1"));
    EXPECT_TRUE(ini.Existe("a"));
}

TEST_F(FicheroIniTest, KeepsTheLayoutOfTheSectionAndTheFile) {
    // A key in the middle section: blank separation kept, repeated keys folded into one, the other
    // lines in their order, and a header text inside a value is no section.
    dir.write("t.ini",
              "[GENERAL]\r\nNota= ver [PausasWifols]\r\n\r\n[PausasWifols]\r\nP1= 10\r\nx\r\np1= 20\r\n"
              "P2= 5\r\n\r\n\r\n[CANAL 1]\r\nPuerto= 1");
    ini.Seccion = "PausasWifols";
    EXPECT_EQ(ini.Valor("P1"), "20"); // the last line wins, as for the section readers
    ASSERT_TRUE(ini.setValor("P1", "40"));
    // P3 lands after P2, before the blank lines, and the two blank lines ahead of [CANAL 1] become
    // one. The second p1 line went when P1 was set to 40.
    ASSERT_TRUE(ini.setValor("P3", "7"));
    EXPECT_EQ(dir.read("t.ini"),
              QByteArray("[GENERAL]\r\nNota= ver [PausasWifols]\r\n\r\n[PausasWifols]\r\nP1= 40\r\n"
                         "x\r\nP2= 5\r\nP3= 7\r\n\r\n[CANAL 1]\r\nPuerto= 1"));
    EXPECT_EQ(ini.Valor("p1"), "40");
}

TEST_F(FicheroIniTest, MissingAndUnreadableFiles) {
    ini.Seccion = "PausasWifols";
    EXPECT_EQ(ini.Valor("P1"), "");
    // Writing to a missing file creates it. The separating blank line is written here too, so the
    // file begins with an empty line.
    ASSERT_TRUE(ini.setValor("P1", "10"));
    EXPECT_EQ(dir.read("t.ini"), QByteArray("\r\n[PausasWifols]\r\nP1= 10"));

    UnreadableLayer layer;
    AlmacenIni::setFileLayer(&layer);
    EXPECT_EQ(ini.Valor("P1"), "");
    // Setting a key means merging it into the present content. When that cannot be read the call
    // fails and the file stays as it was, instead of being replaced by the one key.
    EXPECT_FALSE(ini.setValor("P1", "20"));
    AlmacenIni::setFileLayer(nullptr);
    EXPECT_EQ(dir.read("t.ini"), QByteArray("\r\n[PausasWifols]\r\nP1= 10"));
}
