/*
 * Exercises the platform table, which is stored in two files: the main INI file and the file of
 * the active series. Printers and masks of the tickets go to both, while keys such as Division and
 * RegistrarYa are written to the series file alone. A read takes the main file first and lays the
 * series file over it, so a series value wins where both hold a key. An empty table is one record
 * whose SumaPesos has no value, and UltimaPlataforma() then returns -1.
 */
#include "fixture.h"
#include "startup/configplataformas.h"

using trebuc::Variant;

namespace {

using PlataformasTest = RegistrosTest;

// A platform with most fields away from their defaults. The ticket arrays count from 1: the first
// index is 1 for the Entrada keys and 2 for the Salida keys, the second picks the plain key or the
// one ending in 2. A printer is either a number or a text, and [2][2] is left unset on purpose, to
// show how that is stored.
CfgPlataforma completa() {
    CfgPlataforma p;
    p.UsadaPara = 5;
    p.ImprTicket[1][1] = Variant(int16_t(1));
    p.ImprTicket[1][2] = Variant(QStringLiteral("W0"));
    p.ImprTicket[2][1] = Variant(QStringLiteral("Oficina"));
    p.MaskTicket[1][1] = "ENTRADA.MSK";
    p.MaskTicket[1][2] = "COPIA.MSK";
    p.MaskTicket[2][1] = "SALIDA.MSK";
    p.SumaPesos = ListaIndicadores::lista({0, 2});
    p.SalidaManiobra = 1;
    p.EstadosManiobra = QList<int32_t>{0, 1, 2, 4, 8, 16};
    p.Repetidores = QStringList{"1", "2"};
    p.Division = 20;
    // The value is a sum of bits, M being 2 and C being 1, so 3 is written as "MC" after the
    // division.
    p.TeclasMerma = 3;
    p.ActivacionAutomatica = true;
    p.RegistrarYa = true;
    p.PuertoRxUDP = 5000;
    return p;
}

} // namespace

TEST_F(PlataformasTest, KeysAreSplitBetweenTheTwoFiles) {
    CfgPlataformas() = {completa()};
    ASSERT_TRUE(GrabarPlataformas());
    // The receive port is written with an R in front, and the unset second Salida printer as a key
    // with an empty value.
    expectSameLines(mainFile(), "\r\n" + section("PLATAFORMA 1",
                                                 {"UsadaPara= 5", "ImprEntrada= 1", "ImprEntrada2= W0",
                                                  "MaskEntrada= ENTRADA.MSK", "MaskEntrada2= COPIA.MSK",
                                                  "ImprSalida= Oficina", "ImprSalida2= ", "MaskSalida= SALIDA.MSK",
                                                  "MaskSalida2= ", "SumaPesos= 0,2", "RemotoUDP= R5000",
                                                  "SalidaManiobra= 1", "EstadosManiobra= 0,1,2,4,8,16",
                                                  "Repetidores= 1,2"}));
    expectSameLines(text("BQACTV00.INI"),
                    "\r\n" + section("PLATAFORMA 1", {"ImprEntrada= 1", "ImprEntrada2= W0", "MaskEntrada= ENTRADA.MSK",
                                                      "MaskEntrada2= COPIA.MSK", "ImprSalida= Oficina", "ImprSalida2= ",
                                                      "MaskSalida= SALIDA.MSK", "MaskSalida2= ", "Division= 20|MC",
                                                      "ActivacionAutomatica= Si", "RegistrarYa= Si"}));
    // Back to the defaults, so the platform compared below is rebuilt from the two files.
    ConfiguracionPorDefecto();
    LeerPlataformas();
    CfgPlataforma esperada = completa();
    esperada.ImprTicket[2][2] = Variant(QString()); // not set is stored as an empty text
    ASSERT_EQ(UltimaPlataforma(), 0);
    EXPECT_EQ(CfgPlataformas()[0], esperada);
}

// Refused values show up here as start-up values: the printer text "W0" and UsadaPara 7. So
// "ImprEntrada= 40" leaves "W0", and "3x" and 300 leave 7. For Division, missing key letters give
// 6, which is M (2) plus A (4), and a repeated letter counts once, so "MM" gives 2.
TEST_F(PlataformasTest, ReadCases) {
    struct Case {
        const char* line;
        std::function<bool(const CfgPlataforma&)> check;
    } cases[] = {
        // a deduction key without modifiers is never kept
        {"Division= 20|", [](const CfgPlataforma& p) { return p.Division == 20 && p.TeclasMerma == 6; }},
        {"Division= 0.5", [](const CfgPlataforma& p) { return p.Division == 0.5f && p.TeclasMerma == 6; }},
        {"Division= 0,5|A", [](const CfgPlataforma& p) { return p.Division == 0.5f && p.TeclasMerma == 4; }},
        {"Division= x|MM", [](const CfgPlataforma& p) { return p.Division == 0 && p.TeclasMerma == 2; }},
        {"ImprEntrada= W0", [](const CfgPlataforma& p) { return p.ImprTicket[1][1] == Variant(QStringLiteral("W0")); }},
        {"ImprEntrada= 1", [](const CfgPlataforma& p) { return p.ImprTicket[1][1] == Variant(int16_t(1)); }},
        {"ImprEntrada= ", [](const CfgPlataforma& p) { return p.ImprTicket[1][1] == Variant(QString()); }},
        {"ImprSalida2= HP LaserJet", [](const CfgPlataforma& p) { return p.ImprTicket[2][2] == Variant(QStringLiteral("HP LaserJet")); }},
        {"ImprEntrada= 40", [](const CfgPlataforma& p) { return p.ImprTicket[1][1] == Variant(QStringLiteral("W0")); }},
        {"Repetidores= 1,2", [](const CfgPlataforma& p) { return p.Repetidores == QStringList{"1", "2"}; }},
        {"Repetidores= 1,,2", [](const CfgPlataforma& p) { return p.Repetidores == QStringList{"1", "", "2"}; }},
        {"Repetidores= ", [](const CfgPlataforma& p) { return !p.Repetidores; }},
        {"Repetidores= 1,40,-1", [](const CfgPlataforma& p) { return p.Repetidores == QStringList{"1"}; }},
        {"Repetidores= 12", [](const CfgPlataforma& p) { return !p.Repetidores; }},
        {"RemotoUDP= R5000", [](const CfgPlataforma& p) { return p.PuertoRxUDP == 5000 && p.DestinoTxUDP.isEmpty(); }},
        {"RemotoUDP= T192.168.1.9:5001",
         [](const CfgPlataforma& p) { return p.PuertoRxUDP == 0 && p.DestinoTxUDP == "192.168.1.9:5001"; }},
        {"RemotoUDP= r5000", [](const CfgPlataforma& p) { return p.PuertoRxUDP == 0 && p.DestinoTxUDP.isEmpty(); }},
        {"RemotoUDP= R5000|T6000", [](const CfgPlataforma& p) { return p.PuertoRxUDP == 5000 && p.DestinoTxUDP == "6000"; }},
        {"SumaPesos= 1,,3", [](const CfgPlataforma& p) { return p.SumaPesos == ListaIndicadores::lista({1, 0, 3}); }},
        {"SumaPesos= 2,40,-1", [](const CfgPlataforma& p) { return p.SumaPesos == ListaIndicadores::lista({2}); }},
        {"SumaPesos= 40", [](const CfgPlataforma& p) { return p.SumaPesos == ListaIndicadores{}; }},
        {"SumaPesos= ", [](const CfgPlataforma& p) { return p.SumaPesos == ListaIndicadores{}; }},
        {"SalidaManiobra= 9", [](const CfgPlataforma& p) { return p.SalidaManiobra == -1; }},
        {"SalidaManiobra= 2", [](const CfgPlataforma& p) { return p.SalidaManiobra == 2; }},
        {"UsadaPara= 3", [](const CfgPlataforma& p) { return p.UsadaPara == 3; }},
        {"UsadaPara= 3x", [](const CfgPlataforma& p) { return p.UsadaPara == 7; }},
        {"UsadaPara= 300", [](const CfgPlataforma& p) { return p.UsadaPara == 7; }},
        {"EstadosManiobra= 1,,3", [](const CfgPlataforma& p) { return p.EstadosManiobra == QList<int32_t>{1, 0, 3}; }},
        {"EstadosManiobra= ", [](const CfgPlataforma& p) { return !p.EstadosManiobra; }},
        {"registrarya= Si", [](const CfgPlataforma& p) { return p.RegistrarYa; }},
    };
    // In lists, numbers out of range are dropped, and if none remain the list is as if the value
    // were empty. An empty entry becomes 0 in SumaPesos and EstadosManiobra but stays an empty
    // text in Repetidores. In RemotoUDP the R part is the receive port and the T part the
    // destination; a small r is not recognised.
    for (const auto& c : cases) {
        ConfiguracionPorDefecto();
        // Only the main file exists in this test, so keys that the writer puts in the series file,
        // such as Division, are accepted from the main file too.
        principal(section("PLATAFORMA 1", {QString::fromUtf8(c.line)}) + "\r\n");
        LeerPlataformas();
        ASSERT_EQ(UltimaPlataforma(), 0) << c.line;
        EXPECT_TRUE(c.check(CfgPlataformas()[0])) << c.line;
    }
}

// Both directions of the UDP link survive a write and a read.
TEST_F(PlataformasTest, ReceivePortAndDestinationAreBothKept) {
    CfgPlataforma p = completa();
    // The filled platform has just the receive port; with a destination added, both parts share
    // one key, separated by "|".
    p.DestinoTxUDP = "10.1.1.2:7000";
    CfgPlataformas() = {p};
    ASSERT_TRUE(GrabarPlataformas());
    EXPECT_TRUE(mainFile().contains("RemotoUDP= R5000|T10.1.1.2:7000\r\n"));
    // Just these two fields are cleared, so their values at the end must come from the stored key.
    CfgPlataformas()[0].PuertoRxUDP = 0;
    CfgPlataformas()[0].DestinoTxUDP.clear();
    LeerPlataformas();
    EXPECT_EQ(CfgPlataformas()[0].PuertoRxUDP, 5000);
    EXPECT_EQ(CfgPlataformas()[0].DestinoTxUDP, "10.1.1.2:7000");
}

TEST_F(PlataformasTest, FreshPlatformKeepsNoModifiersUntilWrittenAndRead) {
    // Removing the start-up platform first makes the append fill the marked record, which must
    // then equal a plain platform and not keep start-up values such as UsadaPara 7.
    QuitarPlataforma(0);
    AgregarPlataforma();
    CfgPlataforma fresca;
    EXPECT_EQ(CfgPlataformas(), std::vector<CfgPlataforma>{fresca});
    EXPECT_EQ(fresca.SalidaManiobra, -1);
    EXPECT_EQ(fresca.TeclasMerma, 0);
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
    ASSERT_TRUE(GrabarPlataformas());
    // No modifiers are written as nothing after the bar. The read turns that into 6, so writing
    // and reading does not give this field back unchanged.
    EXPECT_TRUE(text("BQACTV00.INI").contains("Division= 0|\r\n"));
    LeerPlataformas();
    EXPECT_EQ(CfgPlataformas()[0].TeclasMerma, 6);
}

TEST_F(PlataformasTest, SeriesFileOverridesOnlyWhatItHolds) {
    // ImprEntrada is in both files, and the series value "W0" must win over 2. RegistrarYa is
    // missing from the series section, so the value from the main file has to survive.
    principal(section("PLATAFORMA 1", {"SumaPesos= 0", "ImprEntrada= 2", "RegistrarYa= Si"}) + "\r\n");
    serie(section("PLATAFORMA 1", {"ImprEntrada= W0"}) + "\r\n" + section("PLATAFORMA 3", {"MaskSalida= S.MSK"}) +
          "\r\n");
    LeerPlataformas();
    ASSERT_EQ(UltimaPlataforma(), 2);
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[1][1], Variant(QStringLiteral("W0")));
    EXPECT_TRUE(CfgPlataformas()[0].RegistrarYa);
    EXPECT_EQ(CfgPlataformas()[1], CfgPlataforma{}); // created by the series' section 3
    EXPECT_EQ(CfgPlataformas()[2].MaskTicket[2][1], "S.MSK");
    // another series without platform sections keeps the values in memory
    General().BloqueActivo = 1;
    dir.write("BQACTV01.INI", "[GENERAL]\r\nPartida=  1\r\n");
    LeerSeccionPlataformas(false);
    EXPECT_TRUE(CfgPlataformas()[0].RegistrarYa);
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[1][1], Variant(QStringLiteral("W0")));
}

TEST_F(PlataformasTest, RemovingPlatformsAndTheEmptyTable) {
    // The two platforms differ in one mask, which tells which of them is left after the removal.
    CfgPlataforma a = completa(), b = completa();
    b.MaskTicket[1][1] = "B.MSK";
    CfgPlataformas() = {a, b};
    ASSERT_TRUE(GrabarPlataformas());
    QuitarPlataforma(0);
    ASSERT_EQ(UltimaPlataforma(), 0);
    EXPECT_EQ(CfgPlataformas()[0].MaskTicket[1][1], "B.MSK");
    ASSERT_TRUE(GrabarPlataformas());
    // Section 2 must disappear from both files. A section left in the series file alone would be
    // enough to create the platform again at the next read.
    for (const char* f : {"Mirvex.INI", "BQACTV00.INI"}) {
        EXPECT_TRUE(text(f).contains("[PLATAFORMA 1]\r\n")) << f;
        EXPECT_TRUE(text(f).contains("MaskEntrada= B.MSK")) << f;
        EXPECT_FALSE(text(f).contains("PLATAFORMA 2")) << f;
    }
    QuitarPlataforma(0);
    EXPECT_EQ(UltimaPlataforma(), -1);
    // Having no value is the mark of the empty table and differs from the plain list
    // ListaIndicadores{}, which a real platform may hold.
    EXPECT_TRUE(CfgPlataformas()[0].SumaPesos.esSinValor());
    ASSERT_TRUE(GrabarPlataformas());
    EXPECT_FALSE(mainFile().contains("PLATAFORMA"));
    EXPECT_FALSE(text("BQACTV00.INI").contains("PLATAFORMA"));
    // a section read into the empty table replaces the marked record
    principal(section("PLATAFORMA 1", {"UsadaPara= 1"}) + "\r\n");
    LeerPlataformas();
    ASSERT_EQ(UltimaPlataforma(), 0);
    EXPECT_EQ(CfgPlataformas()[0].UsadaPara, 1);
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos, ListaIndicadores{});
    EXPECT_EQ(CfgPlataformas()[0].MaskTicket[1][1], "");
}

TEST_F(PlataformasTest, StartUpPlatformWithAndWithoutSystemPrinters) {
    ASSERT_EQ(UltimaPlataforma(), 0);
    const CfgPlataforma& p = CfgPlataformas()[0];
    EXPECT_EQ(p.SumaPesos, ListaIndicadores::lista({0}));
    EXPECT_EQ(p.UsadaPara, 7);
    EXPECT_EQ(p.SalidaManiobra, -1);
    // With a system printer present, all four ticket slots start as "W0".
    for (int t = 1; t <= 2; ++t)
        for (int i = 1; i <= 2; ++i) EXPECT_EQ(p.ImprTicket[t][i], Variant(QStringLiteral("W0")));
    setListaImpresorasSistema([] { return QStringList{}; });
    // The defaults are built again because the printer list is consulted at that point; changing
    // the list alone does not alter a platform that exists.
    ConfiguracionPorDefecto();
    const CfgPlataforma& q = CfgPlataformas()[0];
    EXPECT_EQ(q.UsadaPara, 7);
    EXPECT_EQ(q.SalidaManiobra, -1);
    EXPECT_TRUE(q.ImprTicket[1][1].isEmpty());
    EXPECT_FALSE(q.Repetidores);
}

TEST_F(PlataformasTest, UnreadableFilesChangeNothing) {
    // A copy is needed here, since a reference would follow any change and the comparison could
    // not fail. Neither of the two files exists in the folder.
    const auto antes = CfgPlataformas();
    LeerPlataformas();
    EXPECT_EQ(CfgPlataformas(), antes);
}
