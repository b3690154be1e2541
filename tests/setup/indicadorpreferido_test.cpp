// The preferred indicator model: when it is asked for and what choosing it does, over the
// installation files of a program folder.
#include "devices/catalogomodelos.h"
#include "instalacionprueba.h"
#include "setup/indicadorpreferido.h"
#include "startup/configplataformas.h"

namespace {

// Adds to the empty installation a view of the settings file as text. SetUp has already left no
// indicators and a single platform that sums nothing, so each test fills in just the tables it
// depends on.
class IndicadorPreferidoTest : public InstalacionVaciaTest {
protected:
    // Latin-1 turns each byte into one character, so the checks see the file's own text instead of
    // settings that were parsed again.
    QString ini() const { return QString::fromLatin1(dir.read("Mirvex.INI")); }
};

TEST_F(IndicadorPreferidoTest, AskedWhileAnIndicatorHasNoModelUnlessAPlatformReceivesByUdp) {
    struct Caso {
        const char* que;
        int16_t preferido;
        int16_t modelo;
        int32_t udp;
        bool pide;
    };
    // The first indicator has model 1 in each case, so the row with -1 shows that a single
    // indicator without a model is enough to ask. The last row lacks both a preferred model and an
    // indicator model, yet port 5000 alone silences the question.
    for (const Caso& c :
         {Caso{"an indicator without model", 1, -1, 0, true}, Caso{"no preferred model", -1, 1, 0, true},
          Caso{"everything chosen", 1, 1, 0, false},
          Caso{"a platform receiving by UDP", -1, -1, 5000, false}}) {
        General().IndicadorPreferido = c.preferido;
        CfgIndicadores() = {indicador(0, 1), indicador(0, c.modelo)};
        CfgPlataformas() = {CfgPlataforma{}, CfgPlataforma{}};
        // The port goes on the second platform, so looking at the first one alone would fail the
        // last case.
        CfgPlataformas()[1].PuertoRxUDP = c.udp;
        EXPECT_EQ(IndicadorPreferido::Pedir(), c.pide) << c.que;
    }
}

TEST_F(IndicadorPreferidoTest, ChoosingGivesTheModelToEveryIndicatorWithoutOneAndWritesAtOnce) {
    // Sections count from 1 but the tables and SumaPesos count from 0: [INDICADOR 2] is
    // CfgIndicadores()[1], and SumaPesos=0,2 names the first and third indicators, the two without
    // a model.
    escribir("Mirvex.INI", "[INDICADOR 1]\r\nModelo=-1\r\nCanal=0\r\n"
                           "[INDICADOR 2]\r\nModelo=5\r\nCanal=1\r\n"
                           "[INDICADOR 3]\r\nModelo=-1\r\nCanal=2\r\n"
                           "[PLATAFORMA 1]\r\nSumaPesos=1\r\n"
                           "[PLATAFORMA 2]\r\nSumaPesos=2\r\n"
                           "[PLATAFORMA 3]\r\nSumaPesos=0,2\r\n");
    LeerIndicadores();
    LeerPlataformas();
    ASSERT_EQ(UltimoIndicador(), 2);
    ASSERT_EQ(UltimaPlataforma(), 2);
    // All lines start with parameters that differ from the 9600,O,7,1 expected later, so both a
    // changed line and an untouched one can be told apart.
    for (CfgCanal& c : CfgCanales())
        c.Parametros = "1200,N,8,1";
    // Platform 2 is listed beforehand to expose duplicates. It sums indicators 0 and 2, both of
    // which get a model, and must still appear once; platform 1 sums indicator 2 and is appended,
    // giving {2, 1}. Platform 0 sums only indicator 1, which had a model, and stays out.
    General().Plataformas = QList<double>{2};

    const IndicadorPreferido::Eleccion e = IndicadorPreferido::Elegir(1);
    EXPECT_EQ(e.asignados, 2);
    EXPECT_TRUE(e.grabado);
    EXPECT_EQ(General().IndicadorPreferido, 1);
    CfgIndicador esperado = indicador(0, 1);
    CatalogoModelos::DefectosIndicador(esperado);
    for (int16_t i : {0, 2}) {
        EXPECT_EQ(CfgIndicadores()[i].Modelo, 1);
        EXPECT_EQ(CfgIndicadores()[i].TimeOut, esperado.TimeOut) << "the model's defaults";
        EXPECT_EQ(CfgCanales()[CfgIndicadores()[i].Canal].Parametros, "9600,O,7,1");
    }
    EXPECT_EQ(CfgIndicadores()[1].Modelo, 5);
    EXPECT_EQ(CfgCanales()[1].Parametros, "1200,N,8,1") << "a line whose indicator had a model";
    EXPECT_EQ(General().Plataformas, (QList<double>{2, 1})) << "platforms 1 and 2 sum them, once each";

    // what was written reads back
    CfgIndicadores().clear();
    // The table was emptied first, so the model found below can only come from the file.
    LeerIndicadores();
    ASSERT_EQ(UltimoIndicador(), 2);
    EXPECT_EQ(CfgIndicadores()[2].Modelo, 1);
    const QString t = ini();
    for (const char* s : {"[CANAL 1]", "[PLATAFORMA 1]", "[GENERAL]"})
        EXPECT_TRUE(t.contains(s)) << s;
    EXPECT_TRUE(t.contains("IndicadorPreferido")) << t.toStdString();
}

// The preference itself changes in memory even when no indicator needs it. Here grabado is false
// because there was nothing to assign, so it has to be read together with asignados and not taken
// alone as a failed write.
TEST_F(IndicadorPreferidoTest, WithEveryModelChosenNothingIsWritten) {
    CfgIndicadores() = {indicador(0, 5)};
    const IndicadorPreferido::Eleccion e = IndicadorPreferido::Elegir(1);
    EXPECT_EQ(e.asignados, 0);
    EXPECT_FALSE(e.grabado);
    EXPECT_EQ(General().IndicadorPreferido, 1);
    EXPECT_EQ(CfgIndicadores()[0].Modelo, 5);
    EXPECT_FALSE(dir.exists("Mirvex.INI"));
}

TEST_F(IndicadorPreferidoTest, AnIndicatorOnNoLineChangesNoLine) {
    CfgCanales()[0].Parametros = "1200,N,8,1";
    CfgIndicadores() = {indicador(0, 5), indicador(-1, -1)};
    // A full copy taken before the call lets the last check compare the whole table of lines at
    // once.
    const auto canales = CfgCanales();
    const IndicadorPreferido::Eleccion e = IndicadorPreferido::Elegir(1);
    EXPECT_EQ(e.asignados, 1);
    EXPECT_EQ(CfgIndicadores()[1].Modelo, 1);
    EXPECT_EQ(CfgCanales(), canales);
}

} // namespace
