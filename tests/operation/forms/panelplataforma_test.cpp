// The platform panels on the screen, offscreen: what the core publishes reaches the widgets,
// and only what changed is written; real platforms on pseudo-terminals feed them.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "operation/forms/panelespantalla.h"
#include "operation/forms/panelplataforma.h"
#include "operation/plataformasreales.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/edicion.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"
#include "support/screenshot.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using trebuc::Variant;

namespace {

QColor fondo(QWidget* w) {
    return w->palette().color(QPalette::Window);
}
QColor letra(QLabel* w) {
    return w->palette().color(QPalette::WindowText);
}

// Panels driven by a core over simulated platforms, on one offscreen widget. Each test publishes a
// reading or changes the core's state by hand and reads the widgets back at once.
class PanelesPantallaTest : public OperacionPrueba {
protected:
    void SetUp() override {
        OperacionPrueba::SetUp();
        // The settings are changed before crear(), so the core is built with them already in
        // force.
        General().VerVarias = true;
        General().Animacion = false;
        crear();
        pantalla.resize(1024, 768);
        paneles = std::make_unique<PanelesPantalla>(n(), &pantalla);
        pantalla.show();
        // Set once the panels exist and the screen is shown, before a test creates its first
        // panel.
        n().Paneles.Cargada = true;
    }
    void TearDown() override {
        // The panels were built on n() and on pantalla, so they go before the base class takes its
        // own objects down.
        paneles.reset();
        OperacionPrueba::TearDown();
    }
    // Goes from platform number to panel number through the core, then to the widget, since the
    // two numberings are kept apart.
    PanelPlataforma* panel(int16_t p) { return paneles->Panel(n().PanelDePlataforma(p)); }

    QWidget pantalla;
    std::unique_ptr<PanelesPantalla> paneles;
};

TEST_F(PanelesPantallaTest, APublicationThatChangesNothingWritesToNoWidget) {
    ASSERT_TRUE(n().CrearPanel(0));
    PanelPlataforma* w = panel(0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lbl()->text(), QStringLiteral("1"));
    // The last argument is the platform and the one before it the weight; this first publication
    // fills the widgets, so the count taken below starts from a settled panel.
    n().RefresPlataforma(true, false, false, 12340, 0);
    EXPECT_EQ(w->LblPes()->text(), FormatoPeso(Variant(12340.0)));
    EXPECT_TRUE(w->Esta()->isVisible());
    EXPECT_FALSE(w->SiZe()->isVisible());
    const int antes = w->escrituras();
    for (int k = 0; k < 5; ++k)
        n().RefresPlataforma(true, false, false, 12340, 0);
    EXPECT_EQ(w->escrituras(), antes);
    // Only the weight differs from the last publication (12340 to 12360), so exactly one write is
    // expected.
    n().RefresPlataforma(true, false, false, 12360, 0);
    EXPECT_EQ(w->escrituras(), antes + 1);
}

TEST_F(PanelesPantallaTest, AnAlarmPaintsTheWeightAreaRedWithWhiteTextAndBack) {
    ASSERT_TRUE(n().CrearPanel(0));
    ASSERT_TRUE(n().CrearPanel(1));
    n().RefresPlataforma(true, false, false, 8000, 0);
    n().RefresPlataforma(false, false, true, 0, 1);
    // Setting the code paints nothing by itself. ParpadearAlarmas carries it to the panel, so the
    // test calls it directly, twice after setting the code and twice after clearing it.
    plataformas[1].error = 5;
    n().ParpadearAlarmas();
    n().ParpadearAlarmas();
    PanelPlataforma* w = panel(1);
    EXPECT_EQ(fondo(w->Display()), QColor(255, 0, 0));
    EXPECT_EQ(letra(w->LblPes()), QColor(255, 255, 255));
    // Platform 0 has no error, so its panel must keep the normal background while its neighbour is
    // red.
    EXPECT_EQ(fondo(panel(0)->Display()), PanelPlataforma::ColorFondoDisplay());
    saveScreenshot(&pantalla, QStringLiteral("paneles-alarma"));
    plataformas[1].error = 0;
    n().ParpadearAlarmas();
    n().ParpadearAlarmas();
    EXPECT_EQ(fondo(w->Display()), PanelPlataforma::ColorFondoDisplay());
    EXPECT_EQ(letra(w->LblPes()), PanelPlataforma::ColorPeso());
}

TEST_F(PanelesPantallaTest, TheSwitchesFollowThePanelsAndOnlyTheOperatorsPressIsReported) {
    // The spy starts before the first CrearPanel, so a report caused by the core moving a switch
    // would be counted.
    QSignalSpy pulsados(paneles.get(), &PanelesPantalla::InterruptorPulsado);
    ASSERT_TRUE(n().CrearPanel(2));
    EXPECT_TRUE(paneles->Interruptor(2)->isChecked());
    ASSERT_TRUE(n().QuitarPanel(2));
    EXPECT_FALSE(paneles->Interruptor(2)->isChecked());
    // Both changes so far came from the core: the switch followed them and nothing was reported.
    EXPECT_EQ(pulsados.count(), 0);
    // click() acts as the operator's press does, unlike the changes above, and the signal carries
    // the platform number.
    paneles->Interruptor(1)->click();
    ASSERT_EQ(pulsados.count(), 1);
    EXPECT_EQ(pulsados.at(0).at(0).value<int16_t>(), 1);
}

TEST_F(PanelesPantallaTest, APressOnAPanelAsksForItsPlatform) {
    ASSERT_TRUE(n().CrearPanel(1));
    QSignalSpy pedidos(paneles.get(), &PanelesPantalla::PanelPulsado);
    QTest::mouseClick(panel(1), Qt::LeftButton, {}, QPoint(80, 50));
    ASSERT_EQ(pedidos.count(), 1);
    EXPECT_EQ(pedidos.at(0).at(0).value<int16_t>(), 1);
}

TEST_F(PanelesPantallaTest, ASelectedExitStandsAtTheTopLeftWithItsTruckAndTheOthersParked) {
    for (int16_t p : {0, 1})
        ASSERT_TRUE(n().CrearPanel(p));
    n().RefresPlataforma(true, false, false, 6000, 0);
    n().RefresPlataforma(true, false, true, 0, 1);
    saveScreenshot(&pantalla, QStringLiteral("paneles-reposo"));
    // The resting place is noted before the selection moves the panel, to compare it after the
    // release.
    const QPoint casa = panel(1)->pos();
    ASSERT_TRUE(n().SeleccionarPlataforma(1, true));
    EXPECT_EQ(panel(1)->pos(), QPoint(2, 0));
    // The other panel is parked below the bottom edge of the screen; the release must bring it
    // back above that edge.
    EXPECT_GE(panel(0)->y(), pantalla.height());
    // At 96 dots per inch a pixel is 15 twips, so 420 / 15 = 28.
    EXPECT_EQ(panel(1)->imgcam2()->x(), 28) << "420 twips";
    n().Pantalla.EntradaCargada = false;
    // The entry weight has to be on the screen before the reading arrives: the net expected below
    // is 14000 - 5000 = 9000.
    n().Pantalla.setTexto(Campo::Peso_E, QStringLiteral("5000"));
    n().RefresPlataforma(true, false, false, 14000, 1);
    EXPECT_EQ(n().Pantalla.Texto(Campo::Neto1), FormatoPeso(Variant(9000.0)));
    saveScreenshot(&pantalla, QStringLiteral("paneles-salida"));
    n().LiberarPlataforma(true);
    EXPECT_EQ(panel(1)->pos(), casa);
    EXPECT_LT(panel(0)->y(), pantalla.height());
}

TEST_F(PanelesPantallaTest, TheClearingSignIsTheCataloguesText) {
    // No CrearPanel comes first: selecting the platform must itself give it the panel that is read
    // below.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    // The phase is set by hand, so that the sign can be tested without running a weighing up to
    // that point.
    n().FaseOperacion = FaseOperacion::EsperandoDespeje;
    n().ParpadearDespeje();
    EXPECT_TRUE(panel(0)->Despeje()->isVisible());
    EXPECT_EQ(panel(0)->Despeje()->text(), QStringLiteral("Despeje Plataforma"));
    n().LiberarPlataforma(true);
}

// ---- real platforms --------------------------------------------------------------------------

constexpr int kLimiteMs = 20000;
constexpr int kPuertoPrimero = 41;

// Two real platforms, each reading an S400 simulated on its own pseudo-terminal. No virtual clock
// is installed here, so the tests poll with waitFor up to kLimiteMs.
class PanelesEnPty : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        ASSERT_TRUE(AbrirBaseDatos(db));
        General().DecimalesPeso = 0;
        General().VerVarias = true;
        General().Animacion = false;
        General().ToleranciaErrores = 2;
        setVersionServicioParaPruebas(0);
        CanalesPorDefecto();
        for (int16_t k = 0; k < 2; ++k) {
            ASSERT_TRUE(pty[k].isOpen()) << qPrintable(pty[k].errorString());
            // Platform k sums indicator k, which uses channel k on port 41 + k, mapped to pty[k].
            // Silencing pty[1] therefore reaches platform 1 alone.
            ports::PortMap::setSerialDevice(kPuertoPrimero + k, pty[k].devicePath());
            CfgCanales()[k].UsoCanal = 1;
            CfgCanales()[k].Puerto = kPuertoPrimero + k;
            CfgCanales()[k].Parametros = QStringLiteral("9600,N,8,1");
        }
        CanalComunicacion::setFuenteCfgCanal([](int16_t k) { return CfgCanales()[static_cast<size_t>(k)]; });
        CfgIndicadores().assign(2, CfgIndicador{});
        for (int16_t k = 0; k < 2; ++k) {
            CfgIndicador& r = CfgIndicadores()[k];
            r.Modelo = 12; // S400
            // The model is set before the defaults are asked for, and the channel after them, so
            // that the defaults cannot replace it.
            CatalogoModelos::DefectosIndicador(r);
            r.Canal = k;
        }
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgImpresoras().clear();
        CfgPlataformas().assign(2, CfgPlataforma{});
        for (int16_t k = 0; k < 2; ++k) {
            CfgPlataformas()[k].UsadaPara = 7;
            CfgPlataformas()[k].SumaPesos = ListaIndicadores::lista({k});
        }
        // The factory is reset before the drivers are registered; the other way round the reset
        // would come after them.
        FabricaDispositivos::Restablecer();
        RegistrarDriversSimples();
        // The pool becomes the current one before the core and its panels can ask for a device.
        ReservaDispositivos::setActual(&reserva);
        nucleo = std::make_unique<NucleoOperativa>(db, plataformas, plataformas, vista);
        pantalla.resize(800, 600);
        paneles = std::make_unique<PanelesPantalla>(*nucleo, &pantalla);
        pantalla.show();
        nucleo->Paneles.Cargada = true;
    }
    void TearDown() override {
        paneles.reset();
        for (int16_t p = 0; p < 2; ++p)
            nucleo->QuitarPanel(p);
        nucleo.reset();
        // Devices may still be winding down after the core is gone. The pool collects the finished
        // ones until none is alive, and only then are the pool, the channel source and the port
        // map withdrawn.
        waitFor(
            [&] {
                reserva.RecogerDispositivosZombi();
                return !reserva.HayDispositivosVivos();
            },
            kLimiteMs);
        ReservaDispositivos::setActual(nullptr);
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        setVersionServicioParaPruebas(-1);
        db.Close();
        LiberarBaseDatos();
    }
    QString texto(int16_t p) { return paneles->Panel(nucleo->PanelDePlataforma(p))->LblPes()->text(); }
    // Not a plain query: each call advances the alarm blinking one step, so polling it with
    // waitFor is what drives the alarm.
    bool enAlarma(int16_t p) {
        nucleo->ParpadearAlarmas();
        return paneles->Panel(nucleo->PanelDePlataforma(p))->EnAlarma();
    }

    TempFolder dir;
    RecordingMessages mensajes;
    dao::Database db;
    PtyPeer pty[2];
    ReservaDispositivos reserva;
    PlataformasReales plataformas;
    VistaPrueba vista;
    // Declared after the database, platforms and view it is built on, so it is destroyed before
    // them; paneles likewise comes after nucleo and pantalla.
    std::unique_ptr<NucleoOperativa> nucleo;
    QWidget pantalla;
    std::unique_ptr<PanelesPantalla> paneles;
};

TEST_F(PanelesEnPty, WeightsReachThePanelsAndASilentIndicatorTurnsItsPanelRed) {
    pty[0].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), 12340, true));
    pty[1].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), 2000, true));
    pty[0].peer().start();
    pty[1].peer().start();
    ASSERT_TRUE(nucleo->CrearPanel(0));
    ASSERT_TRUE(nucleo->CrearPanel(1));
    const QString a = FormatoPeso(Variant(12340.0)), b = FormatoPeso(Variant(2000.0));
    // Both texts must match in the same poll. The weights differ, so crossed channels would show.
    ASSERT_TRUE(waitFor([&] { return texto(0) == a && texto(1) == b; }, kLimiteMs))
        << qPrintable(texto(0)) << " " << qPrintable(texto(1));

    // The terminal stays open but nobody answers on it any more, which must end as an error of
    // platform 1 only.
    pty[1].peer().stop();
    EXPECT_TRUE(waitFor([&] { return enAlarma(1); }, kLimiteMs));
    EXPECT_FALSE(enAlarma(0));

    pty[1].peer().start();
    // The platform has to recover first; the blinking steps that follow then find no error and
    // must clear the red.
    EXPECT_TRUE(waitFor([&] { return plataformas.ObjetoPlataforma(1)->cdEr() == 0; }, kLimiteMs));
    nucleo->ParpadearAlarmas();
    nucleo->ParpadearAlarmas();
    EXPECT_FALSE(paneles->Panel(nucleo->PanelDePlataforma(1))->EnAlarma());
}

} // namespace
