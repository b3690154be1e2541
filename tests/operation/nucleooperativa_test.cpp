/*
 * Checks the weighing core's state machine by driving it by hand and reading its phase, screen
 * fields and logged events. A test starts an operation on a fake platform, runs a cycle to open
 * the wait for a weight, then feeds it readings or lets seconds pass; the phase moves on to the
 * ticket, to the vehicle leaving and to the release, or falls back when a wait runs out. Step and
 * second ticks are mostly called directly, so no real time passes. Tests that reuse the core for
 * several cases must cancel or release the platform between them, because a selection is refused
 * while one is held.
 */
#include "compat/trebuc/vbformat.h"
#include "devices/eventosplataforma.h"
#include "devices/plataforma.h"
#include "operation/valornumerico.h"
#include "support/operacionprueba.h"

using trebuc::Variant;

namespace {

class NucleoOperativaTest : public OperacionPrueba {
protected:
    // The flag is set before crear(), as the tick interval depends on it. Tests that use this
    // helper count on a 500 ms tick in which each step() moves the machine.
    void sinAnimacion() {
        General().Animacion = false;
        crear();
    }
};

// ---- clock ---------------------------------------------------------------------------------------

TEST_F(NucleoOperativaTest, TheMachineStepsEverySixthTickWithAnimationAndEveryTickWithout) {
    // With animation the ticks are 50 ms and the machine moves on the sixth, after 300 ms; without
    // it the ticks are 500 ms and the first one moves it. The loop runs one tick fewer than
    // needed, so the phase must still be Preparada, and the next step() must change it.
    for (bool animacion : {true, false}) {
        General().Animacion = animacion;
        crear();
        empezar(TipoOperacion::EntradaTara);
        const int cada = animacion ? 6 : 1;
        EXPECT_EQ(n().Intervalo(), animacion ? 50 : 500);
        for (int i = 1; i < cada; ++i)
            n().step();
        EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada) << animacion;
        n().step();
        EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso) << animacion;
        EXPECT_EQ(plataformas[0].tics, cada) << "every tick calls Tic on each platform";
        plataformas[0].tics = 0;
        n().Cancela();
        n().Cancela();
    }
}

// The first tick falls at exactly 500 ms, so 499 must change nothing. The next 3000 ms hold three
// one-second ticks whatever moment the second timer started from, which takes the wait from 180 to
// 177.
TEST_F(NucleoOperativaTest, TheTimerRunsOnTheClock) {
    sinAnimacion();
    empezar(TipoOperacion::EntradaCarga);
    n().Arrancar();
    clock.advance(499);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    clock.advance(1);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    EXPECT_EQ(n().SegundosEspera, 180);
    clock.advance(3000);
    EXPECT_EQ(n().SegundosEspera, 177);
    n().Parar();
    n().Cancela();
    n().Cancela();
}

// CuentaArranque at 1 means the start is tried on this tick. It stays at 1 while there is no
// request or the answer is Esperar, and drops to 0 once both permissions are granted and the
// operation has begun.
TEST_F(NucleoOperativaTest, TheAutomaticStartRunsAfterTheMachineStepAndIsReArmedUntilItAnswers) {
    sinAnimacion();
    ASSERT_TRUE(n().SeleccionarPlataforma(0, false));
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234-BCD")); // the plate is obligatory
    n().CuentaArranque = 1;
    n().step(); // no request yet: asked again at the next tick
    EXPECT_EQ(n().CuentaArranque, 1);
    EXPECT_TRUE(eventos.registro.isEmpty());

    n().PeticionExterna = TipoOperacion::EntradaCarga;
    eventos.verificar = RespuestaPermiso::Esperar;
    n().step();
    EXPECT_EQ(n().CuentaArranque, 1);
    // One entry only: while the first permission is pending, the second one is not asked for.
    EXPECT_EQ(eventos.registro, QStringList({"PermisoParaVerificar 2 0 0"}));

    eventos.verificar = RespuestaPermiso::Concedido;
    eventos.maniobra = RespuestaPermiso::Concedido;
    n().step();
    EXPECT_EQ(n().CuentaArranque, 0);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    // begun after this tick's machine step: the wait starts at the next one
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    n().step();
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    n().Cancela();
    n().Cancela();
}

TEST_F(NucleoOperativaTest, TheManualWeightBoxHidesAfterFiveSeconds) {
    sinAnimacion();
    n().Pantalla.setVisible(Campo::Pes, true);
    n().TiempoPesoManual = 0;
    // Ten ticks of 500 ms make the five seconds: after nine the box still shows, and the tenth
    // hides it.
    for (int i = 0; i < 9; ++i)
        n().step();
    EXPECT_TRUE(n().Pantalla.Visible(Campo::Pes));
    n().step();
    EXPECT_FALSE(n().Pantalla.Visible(Campo::Pes));
}

// A message box that runs both timers while it is open, as Qt's timers do inside a modal loop.
class MensajeConTimers : public ServicioMensajes {
public:
    // Takes the place of the current message service for its own lifetime. The previous one is
    // read in the initialiser list, before the body installs this object, so the destructor can
    // put it back; meanwhile the fixture's own message log receives nothing.
    explicit MensajeConTimers(NucleoOperativa& n) : m_n(n), m_anterior(ServicioMensajesActual()) {
        setServicioMensajes(this);
    }
    ~MensajeConTimers() override { setServicioMensajes(m_anterior); }
    // Copies the core's state as the message opens, runs twenty rounds of both timers from inside
    // the call, then copies it again. One step without animation is enough to move the machine, so
    // twenty would show a core that fails to hold still.
    int32_t VerModal(const QString&, const Variant&, const Variant&) override {
        ++vistos;
        fase = m_n.FaseOperacion;
        segundos = m_n.SegundosEspera;
        for (int i = 0; i < 20; ++i) {
            m_n.step();
            m_n.secondTick();
        }
        faseDespues = m_n.FaseOperacion;
        segundosDespues = m_n.SegundosEspera;
        pesDespues = m_n.Pantalla.Texto(Campo::Pes);
        return 1;
    }
    // The starting values are ones the test does not expect: the -1 phases and the "?" text fail
    // the comparisons if VerModal was not reached.
    int vistos = 0;
    int16_t fase = -1, faseDespues = -1;
    int32_t segundos = -1, segundosDespues = -1;
    QString pesDespues = QStringLiteral("?");

private:
    NucleoOperativa& m_n;
    ServicioMensajes* m_anterior;
};

// The wait is 2 seconds: the first passes quietly and the second runs it out and opens the
// message. The weight of 8000 is put on after the last machine cycle, so only the ticks inside the
// message could pick it up. Phase, seconds left, weight box and platform tick count must be the
// same before and after those ticks, and the single progress event shows that the time-out was
// handled once.
TEST_F(NucleoOperativaTest, TicksInsideAnOpenMessageChangeNothing) {
    sinAnimacion();
    empezar(TipoOperacion::EntradaTara);
    // Set before the cycle below, which opens the wait and takes its length from here.
    General().TiempoEstablidad = 2;
    n().CicloOperacion();
    ASSERT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    MensajeConTimers mensaje(n());
    segundos(1);
    // the time-out's message opens; a stable weight arrives meanwhile
    plataformas[0].pesar(8000);
    const int tics = plataformas[0].tics;
    segundos(1);
    ASSERT_EQ(mensaje.vistos, 1);
    EXPECT_EQ(mensaje.fase, FaseOperacion::EsperandoPeso);
    EXPECT_EQ(mensaje.faseDespues, FaseOperacion::EsperandoPeso);
    EXPECT_EQ(mensaje.segundosDespues, mensaje.segundos);
    EXPECT_EQ(mensaje.pesDespues, QString());
    EXPECT_EQ(plataformas[0].tics, tics);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    EXPECT_EQ(eventos.progresos().size(), 1);
}

// ---- waits ---------------------------------------------------------------------------------------

TEST_F(NucleoOperativaTest, AWaitSetToZeroLasts180Seconds) {
    // A setting of 0 does not mean an endless or an instant wait: it counts from 180, so 179
    // seconds bring no message and the 180th does.
    General().TiempoEstablidad = 0;
    empezar(TipoOperacion::EntradaTara);
    n().CicloOperacion();
    ASSERT_TRUE(n().EsperaActiva());
    EXPECT_EQ(n().SegundosEspera, 180);
    segundos(179);
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    segundos(1);

    // Texts number the platforms from 1 while the code and the events count from 0, so platform 0
    // is "plataforma 1" here and "Progreso 0" below.
    const QString texto = QStringLiteral("La plataforma 1 no consigue alcanzar estabilidad");
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, texto);
    EXPECT_EQ(mensajes.last().botones, Variant(int32_t(16)));
    EXPECT_EQ(mensajes.last().titulo, Variant(" "));
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 5 " + texto}));
    EXPECT_EQ(nivel(), 0);
    // the operator's operation ends with the platform still selected
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    // Index 0 is the first platform, still held; with none selected the value is -1.
    EXPECT_EQ(n().PlataformaEnOperacion, 0);
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_FALSE(n().EsperaActiva());
    EXPECT_FALSE(n().Pantalla.Bloqueado(Campo::Matri));
}

// With PeticionExterna set, the time-out reports only through the progress event. Unlike the
// operator's case, it also drops the platform, goes back to SinPlataforma and clears the request.
TEST_F(NucleoOperativaTest, AnOutsideRequestTimesOutWithoutMessageAndLetsThePlatformGo) {
    General().TiempoEstablidad = 5;
    ASSERT_TRUE(n().SeleccionarPlataforma(1, false));
    n().PeticionExterna = TipoOperacion::EntradaCarga;
    ASSERT_TRUE(n().IniciarOperacion(TipoOperacion::EntradaCarga));
    n().CicloOperacion();
    segundos(5);
    EXPECT_EQ(mensajes.count(), 0);
    EXPECT_EQ(eventos.progresos(),
              QStringList({"Progreso 1 5 La plataforma 2 no consigue alcanzar estabilidad"}));
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::SinPlataforma);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(n().PeticionExterna, 0);
    EXPECT_FALSE(plataformas[1].activa);
    EXPECT_TRUE(n().VehiculoDetectado);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(NucleoOperativaTest, AnExitTimeOutNamesWhatMayHaveBlockedIt) {
    struct Caso {
        float netoMaximo, brutoMaximo;
        QString lineas;
    };
    const QString base = QStringLiteral(
        "La plataforma 1 no consigue alcanzar estabilidad\no El peso Bruto es menor que la Tara ");
    // A limit of 0 leaves its line out of the message, while the line about gross below tare is in
    // all four. With both limits set, net comes before gross.
    const Caso casos[] = {
        {0, 0, base},
        {30000, 0, base + "\no El peso neto está fuera de límites "},
        {0, 40000, base + "\no El peso bruto está fuera de límites "},
        {30000, 40000,
         base + "\no El peso neto está fuera de límites \no El peso bruto está fuera de límites "},
    };
    General().TiempoEstablidad = 1;
    for (const Caso& c : casos) {
        General().NetoMaximo = c.netoMaximo;
        General().BrutoMaximo = c.brutoMaximo;
        mensajes.clear();
        empezar(TipoOperacion::Salida);
        n().CicloOperacion();
        segundos(1);
        ASSERT_EQ(mensajes.count(), 1);
        EXPECT_EQ(mensajes.last().texto, c.lineas);
        // The time-out leaves the platform selected, and it has to be let go before the next case
        // can select it again.
        n().LiberarPlataforma(true);
    }
}

// The phase is set by hand, so no weight or ticket is needed to get here. The event's second
// number is 6 for this wait, against 5 when stability is not reached.
TEST_F(NucleoOperativaTest, APrintWaitRunningOutAbandonsWithTheTicketMessage) {
    empezar(TipoOperacion::EntradaCarga);
    n().FaseOperacion = FaseOperacion::EsperandoImpresion;
    n().EsperarSegundos(3);
    segundos(3);
    EXPECT_EQ(eventos.progresos(),
              QStringList({"Progreso 0 6 La plataforma 1 tiene problemas para imprimir"}));
    EXPECT_EQ(nivel(), 0);
}

TEST_F(NucleoOperativaTest, ChoosingAPlatformTimesOutBackToNoPlatform) {
    n().FaseOperacion = FaseOperacion::EligiendoPlataforma;
    n().EsperarSegundos(1);
    segundos(1);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::SinPlataforma);
    EXPECT_FALSE(n().EsperaActiva());
    // The count must stay at 0 and not go to -1 when seconds keep coming after the wait has ended.
    segundos(1); // a stopped wait counts nothing
    EXPECT_EQ(n().SegundosEspera, 0);
}

// ---- capture ---------------------------------------------------------------------------------------

TEST_F(NucleoOperativaTest, OnlyACurrentStableErrorFreeWeightAtTheMinimumIsTaken) {
    struct Caso {
        float peso;
        bool esta, vigente;
        int16_t error;
        bool tomado;
    };
    // The minimum is inclusive: 499 is refused and 500 taken. The three refused rows at 600 each
    // break one condition only (stable, current, no error), so a check that was dropped would show
    // up in its own row.
    const Caso casos[] = {
        {499, true, true, 0, false},  {500, true, true, 0, true},  {600, false, true, 0, false},
        {600, true, false, 0, false}, {600, true, true, 7, false}, {600, true, true, 0, true},
    };
    General().PesoMinimo = 500;
    for (const Caso& c : casos) {
        empezar(TipoOperacion::EntradaTara);
        // This cycle only opens the wait; the readings set after it are judged by the second
        // cycle. The view's log is emptied in between, so the ColorPesoVivo call can only come
        // from that one.
        n().CicloOperacion();
        PlataformaPrueba& p = plataformas[0];
        p.peso = c.peso;
        p.esta = c.esta;
        p.vigente = c.vigente;
        p.error = c.error;
        vista.llamadas.clear();
        n().CicloOperacion();
        const QString caso =
            QStringLiteral("%1 %2 %3 %4").arg(c.peso).arg(c.esta).arg(c.vigente).arg(c.error);
        EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), c.tomado ? QString::number(c.peso) : QString())
            << caso.toStdString();
        // a weight taken moves the entry on to its ticket
        EXPECT_EQ(n().FaseOperacion,
                  c.tomado ? FaseOperacion::EsperandoImpresion : FaseOperacion::EsperandoPeso)
            << caso.toStdString();
        EXPECT_EQ(vista.llamadas.contains("ColorPesoVivo 0"), c.tomado) << caso.toStdString();
        // After this pair of calls no platform is selected, as the ASSERT checks; otherwise the
        // next case could not start on platform 0.
        n().Cancela();
        n().Cancela();
        ASSERT_EQ(n().PlataformaEnOperacion, -1);
    }
}

// The typed 300 is below the minimum of 500 and the platform shows an unstable 20, yet the machine
// moves on with 300. Text already in the weight box therefore takes precedence over the reading
// and skips the minimum and stability checks.
TEST_F(NucleoOperativaTest, ATypedWeightIsTakenBelowTheMinimumAndUnstable) {
    General().PesoMinimo = 500;
    empezar(TipoOperacion::EntradaCarga);
    n().CicloOperacion();
    plataformas[0].peso = 20;
    plataformas[0].esta = false;
    n().Pantalla.setTexto(Campo::Pes, QStringLiteral("300"));
    n().CicloOperacion();
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoImpresion);
    EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), QStringLiteral("300"));
    n().Cancela();
    n().Cancela();
}

// A core whose exit checks refuse every weight.
class NucleoQueRechaza : public NucleoOperativa {
public:
    using NucleoOperativa::NucleoOperativa;
    // Answering true refuses the weight. Each one is recorded first, so the test can tell which
    // weights reached the check and in what order.
    bool NetoNegativo(double w) override {
        vistos.push_back(w);
        return true;
    }
    std::vector<double> vistos;
};

class CapturaRechazadaTest : public OperacionPruebaDe<NucleoQueRechaza> {};

// First the platform's 900 and then a typed 300 are offered, and each must reach the check once,
// in that order. After both refusals the wait is still running and the phase has not changed, so
// another weight can still be tried.
TEST_F(CapturaRechazadaTest, ARefusedWeightKeepsTheMachineWaiting) {
    General().PesoMinimo = 500;
    empezar(TipoOperacion::Salida);
    n().CicloOperacion();
    plataformas[0].pesar(900);
    n().CicloOperacion();
    n().Pantalla.setTexto(Campo::Pes, QStringLiteral("300"));
    n().CicloOperacion();
    EXPECT_EQ(nucleo->vistos, std::vector<double>({900, 300}));
    EXPECT_TRUE(n().EsperaActiva());
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoPeso);
    n().Cancela();
    n().Cancela();
}

// 1234.5 has an exact binary form even as a float, so the value read back can be compared without
// rounding. The text must be written and parsed with the same separator, here a comma.
TEST_F(NucleoOperativaTest, ACapturedWeightWithADecimalCommaReadsBackExactly) {
    trebuc::Vb::setSeparadores(',', '.');
    General().PesoMinimo = 500;
    empezar(TipoOperacion::EntradaCarga);
    n().CicloOperacion();
    plataformas[0].pesar(1234.5f);
    n().CicloOperacion();
    EXPECT_EQ(n().Pantalla.Texto(Campo::Pes), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(ValorNumerico(n().Pantalla.Texto(Campo::Pes)), 1234.5);
    // The separators are not part of this test's core and would stay in force for later tests. The
    // checks above are EXPECTs, so this line is reached even when one of them fails.
    trebuc::Vb::setSeparadores('.', ',');
    n().Cancela();
    n().Cancela();
}

// ---- the vehicle leaving ---------------------------------------------------------------------------

TEST_F(NucleoOperativaTest, TheOperationEndsOnceTheVehicleIsBelowTheMinimum) {
    // The limit matches the one for taking a weight: 500 still counts as a vehicle on the
    // platform, and 499 lets the operation finish. That takes two cycles, the first only moving
    // the phase to Finalizando and the second ending, reporting and releasing.
    General().PesoMinimo = 500;
    empezar(TipoOperacion::EntradaTara);
    n().ConfirmarOperacion();
    n().FaseOperacion = FaseOperacion::EsperandoDespeje;
    plataformas[0].pesar(500);
    n().CicloOperacion();
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::EsperandoDespeje);
    plataformas[0].pesar(499);
    n().CicloOperacion();
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Finalizando);

    QString enProgreso;
    // Captures the core's state in the middle of the event. The expected "0 0 1" reads: no
    // operation running, platform index 0 still held, and that platform still active.
    eventos.alProgreso = [&](int16_t, int16_t, const QString&) {
        enProgreso = QStringLiteral("%1 %2 %3")
                         .arg(n().OperacionEnCurso)
                         .arg(n().PlataformaEnOperacion)
                         .arg(plataformas[0].activa);
    };
    n().CicloOperacion();
    EXPECT_EQ(eventos.progresos(), QStringList({"Progreso 0 4 "}));
    // ended before the event, released after it
    EXPECT_EQ(enProgreso, QStringLiteral("0 0 1"));
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::SinPlataforma);
    EXPECT_FALSE(plataformas[0].activa);
    EXPECT_TRUE(vista.llamadas.contains("PlataformaLiberada 0 0"));
}

// ---- begin and end -----------------------------------------------------------------------------------

TEST_F(NucleoOperativaTest, BeginningLocksTheDataAndEndingUnlocksIt) {
    // Beginning raises nivel() to 1, and ending without a confirmation must bring it back to 0.
    // The cycle and the pending cancel in between give TerminarOperacion a running wait and a set
    // flag to clear.
    empezar(TipoOperacion::EntradaCarga);
    EXPECT_EQ(nivel(), 1);
    EXPECT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaCarga);
    for (Campo c : {Campo::Matri, Campo::txRemq, Campo::cdCli, Campo::CdTrp, DatosPantalla::txAux(6)})
        EXPECT_TRUE(n().Pantalla.Bloqueado(c)) << DatosPantalla::Nombre(c).toStdString();
    EXPECT_FALSE(n().Pantalla.Bloqueado(Campo::idVeh));
    for (Campo c : {Campo::EntraTara, Campo::EntraCarga, Campo::Salida, Campo::Escena})
        EXPECT_FALSE(n().Pantalla.Habilitado(c));
    n().CicloOperacion();
    n().CancelarPendiente = 1;

    n().TerminarOperacion();
    EXPECT_EQ(nivel(), 0) << "what was not committed is rolled back";
    EXPECT_EQ(n().OperacionEnCurso, 0);
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    EXPECT_EQ(n().CancelarPendiente, 0);
    EXPECT_FALSE(n().EsperaActiva());
    EXPECT_FALSE(n().Pantalla.Bloqueado(Campo::Matri));
    EXPECT_TRUE(n().Pantalla.Habilitado(Campo::Escena));
    EXPECT_TRUE(vista.llamadas.contains("OcultarDespeje 0"));
    // Ending the operation keeps the platform selected, so it is released separately.
    n().LiberarPlataforma(true);
}

TEST_F(NucleoOperativaTest, BeginningIsRefusedWhenTheKindDoesNotFitOrAnOperationRuns) {
    struct Caso {
        bool salida;
        int16_t primero, segundo;
    };
    // The first two rows ask for an exit on a platform selected for entry, the next two for an
    // entry on one selected for exit, and the last for a second operation while one runs.
    const Caso casos[] = {
        {false, 0, TipoOperacion::Salida},
        {false, 0, TipoOperacion::SalidaSolicitada},
        {true, 0, TipoOperacion::EntradaTara},
        {true, 0, TipoOperacion::EntradaCarga},
        {false, TipoOperacion::EntradaTara, TipoOperacion::EntradaCarga},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(n().SeleccionarPlataforma(0, c.salida));
        if (c.primero) {
            ASSERT_TRUE(n().IniciarOperacion(c.primero));
        }
        // Compared afterwards to show that a refused start opens no transaction: the level stays
        // at 0 in the first four cases and at 1 in the last, where the running operation holds it.
        const int antes = nivel();
        EXPECT_FALSE(n().IniciarOperacion(c.segundo)) << c.salida << c.primero << c.segundo;
        EXPECT_EQ(nivel(), antes);
        EXPECT_EQ(n().OperacionEnCurso, c.primero);
        EXPECT_EQ(n().Pantalla.Bloqueado(Campo::Matri), c.primero != 0);
        // Must also free the platform, or the selection that opens the next case would be refused.
        n().LiberarOperacion();
        EXPECT_EQ(nivel(), 0);
    }
}

TEST_F(NucleoOperativaTest, ASelectionIsRefusedWhileBusyOrForAUseThePlatformLacks) {
    CfgPlataformas()[1].UsadaPara = 2; // first weighings as tare only
    EXPECT_FALSE(n().SeleccionarPlataforma(1, true));
    // The refused request has still switched the mode to exit; the entry selection that follows
    // succeeds all the same.
    EXPECT_TRUE(n().ModoSalida);
    EXPECT_TRUE(n().SeleccionarPlataforma(1, false));
    EXPECT_EQ(n().FaseOperacion, FaseOperacion::Preparada);
    EXPECT_TRUE(n().ImprimirTicket);
    EXPECT_TRUE(plataformas[1].activa);
    EXPECT_FALSE(n().SeleccionarPlataforma(1, false)) << "busy";
    n().LiberarPlataforma(true);
    EXPECT_EQ(n().PlataformaEnOperacion, -1);
    EXPECT_FALSE(plataformas[1].activa);
}

TEST_F(NucleoOperativaTest, ReleasingClearsTheScreen) {
    ASSERT_TRUE(n().SeleccionarPlataforma(0, true));
    DatosPantalla& d = n().Pantalla;
    for (Campo c : {Campo::Identf, Campo::Matri, Campo::cdCli, Campo::LbCli, Campo::Pes, Campo::Peso_E,
                    Campo::Neto2, DatosPantalla::lbAux(3), Campo::lbCola})
        d.setTexto(c, QStringLiteral("x"));
    d.setVisible(Campo::Pes, true);
    d.TaraEnEntrada = true;
    d.BtoEntTransito = Variant(int16_t(1));
    n().setNMedia(3);
    n().LiberarPlataforma(false);
    for (Campo c : {Campo::Identf, Campo::Matri, Campo::cdCli, Campo::LbCli, Campo::Pes, Campo::Peso_E,
                    Campo::Neto2, DatosPantalla::lbAux(3), Campo::lbCola})
        EXPECT_EQ(d.Texto(c), QString()) << DatosPantalla::Nombre(c).toStdString();
    // The discount box does not go empty like the other fields: it is reset to a blank followed by
    // the percent sign.
    EXPECT_EQ(d.Texto(Campo::Descuento), QStringLiteral(" %"));
    EXPECT_FALSE(d.Visible(Campo::Pes));
    EXPECT_FALSE(d.Visible(Campo::imCa));
    EXPECT_FALSE(d.TaraEnEntrada);
    // Null, not merely empty: Variant tells the two apart, and so does the buffer test below.
    EXPECT_TRUE(d.BtoEntTransito.isNull());
    EXPECT_EQ(n().NMedia(), 0);
    EXPECT_EQ(n().FilaMedianeria, -1);
}

// Fields expected to be emptied carry the state 7 and those expected to survive carry 5, so a
// mix-up shows in the numbers. Total, Porct, Parci and NetoDosf must come through unchanged,
// together with the states of the share fields.
TEST_F(NucleoOperativaTest, EmptyingTheBufferKeepsTheTotalAndTheShare) {
    BuffPes& b = n().PesadaActual;
    b.stid = 7;
    b.IDent = Variant(int32_t(12));
    b.stma = 7;
    b.Matri = Variant("1234ABC");
    b.stbr = 7;
    b.Bruto = Variant(30000.0);
    b.setStau(2, 7);
    b.setCdAux(2, Variant(5.0));
    b.Total = Variant(121.0);
    b.stpc = 5;
    b.Porct = Variant(40.0);
    b.stpa = 5;
    b.Parci = Variant(800.0);
    b.NetoDosf = 2000;
    b.entradatara = true;
    b.invertir = Variant(int16_t(1));
    n().VaciarBuffer();
    EXPECT_EQ(b.stid, 0);
    EXPECT_TRUE(b.IDent.isEmpty());
    EXPECT_EQ(b.stma, 0);
    EXPECT_TRUE(b.Matri.isEmpty());
    EXPECT_TRUE(b.Bruto.isEmpty());
    EXPECT_EQ(b.stau(2), 0);
    EXPECT_TRUE(b.CdAux(2).isEmpty());
    EXPECT_FALSE(b.entradatara);
    EXPECT_TRUE(b.invertir.isNull());
    EXPECT_EQ(b.Total, Variant(121.0));
    EXPECT_EQ(b.Porct, Variant(40.0));
    EXPECT_EQ(b.Parci, Variant(800.0));
    EXPECT_EQ(b.stpc, 5);
    EXPECT_EQ(b.stpa, 5);
    EXPECT_EQ(b.NetoDosf, 2000);
}

} // namespace
