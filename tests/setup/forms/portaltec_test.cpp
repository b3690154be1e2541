// The service portal's window: its modes, its panel and bar, its keys, the screens it opens
// through the openers' table, and the doors between it and the operating screen.
#include "../../ui/toolkit/modalbox.h"
#include "compat/ports/portmap.h"
#include "controls/roundbutton/boton.h"
#include "devices/canalcomunicacion.h"
#include "devices/forms/visor.h"
#include "devices/reservadispositivos.h"
#include "devices/trafficmonitor.h"
#include "operation/forms/operativa.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "setup/abridoresportal.h"
#include "setup/forms/portaltec.h"
#include "startup/arranque.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/dispositivosvivos.h"
#include "startup/edicion.h"
#include "startup/forms/frmsalocul.h"
#include "startup/general.h"
#include "startup/pantallaoperativa.h"
#include "startup/portalservicio.h"
#include "startup/programa.h"
#include "support/alcance.h"
#include "support/pantallasimulada.h"
#include "support/recordingmessages.h"
#include "support/screenshot.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "support/waitfor.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/ventanaspantalla.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Lets a test decide with one flag whether devices are still alive, which is what keeps the portal
// from being left.
class FakePool : public DispositivosVivos {
public:
    bool vivos = false;
    bool HayDispositivosVivos() override { return vivos; }
    void RecogerDispositivosZombi() override {}
};

// The operating screen as the portal sees it.
class PantallaGrabada : public PantallaOperativa {
public:
    bool ToyCargao() const override { return cargada; }
    // Notes the argument instead of showing a screen, so a test can tell how many times the screen
    // was started and how.
    void Arranque(bool escon) override { arranques.append(escon); }
    bool cargada = true;
    QList<bool> arranques;
};

// What an opener saw when it was called. The mode and the bar's visibility are taken at that
// moment, because the portal may change both once the opener returns. Only the auxiliary opener
// fills indice, and only the diagram's fills zona.
struct Apertura {
    QString pantalla;
    QWidget* amo = nullptr;
    int indice = 0;
    QRect zona;
    int16_t modo = 0;
    bool panelVisible = true;
};

// Processing events is not enough to be sure that windows deleted on close are gone, as Qt holds
// deferred deletions back for the right loop level. Sending them by hand makes the QPointer checks
// that follow reliable.
void flush() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PortalTecTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any portal exists, so that its timers run on the virtual clock from the
        // start.
        clock.install();
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        // The indicator table is global. This copy is put back in TearDown, so the single
        // indicator set up here does not reach other tests.
        indicadores = CfgIndicadores();
        CfgIndicadores().assign(1, CfgIndicador{});
        CfgIndicadores()[0].Modelo = 21; // keeps weighings in its memory
        DispositivosVivos::setInstancia(&pool);
        // Called when the portal hands control back to the operating screen. The count in cargas
        // lets a test tell leaving for that screen from leaving the program.
        setCargaPantallaOperativa([this]() -> PantallaOperativa* {
            ++cargas;
            pantalla.cargada = true;
            setPantallaOperativa(&pantalla);
            return &pantalla;
        });
        pantalla.cargada = false;
    }
    // The windows are closed and really deleted first, while the hooks they may use on the way out
    // are still in place. Only then are the hooks, the indicators and the settings put back.
    void TearDown() override {
        if (PortalTec* p = PortalTec::Instancia()) p->close();
        Visor::Descargar();
        flush();
        AbridoresPortal::Registro() = AbridoresPortal{};
        setVersionServicioParaPruebas(-1);
        setPortalServicio(nullptr);
        setPantallaOperativa(nullptr);
        setCargaPantallaOperativa(nullptr);
        DispositivosVivos::setInstancia(nullptr);
        CfgIndicadores() = indicadores;
        ConfiguracionPorDefecto();
    }

    // Every screen registered, each recording how it was opened.
    void registrarTodo() {
        AbridoresPortal& r = AbridoresPortal::Registro();
        // Builds an opener that notes its name and owner. It keeps the bare pointer to the name,
        // which is fine for the string literals used below.
        auto grabar = [this](const char* nombre) {
            return [this, nombre](QWidget* amo) { anotar(nombre, amo); };
        };
        r.VisorPesadas = grabar("VisorPesadas");
        r.Vehiculos = grabar("Vehiculos");
        r.DescargaPesadas = grabar("DescargaPesadas");
        r.Referencias = {grabar("BrwCli"), grabar("BrwPrv"), grabar("BrwPrd"), grabar("BrwTrp")};
        // The auxiliary and diagram openers receive an extra argument, so they add it to the entry
        // that anotar has just made.
        r.Auxiliares = [this](QWidget* amo, int16_t ix) { anotar("BrwAux", amo).indice = ix; };
        r.Diagrama = [this](QWidget* amo, const QRect& zona) { anotar("CfgLins", amo).zona = zona; };
        r.Opciones = grabar("CfgObli");
        r.Mascaras = grabar("impfmt");
        r.Series = grabar("EdiSeries");
    }
    // The reference returned points into aperturas and holds until the next entry is added, so
    // callers use it at once.
    Apertura& anotar(const char* nombre, QWidget* amo) {
        Apertura a;
        a.pantalla = QLatin1String(nombre);
        a.amo = amo;
        if (PortalTec* p = PortalTec::Instancia()) {
            a.modo = p->modo();
            a.panelVisible = p->Panel->isVisible();
        }
        aperturas.append(a);
        return aperturas.last();
    }
    QStringList abiertas() const {
        QStringList out;
        for (const Apertura& a : aperturas)
            out << a.pantalla;
        return out;
    }

    // There is a single portal: when one is already open, Mostrar changes its mode and the same
    // pointer comes back. The wait lets the layout settle before a test measures or clicks.
    PortalTec* mostrar(int16_t modo) {
        PortalTec::Mostrar(modo);
        PortalTec* p = PortalTec::Instancia();
        EXPECT_NE(p, nullptr);
        if (p) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        }
        return p;
    }
    // Asks whether the widget would be seen with the portal shown, so it does not depend on the
    // window itself being on screen. A name that does not exist fails the test instead of passing
    // for hidden.
    static bool visto(PortalTec* p, const char* nombre) {
        auto* w = p->findChild<QWidget*>(QLatin1String(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w && w->isVisibleTo(p);
    }
    // Leaves the portal's bar a moment in the 20 ms steps of its panel.
    void pasos(int n) { clock.advance(n * PortalTec::kPasoPanelMs); }

    // Declared first and so destroyed last, after the other members that a test may have tied to
    // it.
    VirtualClock clock;
    TempFolder dir;
    RecordingMessages mensajes;
    FakePool pool;
    PantallaGrabada pantalla;
    int cargas = 0;
    std::vector<CfgIndicador> indicadores;
    QList<Apertura> aperturas;
};

TEST_F(PortalTecTest, EachModeLaysOutItsButtons) {
    registrarTodo();
    // Runs parallel to the esperado array below: both must keep the same order, as they are
    // compared index by index.
    const char* nombres[] = {"Titulo1", "tapiz1", "Servicio", "botVerPes", "botTarMem", "botDatos",
                             "Trae",    "Salir",  "Titulo2",  "tapiz2",    "Lineas",    "cfgFlags",
                             "Masks",   "Windw",  "Monitor",  "frmserie",  "Volver"};
    for (int16_t modo : {1, 2, 3}) {
        PortalTec* p = mostrar(modo);
        // The expected values come from the portal's own rule, so this checks that the window
        // applies it, not that the rule is right.
        const Portal::Visibilidad v = Portal::VisibilidadBotones(modo, false, true);
        const bool esperado[] = {v.Titulo1, v.tapiz1, v.Servicio, v.botVerPes, v.botTarMem, v.botDatos,
                                 v.Trae,    v.Salir,  v.Titulo2,  v.tapiz2,    v.Lineas,    v.cfgFlags,
                                 v.Masks,   v.Windw,  v.Monitor,  v.frmserie,  v.Volver};
        for (size_t i = 0; i < std::size(nombres); ++i)
            EXPECT_EQ(visto(p, nombres[i]), esperado[i]) << nombres[i] << " in mode " << modo;
        EXPECT_EQ(p->Label1->palette().color(QPalette::WindowText),
                  ColorVB::toQColor(modo == 1 ? 0xFFFFFF : 0xE0E0E0));
        EXPECT_EQ(p->LbVersion->text(), Portal::VersionPrograma());
        EXPECT_EQ(p->lbEspecial->text(), Portal::EmpresaPrograma());
        const int w = p->width();
        if (modo == 1) {
            // Margins and gaps are 8 pixels. In a window 1024 wide, Volver ends at 1016, and if it
            // starts at 916, Salir ends at 908.
            EXPECT_EQ(p->Servicio->x(), 8);
            EXPECT_GT(p->Trae->x(), p->botDatos->x());
            EXPECT_EQ(p->Volver->x() + p->Volver->width(), w - 8);
            EXPECT_EQ(p->Salir->x() + p->Salir->width(), p->Volver->x() - 8);
            // the references panel centred over its button
            EXPECT_NEAR(p->PanelDatos->x() + p->PanelDatos->width() / 2.0,
                        p->botDatos->x() + p->botDatos->width() / 2.0, 1);
        } else if (modo == 2) {
            // Technical service fills the bar from the left with its own buttons. Volver keeps its
            // place at the right edge, so it does not jump when the mode changes.
            EXPECT_EQ(p->Lineas->x(), 8);
            EXPECT_GE(p->frmserie->x(), p->Monitor->x() + p->Monitor->width() + 8);
            EXPECT_EQ(p->Volver->x() + p->Volver->width(), w - 8);
        }
        // In all three modes the bar rests on the lower edge of the window.
        EXPECT_EQ(p->Panel->y() + p->Panel->height(), p->height());
        EXPECT_FALSE(saveScreenshot(p, QStringLiteral("portaltec_modo%1").arg(modo)).isEmpty());
    }
}

TEST_F(PortalTecTest, AScreenNotBuiltShowsDisabledAndItsKeyOpensNothing) {
    // The one opener in the table. Buttons whose screen has no opener are disabled, but botDatos
    // stays enabled because it calls up the portal's own panel.
    AbridoresPortal::Registro().Vehiculos = [this](QWidget* amo) { anotar("Vehiculos", amo); };
    PortalTec* p = mostrar(1);
    EXPECT_FALSE(p->botVerPes->isEnabled());
    EXPECT_TRUE(p->botTarMem->isEnabled());
    EXPECT_FALSE(p->Trae->isEnabled());
    EXPECT_FALSE(p->BotCli->isEnabled());
    EXPECT_FALSE(p->BotAux[1]->isEnabled());
    EXPECT_TRUE(p->botDatos->isEnabled());
    // P and L belong to screens without an opener and must do nothing; V shows that the keys as
    // such are working.
    QTest::keyClick(p, Qt::Key_P);
    QTest::keyClick(p, Qt::Key_L);
    QTest::keyClick(p, Qt::Key_V);
    EXPECT_EQ(abiertas(), QStringList{"Vehiculos"});
    EXPECT_EQ(p->modo(), 1);
    // Called directly, since the button is not shown in this mode: the handler itself has to cope
    // with the empty opener.
    p->Lineas_Click(); // no diagram: nothing
    EXPECT_EQ(PortalTec::Instancia(), p);
    QTest::mouseDClick(p->Panel, Qt::LeftButton, {}, QPoint(p->width() / 2, 4));
    EXPECT_EQ(abiertas(), QStringList{"Vehiculos"});
}

TEST_F(PortalTecTest, TypedLettersOpenTheirScreensInEveryModeAndEdition) {
    registrarTodo();
    // Two editions by three modes make six rounds on the same window, which is why the list of
    // openings is emptied in each.
    for (int servicio : {0, 1}) {
        setVersionServicioParaPruebas(servicio);
        for (int16_t modo : {1, 2, 3}) {
            aperturas.clear();
            PortalTec* p = mostrar(modo);
            // Mixed case on purpose: the letters work either way. The x belongs to no screen and
            // must leave no entry.
            QTest::keyClicks(p, QStringLiteral("pVlx"));
            ASSERT_EQ(abiertas(), (QStringList{"VisorPesadas", "Vehiculos", "DescargaPesadas"}))
                << "mode " << modo << " service " << servicio;
            for (const Apertura& a : aperturas)
                EXPECT_EQ(a.amo, p);
            // the viewer runs with the bar hidden, and the bar comes back
            EXPECT_FALSE(aperturas[0].panelVisible);
            EXPECT_TRUE(p->Panel->isVisible());
            // D opens nothing from the table: it shows and hides the references panel, and the
            // mode stays as it was.
            QTest::keyClick(p, Qt::Key_D);
            EXPECT_TRUE(p->DatosVisibles());
            QTest::keyClick(p, Qt::Key_D);
            EXPECT_FALSE(p->DatosVisibles());
            EXPECT_EQ(p->modo(), modo);
        }
    }
}

TEST_F(PortalTecTest, TheReferencesPanelStacksSlidesAndRestsOnTheBar) {
    registrarTodo();
    General().UsoCliente = General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
    // The 64 added to a use hides its button whatever else is there: 64 | 7 is 71 and stays
    // hidden, while the plain 7 set further down shows it.
    General().UsoAuxiliar = {0, 0, 64 | 7, 0, 64, 0, 0};
    PortalTec* p = mostrar(1);
    // With no button in use, just the upper and lower margins of 8 are left.
    EXPECT_EQ(p->PanelDatos->height(), 8 + 8);
    for (QPushButton* b : p->PanelDatos->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isVisibleTo(p)) << b->objectName().toStdString();
    p->close();
    flush();

    // the options change the use and the names of the references: laid out again afterwards
    General().UsoCliente = 7;
    General().NombreAuxPlural[2] = QStringLiteral("Obras");
    // Plays the options window, which changes the settings while it is open. The portal has to
    // read the names and uses again after the opener returns, not before.
    AbridoresPortal::Registro().Opciones = [](QWidget*) {
        General().UsoAuxiliar[2] = 7;
        General().NombreAuxPlural[2] = QStringLiteral("Fincas");
    };
    p = mostrar(2);
    EXPECT_EQ(p->BotAux[2]->text(), "Obras");
    // The use is still 71 here, so the button has its name but no place on the panel.
    EXPECT_FALSE(p->BotAux[2]->isVisibleTo(p));
    p->cfgFlags->click();
    EXPECT_EQ(p->BotAux[2]->text(), "Fincas");
    EXPECT_TRUE(p->BotAux[2]->isVisibleTo(p));
    // Hidden buttons take up no room: the third auxiliary stands right under the client, although
    // several unused references lie between them.
    EXPECT_EQ(p->BotAux[2]->y(), p->BotCli->y() + p->BotCli->height());
    QTest::keyClick(p, Qt::Key_Escape);
    ASSERT_EQ(p->modo(), 1);

    // Put away, the panel waits just below the lower edge of the window.
    const int abajo = p->height();
    EXPECT_EQ(p->PanelDatos->y(), abajo);
    p->botDatos->click();
    ASSERT_TRUE(p->DatosVisibles());
    const int arriba = p->ArribaDatos();
    // The upper position leaves room for the bar: with a window 600 high, a panel of 56 and a bar
    // of 60, it is 600 - 56 - 60 = 484.
    EXPECT_EQ(arriba, abajo - p->PanelDatos->height() - p->Panel->height());
    pasos(1);
    // The first step covers 70 per cent of the way. From 600 to 484 there are -116 pixels, of
    // which -81.2 rounds to -81, so the panel stands at 519.
    EXPECT_EQ(p->PanelDatos->y(), abajo + static_cast<int>(std::lround((arriba - abajo) * 0.7)));
    // Far more steps than the slide needs, so the panel is at rest when it is measured.
    pasos(20);
    // shown, it stands on the bar
    EXPECT_EQ(p->PanelDatos->y() + p->PanelDatos->height(), p->Panel->y());
    p->BotAux[2]->click();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].pantalla, "BrwAux");
    // The button passes on its own index, and the panel goes away once the screen has been opened.
    EXPECT_EQ(aperturas[0].indice, 2);
    EXPECT_FALSE(p->DatosVisibles());

    // minus puts the panel away before anything else
    p->botDatos->click();
    pasos(20);
    QTest::keyClick(p, Qt::Key_Minus);
    EXPECT_FALSE(p->DatosVisibles());
    // In maintenance minus also leaves the portal. Here the key is spent on the panel, so the
    // window has to be still there.
    EXPECT_EQ(PortalTec::Instancia(), p);
    pasos(20);
    EXPECT_EQ(p->PanelDatos->y(), abajo);
}

TEST_F(PortalTecTest, VolverLeavesOnlyWhenNoDeviceLives) {
    PortalTec* p = mostrar(1);
    // A live device blocks the way back: the portal stays and the operating screen is not loaded,
    // with the button as with the key.
    pool.vivos = true;
    p->Volver->Click();
    QTest::keyClick(p, Qt::Key_Minus); // the same check
    EXPECT_EQ(PortalTec::Instancia(), p);
    EXPECT_EQ(cargas, 0);

    pool.vivos = false;
    // The portal is deleted when it leaves, so p cannot be used after the flush; the QPointer
    // turns null instead.
    QPointer<PortalTec> vivo(p);
    QTest::keyClick(p, Qt::Key_Minus, Qt::KeypadModifier);
    flush();
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(cargas, 1);
    // The screen is started exactly once, with false as its argument.
    EXPECT_EQ(pantalla.arranques, QList<bool>{false});
}

TEST_F(PortalTecTest, TechnicalServiceGoesBackToMaintenance) {
    struct Caso {
        const char* como;
        std::function<void(PortalTec*)> accion;
    } casos[] = {
        {"Volver", [](PortalTec* p) { p->Volver_Click(); }},
        {"Escape", [](PortalTec* p) { QTest::keyClick(p, Qt::Key_Escape); }},
        {"minus", [](PortalTec* p) { QTest::keyClick(p, Qt::Key_Minus); }},
    };
    // From both modes the way back leads to mode 1 of the same window, not out of the portal.
    for (int16_t desde : {2, 3}) {
        for (const Caso& c : casos) {
            if (desde == 3 && std::string(c.como) == "Volver") continue; // no such button there
            PortalTec* p = mostrar(desde);
            c.accion(p);
            EXPECT_EQ(p->modo(), 1) << c.como << " from " << desde;
            EXPECT_TRUE(visto(p, "Servicio"));
        }
    }
    // None of the five ways back has loaded the operating screen.
    EXPECT_EQ(cargas, 0);
}

TEST_F(PortalTecTest, ServiceAsksTheLevelTwoPassword) {
    // Stored through PonerPassword, as the settings hold the password in the form that function
    // gives it.
    ASSERT_TRUE(PonerPassword(General().Password2, QStringLiteral("7788")));
    PortalTec* p = mostrar(1);
    // typed into the question, then Enter (empty: Escape)
    auto responder = [](const QString& clave) {
        // Queued before the click or key that asks, since the question blocks until it is
        // answered.
        QTimer::singleShot(0, [clave] {
            EnterPass* d = EnterPass::Actual();
            ASSERT_NE(d, nullptr);
            if (clave.isEmpty()) {
                QTest::keyClick(d->txPwd(), Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(d->txPwd(), clave);
            QTest::keyClick(d->txPwd(), Qt::Key_Return);
        });
    };
    responder(QString());
    p->Servicio->click();
    EXPECT_EQ(p->modo(), 1);
    responder(QStringLiteral("1234"));
    // The keypad's plus takes the same path as the button, and a wrong password leaves the portal
    // in maintenance.
    QTest::keyClick(p, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(p->modo(), 1);
    responder(QStringLiteral("7788"));
    QTest::keyClick(p, Qt::Key_Plus);
    EXPECT_EQ(p->modo(), 2);
    EXPECT_TRUE(visto(p, "Lineas"));
    // plus does nothing more in technical service
    QTest::keyClick(p, Qt::Key_Plus);
    // No answer is queued for this plus, so the key must not raise a question that nobody would
    // close.
    EXPECT_EQ(EnterPass::Actual(), nullptr);
    EXPECT_EQ(p->modo(), 2);
}

TEST_F(PortalTecTest, EscapeInMaintenanceOffersExitHideAndShutDown) {
    PortalTec* p = mostrar(1);
    // The first function opens the box and blocks in it; the second acts on the box while it is
    // up.
    ModalBox().run([&] { QTest::keyClick(p, Qt::Key_Escape); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmSalOcul*>(w);
                       ASSERT_NE(f, nullptr);
                       // All four choices have to be offered here: exit, hide, shut down and
                       // cancel.
                       for (QWidget* b : {f->Salir, f->ocul, f->Apagar, f->cancel})
                           EXPECT_FALSE(b->isHidden());
                       ModalBox::key(w, 'c');
                   });
    EXPECT_EQ(PortalTec::Instancia(), p);
    // exit: the portal goes and the operating screen does not come back
    QPointer<PortalTec> vivo(p);
    // The button leads to the same box as Escape. Cancel kept the portal; exit closes it without
    // loading the operating screen.
    ModalBox().run([&] { p->Salir->Click(); }, [&](QWidget* w) { ModalBox::key(w, 's'); });
    flush();
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(cargas, 0);
}

TEST_F(PortalTecTest, HoldingOrDoubleClickingTheBarOpensTheSeriesInTechnicalService) {
    registrarTodo();
    // Replaces the plain opener with one that also changes the active block, as the series editor
    // would, to see whether the bar's letter follows.
    AbridoresPortal::Registro().Series = [this](QWidget* amo) {
        anotar("EdiSeries", amo);
        General().BloqueActivo = 2;
    };
    PortalTec* p = mostrar(1);
    // A point in the middle of the bar and 4 pixels from its top, clear of the buttons, so that
    // the bar itself receives the mouse.
    const QPoint hueco(p->width() / 2, 4);
    QTest::mousePress(p->Panel, Qt::LeftButton, {}, hueco);
    clock.advance(3000);
    QTest::mouseRelease(p->Panel, Qt::LeftButton, {}, hueco);
    QTest::mouseDClick(p->Panel, Qt::LeftButton, {}, hueco);
    EXPECT_TRUE(aperturas.isEmpty()) << "not in maintenance";

    PortalTec::Mostrar(2);
    EXPECT_EQ(p->lbSerie->text(), "A");
    QTest::mousePress(p->Panel, Qt::LeftButton, {}, hueco);
    // Released one millisecond short of the limit. The 5000 ms that follow show that the release
    // stopped the count instead of letting it run out.
    clock.advance(PortalTec::kPulsacionBarraMs - 1);
    QTest::mouseRelease(p->Panel, Qt::LeftButton, {}, hueco);
    clock.advance(5000);
    EXPECT_TRUE(aperturas.isEmpty()) << "released in time";

    QTest::mousePress(p->Panel, Qt::LeftButton, {}, hueco);
    EXPECT_TRUE(p->PulsandoBarra());
    // The series open as soon as the limit is reached, with the button still down. Holding on for
    // another 5000 ms must not open them again.
    clock.advance(PortalTec::kPulsacionBarraMs);
    clock.advance(5000);
    QTest::mouseRelease(p->Panel, Qt::LeftButton, {}, hueco);
    ASSERT_EQ(abiertas(), QStringList{"EdiSeries"});
    EXPECT_EQ(aperturas[0].amo, p);
    // The bar is refreshed after the opener returns: block 0 reads "A" and block 2 reads "C".
    EXPECT_EQ(p->lbSerie->text(), "C");

    // A double click needs no hold and adds one more opening.
    QTest::mouseDClick(p->Panel, Qt::LeftButton, {}, hueco);
    EXPECT_EQ(abiertas(), (QStringList{"EdiSeries", "EdiSeries"}));
}

TEST_F(PortalTecTest, ScreensOpenForThePortalAboveItsBar) {
    registrarTodo();
    PortalTec* p = mostrar(2);
    p->Lineas->click();
    p->Masks->click();
    ASSERT_EQ(abiertas(), (QStringList{"CfgLins", "impfmt"}));
    // The diagram gets the whole window except the bar: with 800 by 600 and a bar of 60, that is
    // 800 by 540 from the upper left corner.
    EXPECT_EQ(aperturas[0].zona, QRect(0, 0, p->width(), p->height() - p->Panel->height()));
    // The mask screen can find the bar through its owner, so the owner has to be a window that
    // contains it.
    EXPECT_EQ(aperturas[1].amo->findChild<QWidget*>(QStringLiteral("Panel")), p->Panel);
}

TEST_F(PortalTecTest, WindwLeavesTheProgramClosingTheMonitorButVolverKeepsIt) {
    registrarTodo();
    // a browse form opened modelessly stays open when the portal goes
    QPointer<QWidget> hoja;
    // The form is created as a child of the portal, and Qt deletes children with their parent. It
    // can only outlive the portal if this lets go of it before being deleted.
    AbridoresPortal::Registro().Vehiculos = [&hoja](QWidget* amo) {
        hoja = new QWidget(amo, Qt::Window);
        hoja->setAttribute(Qt::WA_DeleteOnClose);
        hoja->show();
    };
    PortalTec* p = mostrar(1);
    p->botTarMem->click();
    ASSERT_TRUE(hoja);
    PortalTec::Mostrar(2);
    p->Monitor->click();
    ASSERT_NE(Visor::Instancia(), nullptr);
    // Without a parent, the monitor does not go when the portal is deleted, and can stay on for
    // the operating screen.
    EXPECT_EQ(Visor::Instancia()->parentWidget(), nullptr);
    // Two steps are needed: from technical service to maintenance, and from there out to the
    // operating screen.
    p->Volver_Click();
    EXPECT_EQ(p->modo(), 1);
    p->Volver_Click();
    flush();
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    EXPECT_NE(Visor::Instancia(), nullptr) << "the monitor shows the lines of the screen";
    ASSERT_TRUE(hoja);
    EXPECT_TRUE(hoja->isVisible());
    hoja->close();

    // The first half left the recorded screen installed. It is taken away so that the second
    // starts with the portal alone.
    setPantallaOperativa(nullptr);
    p = mostrar(2);
    p->Windw->click();
    flush();
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    EXPECT_EQ(Visor::Instancia(), nullptr);
    EXPECT_EQ(cargas, 1); // only the Volver above
    // nothing keeps the wait loop going
    VentanasPantalla ventanas;
    EXPECT_FALSE(BucleEspera([] { return false; }).Seguir());
}

// The doors of the operating screen, with the real screen.
// Every button of the bar tells under the pointer, in the catalogue's words, what it opens, and
// stands whole on the screen in its mode.
TEST_F(PortalTecTest, EachBarButtonTellsWhatItOpensAndStandsWithinReach) {
    if (EnCadaPantalla()) return;
    registrarTodo();
    // The catalogue's texts may carry the & that marks an access key, which has no place in a
    // tooltip.
    auto texto = [](int32_t n, const GrupoTextos& g) {
        return Literal::ObtenerTexto(n, g).remove(QLatin1Char('&'));
    };
    // A button, the mode in which it is shown and the tooltip expected there. In its other modes
    // the button is skipped.
    struct Caso {
        const char* boton;
        int16_t modo;
        QString ayuda;
    };
    const Caso casos[] = {
        {"Servicio", 1, texto(9, u"PortalTec")},  {"botVerPes", 1, texto(8, u"PortalTec")},
        {"botTarMem", 1, texto(7, u"PortalTec")}, {"botDatos", 1, texto(4, u"CfgObli")},
        {"Trae", 1, texto(0, u"TraePes")},        {"Lineas", 2, texto(0, u"CfgLins")},
        {"cfgFlags", 2, texto(0, u"CfgObli")},    {"Masks", 2, texto(0, u"impfmt")},
        {"Windw", 2, texto(1, u"frmSalOcul")},    {"Monitor", 2, QStringLiteral("Visor")},
        {"Volver", 2, texto(78, GrupoTextos())},  {"Salir", 1, texto(0, u"frmSalOcul")},
    };
    for (int16_t modo : {1, 2}) {
        PortalTec* p = mostrar(modo);
        // The screen's size goes into the picture's name, so that runs on different screens do not
        // overwrite each other.
        const QString medida =
            QStringLiteral("%1x%2").arg(p->screen()->size().width()).arg(p->screen()->size().height());
        saveScreenshot(p, QStringLiteral("portal_modo%1_").arg(modo) + medida);
        // The controls out of reach are joined into one text, so a failure names them all at once;
        // the empty text means there are none.
        EXPECT_EQ(FueraDeAlcance(p, p->screen()->geometry()).join(QLatin1Char('\n')).toStdString(), "")
            << "mode " << modo;
        if (modo == 1) {
            // the references panel, called up, stands on the bar within reach
            p->botDatos->click();
            // 60 steps of 20 ms are 1200 ms, ample time for the panel to come to rest before it is
            // measured.
            pasos(60);
            saveScreenshot(p, QStringLiteral("portal_referencias_") + medida);
            EXPECT_EQ(FueraDeAlcance(p, p->screen()->geometry()).join(QLatin1Char('\n')).toStdString(), "");
            p->botDatos->click();
            pasos(60);
        }
        for (const Caso& c : casos) {
            if (c.modo != modo) continue;
            auto* w = p->findChild<QWidget*>(QLatin1String(c.boton));
            ASSERT_NE(w, nullptr) << c.boton;
            EXPECT_TRUE(w->isVisibleTo(p)) << c.boton;
            // Without this, a text missing from the catalogue would match a missing tooltip and
            // the check would pass.
            EXPECT_FALSE(c.ayuda.isEmpty()) << c.boton;
            EXPECT_EQ(w->toolTip(), c.ayuda) << c.boton;
        }
    }
}

// The line monitor opened from the technical service shows what an S400 sends on its own about
// sixteen times a second, though no device of the operating screen holds its line then; closed,
// it gives the line back and the port closes.
TEST_F(PortalTecTest, TheLineMonitorShowsTheTrafficOfTheIndicatorsLines) {
    if (EnCadaPantalla()) return;
    constexpr int kPuerto = 43;
    PtyPeer pty(&clock);
    ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
    // Ties the port number to the pseudo-terminal, so the program opens its usual serial port and
    // finds the simulated indicator at the other end.
    ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
    CanalesPorDefecto();
    CfgCanales()[0].UsoCanal = 1;
    CfgCanales()[0].Puerto = kPuerto;
    CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
    // The channel reads its settings from the table at the moment it asks, so the changes made
    // above are in force when the monitor opens the line.
    CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    CfgIndicadores()[0].Modelo = 12; // S400, on line 0
    CfgIndicadores()[0].Canal = 0;
    ReservaDispositivos reserva;
    ReservaDispositivos::setActual(&reserva);
    // the monitor lets its lines go before the pool and the port's settings end, whatever fails
    struct Limpieza {
        // Declared after the pseudo-terminal and the pool, so it is destroyed before them, even
        // when an assertion leaves the test early. The monitor has to go first, as it still holds
        // a line of the pool.
        ~Limpieza() {
            Visor::Descargar();
            flush();
            ReservaDispositivos::setActual(nullptr);
            CanalComunicacion::setFuenteCfgCanal({});
            ports::PortMap::clearSerialDevices();
            CanalesPorDefecto();
        }
    } limpieza;
    pty.peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), 12340, true));
    pty.peer().start();
    registrarTodo();

    PortalTec* p = mostrar(2);
    p->Monitor->click();
    Visor* v = Visor::Instancia();
    ASSERT_NE(v, nullptr);
    // The monitor listens to the line that the indicator uses, and its hold is the only one on it:
    // one use in the pool, with no operating screen.
    EXPECT_EQ(v->LineasEscuchadas(), QList<int16_t>{0});
    EXPECT_EQ(reserva.UsosCanal(0), 1);
    // Passed through the same conversion as the monitor's own text, so that unprintable characters
    // look alike on both sides.
    const QString trama =
        MonitorText::Visible(QString::fromLatin1(SimpleIndicators::frame(QStringLiteral("S400"), 12340)));
    // Counts whole frames within runs of the Gris colour. A frame split between two runs is
    // missed, so the count may fall short of what was sent but does not exceed it.
    auto tramasVistas = [v, &trama] {
        int n = 0;
        for (const MonitorText::Linea& l : v->Texto().lineas())
            for (const MonitorText::Tramo& t : l)
                if (t.color == TrafficMonitor::Gris) n += static_cast<int>(t.texto.count(trama));
        return n;
    };
    // Sixteen frames are about one second of traffic. The clock moves in steps of 20 ms, with a
    // generous limit for the real pseudo-terminal to deliver.
    EXPECT_TRUE(waitForAdvancing(
        clock, 20, [&] { return tramasVistas() >= 16; }, 20000))
        << "frames seen: " << tramasVistas();
    const QString medida =
        QStringLiteral("%1x%2").arg(v->screen()->size().width()).arg(v->screen()->size().height());
    saveScreenshot(v, QStringLiteral("visor_lineas_") + medida);
    EXPECT_EQ(FueraDeAlcance(v, v->screen()->geometry()).join(QLatin1Char('\n')).toStdString(), "");

    Visor::Descargar();
    flush();
    // Unloading the monitor gives back its only use of the line, and the pool then drops the
    // channel object.
    EXPECT_EQ(reserva.UsosCanal(0), 0);
    EXPECT_EQ(reserva.ObjetoCanal(0), nullptr) << "the port closed with the monitor";
    pty.peer().stop();
}

class PuertasOperativaTest : public PortalTecTest {
protected:
    void SetUp() override {
        PortalTecTest::SetUp();
        // Takes away the loader that the base class installed, since it would bring in the
        // recorded screen. A test that comes back from the portal installs its own.
        setCargaPantallaOperativa(nullptr);
        setPortalServicio(&PortalTec::Puerta());
        ReservaDispositivos::setActual(&reserva);
        // The same pool serves the devices and answers whether any is alive, so the portal's check
        // sees what the operating screen really holds.
        DispositivosVivos::setInstancia(&reserva);
        registrarTodo();
        CfgPlataformas().assign(1, CfgPlataforma{});
        // One platform that adds up indicator 0, the smallest set-up with which the operating
        // screen has something to show.
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0});
        General().Plataformas = QList<double>{0};
    }
    void TearDown() override {
        // The screen is closed and deleted while its pool and settings are still installed, before
        // the base class takes them away.
        if (operativa) operativa->close();
        flush();
        PortalTecTest::TearDown();
        ReservaDispositivos::setActual(nullptr);
    }
    Operativa* cargar() {
        operativa = new Operativa();
        // Closing the screen deletes it, so the QPointer in operativa turns null, which is how the
        // tests know that it has gone.
        operativa->setAttribute(Qt::WA_DeleteOnClose);
        setPantallaOperativa(operativa);
        return operativa;
    }
    ReservaDispositivos reserva;
    QPointer<Operativa> operativa;
};

TEST_F(PuertasOperativaTest, NothingInstalledStartsInTheFirstConfiguration) {
    // No indicator is installed, and the platform has no other source of weight, so there is
    // nothing to operate with.
    CfgIndicadores()[0].Modelo = -1;
    General().IndicadorPreferido = 5;
    cargar()->Arranque(false);
    ASSERT_EQ(abiertas(), QStringList{"CfgLins"});
    // The mode is the one noted when the diagram opened: the portal was already in its first
    // configuration by then.
    EXPECT_EQ(aperturas[0].modo, 3);
    PortalTec* p = PortalTec::Instancia();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(aperturas[0].amo, p);
    EXPECT_TRUE(p->isVisible());
    flush();
    EXPECT_TRUE(operativa.isNull());
    EXPECT_EQ(reserva.UsosIndicador(0), 0) << "no platform taken into use";
}

TEST_F(PuertasOperativaTest, AStationFedOverUdpStartsAsUsual) {
    CfgIndicadores()[0].Modelo = -1;
    // Again there is no indicator, but a reception port on the platform counts as a source of
    // weight, so the screen starts and the portal stays out.
    CfgPlataformas()[0].PuertoRxUDP = 47811;
    cargar()->Arranque(false);
    EXPECT_TRUE(aperturas.isEmpty());
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    ASSERT_TRUE(operativa);
    EXPECT_TRUE(operativa->isVisible());
    EXPECT_NE(operativa->ObjetoPlataforma(0), nullptr);
}

TEST_F(PuertasOperativaTest, TheServiceButtonAndPlusOpenMaintenanceAfterTheLevelOnePassword) {
    General().IndicadorPreferido = 21;
    General().Plataformas.reset(); // no device of the screen to wait for
    ASSERT_TRUE(PonerPassword(General().Password1, QStringLiteral("11")));
    cargar()->Arranque(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(operativa));
    // Queued first, as the click below blocks in the password question. By the time it runs,
    // Actual gives the open question.
    QTimer::singleShot(0, [] { QTest::keyClick(EnterPass::Actual()->txPwd(), Qt::Key_Escape); });
    operativa->MasCosas()->Click();
    // Escaping from the question changes nothing: no portal is created and the operating screen
    // stays.
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    EXPECT_TRUE(operativa->isVisible());

    QTimer::singleShot(0, [] {
        QTest::keyClicks(EnterPass::Actual()->txPwd(), QStringLiteral("11"));
        QTest::keyClick(EnterPass::Actual()->txPwd(), Qt::Key_Return);
    });
    QTest::keyClick(operativa, Qt::Key_Plus);
    flush();
    // With the right password the two windows change places: the operating screen is deleted and
    // the portal opens in maintenance.
    EXPECT_TRUE(operativa.isNull());
    PortalTec* p = PortalTec::Instancia();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->modo(), 1);

    // and back
    int cargadas = 0;
    // Builds a fresh operating screen, because the earlier one was deleted on the way to the
    // portal.
    setCargaPantallaOperativa([&]() -> PantallaOperativa* {
        ++cargadas;
        return cargar();
    });
    p->Volver_Click();
    flush();
    // One trip back loads one screen, and the portal is gone by the time it is shown.
    EXPECT_EQ(cargadas, 1);
    EXPECT_EQ(PortalTec::Instancia(), nullptr);
    ASSERT_TRUE(operativa);
    EXPECT_TRUE(operativa->isVisible());
}

} // namespace
