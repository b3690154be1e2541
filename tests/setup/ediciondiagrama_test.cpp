/*
 * Checks the edits behind the installation diagram: adding and removing devices, clearing lines,
 * and saving or undoing it all. The devices live in shared tables and refer to one another by
 * index, so a removal has to shift or empty the references in indicators, printers, manoeuvres,
 * displays, platforms and the list of shown platforms. Tests fill the tables by hand, make one
 * change and look at the references left. Grabar writes the tables to Mirvex.INI, while Tomar and
 * Restaurar frame an editing session that is cancelled.
 */
#include "instalacionprueba.h"
#include "setup/ediciondiagrama.h"
#include "startup/configplataformas.h"

using namespace EdicionDiagrama;
using trebuc::Variant;

namespace {

class EdicionDiagramaTest : public InstalacionVaciaTest {
protected:
    // Builds a platform whose weight is the sum of the given indicators, which are indexes into
    // CfgIndicadores().
    static CfgPlataforma plataforma(QList<int16_t> suma) {
        CfgPlataforma p;
        p.SumaPesos = ListaIndicadores::lista(std::move(suma));
        return p;
    }
    QString ini() const { return QString::fromLatin1(dir.read("Mirvex.INI")); }
};

TEST_F(EdicionDiagramaTest, BusLineTakesFourPointToPointLineIsClearedForTheNewcomer) {
    CfgCanales()[0].UsoCanal = 0;
    CfgIndicadores() = {indicador(0), indicador(0), indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(0)};
    // The index of the device being placed, passed by reference because CanalAdmiteOtro may remove
    // others before it. Here 3 is one past the last indicator, a device that is not in the table
    // yet.
    int16_t n = 3;
    EXPECT_FALSE(CanalAdmiteOtro(0, n, Tipo::Indicador)) << "a fifth device on a bus";
    QuitarImpresora(0);
    // With the printer gone three indicators remain, which leaves room for the fourth device.
    EXPECT_TRUE(CanalAdmiteOtro(0, n, Tipo::Indicador));

    // RS232 line with two indicators and a printer; indicator 1 is the one being placed
    CfgCanales()[1].UsoCanal = 1;
    CfgIndicadores() = {indicador(1), indicador(1), indicador(2)};
    CfgImpresoras() = {en<CfgImpresora>(1), en<CfgImpresora>(1, true)};
    n = 1;
    EXPECT_TRUE(CanalAdmiteOtro(1, n, Tipo::Indicador));
    EXPECT_EQ(n, 0) << "the kept indicator follows the removal below it";
    ASSERT_EQ(UltimoIndicador(), 1);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 1);
    EXPECT_EQ(CfgIndicadores()[1].Canal, 2);
    ASSERT_EQ(UltimaImpresora(), 0);
    EXPECT_TRUE(CfgImpresoras()[0].Paralelo) << "the printer on LPT2 is not on line 1";
}

TEST_F(EdicionDiagramaTest, QuitarDeVisiblesKeepsTheOthersInOrder) {
    struct Caso {
        std::optional<QList<double>> antes;
        std::optional<QList<double>> despues;
    };
    // The platform leaves the list but the higher numbers stay: {0, 2, 3} becomes {0, 3}, not {0,
    // 2}. Taking out the last one left gives nullopt, and a platform that is not listed changes
    // nothing.
    for (const Caso& c :
         {Caso{QList<double>{0, 2, 3}, QList<double>{0, 3}}, Caso{QList<double>{2}, std::nullopt},
          Caso{std::nullopt, std::nullopt}, Caso{QList<double>{1}, QList<double>{1}}}) {
        General().Plataformas = c.antes;
        QuitarDeVisibles(2);
        EXPECT_EQ(General().Plataformas, c.despues);
    }
}

TEST_F(EdicionDiagramaTest, PredicatesReadWhereEachDeviceHangs) {
    CfgCanales()[2].UsoCanal = 5;
    CfgIndicadores() = {indicador(0, 1), indicador(1, 1)};
    CfgImpresoras() = {en<CfgImpresora>(0), en<CfgImpresora>(1, false, 1), en<CfgImpresora>(1, true)};
    CfgManiobras() = {en<CfgManiobra>(1, false, 1), en<CfgManiobra>(1, false, 1)};
    EXPECT_TRUE(CuelgaDeCanal(Tipo::Impresora, 0, 0));
    // A hosted device still carries a line number, so comparing Canal is not enough to tell what
    // hangs directly from the line.
    EXPECT_FALSE(CuelgaDeCanal(Tipo::Impresora, 1, 1)) << "hosted";
    EXPECT_FALSE(CuelgaDeCanal(Tipo::Impresora, 2, 1)) << "parallel";
    EXPECT_FALSE(CuelgaDeCanal(Tipo::Indicador, 0, 0));
    EXPECT_TRUE(CuelgaDeIndicador(Tipo::Impresora, 1, 1));
    EXPECT_FALSE(CuelgaDeIndicador(Tipo::Impresora, 0, 1));
    EXPECT_EQ(ImpresoraDeIndicador(1), 1);
    EXPECT_EQ(ImpresoraDeIndicador(0), -1);
    // Both manoeuvres hang from indicator 1 and the lower index is returned; with no match the
    // result is -1, as for the printer above.
    EXPECT_EQ(ManiobraDeIndicador(1), 0);
    EXPECT_TRUE(CanalCompatible(0, 0));
    EXPECT_FALSE(CanalCompatible(0, 2)) << "a DDE line takes only DDE models";
}

TEST_F(EdicionDiagramaTest, RemovingAPrinterEmptiesItsTicketsAndRenumbersTheRest) {
    CfgImpresoras() = {en<CfgImpresora>(0), en<CfgImpresora>(1), en<CfgImpresora>(2)};
    CfgPlataformas() = {plataforma({0})};
    // The reference stays valid because removing a printer changes the contents of the platforms
    // but not the size of their table.
    auto& t = CfgPlataformas()[0].ImprTicket;
    t[1][1] = Variant(int16_t(0));
    t[1][2] = Variant(int16_t(2));
    // A ticket holds either a printer number or a text such as "W0". Numbers above the removed
    // printer go down by one, the removed number becomes empty and a text stays as it is.
    t[2][1] = Variant("W0");
    t[2][2] = Variant(int16_t(1));
    Quitar(Tipo::Impresora, 0);
    EXPECT_TRUE(t[1][1].isEmpty());
    EXPECT_EQ(t[1][2], Variant(int16_t(1)));
    EXPECT_EQ(t[2][1], Variant("W0"));
    EXPECT_EQ(t[2][2], Variant(int16_t(0)));
    EXPECT_EQ(UltimaImpresora(), 1);
}

TEST_F(EdicionDiagramaTest, RemovingAManoeuvreOrDisplayRenumbersThePlatforms) {
    CfgManiobras() = {en<CfgManiobra>(0), en<CfgManiobra>(0)};
    CfgRepetidores() = {en<CfgRepetidor>(1), en<CfgRepetidor>(1), en<CfgRepetidor>(1)};
    CfgPlataformas() = {plataforma({0}), plataforma({0})};
    CfgPlataformas()[0].SalidaManiobra = 1;
    CfgPlataformas()[1].SalidaManiobra = 0;
    // Displays are stored as text but still count as indexes: without display 0, {"0", "2"}
    // becomes {"1"}. A list that loses its last item becomes nullopt.
    CfgPlataformas()[0].Repetidores = QStringList{"0", "2"};
    CfgPlataformas()[1].Repetidores = QStringList{"0"};
    Quitar(Tipo::Maniobra, 0);
    EXPECT_EQ(CfgPlataformas()[0].SalidaManiobra, 0);
    EXPECT_EQ(CfgPlataformas()[1].SalidaManiobra, -1);
    Quitar(Tipo::Repetidor, 0);
    EXPECT_EQ(CfgPlataformas()[0].Repetidores, QStringList{"1"});
    EXPECT_FALSE(CfgPlataformas()[1].Repetidores.has_value());
}

TEST_F(EdicionDiagramaTest, RemovingAnIndicatorTakesItsHostedDevicesAndRenumbersHosts) {
    CfgIndicadores() = {indicador(0), indicador(0), indicador(0)};
    // Printer 1 hangs from indicator 0 and goes with it, while printer 0 stays and its host drops
    // from 1 to 0. The manoeuvre and the display drop from host 2 to 1.
    CfgImpresoras() = {en<CfgImpresora>(0, false, 1), en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 2)};
    CfgRepetidores() = {en<CfgRepetidor>(0, false, 2)};
    CfgPlataformas() = {plataforma({0, 2}), plataforma({0})};
    CfgPlataformas()[0].ImprTicket[1][1] = Variant(int16_t(1));
    Quitar(Tipo::Indicador, 0);
    ASSERT_EQ(UltimaImpresora(), 0);
    EXPECT_EQ(CfgImpresoras()[0].Indicador, 0);
    EXPECT_EQ(CfgManiobras()[0].Indicador, 1);
    EXPECT_EQ(CfgRepetidores()[0].Indicador, 1);
    // From {0, 2} the removed 0 disappears and 2 becomes 1; a platform that summed just the
    // removed indicator is left with a default list.
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos, ListaIndicadores::lista({1}));
    EXPECT_EQ(CfgPlataformas()[1].SumaPesos, ListaIndicadores{});
    EXPECT_TRUE(CfgPlataformas()[0].ImprTicket[1][1].isEmpty())
        << "the hosted printer's tickets went with it";
}

TEST_F(EdicionDiagramaTest, RemovingAPlatformRenumbersTheShownList) {
    CfgPlataformas() = {plataforma({0}), plataforma({1})};
    General().Plataformas = QList<double>{0, 1};
    QuitarPlataformaDiagrama(0);
    // Unlike QuitarDeVisibles, removing the platform itself also shifts the higher numbers: {0, 1}
    // loses 0 and the remaining 1 becomes 0.
    EXPECT_EQ(General().Plataformas, (QList<double>{0}));
    EXPECT_EQ(UltimaPlataforma(), 0);
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos, ListaIndicadores::lista({1}));
}

TEST_F(EdicionDiagramaTest, ClearingALineKeepsParallelPortsAndTheKeptDevice) {
    CfgIndicadores() = {indicador(1), indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(1), en<CfgImpresora>(0, false, 0), en<CfgImpresora>(1)};
    CfgManiobras() = {en<CfgManiobra>(1, true)};
    int16_t conservar = 2;
    LimpiarLinea(1, conservar, Tipo::Impresora);
    EXPECT_EQ(conservar, 0) << "printers 0 and 1 (hosted on indicator 0) were removed below it";
    ASSERT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 0);
    ASSERT_EQ(UltimaImpresora(), 0);
    EXPECT_EQ(CfgImpresoras()[0].Canal, 1);
    ASSERT_EQ(UltimaManiobra(), 0) << "the manoeuvre on LPT2 stays";

    // a kept printer hosted on an indicator that the clearing removes survives, unhosted
    CfgIndicadores() = {indicador(2)};
    CfgImpresoras() = {en<CfgImpresora>(2, false, 0)};
    conservar = 0;
    LimpiarLinea(2, conservar, Tipo::Impresora);
    EXPECT_EQ(UltimoIndicador(), -1);
    ASSERT_EQ(UltimaImpresora(), 0);
    // Its host no longer exists, so the index must become -1; a 0 left there would attach the
    // printer to the next indicator added.
    EXPECT_EQ(CfgImpresoras()[0].Indicador, -1);

    // With Tipo::Ninguno no device is kept, so the number has no use; a variable is needed because
    // the parameter is a reference.
    int16_t nada = 9999;
    CfgIndicadores() = {indicador(3), indicador(3)};
    LimpiarLinea(3, nada, Tipo::Ninguno);
    EXPECT_EQ(UltimoIndicador(), -1);
}

TEST_F(EdicionDiagramaTest, ReferencesToMissingDevicesCountAsNone) {
    // Indicator 1 exists in the table but has line -1, so a reference to it is dropped just like
    // one past the end.
    CfgIndicadores() = {indicador(0), indicador(-1)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 1), en<CfgImpresora>(0, false, 5),
                       en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0)};
    CfgRepetidores() = {en<CfgRepetidor>(0, false, 7)};
    CfgPlataformas() = {plataforma({0, 4}), plataforma({6})};
    CfgPlataformas()[0].SalidaManiobra = 3;
    CfgPlataformas()[0].Repetidores = QStringList{"0", "1"};
    // With three printers index 2 is the last valid one and 3 points past the end, so the two
    // tickets test both sides of the limit.
    CfgPlataformas()[0].ImprTicket[1][1] = Variant(int16_t(2));
    CfgPlataformas()[0].ImprTicket[1][2] = Variant(int16_t(3));
    CfgPlataformas()[0].ImprTicket[2][1] = Variant("W0");
    ComprobarReferencias();
    EXPECT_EQ(CfgImpresoras()[0].Indicador, -1) << "indicator 1 is on no line";
    EXPECT_EQ(CfgImpresoras()[1].Indicador, -1);
    EXPECT_EQ(CfgImpresoras()[2].Indicador, 0);
    EXPECT_EQ(CfgRepetidores()[0].Indicador, -1);
    const CfgPlataforma& p = CfgPlataformas()[0];
    // Missing indicators are taken out one by one: {0, 4} keeps 0, while {6} has nothing left and
    // becomes the default list.
    EXPECT_EQ(p.SumaPesos, ListaIndicadores::lista({0}));
    EXPECT_EQ(CfgPlataformas()[1].SumaPesos, ListaIndicadores{});
    EXPECT_EQ(p.SalidaManiobra, -1);
    EXPECT_EQ(p.Repetidores, QStringList{"0"});
    EXPECT_EQ(p.ImprTicket[1][1], Variant(int16_t(2)));
    EXPECT_TRUE(p.ImprTicket[1][2].isEmpty());
    EXPECT_EQ(p.ImprTicket[2][1], Variant("W0"));
}

TEST_F(EdicionDiagramaTest, TerminalPrinterPicture) {
    CfgIndicadores() = {indicador(0, 5), indicador(0, 1)};
    CfgImpresoras() = {en<CfgImpresora>(0), en<CfgImpresora>(0, false, 0), en<CfgImpresora>(0, false, 1),
                       en<CfgImpresora>(0, false, 1)};
    CfgImpresoras()[0].Tipo = CfgImpresoras()[3].Tipo = "Térmica";
    // The types are put in order first because ImpresoraDeTerminal depends on them.
    for (int16_t i = 0; i < 4; ++i)
        NormalizarTipoImpresora(i);
    EXPECT_EQ(CfgImpresoras()[0].Tipo, "Genérica") << "a thermal printer not hosted";
    EXPECT_EQ(CfgImpresoras()[3].Tipo, "Térmica");
    // Printer 1 counts through its host of model 5 and printer 3 through its thermal type. Printer
    // 2 has a host but neither of the two, and printer 0 has no host.
    const bool esperado[] = {false, true, false, true};
    for (int16_t i = 0; i < 4; ++i)
        EXPECT_EQ(ImpresoraDeTerminal(i), esperado[i]) << i;
}

TEST_F(EdicionDiagramaTest, AcceptWritesTheWholeInstallation) {
    // The lines cover kinds 0, 1, 4 and 5. Sections are numbered from 1, so the reserved line at
    // index 2 would be CANAL 3, which must not be in the saved file.
    CfgCanales()[0] = CfgCanal{3, "9600,N,8,1", 0, 0, {}, {}, 0};
    CfgCanales()[1] = CfgCanal{2, "4800,E,7,1", 1, 0, {}, {}, 0};
    CfgCanales()[2].UsoCanal = 4;
    CfgCanales()[3].UsoCanal = 5;
    CfgIndicadores() = {indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(1)};
    CfgPlataformas() = {plataforma({0})};
    General().Plataformas = QList<double>{0};
    // Leftover sections of a line, a platform and a printer that the tables do not have. Saving
    // has to delete them, or they would come back as devices at the next load.
    escribir("Mirvex.INI", "[CANAL 3]\nUsoCanal=1\n[PLATAFORMA 2]\nSumaPesos=0\n[IMPRESORA 4]\nCanal=0\n");
    PuertosSerie()[3] = "/dev/ttyUSB0";
    // An empty result means that saving worked.
    ASSERT_TRUE(Grabar().isEmpty());
    const QString t = ini();
    for (const char* s : {"[CANAL 1]", "[CANAL 2]", "[CANAL 4]", "[INDICADOR 1]", "[IMPRESORA 1]",
                          "[PLATAFORMA 1]", "[PUERTOS SERIE]", "COM3=", "/dev/ttyUSB0", "[GENERAL]"})
        EXPECT_TRUE(t.contains(s)) << s;
    for (const char* s : {"[CANAL 3]", "[PLATAFORMA 2]", "[IMPRESORA 4]"})
        EXPECT_FALSE(t.contains(s)) << s;
    EXPECT_EQ(DispositivoSerie(PuertosSerie(), 3), "/dev/ttyUSB0");
}

TEST_F(EdicionDiagramaTest, CancelRestoresTablesAndFilesAsAtLoad) {
    escribir("Mirvex.INI", "[CANAL 1]\nUsoCanal=0\nPuerto=1\n[INDICADOR 1]\nModelo=1\nCanal=0\n");
    CfgIndicadores() = {indicador(0)};
    General().IndicadorPreferido = 1;
    General().Plataformas = QList<double>{0};
    PuertosSerie()[1] = "/dev/ttyUSB1";
    // The raw bytes are kept so that the check at the end also notices a change in spacing or line
    // ends.
    const QByteArray fichero = dir.read("Mirvex.INI");
    // The snapshot must be taken before the first edit, as Restaurar brings back the state of this
    // moment.
    const Instantanea s = Tomar();

    AgregarIndicador();
    CfgIndicadores().back().Canal = 0;
    AgregarImpresora();
    CfgCanales()[2].UsoCanal = 1; // a reserved line turned RS232
    PuertosSerie()[2] = "/dev/ttyACM0";
    QuitarDeVisibles(0);
    // One call has to undo the edits to the device tables, the lines, the shown platforms and the
    // port map, each of which was changed above.
    Restaurar(s);

    EXPECT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(UltimaImpresora(), -1);
    EXPECT_EQ(CfgCanales()[2].UsoCanal, 4);
    EXPECT_EQ(General().Plataformas, (QList<double>{0}));
    EXPECT_EQ(PuertosSerie(), (QMap<int, QString>{{1, "/dev/ttyUSB1"}}));
    EXPECT_EQ(dir.read("Mirvex.INI"), fichero);
}

} // namespace
