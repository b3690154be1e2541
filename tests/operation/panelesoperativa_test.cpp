// The platform panels as the core keeps them: given and taken, the weights they publish, the
// blink steps, the layout of a selection and the motion of panels and trucks.
#include "compat/trebuc/vbformat.h"
#include "devices/plataforma.h"
#include "startup/edicion.h"
#include "startup/formatos.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// Counts the detections the core would run.
class NucleoDetector : public NucleoOperativa {
public:
    using NucleoOperativa::NucleoOperativa;
    void DetectarVehiculo(int16_t p) override { detectadas.push_back(p); }
    // Platform numbers in the order their detections fired; a platform detected twice appears
    // twice.
    std::vector<int16_t> detectadas;
};

// Fixture over a core whose detections are only recorded. Tests drive the core directly, step the
// blink and motion methods by hand instead of waiting for a timer, and read the result from the
// panel, the screen fields or the calls noted by the doubles.
class PanelesTest : public OperacionPruebaDe<NucleoDetector> {
protected:
    void SetUp() override {
        OperacionPruebaDe<NucleoDetector>::SetUp();
        // The added platforms are copies of the first, so a test changes only the field it is
        // about. Valid numbers are 0 to 3.
        CfgPlataformas().resize(4, CfgPlataformas()[0]);
        // While Cargada is false the core drops the published weights, so nearly every test here
        // depends on it.
        n().Paneles.Cargada = true;
    }
    void TearDown() override {
        // The edition forced by a test outlives its core, so it is put back here or the next test
        // would run under it.
        setVersionServicioParaPruebas(-1);
        OperacionPruebaDe<NucleoDetector>::TearDown();
    }
    NucleoDetector& d() { return *nucleo; }
    // Starts again with a core made under the given settings. They are written before crear()
    // runs, and Cargada is set once more because SetUp set it on the previous core.
    void nuevo(bool animacion, bool varias = false) {
        General().Animacion = animacion;
        General().VerVarias = varias;
        crear();
        n().Paneles.Cargada = true;
    }
    // Takes a platform number and finds its panel, since the two numberings need not agree. The
    // index is used unchecked, so the platform must have a panel when this is called.
    const PanelesOperativa::Panel& panel(int16_t p) { return n().Paneles.Paneles[n().PanelDePlataforma(p)]; }
    // Expected weights go through the formatter itself, so the comparisons hold whatever decimals
    // and separators are in force.
    static QString peso(double w) { return FormatoPeso(Variant(w)); }
    QString texto(Campo c) { return n().Pantalla.Texto(c); }
    // Panel i's notices of change.
    int avisos(int16_t i) const { return static_cast<int>(std::count(notados.begin(), notados.end(), i)); }
    // Starts counting from here: notices given earlier, such as those of creating a panel, are
    // forgotten. Call it once the scene is set.
    void observar() {
        notados.clear();
        n().Paneles.setObservador([this](int16_t i) { notados.push_back(i); });
    }
    // Holds panel indices, not platform numbers, in the order of the notices.
    std::vector<int16_t> notados;
};

// ---- panels given and taken ----------------------------------------------------------------------

TEST_F(PanelesTest, WithoutVerVariasANewPanelTakesTheOthersAwayWithTheirObjects) {
    for (bool varias : {false, true}) {
        SCOPED_TRACE(varias);
        nuevo(false, varias);
        // Forgets what making the new core may have released, so that only the releases caused by
        // the panels below are compared.
        plataformas.soltadas.clear();
        ASSERT_TRUE(n().CrearPanel(0));
        ASSERT_TRUE(n().CrearPanel(1));
        ASSERT_TRUE(n().CrearPanel(2));
        EXPECT_FALSE(n().CrearPanel(2)) << "one panel per platform";
        EXPECT_TRUE(n().TienePanel(2));
        // The number shown counts from one: platform 2 reads 3.
        EXPECT_EQ(panel(2).numero, QStringLiteral("3"));
        EXPECT_TRUE(n().Paneles.Interruptor[2]);
        // With one panel at a time, creating 1 drops 0 and creating 2 drops 1, hence the releases
        // 0, 1 in that order. With several allowed, all three keep their panel, switch and object.
        for (int16_t p : {0, 1}) {
            EXPECT_EQ(n().TienePanel(p), varias);
            EXPECT_EQ(n().Paneles.Interruptor[p], varias);
            EXPECT_EQ(plataformas.ObjetoPlataforma(p) != nullptr, varias);
        }
        if (!varias) {
            EXPECT_EQ(plataformas.soltadas, (std::vector<int16_t>{0, 1}));
        }
        // In the single-panel round platforms 0 and 1 have nothing left to take, so the result is
        // not checked here.
        for (int16_t p = 0; p < 3; ++p)
            n().QuitarPanel(p);
        // Taking a panel that is already gone answers false and leaves every place free, so the
        // first free one is 0.
        EXPECT_FALSE(n().QuitarPanel(2));
        EXPECT_EQ(n().Paneles.PanelLibre(), 0);
    }
}

TEST_F(PanelesTest, TheServiceEditionGivesNoPanel) {
    setVersionServicioParaPruebas(1);
    // The count is compared afterwards because a refused panel must not leave a platform object
    // behind.
    const auto creadas = plataformas.creadas.size();
    EXPECT_FALSE(n().CrearPanel(0));
    EXPECT_FALSE(n().TienePanel(0));
    EXPECT_EQ(plataformas.creadas.size(), creadas);
    EXPECT_FALSE(n().SeleccionarPlataforma(0, false)) << "a selection needs a panel";
}

TEST_F(PanelesTest, TheReprintPlatformHasAnObjectWithoutAPanelAndKeepsItWhenItsPanelGoes) {
    // Removes the object first, so the one found below can only come from taking the platform for
    // the reprint.
    plataformas.quitar(3);
    ASSERT_TRUE(n().TomarPlataformaReimpresion(3));
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
    EXPECT_NE(plataformas.ObjetoPlataforma(3), nullptr);
    EXPECT_FALSE(n().TienePanel(3));
    EXPECT_FALSE(n().TomarPlataformaReimpresion(2)) << "busy";
    n().SoltarPlataformaReimpresion();
    EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
    EXPECT_EQ(n().PlataformaReimpresion, -1);
    EXPECT_EQ(plataformas.ObjetoPlataforma(3), nullptr);
    EXPECT_FALSE(n().TomarPlataformaReimpresion(4)) << "beyond the last platform";

    // with a panel: the panel's object serves, and stays after the panel went
    ASSERT_TRUE(n().CrearPanel(1));
    // From here panel and reprint both need the object of platform 1. It goes with the last of
    // them, whichever order they end in: QuitarPanel leaves it alone and
    // SoltarPlataformaReimpresion then takes it.
    ASSERT_TRUE(n().TomarPlataformaReimpresion(1));
    ASSERT_TRUE(n().QuitarPanel(1));
    EXPECT_NE(plataformas.ObjetoPlataforma(1), nullptr);
    n().SoltarPlataformaReimpresion();
    EXPECT_EQ(plataformas.ObjetoPlataforma(1), nullptr);
}

TEST_F(PanelesTest, TakingThePanelOfAnOperationUnderWayCancelsItFirst) {
    empezar(TipoOperacion::EntradaTara, 1);
    n().CicloOperacion();
    // The phase and the level are asserted before the panel goes, so the zeros that follow prove a
    // cancelled operation and not one that never began.
    ASSERT_EQ(n().FaseOperacion, Fase::EsperandoPeso);
    ASSERT_GT(nivel(), 0);
    ASSERT_TRUE(n().QuitarPanel(1));
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(eventos.progresos().last(), QStringLiteral("Progreso 1 7 "));
    EXPECT_FALSE(n().TienePanel(1));
}

// ---- published weights -------------------------------------------------------------------------

TEST_F(PanelesTest, APublicationBeforeLoadOrOfAPlatformWithoutPanelIsDropped) {
    ASSERT_TRUE(n().CrearPanel(0));
    observar();
    n().Paneles.Cargada = false;
    n().RefresPlataforma(true, false, false, 500, 0);
    EXPECT_EQ(panel(0).peso, QString());
    n().Paneles.Cargada = true;
    // Platform 1 exists but has no panel; -1, 8 and 100 lie outside the four configured. None may
    // reach a panel by index.
    for (int16_t p : {1, -1, 8, 100})
        n().RefresPlataforma(true, false, false, 500, p);
    EXPECT_TRUE(notados.empty());
    // A detection runs 10 after its weight, so advancing 50 would bring out one that had been
    // queued by mistake.
    clock.advance(50);
    EXPECT_TRUE(d().detectadas.empty());
}

TEST_F(PanelesTest, TheWeightTextAndMarksAreWrittenOnlyWhenTheyChange) {
    ASSERT_TRUE(n().CrearPanel(0));
    observar();
    n().RefresPlataforma(false, false, false, 0, 0);
    EXPECT_EQ(avisos(0), 1) << "a new panel draws its marks at the first weight";
    n().RefresPlataforma(false, false, false, 0, 0);
    EXPECT_EQ(avisos(0), 1);
    // The first flag is the stable mark and the third the zero mark. Both change in this
    // publication, yet the panel gives a single notice, from 1 to 2.
    n().RefresPlataforma(true, false, true, 0, 0);
    EXPECT_EQ(avisos(0), 2);
    EXPECT_TRUE(panel(0).estable);
    EXPECT_TRUE(panel(0).cero);
    // The second flag makes the panel show dashes in place of the number, here -40.
    n().RefresPlataforma(true, true, false, -40, 0);
    EXPECT_EQ(panel(0).peso, QStringLiteral("---.--- "));
}

TEST_F(PanelesTest, TheSameWeightAgainTakesTheFormatInForceNow) {
    // a weight repeated by the indicator after the decimals or separators changed
    nuevo(false, true);
    // Two panels receive the same weight in turn, so a text remembered from one must not keep the
    // other from being written.
    ASSERT_TRUE(n().CrearPanel(0));
    ASSERT_TRUE(n().CrearPanel(1));
    // Decimals and separators are global: they are kept here and put back at the end, or later
    // tests would format with the last case.
    const int16_t antes = General().DecimalesPeso;
    const QChar decimal = trebuc::Vb::separadorDecimal(), miles = trebuc::Vb::separadorMiles();
    struct Caso {
        int16_t decimales;
        QChar decimal, miles;
    };
    // Each row changes only the decimals or only the separators, while the weight stays 12345.5.
    // Skipping the write because the number is the same would leave the old text on the panel.
    for (const Caso& c : {Caso{0, '.', ','}, Caso{2, '.', ','}, Caso{2, ',', '.'}, Caso{0, ',', '.'}}) {
        General().DecimalesPeso = c.decimales;
        trebuc::Vb::setSeparadores(c.decimal, c.miles);
        const QString esperado = peso(12345.5f);
        SCOPED_TRACE(esperado.toStdString());
        for (int16_t p : {0, 1})
            n().RefresPlataforma(true, false, false, 12345.5f, p);
        EXPECT_EQ(panel(0).peso, esperado);
        EXPECT_EQ(panel(1).peso, esperado);
    }
    // In C++ -0.0f == 0.0f is true, so comparing the numbers cannot tell these two publications
    // apart; each text is checked against what the formatter gives for that very value.
    n().RefresPlataforma(true, false, false, -0.0f, 0);
    EXPECT_EQ(panel(0).peso, peso(-0.0f));
    n().RefresPlataforma(true, false, false, 0.0f, 0);
    EXPECT_EQ(panel(0).peso, peso(0.0f));
    n().RefresPlataforma(true, false, false, 12346.0f, 0);
    EXPECT_EQ(panel(0).peso, peso(12346.0f));
    General().DecimalesPeso = antes;
    trebuc::Vb::setSeparadores(decimal, miles);
}

TEST_F(PanelesTest, TheLiveWeightFollowsThePlatformInOperationUnlessAWeightIsTyped) {
    // The second argument true asks for an exit, false for an entry. The platform had no panel
    // yet: the selection gives it one.
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    DatosPantalla& dp = n().Pantalla;
    dp.setTexto(Campo::Peso_E, QStringLiteral("5000"));
    n().RefresPlataforma(true, false, false, 14000, 0);
    EXPECT_EQ(texto(Campo::Peso_A), peso(14000));
    n().RefresPlataforma(true, false, false, 700, 1);
    EXPECT_EQ(texto(Campo::Peso_A), peso(14000)) << "another platform's weight";

    // The second flag empties the live weight and both nets, so no figure of the earlier 14000
    // stays on the screen.
    n().RefresPlataforma(true, true, false, -10, 0);
    EXPECT_EQ(texto(Campo::Peso_A), QString());
    EXPECT_EQ(texto(Campo::Neto1), QString());
    EXPECT_EQ(texto(Campo::Neto2), QString());

    dp.setTexto(Campo::Pes, QStringLiteral("3000"));
    // Read after typing, because typing in Pes already recalculates these fields. From here on the
    // 12000 published by the platform must not alter them.
    const QString a = texto(Campo::Peso_A), n1 = texto(Campo::Neto1);
    n().RefresPlataforma(true, false, false, 12000, 0);
    EXPECT_EQ(texto(Campo::Peso_A), a);
    EXPECT_EQ(texto(Campo::Neto1), n1);
    n().LiberarPlataforma(true);
}

TEST_F(PanelesTest, TheLiveNetOfAnExitTakesItsDirectionAndShrinkage) {
    // Each row says which way the subtraction goes. With 14000 on the platform and 5000 at the
    // entry, the usual direction gives 14000 - 5000 = 9000, and 9000 - 200 = 8800 after shrinkage;
    // the swapped one gives -9000 and -9200.
    struct Caso {
        const char* nombre;
        bool transito, taraEnEntrada, entradaCargada;
        int16_t rendimiento;
        double neto1, neto2;
    };
    // Without transit EntradaCargada swaps the direction. In transit TaraEnEntrada decides: the
    // two transit rows carry the EntradaCargada that would give the opposite sign, so following
    // the wrong flag fails both. With Rendimiento 0 the 200 typed is ignored and both nets are
    // 9000.
    const Caso casos[] = {
        {"no transit, scene as usual", false, false, false, 1, 9000, 8800},
        {"no transit, scene swapped", false, false, true, 1, -9000, -9200},
        {"transit weighed loaded first", true, false, false, 1, -9000, -9200},
        {"transit weighed as tare first", true, true, true, 1, 9000, 8800},
        {"no shrinkage without Rendimiento", false, false, false, 0, 9000, 9000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        General().Rendimiento = c.rendimiento;
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        DatosPantalla& dp = n().Pantalla;
        dp.setTexto(Campo::Peso_E, QStringLiteral("5000"));
        dp.setTexto(Campo::txMerma, QStringLiteral("200"));
        dp.EntradaCargada = c.entradaCargada;
        dp.TaraEnEntrada = c.taraEnEntrada;
        // Transit is told by the field not being null, not by its value: a 0 counts as transit.
        dp.BtoEntTransito = c.transito ? Variant(int16_t(0)) : Variant::null();
        n().RefresPlataforma(true, false, false, 14000, 0);
        EXPECT_EQ(texto(Campo::Neto1), peso(c.neto1));
        EXPECT_EQ(texto(Campo::Neto2), peso(c.neto2));
        n().LiberarPlataforma(true);
    }
}

TEST_F(PanelesTest, TheAmountsFollowTheLiveNetOnlyWhileTheValuationShows) {
    for (int16_t valorar : {0, 1}) {
        General().Valorar = valorar;
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        EXPECT_EQ(n().Paneles.VerFrVal, valorar == 1);
        n().Pantalla.setTexto(Campo::Peso_E, QStringLiteral("5000"));
        n().Pantalla.setTexto(Campo::Precio, QStringLiteral("2"));
        // Emptied after the price is set, so an amount found later comes from the published weight
        // and not from the typing above.
        n().Pantalla.setTexto(Campo::Importe, QString());
        n().RefresPlataforma(true, false, false, 14000, 0);
        EXPECT_EQ(n().Pantalla.Vacio(Campo::Importe), valorar == 0) << valorar;
        n().LiberarPlataforma(true);
    }
}

TEST_F(PanelesTest, AWeightAbovePesoDetectarRunsADetectionLaterWhileTheLatchIsClear) {
    // The limit is exclusive: 20 starts nothing and 21 does.
    General().PesoDetectar = 20;
    ASSERT_TRUE(n().CrearPanel(0));
    n().RefresPlataforma(true, false, false, 20, 0);
    clock.advance(50);
    EXPECT_TRUE(d().detectadas.empty()) << "at PesoDetectar nothing starts";
    EXPECT_FALSE(n().VehiculoDetectado);

    n().RefresPlataforma(true, false, false, 21, 0);
    EXPECT_TRUE(d().detectadas.empty()) << "not inside the platform's call";
    // The detection is queued for 10 later, so that it runs once the platform's own call has
    // returned. Advancing 9 and then 1 pins the delay from both sides.
    clock.advance(9);
    EXPECT_TRUE(d().detectadas.empty());
    clock.advance(1);
    EXPECT_EQ(d().detectadas, std::vector<int16_t>{0});
    // The recording override does not set VehiculoDetectado, so the latch is still clear and the
    // next weight queues a second detection. The test then sets the latch by hand to see the
    // queueing stop.
    n().RefresPlataforma(true, false, false, 900, 0);
    clock.advance(10);
    EXPECT_EQ(d().detectadas.size(), 2u) << "again while the latch is clear";

    n().VehiculoDetectado = true;
    n().RefresPlataforma(true, false, false, 900, 0);
    clock.advance(10);
    EXPECT_EQ(d().detectadas.size(), 2u);

    // one latch for the screen: any platform's empty weight clears it
    General().VerVarias = true;
    // VerVarias is on so that panel 0 stays when panel 1 arrives. The zero weight of platform 1
    // then clears a latch that was set while only platform 0 was weighing.
    ASSERT_TRUE(n().CrearPanel(1));
    n().RefresPlataforma(true, false, true, 0, 1);
    EXPECT_FALSE(n().VehiculoDetectado);
}

// ---- blinking ------------------------------------------------------------------------------------

TEST_F(PanelesTest, APanelInErrorBlinksAndIsDrawnNormalOnceWhenItClears) {
    ASSERT_TRUE(n().CrearPanel(0));
    observar();
    PlataformaPrueba& pl = plataformas[0];
    pl.error = 3;
    std::vector<bool> vistos;
    // The steps alternate normal, alarm, normal, alarm. A notice is given only when the drawing
    // changes, so four steps make three.
    for (int k = 0; k < 4; ++k) {
        n().ParpadearAlarmas();
        vistos.push_back(panel(0).alarma);
    }
    EXPECT_EQ(vistos, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(avisos(0), 3) << "the first step found the normal colours already drawn";
    // The fourth step left the alarm colours drawn. The first step without error restores the
    // normal ones, 3 + 1 = 4 notices, and the second finds nothing to change.
    pl.error = 0;
    n().ParpadearAlarmas();
    n().ParpadearAlarmas();
    EXPECT_FALSE(panel(0).alarma);
    EXPECT_EQ(avisos(0), 4);
}

TEST_F(PanelesTest, TheUdpLabelShowsEveryOtherStepAndAFailureMendedWithinAStepNeverShows) {
    std::vector<bool> vistos;
    n().AvisoUDP(false, 0);
    // The label starts visible, unlike the alarm of a panel, whose first step is the normal one; a
    // new failure therefore shows at the very next step.
    for (int k = 0; k < 4; ++k) {
        n().ParpadearAlarmas();
        vistos.push_back(n().Paneles.ErrorUDPVisible);
    }
    n().AvisoUDP(false, 0);
    EXPECT_EQ(n().Paneles.EtiquetaUDP, QStringLiteral("SÍ 1"))
        << "a failure already blinking keeps its phase";
    EXPECT_EQ(vistos, (std::vector<bool>{true, false, true, false}));
    n().AvisoUDP(true, 0);
    n().ParpadearAlarmas();
    EXPECT_FALSE(n().Paneles.ErrorUDPVisible);

    // Failure and recovery both arrive before a step, and only the steps change what is visible,
    // so the label stays hidden.
    n().AvisoUDP(false, 0);
    n().AvisoUDP(true, 0);
    n().ParpadearAlarmas();
    EXPECT_FALSE(n().Paneles.ErrorUDPVisible);
}

TEST_F(PanelesTest, TheLiveWeightBlinksOnlyWhileAwaitedAndTheClearingSignOnlyWhileClearing) {
    empezar(TipoOperacion::EntradaTara);
    vista.llamadas.clear();
    n().ParpadearPeso();
    EXPECT_FALSE(vista.llamadas.join(' ').contains("ColorPesoVivo")) << "phase 2";
    // The phase is written directly to test the blinking alone, without running the cycle that
    // would lead to it. The weight then alternates 0, 1 at each step.
    n().FaseOperacion = Fase::EsperandoPeso;
    n().ParpadearPeso();
    n().ParpadearPeso();
    EXPECT_EQ(vista.llamadas.filter("ColorPesoVivo"), (QStringList{"ColorPesoVivo 0", "ColorPesoVivo 1"}));

    n().ParpadearDespeje();
    EXPECT_FALSE(panel(0).despeje);
    n().FaseOperacion = Fase::EsperandoDespeje;
    n().ParpadearDespeje();
    EXPECT_TRUE(panel(0).despeje);
    n().ParpadearDespeje();
    EXPECT_FALSE(panel(0).despeje);
    // The third step turns the sign on again, on, off, on, so that its absence below is the work
    // of TerminarOperacion and not of the blinking.
    n().ParpadearDespeje();
    n().TerminarOperacion();
    EXPECT_FALSE(panel(0).despeje) << "the end of the operation hides it";
    n().LiberarPlataforma(true);
}

TEST_F(PanelesTest, TheErrorBarGrowsWithTheCountFromItsCentre) {
    General().ToleranciaErrores = 2;
    ASSERT_TRUE(n().CrearPanel(0));
    PlataformaPrueba& pl = plataformas[0];
    // The width is the share of the tolerance used up: 1 of 2 gives 0.5 and 2 of 2 gives 1. A
    // tolerance of 0 leaves no share to compute, so the bar is hidden with width 0.
    const struct {
        int16_t tolerancia, errores;
        bool visible;
        float ancho;
    } casos[] = {{2, 1, true, 0.5f}, {2, 2, true, 1.0f}, {2, 0, false, 0.0f}, {0, 0, false, 0.0f}};
    for (const auto& c : casos) {
        General().ToleranciaErrores = c.tolerancia;
        pl.errores = c.errores;
        // The arguments are the same for every row, so the differences come from the tolerance and
        // from the count kept by the platform object.
        n().RefresError(0, 0, 1);
        EXPECT_EQ(panel(0).errores, c.visible) << c.errores;
        EXPECT_FLOAT_EQ(panel(0).anchoErrores, c.ancho) << c.errores;
    }
    observar();
    n().RefresError(1, 0, 1);
    EXPECT_TRUE(notados.empty()) << "a platform without a panel";
}

// A failed exchange takes the marks away at once; a latched error takes the weight too, from the
// panel and from the weight and nets of the exit in operation; the next cycle draws both again.
TEST_F(PanelesTest, AFailingIndicatorNeverLeavesAStaleStableWeight) {
    General().Rendimiento = 1;
    ASSERT_TRUE(n().CrearPanel(0));
    PlataformaPrueba& pl = plataformas[0];
    pl.pesar(30000);
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    n().Pantalla.EntradaCargada = false; // the entry weighed the tare
    n().Pantalla.setTexto(Campo::Peso_E, QStringLiteral("14000"));
    n().RefresPlataforma(true, false, true, 30000, 0);
    ASSERT_TRUE(panel(0).estable && panel(0).cero);
    // 30000 on the platform less the 14000 of the entry.
    ASSERT_EQ(texto(Campo::Neto1), peso(16000));

    // one error, not latched: the weight stays, without its marks
    pl.vigente = false;
    // Only the count rises; pl.error is still 0, which is what keeps this failure from being a
    // latched one.
    pl.errores = 1;
    observar();
    n().RefresError(0, 0, 6);
    EXPECT_FALSE(panel(0).estable);
    EXPECT_FALSE(panel(0).cero);
    EXPECT_EQ(panel(0).peso, peso(30000));
    // Both marks go in one notice.
    EXPECT_EQ(avisos(n().PanelDePlataforma(0)), 1);
    EXPECT_EQ(texto(Campo::Peso_A), peso(30000));

    // latched: no weight anywhere
    pl.errores = 2;
    // A non-zero error makes it latched, and then the screen fields must empty together with the
    // panel.
    pl.error = 6;
    n().RefresError(0, 0, 6);
    EXPECT_EQ(panel(0).peso, QStringLiteral("---.--- "));
    EXPECT_TRUE(texto(Campo::Peso_A).isEmpty());
    EXPECT_TRUE(texto(Campo::Neto1).isEmpty());
    EXPECT_TRUE(texto(Campo::Neto2).isEmpty());

    // a complete cycle again: the same weight and flags are drawn anew
    pl.pesar(30000);
    n().RefresError(0, 0, 0);
    // Exactly the publication made before the failure. If the core still remembered that weight
    // and those flags as drawn, it would skip the writing and the dashes would stay.
    n().RefresPlataforma(true, false, true, 30000, 0);
    EXPECT_TRUE(panel(0).estable && panel(0).cero);
    EXPECT_EQ(panel(0).peso, peso(30000));
    EXPECT_EQ(texto(Campo::Neto1), peso(16000));
    n().LiberarPlataforma(true);
}

// ---- selection -----------------------------------------------------------------------------------

TEST_F(PanelesTest, AnEntryPlatformForTaresOnlyStacksItsTwoButtonsAndRefusesAnExit) {
    // With 2 the platform serves only for tares at the entry, so an exit is refused and the loaded
    // entry has no button.
    CfgPlataformas()[2].UsadaPara = 2;
    PanelesOperativa& pa = n().Paneles;
    // A round number for the top of the button area, so that the expected places can be worked out
    // below.
    pa.ArribaBotonera = 100;
    EXPECT_FALSE(n().SeleccionarPlataforma(2, true));
    EXPECT_TRUE(n().ModoSalida) << "left as asked";
    ASSERT_TRUE(n().SeleccionarPlataforma(2, false));
    DatosPantalla& dp = n().Pantalla;
    EXPECT_TRUE(dp.Visible(Campo::EntraTara));
    EXPECT_FALSE(dp.Visible(Campo::EntraCarga));
    EXPECT_FALSE(dp.Visible(Campo::Salida));
    EXPECT_FALSE(dp.Visible(Campo::Escena));
    const float paso = pa.AlturaBotones[0] + pa.SeparacionBotones;
    // The two buttons shown take the first and last places, one step apart: 100 and 100 + paso,
    // where the step is a button's height plus the gap. The -1 marks a button without a place.
    EXPECT_EQ(pa.ArribaBoton, (std::array<float, 5>{100, -1, -1, -1, 100 + paso}));
    EXPECT_TRUE(pa.VerLbPeso);
    EXPECT_TRUE(pa.PesoASobreNeto1);
    EXPECT_FALSE(pa.VerLbBru);
    EXPECT_FALSE(dp.Visible(Campo::Neto1));
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
    EXPECT_TRUE(n().ImprimirTicket);
    EXPECT_TRUE(plataformas[2].activa);
    EXPECT_FALSE(pa.PanelBaseVisible);
    EXPECT_EQ(pa.PanelEnOperacion, n().PanelDePlataforma(2));
    EXPECT_TRUE(vista.llamadas.contains("DisponerDatos"));
    n().LiberarPlataforma(true);
    EXPECT_TRUE(pa.PanelBaseVisible);
    EXPECT_FALSE(plataformas[2].activa);
}

TEST_F(PanelesTest, AnExitShowsTheShrinkageAndValuationByTheSettings) {
    struct Caso {
        int16_t rendimiento, valorar;
        bool entradaPorSalida;
    };
    // The settings go all off and then all on. Each governs its own part: Rendimiento the
    // shrinkage and second net, Valorar the valuation, EntradaPorSalida the scene. The fields
    // checked after them do not depend on the row.
    for (const Caso c : {Caso{0, 0, false}, Caso{1, 1, true}}) {
        General().Rendimiento = c.rendimiento;
        General().Valorar = c.valorar;
        General().EntradaPorSalida = c.entradaPorSalida;
        ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
        const PanelesOperativa& pa = n().Paneles;
        DatosPantalla& dp = n().Pantalla;
        EXPECT_EQ(pa.VerFrMer, c.rendimiento == 1);
        EXPECT_EQ(dp.Visible(Campo::Neto2), c.rendimiento == 1);
        EXPECT_EQ(pa.VerFrVal, c.valorar == 1);
        EXPECT_EQ(dp.Visible(Campo::Escena), c.entradaPorSalida);
        EXPECT_TRUE(dp.Visible(Campo::Salida));
        EXPECT_TRUE(dp.Visible(Campo::Peso_E));
        EXPECT_TRUE(pa.VerLbBru && pa.VerLbTar && pa.VerNto1);
        EXPECT_FALSE(dp.Visible(Campo::EntraTara) || dp.Visible(Campo::imCa) || dp.Visible(Campo::imFa));
        n().LiberarPlataforma(true);
    }
}

TEST_F(PanelesTest, ReleasingWithNoneSelectedDoesNothing) {
    ASSERT_TRUE(n().CrearPanel(0));
    observar();
    vista.llamadas.clear();
    n().LiberarPlataforma(false);
    EXPECT_TRUE(notados.empty());
    EXPECT_TRUE(vista.llamadas.isEmpty());
    // PanelSaliente is -1 when no panel is on its way out.
    EXPECT_EQ(n().Paneles.PanelSaliente, -1);
}

// ---- motion --------------------------------------------------------------------------------------

TEST_F(PanelesTest, WithoutAnimationPanelsArePlacedAtOnce) {
    nuevo(false, true);
    PanelesOperativa& pa = n().Paneles;
    for (int16_t p = 0; p < 3; ++p) {
        // Home places are 1000, 2000 and 3000 from the left. They must be written before
        // CrearPanel, which without animation puts the panel there at once.
        pa.IzquierdaPanel[p] = 1000.0f * (p + 1);
        pa.ArribaPanel[p] = 2000;
        ASSERT_TRUE(n().CrearPanel(p));
    }
    EXPECT_EQ(panel(1).left, 2000);
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    EXPECT_EQ(panel(1).left, pa.IzquierdaOperacion);
    EXPECT_EQ(panel(1).top, pa.ArribaOperacion);
    EXPECT_EQ(panel(1).camion, MovimientoPaneles::kCamionEnPanel);
    // The panels not selected are parked together, out of the way of the one in operation.
    for (int16_t p : {0, 2}) {
        EXPECT_EQ(panel(p).top, pa.ArribaAparcado);
        EXPECT_EQ(panel(p).left, pa.IzquierdaAparcado);
    }
    EXPECT_TRUE(pa.DatosVisibles);
    EXPECT_TRUE(pa.BotoneraHabilitada);
    // An entry sets the start count to 2; releasing brings it back to 0.
    EXPECT_EQ(n().CuentaArranque, 2);

    // The argument tells whether the operation was abandoned. With false the truck leaves by the
    // right, and without animation truck and panels reach their ends within this call, so no panel
    // is left marked as leaving.
    n().LiberarPlataforma(false);
    for (int16_t p = 0; p < 3; ++p) {
        EXPECT_EQ(panel(p).left, 1000.0f * (p + 1));
        EXPECT_EQ(panel(p).top, 2000);
    }
    EXPECT_GT(panel(1).camion, pa.AnchoPanel) << "driven off to the right";
    EXPECT_FALSE(pa.DatosVisibles);
    EXPECT_FALSE(pa.BotoneraHabilitada);
    EXPECT_EQ(n().CuentaArranque, 0);
    EXPECT_EQ(pa.PanelSaliente, -1);
}

TEST_F(PanelesTest, WithAnimationThePanelSlidesAndTheDataAreaWaitsForItsArrival) {
    for (bool salida : {false, true}) {
        SCOPED_TRACE(salida);
        nuevo(true);
        PanelesOperativa& pa = n().Paneles;
        pa.IzquierdaPanel[0] = 3000;
        pa.ArribaPanel[0] = 3000;
        ASSERT_TRUE(n().CrearPanel(0));
        ASSERT_TRUE(n().SeleccionarPlataforma(0, salida));
        EXPECT_EQ(panel(0).top, 3000) << "nothing moves before the tick";
        n().AnimarPaneles();
        // Each step covers 0.3 of the distance that remains. The top goes from 3000 to 3000 * 0.7
        // = 2100 on its way to 0, and the left follows the same rule towards IzquierdaOperacion.
        EXPECT_FLOAT_EQ(panel(0).top, 2100);
        EXPECT_FLOAT_EQ(panel(0).left, 3000 + 0.3f * (pa.IzquierdaOperacion - 3000));
        int pasos = 1;
        // The limit of 100 ends the loop if the panel never arrives. After 11 steps about 59
        // remain and after 12 about 41.5, the first within 45; the data area opens at the step
        // that finds the panel there.
        while (!pa.DatosVisibles && pasos < 100) {
            EXPECT_FALSE(pa.BotoneraHabilitada);
            n().AnimarPaneles();
            ++pasos;
        }
        // 3000 * 0.7^k <= 45 first at k = 12, seen at the step after
        EXPECT_EQ(pasos, 13);
        // Only an entry enables the buttons and sets the start count on arrival; an exit leaves
        // them disabled and at 0.
        EXPECT_EQ(pa.BotoneraHabilitada, !salida);
        EXPECT_EQ(n().CuentaArranque, salida ? 0 : 2);
        n().LiberarPlataforma(true);
        // The way back has two stages: the truck has to leave before the panel goes home, so the
        // first loop waits for PanelSaliente to clear and the second gives the panel its own
        // steps.
        for (int k = 0; k < 200 && pa.PanelSaliente >= 0; ++k)
            n().AnimarPaneles();
        for (int k = 0; k < 200; ++k)
            n().AnimarPaneles();
        // Steps that cover a share of the remaining distance need not land exactly on 3000, so one
        // pixel of difference is accepted.
        EXPECT_NEAR(panel(0).top, 3000, MovimientoPaneles::kTwipsPorPixel);
    }
}

TEST_F(PanelesTest, TheTruckDrivesOnAfterAFinishedOperationAndBackAfterAnAbandonedOne) {
    struct Caso {
        bool abortada;
        std::vector<float> recorrido;
    };
    // The two runs mirror each other about 420: 450 and 486 are 30 and 66 to the right, 390 and
    // 354 the same to the left. The truck gains speed, 30 in the first step and 36 in the second.
    for (const Caso& c : {Caso{false, {450, 486}}, Caso{true, {390, 354}}}) {
        nuevo(true);
        n().Paneles.ArribaPanel[0] = 3000;
        ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
        // Puts the truck on the panel by hand, so the run starts from a known place without
        // animating its arrival.
        n().Paneles.Paneles[0].camion = MovimientoPaneles::kCamionEnPanel;
        n().LiberarPlataforma(c.abortada);
        for (float esperado : c.recorrido) {
            n().AnimarPanel(0);
            EXPECT_NEAR(panel(0).camion, esperado, 0.01) << c.abortada;
        }
        EXPECT_LT(panel(0).top, 3000) << "the panel stays bound for the operating place meanwhile";
        int k = 0;
        while (n().Paneles.PanelSaliente >= 0 && k++ < 100)
            n().AnimarPanel(0);
        // The truck counts as gone once wholly outside: past its own width on the left, or past
        // the panel's width on the right.
        EXPECT_TRUE(c.abortada ? panel(0).camion < -n().Paneles.AnchoCamion
                               : panel(0).camion > n().Paneles.AnchoPanel);
        EXPECT_FALSE(n().Paneles.DatosVisibles);
        // Until the truck has left, the panel keeps heading for the operating place. The first
        // step after that must move it the other way, towards its home at 3000.
        const float arriba = panel(0).top;
        n().AnimarPanel(0);
        EXPECT_GT(panel(0).top, arriba) << "then home";
    }
}

} // namespace

namespace {

// ---- typed weights and lookups -----------------------------------------------------------------

TEST_F(PanelesTest, ATypedWeightGivesTheNetsAgainstTheEntryWeight) {
    // The direction follows the same flags as for a live weight. No platform is selected here:
    // writing the fields is enough to recalculate.
    struct Caso {
        const char* nombre;
        bool transito, taraEnEntrada, entradaCargada;
        double neto1;
    };
    const Caso casos[] = {
        {"no transit, scene as usual", false, false, false, 9000},
        {"no transit, scene swapped", false, false, true, -9000},
        {"transit weighed as tare first", true, true, true, 9000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosPantalla& dp = n().Pantalla;
        dp.EntradaCargada = c.entradaCargada;
        dp.TaraEnEntrada = c.taraEnEntrada;
        dp.BtoEntTransito = c.transito ? Variant(int16_t(-1)) : Variant::null();
        dp.setTexto(Campo::txMerma, QStringLiteral("200"));
        dp.setTexto(Campo::Peso_E, QStringLiteral("5000"));
        // Typed last, when the entry weight, the shrinkage and the direction are already in place:
        // 14000 - 5000 = 9000, less 200 for the second net.
        dp.setTexto(Campo::Pes, QStringLiteral("14000"));
        EXPECT_EQ(texto(Campo::Neto1), peso(c.neto1));
        EXPECT_EQ(texto(Campo::Neto2), peso(c.neto1 - 200));
        EXPECT_EQ(texto(Campo::Peso_A), peso(14000));
        dp.setTexto(Campo::Pes, QStringLiteral("14x"));
        EXPECT_EQ(texto(Campo::Neto1), peso(c.neto1)) << "a text that is no number changes nothing";
        // An empty text, unlike an unreadable one, clears both nets.
        dp.setTexto(Campo::Pes, QString());
        EXPECT_EQ(texto(Campo::Neto1), QString());
        EXPECT_EQ(texto(Campo::Neto2), QString());
        // Leaves no entry weight behind for the next row, which sets its direction before typing
        // its own.
        dp.setTexto(Campo::Peso_E, QString());
    }
}

TEST_F(PanelesTest, EntryPlatformsAreThoseWithAPanelUsedForFirstWeighings) {
    nuevo(false, true);
    EXPECT_TRUE(n().PlataformasParaEntrada().isEmpty());
    CfgPlataformas()[1].UsadaPara = 1; // exits only
    // A value of 4 also admits first weighings, so platform 3 must be listed.
    CfgPlataformas()[3].UsadaPara = 4;
    // Created out of order on purpose: the list must come as 0, 3, by platform number and not by
    // creation. Platform 1 is left out for its use, and platform 2 because it has no panel.
    for (int16_t p : {3, 1, 0})
        ASSERT_TRUE(n().CrearPanel(p));
    const Variant v = n().PlataformasParaEntrada();
    ASSERT_EQ(v.list().size(), 2);
    EXPECT_EQ(v.list()[0].toLong(), 0);
    EXPECT_EQ(v.list()[1].toLong(), 3);
}

} // namespace
