// The key table of the operating screen on the core: platform keys, starts, the manual weight
// chord, Esc by state, the E choice, Enter, the S hold, the arrows, and the choice of a
// platform by the entries button and the switches.
#include "operation/teclasoperativa.h"
#include "startup/edicion.h"
#include "support/dialogosprueba.h"
#include "support/operacionprueba.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;
using T = TeclasOperativa;

namespace {

// Stands in for the screen. Each call it gets is added to llamadas as text, in order, so comparing
// the whole list also proves that no further call was made; what it answers comes from fields the
// test sets.
class PantallaTeclasPrueba : public PantallaTeclas {
public:
    bool BotonVisible(Boton b) const override { return visibles[b]; }
    void PulsarBoton(Boton b) override { llamadas << QStringLiteral("Pulsar %1").arg(b); }
    void AccesoPortal() override { llamadas << QStringLiteral("AccesoPortal"); }
    void SiguienteSerie() override { llamadas << QStringLiteral("SiguienteSerie"); }
    // The list on offer goes into the log as one entry, such as "Elegir 0,2", so a single
    // comparison shows that the chooser opened and which platforms it held. The answer is
    // eleccion, where -1 plays a chooser closed without a choice.
    int16_t ElegirPlataforma(const Variant& lista) override {
        QStringList l;
        for (const Variant& v : lista.list())
            l << QString::number(v.toLong());
        llamadas << QStringLiteral("Elegir %1").arg(l.join(','));
        return eleccion;
    }
    void PesoManualAbierto() override { llamadas << QStringLiteral("PesoManualAbierto"); }
    void TestigoRetirado() override { llamadas << QStringLiteral("TestigoRetirado"); }
    void EscenaCambiada() override { llamadas << QStringLiteral("EscenaCambiada"); }
    // Indexed by the button value, so hiding one button leaves the other two pressable.
    bool visibles[3] = {true, true, true};
    int16_t eleccion = -1;
    QStringList llamadas;
};

class TeclasTest : public OperacionPrueba {
protected:
    // The configuration is complete before nuevo() builds the core and the key table on it.
    void SetUp() override {
        OperacionPrueba::SetUp();
        General().VerVarias = true;
        // The added entries start as copies of platform 0's, so the three differ only where a test
        // changes one.
        CfgPlataformas().resize(3, CfgPlataformas()[0]);
        for (CfgPlataforma& p : CfgPlataformas())
            p.TeclasMerma = 6;
        plataformas.poner(2);
        nuevo();
    }
    // The table goes before the base fixture takes down the core it works on. The service edition
    // is set through a free function, so its value would outlive this test if it were not put back
    // to -1.
    void TearDown() override {
        teclas.reset();
        setVersionServicioParaPruebas(-1);
        OperacionPrueba::TearDown();
    }
    // The old table is dropped first because crear() replaces the core that it was built on.
    void nuevo() {
        teclas.reset();
        crear();
        teclas = std::make_unique<TeclasOperativa>(n(), pantalla, timRot);
    }
    // The key pressed; true when the table consumed it.
    bool pulsar(int16_t codigo, int16_t shift = 0, bool repeticion = false) {
        // Form_KeyDown reports a consumed key by setting the code to 0 in its argument, hence the
        // local copy. A result of false therefore means that the key is left for the focused
        // field.
        int16_t k = codigo;
        teclas->Form_KeyDown(k, shift, repeticion);
        return k == 0;
    }
    void soltar(int16_t codigo, bool repeticion = false) { teclas->Form_KeyUp(codigo, 0, repeticion); }
    // Looks at eight positions although the tests configure three, so a panel given to a platform
    // that is not configured would show. The result is in ascending order, whatever order the keys
    // came in.
    std::vector<int16_t> conPanel() {
        std::vector<int16_t> v;
        for (int16_t p = 0; p < 8; ++p)
            if (n().TienePanel(p)) v.push_back(p);
        return v;
    }

    PantallaTeclasPrueba pantalla;
    DialogosPrueba dialogos;
    // Runs on the fixture's clock, so clock.advance moves its time and no test has to wait.
    trebuc::ClockTimer timRot{&clock};
    std::unique_ptr<TeclasOperativa> teclas;
};

// The platform is the offset from the key for 1: digit 2 is platform 1 and keypad 3 is platform 2.
// The same key gives a panel and takes it away again.
TEST_F(TeclasTest, DigitKeysGiveAndTakePanelsOnlyForConfiguredPlatforms) {
    EXPECT_FALSE(pulsar(T::kDigito1 + 3)) << "4 with three platforms is no platform key";
    EXPECT_TRUE(conPanel().empty());
    EXPECT_TRUE(pulsar(T::kDigito1 + 1));
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{1}));
    EXPECT_TRUE(pulsar(T::kTeclado1 + 2));
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{1, 2}));
    for (int16_t mascara : {1, 2, 4}) {
        SCOPED_TRACE(mascara);
        // Each round takes panel 2 away, so it is put back before the next mask. In the first
        // round it is still there from the keypad press above, which the second condition accepts.
        ASSERT_TRUE(n().CrearPanel(2) || n().TienePanel(2));
        EXPECT_TRUE(pulsar(T::kTeclado1 + 2, mascara)) << "keypad 3 with a modifier";
        EXPECT_EQ(conPanel(), (std::vector<int16_t>{1}));
    }
    // 101 is also the character code of a lower-case e. The phase check shows that the key code is
    // not mistaken for the letter, which would have started the platform choice.
    EXPECT_FALSE(pulsar(101)) << "keypad 5 is no platform here, and never E";
    EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);
}

// The digits are not consumed and conPanel() stays at {0}, the panel that came with the selection,
// so a number typed in a field cannot give or take panels.
TEST_F(TeclasTest, WithAPlatformSelectedDigitsGoToTheFocusedField) {
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    EXPECT_FALSE(pulsar(T::kDigito1 + 1));
    EXPECT_FALSE(pulsar(T::kTeclado1 + 2, 1));
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{0}));
}

// The same keys have two meanings: they switch panels while nothing is selected and start
// operations afterwards. F2 would be platform 1's key before the selection and starts a loaded
// entry after it.
TEST_F(TeclasTest, FunctionKeysArePlatformKeysUntilAPlatformIsInOperation) {
    EXPECT_TRUE(pulsar(T::kF1));
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{0})) << "F1 is platform 0's key";
    EXPECT_TRUE(dialogos.preguntas.isEmpty()) << "no tare entry";
    EXPECT_FALSE(pulsar(T::kF1 + 3)) << "F4 with three platforms";

    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    // A start is refused until the data panel is in place. The animation is stepped by hand, at
    // most 100 times, so a panel that never arrives fails the next check instead of hanging the
    // test.
    if (!n().Paneles.DatosVisibles) {
        EXPECT_FALSE(pulsar(T::kF1 + 1)) << "the panel is still on its way";
        for (int i = 0; i < 100 && !n().Paneles.DatosVisibles; ++i)
            n().AnimarPaneles();
    }
    EXPECT_TRUE(pulsar(T::kF1 + 1));
    EXPECT_EQ(dialogos.preguntas, QStringList{"DecidoImpr 2 0"});
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    // the start disabled the buttons: no second operation
    EXPECT_FALSE(pulsar(T::kF1));
    EXPECT_FALSE(pulsar(T::kF1 + 3));
    EXPECT_EQ(dialogos.preguntas.size(), 1);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    n().Cancela();
    EXPECT_EQ(nivel(), 0);
}

// The modifiers are a bit mask, 1 for Shift and 2 for Ctrl, so the chord here is Shift+Ctrl+F5. F5
// alone or with Shift only is not enough.
TEST_F(TeclasTest, TheManualChordOpensTheWeightBoxOnlyWithAPlatformInOperation) {
    const int16_t f5 = T::kF1 + 4;
    EXPECT_FALSE(pulsar(f5, 3)) << "no platform 4";
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    EXPECT_FALSE(pulsar(f5));
    EXPECT_FALSE(pulsar(f5, 1));
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
    // Any value other than 0 would do: it lets the check below see that opening the box resets the
    // time.
    n().TiempoPesoManual = 4000;
    EXPECT_TRUE(pulsar(f5, 3));
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_EQ(n().TiempoPesoManual, 0);
    EXPECT_EQ(pantalla.llamadas, QStringList{"PesoManualAbierto"});

    // another chord from the settings
    n().Pantalla.setVisible(Campo::Pes, false);
    // One setting is the modifier mask and the other the number of the function key: 4 and 2 make
    // the chord F2 with mask 4, and the former chord stops working.
    General().TeclasControlManual = 4;
    General().FuncionControlManual = 2;
    EXPECT_FALSE(pulsar(f5, 3));
    EXPECT_TRUE(pulsar(T::kF1 + 1, 4));
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
}

// One Esc does one thing. An open weight box takes it first, so leaving a selected platform with
// the box open needs two presses.
TEST_F(TeclasTest, EscClosesTheWeightBoxCancelsOrEndsTheWaitByState) {
    EXPECT_FALSE(pulsar(T::kEsc)) << "nothing selected";

    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    n().Pantalla.setVisible(Campo::Pes, true);
    n().Pantalla.setTexto(Campo::Pes, QStringLiteral("14000"));
    EXPECT_TRUE(pulsar(T::kEsc));
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
    EXPECT_TRUE(n().Pantalla.Vacio(Campo::Pes));
    EXPECT_EQ(n().PlataformaEnOperacion, 0) << "not cancelled";

    EXPECT_TRUE(pulsar(T::kEsc));
    EXPECT_EQ(n().PlataformaEnOperacion, -1) << "the cancel of a platform only selected";

    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaTara));
    // One cycle brings the started operation to the wait for a weight, where Esc only records a
    // pending cancel and leaves the operation in course.
    ciclos(1);
    ASSERT_EQ(n().FaseOperacion, Fase::EsperandoPeso);
    EXPECT_TRUE(pulsar(T::kEsc));
    EXPECT_EQ(n().CancelarPendiente, 1) << "the cancel pressed once";
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);
    // The phase is set by hand to reach the wait for the platform to clear without playing a whole
    // weighing. Here Esc moves on to the finish and does not cancel.
    n().FaseOperacion = Fase::EsperandoDespeje;
    EXPECT_TRUE(pulsar(T::kEsc));
    EXPECT_EQ(n().FaseOperacion, Fase::Finalizando);
    n().FaseOperacion = Fase::EsperandoPeso;
    n().Cancela();
    EXPECT_EQ(nivel(), 0);
}

TEST_F(TeclasTest, EscWithTheTokenShownWithdrawsItOnlyOverTheDataPanel) {
    n().TestigoVisible = true;
    EXPECT_FALSE(pulsar(T::kEsc));
    EXPECT_TRUE(n().TestigoVisible);
    n().Paneles.DatosVisibles = true;
    EXPECT_TRUE(pulsar(T::kEsc));
    EXPECT_FALSE(n().TestigoVisible);
    EXPECT_EQ(pantalla.llamadas, QStringList{"TestigoRetirado"});
}

// All three panels exist beforehand, so a digit wrongly taken as a panel key would remove panel 1
// and show in the last check.
TEST_F(TeclasTest, EThenADigitWithinASecondSelectsThatPlatform) {
    for (int16_t p : {0, 1, 2})
        ASSERT_TRUE(n().CrearPanel(p));
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_EQ(n().FaseOperacion, Fase::EligiendoPlataforma);
    EXPECT_TRUE(pulsar(T::kDigito1 + 1));
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    EXPECT_FALSE(n().ModoSalida);
    // Goes past the one-second limit. A countdown still running would have lapsed by now and
    // dropped the phase to SinPlataforma.
    clock.advance(1500);
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada) << "the countdown was stopped";
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{0, 1, 2})) << "no panel given or taken";
}

// Platforms 0 and 2 both take entries, so E cannot decide alone and has to wait for a digit or a
// second E.
TEST_F(TeclasTest, ETwiceOpensTheChooserAndEAloneLapsesAfterASecond) {
    for (int16_t p : {0, 2})
        ASSERT_TRUE(n().CrearPanel(p));
    CfgPlataformas()[1].UsadaPara = 1; // exits only
    EXPECT_TRUE(pulsar(T::kE));
    // Checks both sides of the limit: at 999 ms the choice is still open and one millisecond later
    // it is gone.
    clock.advance(999);
    EXPECT_EQ(n().FaseOperacion, Fase::EligiendoPlataforma);
    clock.advance(1);
    EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma);

    pantalla.eleccion = 2;
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_EQ(pantalla.llamadas, QStringList{"Elegir 0,2"});
    EXPECT_EQ(n().PlataformaEnOperacion, 2);
    // Freed because E is refused while a platform is in operation, and the next round presses it
    // again.
    n().LiberarPlataforma(true);

    pantalla.eleccion = -1;
    pantalla.llamadas.clear();
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_EQ(pantalla.llamadas, QStringList{"Elegir 0,2"});
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada) << "the chooser closed without a choice";
    clock.advance(2000);
    EXPECT_EQ(n().FaseOperacion, Fase::Preparada);
}

TEST_F(TeclasTest, EIsRefusedWhileBusyWithTheTokenOrInTheServiceEdition) {
    // Leaves platform 0 as the only one for entries, so an accepted E selects it with no countdown
    // and no chooser.
    CfgPlataformas()[1].UsadaPara = 1;
    CfgPlataformas()[2].UsadaPara = 1;
    n().TestigoVisible = true;
    EXPECT_FALSE(pulsar(T::kE));
    n().TestigoVisible = false;
    setVersionServicioParaPruebas(1);
    EXPECT_FALSE(pulsar(T::kE));
    setVersionServicioParaPruebas(0);
    EXPECT_TRUE(pulsar(T::kE));
    EXPECT_EQ(n().PlataformaEnOperacion, 0) << "the only entry platform, at once";
    EXPECT_FALSE(pulsar(T::kE)) << "busy: the letter is for the fields";
    EXPECT_TRUE(pantalla.llamadas.isEmpty());
}

TEST_F(TeclasTest, EnterSelectsTheOnlyPlatform) {
    EXPECT_FALSE(pulsar(T::kIntro)) << "three platforms";
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    CfgPlataformas().resize(1);
    EXPECT_TRUE(pulsar(T::kIntro));
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_FALSE(pulsar(T::kIntro)) << "busy: Enter is the field's";
}

TEST_F(TeclasTest, HoldingSForASecondWhileIdleSwitchesTheSeries) {
    struct Caso {
        const char* nombre;
        // Milliseconds from the first press to the real release.
        int retenido;
        bool seleccionada;
        int series;
    };
    const Caso casos[] = {
        {"short press", 999, false, 0},
        {"held a second", 1000, false, 1},
        {"a platform in operation", 1500, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pantalla.llamadas.clear();
        if (c.seleccionada) {
            ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
        }
        EXPECT_EQ(pulsar(T::kS), !c.seleccionada);
        // the keyboard repeats a held key as release and press
        for (int t = 100; t < c.retenido; t += 100) {
            clock.advance(100);
            soltar(T::kS, true);
            pulsar(T::kS, 0, true);
        }
        clock.advance(c.retenido % 100 == 0 ? 100 : c.retenido % 100);
        soltar(T::kS);
        // Time after the release must add nothing: a short press may not switch late, nor a long
        // one switch twice.
        clock.advance(2000);
        EXPECT_EQ(pantalla.llamadas.count("SiguienteSerie"), c.series);
        EXPECT_FALSE(teclas->TeclaSerie);
        n().LiberarPlataforma(true);
    }
    EXPECT_FALSE(pulsar(T::kS, 1)) << "Shift+S is a letter";
}

// R still works with Shift, while T does not, and V is refused with Ctrl. A hidden button or the
// service edition also leaves the letter unconsumed.
TEST_F(TeclasTest, ListLettersPressTheirButtonsWhenShown) {
    EXPECT_TRUE(pulsar(T::kT));
    EXPECT_TRUE(pulsar(T::kV));
    EXPECT_TRUE(pulsar(T::kR, 1));
    EXPECT_EQ(pantalla.llamadas, (QStringList{"Pulsar 1", "Pulsar 2", "Pulsar 0"}));
    pantalla.llamadas.clear();
    EXPECT_FALSE(pulsar(T::kT, 1));
    EXPECT_FALSE(pulsar(T::kV, 2));
    pantalla.visibles[PantallaTeclas::RepeTik] = false;
    EXPECT_FALSE(pulsar(T::kR));
    setVersionServicioParaPruebas(1);
    EXPECT_FALSE(pulsar(T::kV));
    EXPECT_TRUE(pantalla.llamadas.isEmpty());
    setVersionServicioParaPruebas(0);
    // with a platform selected the list refuses and the letter is typed
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    // The button is pressed all the same, as the log shows, but the key is not consumed and so
    // reaches the field.
    EXPECT_FALSE(pulsar(T::kT));
    EXPECT_EQ(pantalla.llamadas, QStringList{"Pulsar 1"});
}

TEST_F(TeclasTest, PlusOpensThePortalAndArrowsChangeTheDeduction) {
    EXPECT_TRUE(pulsar(T::kMas));
    EXPECT_TRUE(pulsar(T::kMasTeclado));
    EXPECT_EQ(pantalla.llamadas, (QStringList{"AccesoPortal", "AccesoPortal"}));

    General().MermaPorMil = -1;
    EXPECT_FALSE(pulsar(T::kArriba, 6)) << "no platform in operation among three";
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    // The fixture sets TeclasMerma to 6, that is 2 + 4, and the whole mask has to match: 2 alone
    // changes nothing.
    EXPECT_FALSE(pulsar(T::kArriba, 2)) << "not the platform's deduction keys";
    EXPECT_TRUE(pulsar(T::kArriba, 6));
    EXPECT_TRUE(pulsar(T::kAbajo, 6));
    EXPECT_TRUE(pulsar(T::kIzquierda, 6));
    // Up is a step of 1, down of -1 and left of 0. The list holds just these three, so the refused
    // presses sent no step.
    EXPECT_EQ(plataformas[1].pasosMerma, (std::vector<int16_t>{1, -1, 0}));
}

// The button makes the same choice as E but opens the chooser at once, with no second press.
TEST_F(TeclasTest, TheEntriesButtonSelectsTheOnlyEntryPlatformOrAsksAmongThoseWithPanels) {
    for (int16_t p : {0, 1, 2})
        ASSERT_TRUE(n().CrearPanel(p));
    pantalla.eleccion = 1;
    teclas->Entradas();
    EXPECT_EQ(pantalla.llamadas, QStringList{"Elegir 0,1,2"});
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
    EXPECT_FALSE(n().EsperaActiva()) << "the one-second choice stopped";
    n().LiberarPlataforma(true);

    pantalla.eleccion = -1;
    pantalla.llamadas.clear();
    teclas->Entradas();
    EXPECT_EQ(pantalla.llamadas, QStringList{"Elegir 0,1,2"});
    // Differs from pressing E twice, where closing the chooser without a choice leaves the phase
    // at Preparada.
    EXPECT_EQ(n().FaseOperacion, Fase::SinPlataforma) << "nothing chosen: no choice pending";

    pantalla.llamadas.clear();
    CfgPlataformas()[0].UsadaPara = 1;
    CfgPlataformas()[2].UsadaPara = 1;
    teclas->Entradas();
    EXPECT_TRUE(pantalla.llamadas.isEmpty()) << "one entry platform: no chooser";
    EXPECT_EQ(n().PlataformaEnOperacion, 1);
}

TEST_F(TeclasTest, ASwitchTogglesItsPanelOnlyWhileTheScreenIsFree) {
    teclas->ConmutarPanel(2);
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{2}));
    EXPECT_TRUE(n().Paneles.Interruptor[2]);
    teclas->ConmutarPanel(2);
    EXPECT_TRUE(conPanel().empty());
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    std::vector<int16_t> avisos;
    n().Paneles.setObservador([&](int16_t i) { avisos.push_back(i); });
    // Both are refused while platform 0 is selected, one that would give a panel and one that
    // would take it. Each refusal still notifies -1, because the switch clicked on the screen no
    // longer agrees with the panels.
    teclas->ConmutarPanel(2);
    teclas->ConmutarPanel(0);
    EXPECT_EQ(conPanel(), (std::vector<int16_t>{0}));
    EXPECT_FALSE(n().Paneles.Interruptor[2]);
    EXPECT_EQ(avisos, (std::vector<int16_t>{-1, -1})) << "the switches are drawn back";
}

// Each weight typed recalculates the amount: 14000 - 5000 = 9000 at 2.50 gives 22,500.00, and with
// an entry weight of 4000 the net is 10000 and the amount 25,000.00.
TEST_F(TeclasTest, TheValuationOfAnExitFollowsTheTypedAndTheEntryWeights) {
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    DatosPantalla& d = n().Pantalla;
    d.EntradaCargada = false;
    d.setTexto(Campo::Precio, QStringLiteral("2.50"));
    d.setTexto(Campo::Peso_E, QStringLiteral("5000"));
    d.setTexto(Campo::Pes, QStringLiteral("14000"));
    EXPECT_EQ(d.Texto(Campo::Importe), QStringLiteral("22,500.00"));
    d.setTexto(Campo::Peso_E, QStringLiteral("4000"));
    EXPECT_EQ(d.Texto(Campo::Importe), QStringLiteral("25,000.00"));
}

// The first argument wins: a hidden weight stays Oculto even when it was typed.
TEST(ColorPesoA, OnlyATypedWeightIsYellow) {
    EXPECT_EQ(ColorPesoA(true, true), ColorPeso::Oculto);
    EXPECT_EQ(ColorPesoA(false, true), ColorPeso::Manual);
    EXPECT_EQ(ColorPesoA(false, false), ColorPeso::Normal);
}

} // namespace
