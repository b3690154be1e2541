// Sensocar SC-1: listening first, "P" after every message heard, polling after a silence,
// absorbed time-outs, replies checked by address, and outputs.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/sensosc1.h"
#include "support/recordingowner.h"

namespace {

// The status is passed as a number because it may exceed 0x7F, as 0xA0 does, and must still become
// a single character.
QString respuesta(const char* direccion, int estado, const char* peso) {
    return s(direccion) + QChar(estado) + s(peso) + s("\r");
}

// Address 0 leaves the digits out altogether instead of sending "00"; 3 is padded to "03".
TEST(Sc1Tramas, CommandsCarryTheAddressInTwoDigitsUnlessItIsZero) {
    EXPECT_EQ(SensoSC1::Trama(0, s("n")), s("Sn\r"));
    EXPECT_EQ(SensoSC1::Trama(3, s("n")), s("S03n\r"));
    EXPECT_EQ(SensoSC1::Trama(12, s("P")), s("S12P\r"));
}

// From the first CR back come seven weight characters, one status character and, unless the
// address is 0, exactly "03: ". Reading backwards skips what a cut reply left in front, as in "03:
// (00" before a whole reply, and whatever follows the first CR is ignored. Six weight characters,
// two separators, only dashes or no CR make it invalid. A comma and a point both serve as the
// decimal mark.
TEST(Sc1Tramas, RepliesAreReadFromTheirFirstCrBackwards) {
    const struct {
        int16_t direccion;
        QString rx;
        const char* lectura; // nullptr: invalid
    } casos[] = {
        {3, respuesta("03: ", 0x28, "0012,50"), "visor e-- 12.5"},
        {3, respuesta("03: ", 0x28, "0012.50"), "visor e-- 12.5"},
        {3, s("03: (00") + respuesta("03: ", 0x30, "0000,00"), "visor e-z 0"},
        {3, respuesta("03: ", 0xA0, "  -12,5"), "visor en- -12.5"},
        {3, respuesta("03: ", 0x28, "0012,50") + s("04: x9999999\r"), "visor e-- 12.5"},
        {0, respuesta("", 0x20, "0001234"), "visor e-- 1234"},
        {0, s("garbage") + respuesta("", 0x00, "  123.4"), "visor --- 123.4"},
        {3, respuesta("04: ", 0x28, "0012,50"), nullptr},
        {3, respuesta("03; ", 0x28, "0012,50"), nullptr},
        {3, respuesta("03:", 0x28, "0012,50"), nullptr},
        {3, respuesta("03: ", 0x28, "0012,5"), nullptr},
        {3, respuesta("03: ", 0x28, "12.3,45"), nullptr},
        {3, respuesta("03: ", 0x28, "-------"), nullptr},
        {0, respuesta("", 0x20, "001234"), nullptr},
        {0, s("0001234"), nullptr},
    };
    for (const auto& c : casos) {
        LecturaPeso l;
        const bool valida = SensoSC1::LeerRespuesta(c.rx, c.direccion, l);
        EXPECT_EQ(valida, c.lectura != nullptr) << qPrintable(c.rx);
        // The second condition keeps a null expected text from being used when a reply is accepted
        // that should not have been; the line above has already recorded that failure.
        if (valida && c.lectura) {
            EXPECT_EQ(visor(l.Estable, l.Negativo, l.Cero, l.Peso), s(c.lectura));
        }
    }
}

class Sc1 : public BancoDriver {
protected:
    // The 400 is the record's time-out; polls and output orders wait that long, while listening
    // waits 200.
    void arrancar(int16_t direccion = 3) {
        crear(registro(19, direccion, 400));
        driver->FreeRun(true);
        sc1 = dynamic_cast<SensoSC1*>(driver.get());
        ASSERT_TRUE(sc1);
    }
    SensoSC1* sc1 = nullptr;
};

// While listening, messages are answered with "P" but not reported, even when they hold a valid
// weight. The first silence is no error either: it is the signal to start polling with "n", and
// only replies to polls reach the owner.
TEST_F(Sc1, ListensAnswersEachMessageWithPAndPollsAfterASilence) {
    arrancar();
    const PreguntaVista* p = linea->cabeza(2);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->texto.isEmpty());
    EXPECT_EQ(p->espera, 200);
    EXPECT_EQ(p->fin, trebuc::Variant(int16_t(13)));

    for (int i = 0; i < 3; ++i) {
        linea->responder2(respuesta("03: ", 0x28, "0000,00"));
        EXPECT_EQ(linea->cabeza(2)->texto, s("S03P\r"));
        EXPECT_EQ(linea->cabeza(2)->espera, 200);
        EXPECT_EQ(sc1->FaseActual(), SensoSC1::Escucha);
    }
    EXPECT_TRUE(amo.informes.isEmpty());

    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(sc1->FaseActual(), SensoSC1::Sondeo);
    EXPECT_EQ(linea->cabeza(2)->texto, s("S03n\r"));
    EXPECT_EQ(linea->cabeza(2)->espera, 400);
    EXPECT_TRUE(amo.informes.isEmpty());

    linea->responder2(respuesta("03: ", 0x28, "0012,50"));
    EXPECT_EQ(amo.informes, QStringList({"error 0", "visor e-- 12.5"}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("S03n\r"));
}

TEST_F(Sc1, AReplyFromAnotherAddressIsInvalidAndTheDriverListensAgain) {
    arrancar();
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    linea->responder2(respuesta("04: ", 0x28, "0012,50"));
    EXPECT_EQ(amo.informes, QStringList({"error 7"}));
    EXPECT_EQ(sc1->FaseActual(), SensoSC1::Escucha);
    // the poll already queued is answered while listening: a reply gets a "P"
    EXPECT_EQ(linea->cabeza(2)->texto, s("S03n\r"));
    // The same reply that would be a reading while polling only earns a "P" here: the phase
    // decides, not the command it answers. So the list still holds nothing but the 7.
    linea->responder2(respuesta("03: ", 0x28, "0012,50"));
    EXPECT_EQ(linea->cabeza(2)->texto, s("S03P\r"));
    EXPECT_EQ(amo.informes, QStringList({"error 7"}));
}

// The silence that ends the listening does not count, so five time-outs pass before error 6: one
// to begin polling, three absorbed and one reported. None of these, nor the 23 that follows,
// leaves the polling phase, unlike an invalid reply, which goes back to listening.
TEST_F(Sc1, ThreeSilentPollsAreAbsorbedAndTheFourthIsReported) {
    arrancar(0);
    linea->responder2(QString(), CodigoResultado::SinRespuesta); // silence: polling
    for (int i = 0; i < 3; ++i) linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_TRUE(amo.informes.isEmpty());
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(amo.informes, QStringList({"error 6"}));
    EXPECT_EQ(linea->cabeza(2)->texto, s("Sn\r"));
    EXPECT_EQ(sc1->FaseActual(), SensoSC1::Sondeo);
    linea->responder2(QString(), CodigoResultado::NoTransmitido); // polling: reported, polls on
    EXPECT_EQ(amo.informes.last(), s("error 23"));
    EXPECT_EQ(linea->cabeza(2)->texto, s("Sn\r"));
}

// A line that cannot listen yet (a TCP line still connecting answers 23) does not stop the
// driver for good: the result is reported and the driver listens again.
TEST_F(Sc1, ALineErrorWhileListeningIsReportedAndItListensAgain) {
    arrancar();
    for (int16_t res : {CodigoResultado::NoTransmitido, CodigoResultado::PuertoCerrado}) {
        linea->responder2(QString(), res);
        // Exactly one question must be waiting: none would leave the driver stopped, and two would
        // mean that errors pile up listens.
        ASSERT_EQ(linea->pendientes(2), 1);
        EXPECT_TRUE(linea->cabeza(2)->texto.isEmpty());
        EXPECT_EQ(sc1->FaseActual(), SensoSC1::Escucha);
    }
    EXPECT_EQ(amo.informes, QStringList({"error 23", "error 1"}));
    // After the errors the usual path still works: a silence starts the polling and the next reply
    // is reported.
    linea->responder2(QString(), CodigoResultado::SinRespuesta);
    linea->responder2(respuesta("03: ", 0x28, "0012,50"));
    EXPECT_EQ(amo.informes.last(), s("visor e-- 12.5"));
}

// The order goes through queue 1, apart from the listening in queue 2. The mask travels as one
// character, 0x41 being the 'A' after "S03Y". A time-out here is not absorbed as in polling: the 6
// goes straight to whoever gave the order, and nothing is queued again.
TEST_F(Sc1, AnOutputOrderSendsTheMaskAndHandsBackTheResult) {
    arrancar();
    RecordingOwner maniobra;
    dynamic_cast<SalidasEnIndicador*>(driver.get())->EnvioOrdenManiobra(0x41, &maniobra);
    const PreguntaVista* p = linea->cabeza(1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->texto, s("S03YA\r"));
    EXPECT_EQ(p->fin, trebuc::Variant(int16_t(13)));
    EXPECT_EQ(p->espera, 400);
    linea->responder(1, QString(), CodigoResultado::SinRespuesta);
    ASSERT_EQ(maniobra.answers.size(), 1);
    EXPECT_EQ(maniobra.answers[0].res, 6);
    EXPECT_EQ(linea->pendientes(1), 0);
}

} // namespace
