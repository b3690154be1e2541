// The platform: one reading of each indicator per cycle, the error latch, the deduction, the
// states with their manoeuvre orders, activation and deactivation, and the periodic check.
#include "banco.h"
#include "devices/clsmanio.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"

namespace {

TEST_F(PlataformaTest, OnlyTheFirstReadingOfEachIndicatorCountsAndTheCyclePublishesOnTheLast) {
    auto p = activar();
    amo.take();
    // The three readings differ in weight and flags on purpose: a platform that kept the latest
    // one would publish 300 + 50 = 350 instead of 150.
    p->RefresVisor(false, false, false, 100, 0);
    p->RefresVisor(true, false, false, 200, 0);
    p->RefresVisor(true, false, true, 300, 0);
    EXPECT_TRUE(amo.pesos().isEmpty()) << "published before indicator 1 reported";
    EXPECT_FALSE(p->PesoVigente());
    p->RefresVisor(true, false, false, 50, 1);
    // 100 + 50, and not stable: indicator 0's first reading was moving
    EXPECT_EQ(amo.pesos(), QStringList{"P 0 0 0 150 0"});
    EXPECT_EQ(p->Peso(), 150.0f);
    EXPECT_FALSE(p->Esta());
    EXPECT_TRUE(p->PesoVigente());
    for (int16_t r : {0, 1})
        EXPECT_EQ(repetidor(r)->recibido, QStringList{"peso 0 0 0 150"}) << r;

    // the next cycle starts afresh
    amo.take();
    // Indicator 1 reports first this time: the cycle closes when both have reported, whatever the
    // order. The total, 10 - 30 = -20, goes out with the negative flag set.
    ciclo(*p, {{1, 10}, {0, -30}});
    EXPECT_EQ(amo.pesos(), QStringList{"P 1 1 0 -20 0"});
}

TEST_F(PlataformaTest, ErrorsAreCountedAndLatchedPastTheTolerance) {
    auto p = activar(1);
    struct Paso {
        int16_t res;
        int16_t errCnt;
        int16_t cdEr;
    };
    // Two errors are tolerated: 7 and 6 raise the count to 2 with nothing latched, and the third
    // in a row latches its code, 6. From there the count stays at 2 while a new code, 14, replaces
    // the latched one, and a result of 0 clears both.
    const Paso pasos[] = {{7, 1, 0}, {6, 2, 0}, {6, 2, 6}, {14, 2, 14}, {0, 0, 0}};
    amo.take();
    for (const Paso& s : pasos) {
        p->RefresError(1, s.res);
        EXPECT_EQ(p->errCnt(), s.errCnt) << "after " << s.res;
        EXPECT_EQ(p->cdEr(), s.cdEr) << "after " << s.res;
    }
    // The owner hears each result, including those still within the tolerance.
    EXPECT_EQ(amo.take(), (QStringList{"E 1 1 7", "E 1 1 6", "E 1 1 6", "E 1 1 14", "E 1 1 0"}));

    // a complete cycle clears a latched error too
    for (int16_t res : {6, 6, 6})
        p->RefresError(1, res);
    ASSERT_EQ(p->cdEr(), 6);
    // Platform 1 sums only indicator 1, so a single reading is a complete cycle.
    p->RefresVisor(true, false, false, 500, 1);
    EXPECT_EQ(p->cdEr(), 0);
    EXPECT_EQ(p->errCnt(), 0);
}

TEST_F(PlataformaTest, DisplaysReceiveEveryExchangeResultIncludingCorrectOnes) {
    auto p = activar();
    // The results come from different indicators, yet both displays receive both, without the
    // indicator's number.
    p->RefresError(0, 6);
    p->RefresError(1, 0);
    for (int16_t r : {0, 1})
        EXPECT_EQ(repetidor(r)->recibido, (QStringList{"error 6", "error 0"})) << r;
}

TEST_F(PlataformaTest, AWeightReadBeforeAFailureIsNeitherCurrentNorSummedWithLaterReadings) {
    auto p = activar();
    ciclo(*p, {{0, 1000}, {1, 1000}});
    ASSERT_TRUE(p->PesoVigente());
    amo.take();

    // This reading opens a new cycle that indicator 1 never completes. It is the one that must be
    // forgotten once the failure is latched.
    ciclo(*p, {{0, 1200}});
    for (int i = 0; i < 3; ++i)
        p->RefresError(1, 6);
    EXPECT_FALSE(p->PesoVigente()) << "the last good weight offered as current during an error";
    EXPECT_EQ(p->cdEr(), 6);
    // indicator 0 keeps answering well: that does not hide indicator 1's failure
    ciclo(*p, {{0, 1300}});
    EXPECT_EQ(p->cdEr(), 6);
    EXPECT_FALSE(p->PesoVigente());
    EXPECT_TRUE(amo.pesos().isEmpty());

    // indicator 1 back: 0's reading taken during the failure counts (1300), the one before not
    ciclo(*p, {{1, 900}});
    // 1300 + 900 = 2200. Had the 1200 survived the failure, the first-reading rule would have
    // ignored the 1300 and the sum would be 2100.
    EXPECT_EQ(amo.pesos(), QStringList{"P 1 0 0 2200 0"});
    EXPECT_TRUE(p->PesoVigente());
    EXPECT_EQ(p->cdEr(), 0);
}

TEST_F(PlataformaTest, DeductionAppliesFromTheDetectionWeight) {
    // The division is set before activating because the platform keeps the value it finds then;
    // the change to 5 further down has no effect on the results.
    CfgPlataformas()[1].Division = -20;
    auto p = activar(1);
    // The two calls accumulate, 2 and 1 giving 3, instead of the second replacing the first.
    for (int16_t x : {2, 1})
        p->MermaActiva(x);
    EXPECT_EQ(p->MermaActiva(), 3);
    CfgPlataformas()[1].Division = 5; // a later change does not reach an active platform
    // Each affected sum loses 60, that is 3 times 20. The deduction starts at exactly 20, which
    // becomes -40, while 19.5 stays whole. A negative sum is deducted as well and moves further
    // from zero: -25 becomes -85.
    const std::pair<float, float> casos[] = {{10, 10}, {1000, 940}, {-25, -85}, {20, -40}, {19.5f, 19.5f}};
    for (const auto& [suma, publicado] : casos) {
        ciclo(*p, {{1, suma}});
        EXPECT_EQ(p->Peso(), publicado) << "sum " << suma;
    }
    // Zero does not add to what is accumulated: it clears it, and the next 1000 is published
    // whole.
    p->MermaActiva(0);
    EXPECT_EQ(p->MermaActiva(), 0);
    ciclo(*p, {{1, 1000}});
    EXPECT_EQ(p->Peso(), 1000.0f);
}

TEST_F(PlataformaTest, MermarReachesTheDriversThatTakeIt) {
    auto p = activar();
    // The value passes unchanged to the driver of each indicator summed.
    p->Mermar(4);
    EXPECT_EQ(indicador(0)->mermas, QList<int16_t>{4});
    EXPECT_EQ(indicador(1)->mermas, QList<int16_t>{4});
}

TEST_F(PlataformaTest, EachStateSendsItsOrderAndTheTimedStatesEndAtATic) {
    auto p = activar();
    EXPECT_EQ(p->Estado(), EstadoPlataforma::Reposo);
    EXPECT_EQ(ordenes(), QList<int16_t>{11}) << "activation sends the rest order";

    struct Paso {
        const char* que;
        std::function<void()> hacer;
        int32_t estado;
    };
    // Each row starts from the state the previous one left, so the rows cannot be reordered or
    // removed singly. States 5 and 6 last 5000 ms and end only when a Tic finds the time elapsed;
    // advancing the clock is not enough.
    const std::vector<Paso> pasos = {
        {"Activa(true)", [&] { p->Activa(true); }, 2},
        {"Progreso of another platform", [&] { p->ElAmo_Progreso(1, 1, QString()); }, 2},
        {"Progreso 5 while active", [&] { p->ElAmo_Progreso(0, 5, QString()); }, 2},
        {"Progreso 1 refused", [&] { p->ElAmo_Progreso(0, 1, QStringLiteral("no")); }, 2},
        {"Progreso 1 begun", [&] { p->ElAmo_Progreso(0, 1, QString()); }, 3},
        {"Progreso 6 while recording", [&] { p->ElAmo_Progreso(0, 6, QString()); }, 2},
        {"Progreso 1 again", [&] { p->ElAmo_Progreso(0, 1, QString()); }, 3},
        {"Progreso 2", [&] { p->ElAmo_Progreso(0, 2, QString()); }, 3},
        {"Progreso 3", [&] { p->ElAmo_Progreso(0, 3, QString()); }, 4},
        {"Progreso 4", [&] { p->ElAmo_Progreso(0, 4, QString()); }, 5},
        {"Activa(false) during the after-state", [&] { p->Activa(false); }, 5},
        {"Tic at 4999 ms", [&] { clock.advance(4999); p->Tic(); }, 5},
        {"Tic at 5000 ms", [&] { clock.advance(1); p->Tic(); }, 1},
        {"Progreso 7", [&] { p->ElAmo_Progreso(0, 7, QString()); }, 6},
        {"Tic at 5000 ms of the error", [&] { clock.advance(5000); p->Tic(); }, 1},
        {"Activa(false) at rest", [&] { p->Activa(false); }, 1},
    };
    QList<int16_t> esperadas{11};
    int32_t anterior = 1;
    for (const Paso& s : pasos) {
        s.hacer();
        EXPECT_EQ(p->Estado(), s.estado) << s.que;
        // In this configuration the order is 10 plus the state, and only a change of state sends
        // one. Activa(true) goes from 1 to 2 and adds 12; "Progreso 5 while active" stays at 2 and
        // adds nothing.
        if (s.estado != anterior) esperadas << static_cast<int16_t>(10 + s.estado);
        anterior = s.estado;
        // The whole history is compared, so a repeated or surplus order fails at the row that
        // caused it.
        EXPECT_EQ(ordenes(), esperadas) << s.que;
    }

    p->WhoAmI(&amo, 0, false);
    EXPECT_EQ(p->Estado(), EstadoPlataforma::SinActivar);
    EXPECT_EQ(ordenes().last(), 0) << "deactivation switches every output off";
}

TEST_F(PlataformaTest, AStateWithoutAnOrderOfItsOwnSwitchesTheOutputsOff) {
    // The first entry belongs to rest and the second to the active state, so recording, state 3,
    // has none and gets 0. 0x101 reaches the outputs as 0x01, since only the low byte counts.
    CfgPlataformas()[0].EstadosManiobra = QList<int32_t>{0x101, 0x3};
    auto p = activar();
    p->Activa(true);
    p->ElAmo_Progreso(0, 1, QString());
    EXPECT_EQ(ordenes(), (QList<int16_t>{0x01, 0x03, 0}));
}

TEST_F(PlataformaTest, AnOrderComingWhileTheLastIsUnansweredIsSentWhenItIsAnswered) {
    auto p = activar();
    // Automatic answers stop only after activation, so order 11 is already settled and 12 can
    // leave at once.
    indicador(kIndicadorManiobra)->autoRespuesta = false;
    p->Activa(true);                  // 12 goes out
    p->ElAmo_Progreso(0, 1, QString()); // 13 waits
    p->ElAmo_Progreso(0, 3, QString()); // 14 replaces it
    EXPECT_EQ(ordenes(), (QList<int16_t>{11, 12}));
    indicador(kIndicadorManiobra)->responder(0);
    EXPECT_EQ(ordenes(), (QList<int16_t>{11, 12, 14})) << "the outputs must show the latest state";
}

TEST_F(PlataformaTest, DeactivationGivesEverythingBack) {
    auto p = activar();
    auto otra = activar(1); // also sums indicator 1
    ASSERT_EQ(reserva->UsosIndicador(1), 2);
    p->WhoAmI(&amo, 0, false);
    EXPECT_EQ(indicador(0)->freeRun, (QList<bool>{true, false}));
    // Both entries come from the two activations. Letting go of platform 0 adds no false here,
    // because indicator 1 still has a user.
    EXPECT_EQ(indicador(1)->freeRun, (QList<bool>{true, true}))
        << "the other platform's indicator stopped polling";
    EXPECT_EQ(reserva->UsosIndicador(0), 0);
    EXPECT_EQ(reserva->UsosIndicador(1), 1);
    EXPECT_EQ(reserva->UsosRepetidor(0), 0);
    EXPECT_EQ(reserva->UsosManiobra(0), 0);
    // a reading still coming from the shared driver is no longer taken
    amo.take();
    // One reading from each indicator: if the platform still took them, they would complete a
    // cycle and publish a weight.
    p->RefresVisor(true, false, false, 5, 0);
    p->RefresVisor(true, false, false, 5, 1);
    EXPECT_TRUE(amo.pesos().isEmpty());

    otra.reset(); // destroying an active platform deactivates it
    EXPECT_EQ(reserva->UsosIndicador(1), 0);
    // With no uses left the driver still exists until the pool collects it, so its polling has to
    // be looked at before the collection below.
    EXPECT_EQ(indicador(1)->freeRun.last(), false);
    reserva->RecogerDispositivosZombi();
    EXPECT_FALSE(reserva->HayDispositivosVivos());
}

TEST_F(PlataformaTest, APlatformWithoutIndicatorsIsReportedAndANumberBeyondTheTableDoesNothing) {
    CfgPlataformas()[1].SumaPesos = ListaIndicadores{};
    auto p = activar(1);
    ASSERT_EQ(mensajes.count(), 1);
    // The message counts platforms from one, so index 1 is shown as 2.
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("¡La Plataforma 2 no tiene indicadores asignados!"));
    EXPECT_EQ(mensajes.last().botones.toLong(), 16);

    auto fuera = activar(2);
    EXPECT_FALSE(fuera->Activada());
    EXPECT_EQ(fuera->Estado(), EstadoPlataforma::SinActivar);
    fuera->WhoAmI(&amo, 2, false);
    // Neither activating nor deactivating the number outside the table adds a message; the one
    // counted is still that of platform 1.
    EXPECT_EQ(mensajes.count(), 1);
}

TEST_F(PlataformaTest, TheServiceEditionTakesNoIndicatorsAndNoDisplays) {
    setVersionServicioParaPruebas(1);
    // An empty list would bring the warning about unassigned indicators in the normal edition.
    // Here indicators are not taken at all, so no message is expected, while the manoeuvre is
    // still taken.
    CfgPlataformas()[1].SumaPesos = ListaIndicadores{};
    auto p = activar(0);
    auto q = activar(1);
    EXPECT_EQ(reserva->UsosIndicador(0), 0);
    EXPECT_EQ(reserva->UsosRepetidor(0), 0);
    EXPECT_EQ(reserva->UsosManiobra(0), 1);
    EXPECT_EQ(mensajes.count(), 0);
}

TEST_F(PlataformaTest, ALineThatDoesNotOpenIsReportedOnceAtATic) {
    auto p = activar();
    // A result of -1 is not reported and does not settle the device either: when it becomes 6
    // later, that failure still gets its message. The other two are reported at the first Tic.
    indicador(0)->resultOpn = -1;
    indicador(1)->resultOpn = 14;
    repetidor(1)->resultOpn = 18;
    p->Tic();
    ASSERT_EQ(mensajes.count(), 2);
    EXPECT_EQ(mensajes.messages()[0].texto, QStringLiteral("Hay problemas al abrir el canal 3 para el indicador 2\n") +
                                                Literal::ObtenerTexto(31));
    EXPECT_EQ(mensajes.messages()[1].texto, QStringLiteral("Hay problemas al abrir el canal 4 para el repetidor 2\n") +
                                                Literal::ObtenerTexto(32));
    indicador(0)->resultOpn = 6;
    p->Tic();
    // The second Tic finds the same three failures and must stay silent.
    p->Tic();
    ASSERT_EQ(mensajes.count(), 3) << "each device is reported once";
    // Code 6 brings no extra text after the line break, unlike 14 and 18, which append texts 31
    // and 32.
    EXPECT_EQ(mensajes.last().texto, QStringLiteral("Hay problemas al abrir el canal 3 para el indicador 1\n"));
}

} // namespace
