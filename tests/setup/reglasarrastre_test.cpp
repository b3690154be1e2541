// What a picture dropped on the installation diagram does to the tables.
#include "devices/catalogomodelos.h"
#include "instalacionprueba.h"
#include "setup/ediciondiagrama.h"
#include "setup/reglasarrastre.h"
#include "startup/configplataformas.h"

using namespace ReglasArrastre;
using DiagramaLayout::Zona;
using DiagramaLayout::ZonaDiagrama;
using trebuc::Variant;

namespace {

// Values the tests give to UsoCanal. kRS232 and kIP232 are the point-to-point kinds, where a line
// holds one device; kBus and kIP485 lines can be shared.
constexpr int16_t kBus = 0, kRS232 = 1, kIP485 = 2, kIP232 = 3, kSistema = 4, kDDE = 5;
constexpr int16_t kModeloDDE = 14;
constexpr int16_t kSinBus = 7;       // cannot share a bus; line settings 9600,E,8,1
constexpr int16_t kSinImpresora = 6; // no printer connection, no manoeuvre outputs
constexpr int16_t kTermica = 15;     // prints on the terminal's own printer
constexpr int16_t kCompleto = 5;     // printer and manoeuvre outputs

ZonaDiagrama linea(int16_t k) {
    return {Zona::Linea, k};
}
ZonaDiagrama paralelo(int16_t i) {
    return {Zona::Paralelo, i};
}
const ZonaDiagrama kPaleta{Zona::Paleta, 0};
const ZonaDiagrama kPlataformas{Zona::Plataformas, 0};

// The underscore sets this dragged piece apart from indicador(), which the tests use to fill the
// table. As with the other pieces, a number inside the table means a placed device, and the number
// one past its last record means the new one taken from the palette.
Pieza indicador_(int16_t n) {
    return {Clase::Indicador, n};
}
Pieza impresora(int16_t n) {
    return {Clase::Impresora, n};
}
Pieza maniobra(int16_t n) {
    return {Clase::Maniobra, n};
}
Pieza repetidor(int16_t n) {
    return {Clase::Repetidor, n};
}

class ReglasArrastreTest : public InstalacionVaciaTest {
protected:
    void SetUp() override {
        InstalacionVaciaTest::SetUp();
        General().IndicadorPreferido = 1;
        for (int16_t k = 0; k < 4; ++k)
            CfgCanales()[k].UsoCanal = kBus;
    }
    // The dialog of a new device, as the technician leaves it.
    AbridorDialogo dialogo(int16_t modelo = -1) {
        // Writes the model straight into record n, so the rules must have added the new indicator
        // to the table before they call this. With the default of -1 the record keeps the model it
        // was created with. The lambda holds this, so it must not outlive the fixture.
        return [this, modelo](Clase c, int16_t n) {
            abiertos.append({c, n});
            if (c == Clase::Indicador && modelo >= 0) CfgIndicadores()[n].Modelo = modelo;
        };
    }
    // Compares the six device and line tables whole, but from the general settings just the
    // Plataformas list. A change to another general setting would go unnoticed here.
    static bool igual(const EdicionDiagrama::Instantanea& a, const EdicionDiagrama::Instantanea& b) {
        return a.canales == b.canales && a.indicadores == b.indicadores && a.impresoras == b.impresoras &&
               a.maniobras == b.maniobras && a.repetidores == b.repetidores &&
               a.plataformas == b.plataformas && a.general.Plataformas == b.general.Plataformas;
    }
    QList<Pieza> abiertos;
};

TEST_F(ReglasArrastreTest, RefusedDropsChangeNothing) {
    CfgCanales()[1].UsoCanal = kDDE;
    CfgCanales()[2].UsoCanal = kSistema;
    CfgIndicadores() = {indicador(0, kModeloDDE), indicador(1, kModeloDDE), indicador(3, 1)};
    CfgImpresoras() = {en<CfgImpresora>(3)};
    CfgManiobras() = {en<CfgManiobra>(3)};
    CfgRepetidores() = {en<CfgRepetidor>(3)};
    struct Caso {
        const char* que;
        Pieza pieza;
        ZonaDiagrama zona;
    };
    // With three indicators in the table, indicador_(2) is the last placed one and indicador_(3)
    // the palette's. In the same way impresora(1) and repetidor(1) are new, since their tables
    // hold one record each.
    const Caso casos[] = {
        {"the DDE model onto an RS-485 line", indicador_(1), linea(3)},
        {"another model onto a DDE line", indicador_(2), linea(1)},
        {"an indicator onto a reserved line", indicador_(2), linea(2)},
        {"a palette indicator onto a reserved line", indicador_(3), linea(2)},
        {"a printer onto a DDE line", impresora(0), linea(1)},
        {"a manoeuvre onto a DDE line", maniobra(0), linea(1)},
        {"a display onto a DDE line", repetidor(0), linea(1)},
        {"a palette printer onto a reserved line", impresora(1), linea(2)},
        {"a manoeuvre onto a reserved line", maniobra(0), linea(2)},
        {"a display onto a reserved line", repetidor(1), linea(2)},
        {"a printer onto its own line", impresora(0), linea(3)},
        {"a manoeuvre onto its own line", maniobra(0), linea(3)},
        {"an existing platform into the area", {Clase::Plataforma, 0}, kPlataformas},
        {"a platform onto a reserved line", {Clase::Plataforma, 0}, linea(2)},
    };
    CfgPlataformas() = {CfgPlataforma{}};
    // Taken once, after the tables are filled. The cases share these tables, so a drop that
    // changed something would also fail the cases after it.
    const auto antes = EdicionDiagrama::Tomar();
    for (const Caso& c : casos) {
        const Resultado r = SoltarEnSuperficie(c.pieza, c.zona, dialogo());
        EXPECT_EQ(r.efecto, Efecto::Nada) << c.que;
        EXPECT_TRUE(igual(EdicionDiagrama::Tomar(), antes)) << c.que;
    }
    // None of the refusals reached the dialog, not even those for palette indicators and displays,
    // which open one when accepted.
    EXPECT_TRUE(abiertos.isEmpty());
}

// The limit counts devices of different kinds together: two indicators and a manoeuvre make three,
// so the new indicator is the fourth and fits. After that both an indicator and a display are
// refused, because either would be the fifth.
TEST_F(ReglasArrastreTest, ABusLineTakesAFourthDeviceButNotAFifth) {
    CfgIndicadores() = {indicador(0), indicador(0)};
    CfgManiobras() = {en<CfgManiobra>(0)};
    Resultado r = SoltarEnSuperficie(indicador_(2), linea(0), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(r.numero, 2);
    ASSERT_EQ(UltimoIndicador(), 2);
    EXPECT_EQ(CfgIndicadores()[2].Canal, 0);
    EXPECT_EQ(CfgIndicadores()[2].Modelo, 1) << "the preferred model";
    EXPECT_EQ(abiertos, QList<Pieza>{indicador_(2)}) << "its dialog opens";

    abiertos.clear();
    EXPECT_EQ(SoltarEnSuperficie(indicador_(3), linea(0), dialogo()).efecto, Efecto::Nada);
    EXPECT_EQ(SoltarEnSuperficie(repetidor(0), linea(0), dialogo()).efecto, Efecto::Nada);
    EXPECT_EQ(UltimoIndicador(), 2);
    EXPECT_EQ(UltimoRepetidor(), -1);
    EXPECT_TRUE(abiertos.isEmpty()) << "no dialog for a refused drop";
}

TEST_F(ReglasArrastreTest, ANewIndicatorThatCannotShareABusTakesTheLineAlone) {
    CfgCanales()[2].UsoCanal = kIP485;
    CfgManiobras() = {en<CfgManiobra>(2), en<CfgManiobra>(2, true)};
    // The model is known once the dialog has run, so the line is adapted after it: the RS-485 line
    // turns into RS-232 with the settings of kSinBus, and the manoeuvre that shared it goes.
    const Resultado r = SoltarEnSuperficie(indicador_(0), linea(2), dialogo(kSinBus));
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(CfgCanales()[2].UsoCanal, kRS232);
    EXPECT_EQ(CfgCanales()[2].Parametros, "9600,E,8,1");
    // One manoeuvre is left. It was number 1 and is now 0, because the records close up after a
    // removal.
    ASSERT_EQ(UltimaManiobra(), 0);
    EXPECT_TRUE(CfgManiobras()[0].Paralelo) << "only the manoeuvre on the line went";
    ASSERT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 2);
    EXPECT_EQ(CfgIndicadores()[0].Modelo, kSinBus);
}

TEST_F(ReglasArrastreTest, ANewIndicatorWhoseModelDoesNotSuitTheLineIsDiscardedWithAMessage) {
    CfgCanales()[1].UsoCanal = kDDE;
    CfgImpresoras() = {en<CfgImpresora>(0)};
    CfgPlataformas() = {CfgPlataforma{}};
    struct Caso {
        int16_t linea;
        int16_t modelo;
    };
    // One mismatch each way: an ordinary model on the DDE line, and the DDE model on a bus line. A
    // placed indicator would be refused at once, but a new one has no chosen model until its
    // dialog closes.
    for (const Caso c : {Caso{1, 1}, Caso{0, kModeloDDE}}) {
        abiertos.clear();
        const Resultado r = SoltarEnSuperficie(indicador_(0), linea(c.linea), dialogo(c.modelo));
        EXPECT_EQ(abiertos.size(), 1) << "the dialog was shown first";
        EXPECT_EQ(r.efecto, Efecto::Descartado) << c.linea;
        EXPECT_EQ(r.mensaje,
                  QString::fromUtf8("El modelo de indicador elegido no puede conectarse a esa línea"));
        // The record created for the dialog is taken out again, which leaves the table as empty as
        // before the drop.
        EXPECT_EQ(UltimoIndicador(), -1);
    }
    EXPECT_EQ(UltimaImpresora(), 0) << "the bus line was not cleared";
}

TEST_F(ReglasArrastreTest, AMovedIndicatorTakesItsHostedDevicesAlong) {
    CfgIndicadores() = {indicador(0, kCompleto), indicador(0, 1)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    const Resultado r = SoltarEnSuperficie(indicador_(0), linea(3), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_TRUE(abiertos.isEmpty()) << "no dialog for a placed indicator";
    // The indicator keeps its number, so the Indicador links of its printer and manoeuvre stay
    // right, but their own Canal has to be moved along with it.
    EXPECT_EQ(CfgIndicadores()[0].Canal, 3);
    EXPECT_EQ(CfgImpresoras()[0].Canal, 3);
    EXPECT_EQ(CfgImpresoras()[0].Indicador, 0);
    EXPECT_EQ(CfgManiobras()[0].Canal, 3);
    // The other indicator of the old line stays where it was.
    EXPECT_EQ(CfgIndicadores()[1].Canal, 0);
}

TEST_F(ReglasArrastreTest, AnIndicatorOntoAPointToPointLineKeepsItsIdentity) {
    CfgCanales()[1].UsoCanal = kIP232;
    CfgIndicadores() = {indicador(1), indicador(1), indicador(0)};
    CfgPlataformas() = {CfgPlataforma{}};
    // The platform weighs with the dragged indicator, which is number 2 before the drop.
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({2});
    const Resultado r = SoltarEnSuperficie(indicador_(2), linea(1), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(r.numero, 0) << "two indicators below it were removed";
    ASSERT_EQ(UltimoIndicador(), 0);
    EXPECT_EQ(CfgIndicadores()[0].Canal, 1);
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos, ListaIndicadores::lista({0}));
}

TEST_F(ReglasArrastreTest, APrinterClearsItsLine) {
    struct Caso {
        int16_t uso;
        int16_t despues;
    };
    // A shared kind of line becomes RS-232 when a printer takes it, while a kind that is already
    // point-to-point stays as it is: kIP232 is not turned into kRS232.
    for (const Caso c :
         {Caso{kBus, kRS232}, Caso{kIP485, kRS232}, Caso{kIP232, kIP232}, Caso{kRS232, kRS232}}) {
        CfgCanales()[2].UsoCanal = c.uso;
        CfgIndicadores() = {indicador(2, kCompleto), indicador(2, kCompleto), indicador(1)};
        CfgImpresoras() = {en<CfgImpresora>(2, false, 0)};
        CfgManiobras() = {en<CfgManiobra>(2, false, 1)};
        // With one printer in the table, number 1 is the palette's.
        const Resultado r = SoltarEnSuperficie(impresora(1), linea(2), dialogo());
        ASSERT_EQ(r.efecto, Efecto::Cambiado) << c.uso;
        EXPECT_EQ(CfgCanales()[2].UsoCanal, c.despues) << c.uso;
        ASSERT_EQ(UltimoIndicador(), 0) << c.uso;
        EXPECT_EQ(CfgIndicadores()[0].Canal, 1);
        EXPECT_EQ(UltimaManiobra(), -1) << "it went with its indicator";
        ASSERT_EQ(UltimaImpresora(), 0) << "the hosted printer went, the new one came";
        // The new printer was dropped as number 1, but the hosted printer 0 left with its
        // indicator, so it ends as 0.
        EXPECT_EQ(r.numero, 0);
        const CfgImpresora& p = CfgImpresoras()[0];
        EXPECT_EQ(std::tuple(p.Canal, p.Indicador, p.Paralelo), std::tuple(int16_t(2), int16_t(-1), false));
        EXPECT_EQ(p.Tipo, "Genérica");
    }
}

TEST_F(ReglasArrastreTest, ADraggedPrinterFollowsTheRenumbering) {
    CfgImpresoras() = {en<CfgImpresora>(0), en<CfgImpresora>(1), en<CfgImpresora>(1, true)};
    CfgPlataformas() = {CfgPlataforma{}};
    auto& t = CfgPlataformas()[0].ImprTicket;
    t[1][1] = Variant(int16_t(0));
    t[1][2] = Variant(int16_t(2));
    t[2][1] = Variant(int16_t(1));
    const Resultado r = SoltarEnSuperficie(impresora(2), linea(0), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    // Printer 0 is removed to make room, so 1 becomes 0 and the dragged 2 becomes 1.
    EXPECT_EQ(r.numero, 1);
    ASSERT_EQ(UltimaImpresora(), 1);
    EXPECT_EQ(CfgImpresoras()[1].Canal, 0);
    EXPECT_FALSE(CfgImpresoras()[1].Paralelo);
    EXPECT_EQ(CfgImpresoras()[0].Canal, 1);
    // The tickets follow the same shift: the one for the removed printer 0 is emptied, 2 turns
    // into 1 and 1 into 0. A ticket left with its old 0 would print on the former printer 1.
    EXPECT_TRUE(t[1][1].isEmpty());
    EXPECT_EQ(t[1][2], Variant(int16_t(1)));
    EXPECT_EQ(t[2][1], Variant(int16_t(0)));
}

// A printer connected directly to a line is refused there, but a hosted one may be dropped on the
// line of its host. The drop clears the line, host included, and hosted devices go with their
// indicator, so the printer has to be freed from it before the indicator is removed.
TEST_F(ReglasArrastreTest, AHostedPrinterDroppedOnItsIndicatorsLineIsDetachedAndKept) {
    CfgIndicadores() = {indicador(0, kCompleto)};
    CfgImpresoras() = {en<CfgImpresora>(1), en<CfgImpresora>(0, false, 0)};
    CfgImpresoras()[1].Tipo = "Epson TM";
    const Resultado r = SoltarEnSuperficie(impresora(1), linea(0), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(UltimoIndicador(), -1);
    // Still number 1: printer 0 is on another line and was not touched, and no printer went.
    ASSERT_EQ(UltimaImpresora(), 1);
    EXPECT_EQ(CfgImpresoras()[1].Tipo, "Epson TM");
    EXPECT_EQ(CfgImpresoras()[1].Indicador, -1);
    EXPECT_EQ(CfgImpresoras()[1].Canal, 0);
}

TEST_F(ReglasArrastreTest, AManoeuvreKeepsTheLineKind) {
    CfgCanales()[3].UsoCanal = kRS232;
    CfgIndicadores() = {indicador(3, kCompleto)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    const Resultado r = SoltarEnSuperficie(maniobra(0), linea(3), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(CfgCanales()[3].UsoCanal, kRS232);
    EXPECT_EQ(UltimoIndicador(), -1) << "a point-to-point line holds one device";
    // The manoeuvre was hosted by the removed indicator, yet its record stays, now connected
    // directly to the line.
    ASSERT_EQ(UltimaManiobra(), 0);
    EXPECT_EQ(CfgManiobras()[0].Canal, 3);
    EXPECT_EQ(CfgManiobras()[0].Indicador, -1);
}

TEST_F(ReglasArrastreTest, ANewRemoteDisplayOpensItsDialogAndTakesItsLineAlone) {
    CfgIndicadores() = {indicador(1)};
    // dialogo() can set an indicator's model but not a display's type, so this test brings its own
    // dialog. The type written here decides the line settings checked below, which means they are
    // applied after the dialog returns.
    const Resultado r = SoltarEnSuperficie(repetidor(0), linea(1), [this](Clase c, int16_t n) {
        abiertos.append({c, n});
        CfgRepetidores()[n].Tipo = "DIBAL RD-3";
    });
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(abiertos, QList<Pieza>{repetidor(0)});
    EXPECT_EQ(CfgCanales()[1].UsoCanal, kRS232);
    EXPECT_EQ(CfgCanales()[1].Parametros, "4800,N,8,2");
    EXPECT_EQ(UltimoIndicador(), -1);
    ASSERT_EQ(UltimoRepetidor(), 0);
    EXPECT_EQ(CfgRepetidores()[0].Canal, 1);
}

TEST_F(ReglasArrastreTest, AParallelPortDrivesOneDeviceOfEachKind) {
    CfgImpresoras() = {en<CfgImpresora>(0, true), en<CfgImpresora>(1, true), en<CfgImpresora>(2)};
    CfgManiobras() = {en<CfgManiobra>(0, true)};
    CfgPlataformas() = {CfgPlataforma{}};
    CfgPlataformas()[0].ImprTicket[1][1] = Variant(int16_t(2));
    Resultado r = SoltarEnSuperficie(impresora(2), paralelo(0), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    // The printer of port 0 is replaced, so the dragged one moves from 2 to 1 and the platform's
    // ticket has to change from 2 to 1 with it.
    EXPECT_EQ(r.numero, 1);
    ASSERT_EQ(UltimaImpresora(), 1);
    EXPECT_EQ(std::tuple(CfgImpresoras()[1].Canal, CfgImpresoras()[1].Paralelo),
              std::tuple(int16_t(0), true));
    EXPECT_EQ(CfgImpresoras()[0].Canal, 1) << "the printer of LPT2 stays";
    EXPECT_EQ(CfgPlataformas()[0].ImprTicket[1][1], Variant(int16_t(1)));
    ASSERT_EQ(UltimaManiobra(), 0) << "a manoeuvre on the same port stays";

    EXPECT_EQ(SoltarEnSuperficie(impresora(1), paralelo(0), dialogo()).efecto, Efecto::Nada)
        << "already there";
    // Number 1 is a new manoeuvre, as the table holds one. Like a new printer, it is placed
    // without a dialog.
    r = SoltarEnSuperficie(maniobra(1), paralelo(2), dialogo());
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    ASSERT_EQ(UltimaManiobra(), 1);
    EXPECT_EQ(std::tuple(CfgManiobras()[1].Canal, CfgManiobras()[1].Paralelo), std::tuple(int16_t(2), true));
    EXPECT_TRUE(abiertos.isEmpty());
}

// Cambiado does not prove that a table changed. These drops have no effect on the data, but they
// still report it so that the diagram is drawn again, unlike the refused drops, which return Nada.
TEST_F(ReglasArrastreTest, DropsThatOnlyRedraw) {
    CfgIndicadores() = {indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(0, true)};
    CfgPlataformas() = {CfgPlataforma{}};
    const auto antes = EdicionDiagrama::Tomar();
    struct Caso {
        const char* que;
        Pieza pieza;
        ZonaDiagrama zona;
    };
    for (const Caso& c : {Caso{"a palette indicator back on the palette", indicador_(1), kPaleta},
                          Caso{"a palette platform back on the palette", {Clase::Plataforma, 1}, kPaleta},
                          Caso{"an indicator on a parallel port", indicador_(0), paralelo(1)},
                          Caso{"a platform on a line", {Clase::Plataforma, 0}, linea(0)},
                          Caso{"a printer in the platform area", impresora(0), kPlataformas}}) {
        EXPECT_EQ(SoltarEnSuperficie(c.pieza, c.zona, dialogo()).efecto, Efecto::Cambiado) << c.que;
        EXPECT_TRUE(igual(EdicionDiagrama::Tomar(), antes)) << c.que;
    }
}

TEST_F(ReglasArrastreTest, APalettePlatformIsCreatedAndSelected) {
    // the empty table: its only record marks it empty
    Resultado r = SoltarEnSuperficie({Clase::Plataforma, 0}, kPlataformas, dialogo());
    // The record that marks the table empty does not count as platform 0, so the piece with number
    // 0 is still the palette's. With a real record there, the same drop would be refused as an
    // existing platform.
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    EXPECT_EQ(r.seleccionar, 0);
    EXPECT_EQ(UltimaPlataforma(), 0);
    // Platform 0 is real now, so the palette's piece is number 1 and the table grows by one.
    r = SoltarEnSuperficie({Clase::Plataforma, 1}, kPlataformas, dialogo());
    EXPECT_EQ(r.seleccionar, 1);
    EXPECT_EQ(UltimaPlataforma(), 1);
}

TEST_F(ReglasArrastreTest, OnThePaletteADeviceOrPlatformIsRemoved) {
    CfgIndicadores() = {indicador(0), indicador(0)};
    CfgManiobras() = {en<CfgManiobra>(0), en<CfgManiobra>(0)};
    CfgPlataformas() = {CfgPlataforma{}, CfgPlataforma{}};
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0, 1});
    CfgPlataformas()[1].SalidaManiobra = 1;
    General().Plataformas = QList<double>{0, 1};
    EXPECT_EQ(SoltarEnSuperficie(indicador_(0), kPaleta, dialogo()).efecto, Efecto::Cambiado);
    // Indicator 0 is gone from the sum, and the former 1 stays in it under its new number 0.
    EXPECT_EQ(CfgPlataformas()[0].SumaPesos, ListaIndicadores::lista({0}));
    EXPECT_EQ(SoltarEnSuperficie(maniobra(0), kPaleta, dialogo()).efecto, Efecto::Cambiado);
    // Platform 1 used manoeuvre 1, which became 0 when manoeuvre 0 was removed. The output is the
    // same, under another number.
    EXPECT_EQ(CfgPlataformas()[1].SalidaManiobra, 0);
    EXPECT_EQ(SoltarEnSuperficie({Clase::Plataforma, 0}, kPaleta, dialogo()).efecto, Efecto::Cambiado);
    EXPECT_EQ(UltimaPlataforma(), 0);
    // The list holds platform numbers, so the entry of the removed platform goes and the 1 after
    // it becomes 0.
    EXPECT_EQ(General().Plataformas, QList<double>{0}) << "the former platform 1";
}

TEST_F(ReglasArrastreTest, HostingOnAnIndicator) {
    // One host for each situation: a model without a printer connection, one with the terminal's
    // own printer, a complete one on another line, and a complete one with line -1, which is on no
    // line.
    CfgIndicadores() = {indicador(0, kSinImpresora), indicador(0, kTermica), indicador(1, kCompleto),
                        indicador(-1, kCompleto)};
    CfgIndicadores()[2].Direccion = 7;
    CfgImpresoras() = {en<CfgImpresora>(2), en<CfgImpresora>(0, false, 1)};
    CfgImpresoras()[0].Tipo = "Epson TM";
    CfgManiobras() = {en<CfgManiobra>(3)};
    const auto antes = EdicionDiagrama::Tomar();

    struct Rechazo {
        const char* que;
        Pieza pieza;
        int16_t destino;
        Efecto efecto;
        const char* mensaje;
    };
    // A model that cannot take the device gives Aviso and a text for the user. The other refusals
    // give Nada and an empty message. Target 4 is one past the four indicators, so it is the
    // palette's.
    for (const Rechazo& c : {Rechazo{"a model without printer", impresora(0), 0, Efecto::Aviso,
                                     "El tipo de indicador no admite conexión de impresora"},
                             Rechazo{"a model without outputs", maniobra(0), 1, Efecto::Aviso,
                                     "El tipo de indicador no admite salidas de maniobra"},
                             Rechazo{"its own host", impresora(1), 1, Efecto::Nada, ""},
                             Rechazo{"the palette indicator", impresora(0), 4, Efecto::Nada, ""},
                             Rechazo{"an indicator on no line", impresora(0), 3, Efecto::Nada, ""},
                             Rechazo{"an indicator onto an indicator", indicador_(0), 2, Efecto::Nada, ""},
                             Rechazo{"a display onto an indicator", repetidor(0), 2, Efecto::Nada, ""}}) {
        const Resultado r = SoltarEnIndicador(c.pieza, c.destino);
        EXPECT_EQ(r.efecto, c.efecto) << c.que;
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << c.que;
        EXPECT_TRUE(igual(EdicionDiagrama::Tomar(), antes)) << c.que;
    }

    // a new printer on the terminal's printer is thermal, a moved one keeps its type and
    // replaces the one hosted there
    Resultado r = SoltarEnIndicador(impresora(2), 1);
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    // The new printer came in as number 2. Indicator 1 already hosted printer 1, which is
    // replaced, so the new one ends as 1.
    ASSERT_EQ(UltimaImpresora(), 1);
    EXPECT_EQ(r.numero, 1);
    EXPECT_EQ(CfgImpresoras()[1].Tipo, "Térmica");
    EXPECT_EQ(CfgImpresoras()[1].Indicador, 1);
    r = SoltarEnIndicador(impresora(0), 2);
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    r = SoltarEnIndicador(impresora(0), 1);
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    ASSERT_EQ(UltimaImpresora(), 0) << "the thermal one it replaced is gone";
    const CfgImpresora& p = CfgImpresoras()[0];
    EXPECT_EQ(p.Tipo, "Epson TM");
    // The line is the host's: Canal went from 2 to 1 and then to 0 as the printer changed hosts.
    EXPECT_EQ(std::tuple(p.Indicador, p.Canal, p.Paralelo), std::tuple(int16_t(1), int16_t(0), false));

    r = SoltarEnIndicador(maniobra(0), 2);
    ASSERT_EQ(r.efecto, Efecto::Cambiado);
    const CfgManiobra& m = CfgManiobras()[0];
    // A hosted manoeuvre takes the address of its indicator as well as its line; the 7 was set on
    // indicator 2 above.
    EXPECT_EQ(std::tuple(m.Indicador, m.Canal, m.Direccion), std::tuple(int16_t(2), int16_t(1), int16_t(7)));
}

TEST_F(ReglasArrastreTest, AModelChangeRemovesTheHostedDevicesItCannotDrive) {
    CfgIndicadores() = {indicador(0, kCompleto)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    // The result tells whether something was removed. This model drives both devices, so the
    // answer is false.
    EXPECT_FALSE(QuitarNoAdmitidos(0));
    CfgIndicadores()[0].Modelo = 1; // a printer, no outputs
    // Model 1 has no outputs, so the manoeuvre goes and the printer stays. The function works from
    // the model already stored in the record, so it has to be called after the change.
    EXPECT_TRUE(QuitarNoAdmitidos(0));
    EXPECT_EQ(UltimaImpresora(), 0);
    EXPECT_EQ(UltimaManiobra(), -1);
    CfgIndicadores()[0].Modelo = kSinImpresora;
    EXPECT_TRUE(QuitarNoAdmitidos(0));
    EXPECT_EQ(UltimaImpresora(), -1);
    // Same model as before, but nothing is hosted any more, so there is nothing to report.
    EXPECT_FALSE(QuitarNoAdmitidos(0));
}

} // namespace
