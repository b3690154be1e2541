// The IE-152 driver's dialogue, step by step: the test plays the line (it answers the driver
// through Respuesta1/Respuesta2) and looks at every question the driver asks of it.
#include "devices/codigoresultado.h"
#include "devices/drivers/ie152.h"
#include "devices/fabricacanales.h"
#include "devices/reservadispositivos.h"
#include "grabadores.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/virtualclock.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr int kOrdenador = 0x10;
constexpr int kIndicador = 0x01;
// The two waits differ so that a test can tell which one a question used: a print line goes out
// first with the second one, and its repeats use this one.
constexpr int16_t kTimeOut = 500;
constexpr int16_t kTmOut2 = 1500;

// Bytes above 127 must survive the trip into text and back, because trama encodes with the same
// code page before parsing.
QString txt(const QByteArray& b) { return trebuc::Cp1252::decode(b); }
QString txt(const char* s) { return QString::fromLatin1(s); }

// A frame from the indicator to the computer.
QString deIndicador(int secuencia, int comando, const QByteArray& datos = {}) {
    return txt(SimulatedIE152::frame(kIndicador, kOrdenador, secuencia, comando, datos));
}
// A frame from the computer to the indicator.
QString alIndicador(int secuencia, int comando, const QByteArray& datos = {}) {
    return txt(SimulatedIE152::frame(kOrdenador, kIndicador, secuencia, comando, datos));
}
// 8 + 8 + 1 = 17 characters of data. The two numbers differ by 10000, which the tests expect as a
// weight of 10.0, with e set and n and z clear.
const QByteArray kPeso10 = SimulatedIE152::weightData("00012000", "00002000", '1');

// For a list already taken from the line; the line's own nombres only sees what is still recorded
// there.
QStringList nombres(const QList<Llamada>& ll) {
    QStringList n;
    for (const Llamada& l : ll) n << l.que;
    return n;
}

// Nothing runs by itself here: each Respuesta1 or Respuesta2 moves the dialogue one step, and the
// driver's reaction is on the record when the call returns. The clock only matters for the pause
// after a download.
class Ie152Test : public ::testing::Test {
protected:
    void SetUp() override {
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Direccion = kOrdenador;
        // The table is read at each call, so a test can still change the channel after SetUp,
        // provided it does so before activating the driver.
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        FabricaCanales::Registrar(1, [this](int16_t n) {
            auto l = std::make_unique<LineaGrabadora>();
            l->setCanalUso(n);
            // A borrowed pointer to the line made last; the caller of the factory owns it. It
            // stays null if no line was ever made, and tomar must not be called then.
            linea = l.get();
            return l;
        });
        DispositivosPorDefecto();
        CfgIndicadores()[0] = indicador(1);
    }
    void TearDown() override {
        // The driver is destroyed while the line it holds, the factory and the tables are still in
        // place.
        driver.reset();
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }

    static CfgIndicador indicador(int16_t modelo) {
        CfgIndicador c;
        c.Modelo = modelo;
        c.Canal = 0;
        c.Direccion = kIndicador;
        c.TimeOut = kTimeOut;
        c.TmOut_2 = kTmOut2;
        return c;
    }
    static CfgImpresora impresora(const QString& tipo, int16_t indicador) {
        CfgImpresora p;
        p.Tipo = tipo;
        p.Canal = 0;
        p.Indicador = indicador;
        return p;
    }

    // Creates and activates the driver as indicator 0; its last frame carried number `secuencia`.
    void activar(bool nw = false, int secuencia = 0x20) {
        driver = std::make_unique<ie152>(reserva, &clock);
        // The variant is chosen before activation, so the driver has it from its first question
        // on.
        driver->setNwProto(nw);
        driver->WhoAmI(0, true);
        driver->ElAmo(&amo);
        // Must come after WhoAmI, because activation draws a random starting number that would
        // overwrite this one. With 0x20 the first frame sent carries 0x21.
        driver->setSecuencia(secuencia);
    }
    // Polling from the start of an exchange: the first request is taken off the record.
    void sondear(bool nw = false, int secuencia = 0x20) {
        activar(nw, secuencia);
        driver->FreeRun(true);
        // The request has used up a number: after sondear with 0x20 the next frame the driver
        // sends is 0x22.
        linea->tomar();
    }
    QList<Llamada> tomar() { return linea->tomar(); }

    VirtualClock clock;
    ReservaDispositivos reserva;
    LineaGrabadora* linea = nullptr;
    AmoGrabador amo;
    ImpresoraGrabadora impresora1;
    DestinoGrabador destino;
    // Declared last and so destroyed first, before the pool and the owners it points to.
    std::unique_ptr<ie152> driver;
};

// ---- weight polling, acknowledged variant ----------------------------------------------------

TEST_F(Ie152Test, AcknowledgedAnswerGivesTheWeightAndIsAcknowledgedWithTheNextNumber) {
    activar(false, 0x20);
    driver->FreeRun(true);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta2"});
    EXPECT_EQ(ll[0].s, alIndicador(0x21, 48));
    EXPECT_EQ(ll[0].t, kTimeOut);
    // An empty frame is 13 characters and the weight frame 13 + 17 = 30, so the acknowledgement
    // and the weight together make 43.
    EXPECT_EQ(ll[0].w, 43);
    // An end character would not do here: the acknowledgement ends in CR itself, and the answer
    // would be cut off before the weight.
    EXPECT_TRUE(ll[0].e.isEmpty());
    EXPECT_EQ(ll[0].f, driver.get());

    // The indicator counts its own frames, here 7 and 8, without regard to the driver's numbers.
    const QString respuesta = deIndicador(7, 6) + deIndicador(8, 48, kPeso10);
    ASSERT_EQ(respuesta.size(), 43);
    driver->Respuesta2(respuesta, 0);
    EXPECT_EQ(amo.errores, QList<int16_t>{0});
    ASSERT_EQ(amo.lecturas.size(), 1);
    EXPECT_TRUE(amo.lecturas[0].e);
    EXPECT_FALSE(amo.lecturas[0].n);
    EXPECT_FALSE(amo.lecturas[0].z);
    EXPECT_FLOAT_EQ(amo.lecturas[0].peso, 10.0f);
    EXPECT_EQ(amo.lecturas[0].ni, 0);
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    EXPECT_EQ(ll[0].s, alIndicador(0x22, 6));
    EXPECT_TRUE(ll[0].soloEnvio());

    // the acknowledgement went out: the next request closes the exchange and follows
    driver->Respuesta2(QString(), 0);
    ll = tomar();
    // The closing comes before the new question. The first exchange took two numbers, 0x21 and
    // 0x22, so this request has 0x23.
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta2"}));
    EXPECT_EQ(ll[1].s, alIndicador(0x23, 48));
    // The answer to a sent acknowledgement carries no reading, so the count stays at one.
    EXPECT_EQ(amo.lecturas.size(), 1);
}

TEST_F(Ie152Test, ARepeatedWeightFrameIsAcknowledgedAgainButNotReported) {
    sondear();
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0);
    driver->Respuesta2(QString(), 0); // acknowledgement sent, next request
    tomar();
    // no answer in time: reported, and the driver listens for the frame on its own
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    // Listening sends nothing and takes no number. It waits for a CR instead of 43 characters,
    // because a weight frame on its own is shorter.
    EXPECT_TRUE(ll[0].s.isEmpty());
    EXPECT_EQ(ll[0].t, kTimeOut);
    EXPECT_TRUE(ll[0].terminaEnCR());
    // the indicator did not hear the acknowledgement and sends frame 8 again
    driver->Respuesta2(deIndicador(8, 48, kPeso10), 0);
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    // Request 0x21, acknowledgement 0x22, request 0x23, so this acknowledgement is 0x24. The
    // repeat is known by its number 8, the last one accepted, and adds neither a reading nor a
    // code 0.
    EXPECT_EQ(ll[0].s, alIndicador(0x24, 6));
    EXPECT_TRUE(ll[0].soloEnvio());
    EXPECT_EQ(amo.lecturas.size(), 1);
    EXPECT_EQ(amo.errores, (QList<int16_t>{0, 6}));
    EXPECT_EQ(driver->PasoDialogo(), ie152::AcuseEnviado);
}

TEST_F(Ie152Test, AnAcknowledgementFromAnotherIndicatorMakesTheDriverListen) {
    sondear();
    // The weight frame in the same answer would be valid, but the foreign acknowledgement in front
    // of it makes the whole answer void, and this is not reported as an error.
    driver->Respuesta2(txt(SimulatedIE152::frame(0x02, kOrdenador, 7, 6)) + deIndicador(8, 48, kPeso10), 0);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    EXPECT_TRUE(ll[0].s.isEmpty());
    EXPECT_TRUE(ll[0].terminaEnCR());
    EXPECT_TRUE(amo.errores.isEmpty());
    EXPECT_TRUE(amo.lecturas.isEmpty());
    // what it hears while listening: only a new weight frame for it is taken
    const QString ignoradas[] = {deIndicador(9, 53, "x"), txt(SimulatedIE152::frame(kIndicador, 0x11, 10, 48, kPeso10)),
                                 deIndicador(11, 48, "0001200000002000"), // no complete reading
                                 txt("\x02" "garbage\r")};
    for (const QString& r : ignoradas) {
        driver->Respuesta2(r, 0);
        ASSERT_EQ(nombres(tomar()), QStringList{"MismaPreg2"}) << qPrintable(r);
        EXPECT_EQ(driver->PasoDialogo(), ie152::Escuchando);
    }
    EXPECT_TRUE(amo.lecturas.isEmpty());
    driver->Respuesta2(deIndicador(12, 48, kPeso10), 0);
    EXPECT_EQ(amo.lecturas.size(), 1);
    // The discarded frames were not acknowledged and used up no number: 0x22 follows directly on
    // the request 0x21.
    EXPECT_EQ(tomar()[0].s, alIndicador(0x22, 6));
}

TEST_F(Ie152Test, FailedExchangesAreReportedAndPollingGoesOn) {
    sondear();
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta); // request: listen
    EXPECT_EQ(nombres(tomar()), QStringList{"MismaPreg2"});
    // The first failure leads to listening, the second ends the exchange and starts a new one.
    // Both codes are reported, so one exchange can give two errors.
    driver->Respuesta2(QString(), CodigoResultado::NoTransmitido); // listening: a new request
    const QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta2"}));
    EXPECT_EQ(ll[1].s, alIndicador(0x22, 48));
    EXPECT_EQ(amo.errores, (QList<int16_t>{6, 23}));
    EXPECT_TRUE(amo.lecturas.isEmpty());
}

TEST_F(Ie152Test, Number255IsFollowedBy0AndAcknowledgementsTakeTheirNumberToo) {
    // The request taken off by sondear has 0xFE. What follows is acknowledgement 0xFF, request
    // 0x00 and acknowledgement 0x01; the closing call has no frame and is left out.
    sondear(false, 0xFD);
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0);
    driver->Respuesta2(QString(), 0);
    driver->Respuesta2(deIndicador(9, 6) + deIndicador(10, 48, kPeso10), 0);
    QList<int> numeros;
    for (const Llamada& l : tomar())
        if (const auto t = l.trama()) numeros << t->sequence;
    EXPECT_EQ(numeros, (QList<int>{0xFF, 0x00, 0x01}));
}

TEST_F(Ie152Test, EachActivationStartsFromItsOwnRandomNumber) {
    QSet<int> inicios;
    for (int i = 0; i < 16; ++i) {
        ie152 d(reserva, &clock);
        d.WhoAmI(0, true);
        inicios.insert(d.Protocolo().Secuencia());
        // No frame number is -1, since they run from 0 to 255, so the first frame after activation
        // counts as new whatever its number.
        EXPECT_EQ(d.Protocolo().UltimaAceptada(), -1);
        d.WhoAmI(0, false);
    }
    // Two draws may coincide, so sixteen different values cannot be demanded; more than one is
    // enough to show that the start is not fixed.
    EXPECT_GT(inicios.size(), 1);
}

// ---- weight polling, answer-per-question variant ----------------------------------------------

TEST_F(Ie152Test, AnswerPerQuestionReportsEveryWeightFrameRepetitionsIncluded) {
    activar(true, 0x20);
    driver->FreeRun(true);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta2"});
    EXPECT_EQ(ll[0].s, alIndicador(0x21, 59));
    // A single frame comes back in this variant, so its CR can end the wait and no length is
    // needed.
    EXPECT_EQ(ll[0].w, 0);
    EXPECT_TRUE(ll[0].terminaEnCR());

    driver->Respuesta2(deIndicador(5, 59, kPeso10), 0);
    ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta2"})); // no acknowledgement here
    EXPECT_EQ(ll[1].s, alIndicador(0x22, 59));
    // The acknowledged variant would drop this second frame 5 as a repeat. Here each answer
    // belongs to its own question, and an equal number is no reason to discard it.
    driver->Respuesta2(deIndicador(5, 59, kPeso10), 0); // the same number again
    EXPECT_EQ(amo.lecturas.size(), 2);
    EXPECT_EQ(amo.errores, (QList<int16_t>{0, 0}));
    EXPECT_FLOAT_EQ(amo.lecturas[1].peso, 10.0f);
}

TEST_F(Ie152Test, AnswerPerQuestionTakesAnythingButAWeightFrameAsInvalid) {
    sondear(true);
    // In turn: an acknowledgement, a weight under command 48, a weight from indicator 2, data too
    // short for a reading, and no frame. Unlike the acknowledged variant, each is reported as 7
    // and followed at once by a new request.
    const QString malas[] = {deIndicador(6, 6), deIndicador(7, 48, kPeso10), txt(SimulatedIE152::frame(2, kOrdenador, 8, 59, kPeso10)),
                             deIndicador(9, 59, "123"), txt("rubbish\r")};
    for (const QString& r : malas) {
        driver->Respuesta2(r, 0);
        EXPECT_EQ(nombres(tomar()), (QStringList{"CerrarProtocolo", "Pregunta2"})) << qPrintable(r);
    }
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    // Five invalid answers and one time-out. The time-out is passed on with its own code 6 and is
    // not turned into a 7.
    EXPECT_EQ(amo.errores, (QList<int16_t>{7, 7, 7, 7, 7, 6}));
    EXPECT_TRUE(amo.lecturas.isEmpty());
}

// ---- stopping and deactivation --------------------------------------------------------------

TEST_F(Ie152Test, AStoppingDriverDrainsAfterItsAcknowledgementUntilTheLineIsQuiet) {
    sondear();
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0);
    // The acknowledgement has already gone to the line at this point, so the stop only shows once
    // that has been sent: the driver then drains instead of sending the next request.
    driver->FreeRun(false);
    tomar();
    driver->Respuesta2(QString(), 0); // acknowledgement sent
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    EXPECT_TRUE(ll[0].s.isEmpty());
    EXPECT_EQ(ll[0].t, ie152::kEsperaDrenaje);
    EXPECT_TRUE(ll[0].terminaEnCR());
    // whatever arrives is acknowledged unread
    driver->Respuesta2(deIndicador(9, 48, kPeso10), 0);
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg2"});
    // Request 0x21, first acknowledgement 0x22, so this one is 0x23. Frame 9 holds a good weight
    // but is not reported, which is why the count below stays at one.
    EXPECT_EQ(ll[0].s, alIndicador(0x23, 6));
    driver->Respuesta2(QString(), 0);
    EXPECT_EQ(tomar()[0].t, ie152::kEsperaDrenaje);
    // A failed transmission does not prove that the indicator is quiet, so it does not end the
    // drain.
    driver->Respuesta2(QString(), CodigoResultado::NoTransmitido); // drains on
    EXPECT_EQ(nombres(tomar()), QStringList{"MismaPreg2"});
    EXPECT_EQ(amo.lecturas.size(), 1);
    // only silence ends it
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
    EXPECT_EQ(driver->EstadoSondeo(), ie152::Inactivo);
    EXPECT_EQ(driver->PasoDialogo(), ie152::SinIntercambio);
    // Being stopped is not enough to be reaped: the driver could be started again. Only
    // deactivation on top of it makes it a zombie.
    EXPECT_FALSE(driver->Zombi());
    driver->WhoAmI(0, false);
    EXPECT_TRUE(driver->Zombi());
    // Neither the 23 nor the 6 received while draining is passed to the owner.
    EXPECT_EQ(amo.errores, QList<int16_t>{0});
}

TEST_F(Ie152Test, AStoppingDriverWhoseAnswerFailsEndsAtOnceAndAsksNothingMore) {
    for (const bool nw : {false, true}) {
        SCOPED_TRACE(nw ? "answer per question" : "acknowledged");
        sondear(nw);
        driver->FreeRun(false);
        driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
        // No listening and no drain here: nothing was received, so there is nothing to
        // acknowledge, and the exchange closes right away.
        EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
        EXPECT_EQ(driver->EstadoSondeo(), ie152::Inactivo);
        // The owner is shared by both rounds, so its list keeps growing and only the last code is
        // looked at.
        EXPECT_EQ(amo.errores.value(amo.errores.size() - 1), 6);
        driver->WhoAmI(0, false);
        EXPECT_TRUE(driver->Zombi());
    }
}

TEST_F(Ie152Test, AStopTakesEffectAfterTheNextAnswerInTheAnswerPerQuestionVariantToo) {
    sondear(true);
    driver->FreeRun(false);
    driver->Respuesta2(deIndicador(5, 59, kPeso10), 0);
    // The answer under way when the stop came is still reported; what does not follow is another
    // question. With no acknowledgement in this variant, there is no drain either.
    EXPECT_EQ(amo.lecturas.size(), 1);
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
    EXPECT_EQ(driver->EstadoSondeo(), ie152::Inactivo);
}

TEST_F(Ie152Test, StartedAgainWhileDrainingItPollsOnOnceTheLineIsQuiet) {
    sondear();
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0);
    driver->FreeRun(false);
    driver->Respuesta2(QString(), 0); // drains
    // The restart sends nothing by itself. It is remembered, and the drain goes on to its silence
    // before the next request leaves.
    driver->FreeRun(true);
    tomar();
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    const QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta2"}));
    EXPECT_EQ(ll[1].trama()->command, 48);
    EXPECT_EQ(driver->EstadoSondeo(), ie152::EnMarcha);
}

TEST_F(Ie152Test, ADeactivatedDriverReportsNothingMoreAndBecomesAZombie) {
    sondear();
    driver->WhoAmI(0, false);
    EXPECT_FALSE(driver->Zombi()); // its question is still in flight
    // The dialogue is carried to its end, with acknowledgement and drain, so the indicator is not
    // left in the middle of an exchange; only the reports to the owner stop.
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0);
    driver->Respuesta2(QString(), 0); // acknowledged: it drains
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_TRUE(amo.errores.isEmpty());
    EXPECT_TRUE(amo.lecturas.isEmpty());
    // The first two calls are the acknowledgement and the drain's listening. Then the exchange is
    // closed, and last of all the driver withdraws what it still has waiting on the line.
    EXPECT_EQ(nombres(tomar()).mid(2), (QStringList{"CerrarProtocolo", "SuprimirPendientes"}));
    EXPECT_TRUE(driver->Zombi());
    driver->FreeRun(true); // never started again
    EXPECT_TRUE(tomar().isEmpty());
    EXPECT_TRUE(driver->Zombi());

    // failing in flight
    sondear(true);
    driver->WhoAmI(0, false);
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(nombres(tomar()), (QStringList{"CerrarProtocolo", "SuprimirPendientes"}));
    EXPECT_TRUE(amo.errores.isEmpty());
    EXPECT_TRUE(driver->Zombi());
}

TEST_F(Ie152Test, ItHoldsItsLineWhileItLives) {
    activar();
    EXPECT_EQ(reserva.UsosCanal(0), 1);
    EXPECT_EQ(driver->ResultOpn(), 0);
    EXPECT_EQ(driver->Num(), 1);
    driver->WhoAmI(0, false);
    EXPECT_TRUE(driver->Zombi());
    // The line is given back by destruction, so whoever reaps a zombie also frees its channel.
    driver.reset();
    EXPECT_EQ(reserva.UsosCanal(0), 0);
}

TEST_F(Ie152Test, WithoutAUsableLineEveryRequestEndsAtOnce) {
    // Has to be set before activation, which opens the channel. No recording line is made, so
    // linea is null and this test does not call tomar.
    CfgCanales()[0].UsoCanal = 4; // reserved: no line
    activar();
    EXPECT_EQ(driver->ResultOpn(), CodigoResultado::CanalNoDisponible);
    driver->FreeRun(true);
    EXPECT_EQ(driver->EstadoSondeo(), ie152::Inactivo);
    driver->ImprimLin(0, QStringLiteral("line"), &impresora1);
    EXPECT_EQ(impresora1.respuestas, QList<int16_t>{14});
    driver->RecuPesadas(&destino);
    // A download that cannot start ends like any other, with an empty text, here with code 14.
    // Each request is answered during its own call, so no requester is left waiting.
    EXPECT_EQ(destino.pesadas, QStringList{QString()});
    EXPECT_EQ(destino.codigos, QList<int16_t>{14});
    driver->BorrarPesadas(&destino);
    EXPECT_EQ(destino.borrados, QList<int16_t>{14});
    driver->WhoAmI(0, false);
    EXPECT_TRUE(driver->Zombi());
    driver.reset();
    EXPECT_EQ(reserva.UsosCanal(0), 0);
}

// ---- printing -------------------------------------------------------------------------------

TEST_F(Ie152Test, ThePrinterSelectorFollowsTheModelAndThePrinterHangingFromTheIndicator) {
    const QString termica = QStringLiteral("Térmica");
    const QString generica = QStringLiteral("Genérica");
    // Models 1 and 2 give 03 whatever is connected. For model 21 the first printer whose Indicador
    // is this one decides: thermal 03, generic 01, none 00. In the last row the generic printer of
    // indicator 1 is passed over and the thermal one comes before the generic one of indicator 0.
    const struct {
        int16_t modelo;
        QList<CfgImpresora> impresoras;
        const char* selector;
    } casos[] = {
        {1, {}, "03"},
        {2, {impresora(generica, 0)}, "03"},
        {21, {impresora(termica, 0)}, "03"},
        {21, {impresora(generica, 0)}, "01"},
        {21, {}, "00"},
        {21, {impresora(termica, 1)}, "00"},
        {21, {impresora(generica, 1), impresora(termica, 0), impresora(generica, 0)}, "03"},
    };
    for (const auto& c : casos) {
        // Both tables are set before activar, which makes a new driver in each round; that is also
        // why the number is 0x21 every time.
        CfgIndicadores()[0].Modelo = c.modelo;
        CfgImpresoras().assign(c.impresoras.begin(), c.impresoras.end());
        activar();
        driver->ImprimLin(0, QStringLiteral("AÑO"), &impresora1);
        const QList<Llamada> ll = tomar();
        ASSERT_EQ(nombres(ll), QStringList{"Pregunta1"});
        const auto t = ll[0].trama();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->command, 51);
        EXPECT_EQ(t->sequence, 0x21);
        EXPECT_EQ(t->data, QByteArray(c.selector) + "A\\209O") << c.modelo;
        EXPECT_EQ(ll[0].t, kTmOut2);
        // The awaited acknowledgement is a frame without data, 13 characters, so the length alone
        // ends the wait.
        EXPECT_EQ(ll[0].w, 13);
        EXPECT_TRUE(ll[0].e.isEmpty());
    }
}

TEST_F(Ie152Test, APrintLineTimedOutFourTimesEndsWithCode6AfterThreeIdenticalRepeats) {
    activar();
    driver->ImprimLin(0, QStringLiteral("TICKET 1"), &impresora1);
    // Kept to check that the repeats are the same frame to the last character, number included.
    const QString trama = tomar()[0].s;
    for (int i = 0; i < 3; ++i) {
        driver->Respuesta1(QString(), CodigoResultado::SinRespuesta);
        const QList<Llamada> ll = tomar();
        ASSERT_EQ(nombres(ll), QStringList{"MismaPreg1"}) << i;
        EXPECT_EQ(ll[0].s, trama); // the same number
        // Only the first sending has the long wait. A line that gets no answer at all is given up
        // after 1500 + 3 x 500 = 3000 ms.
        EXPECT_EQ(ll[0].t, kTimeOut);
        EXPECT_EQ(ll[0].w, 13);
        EXPECT_TRUE(impresora1.respuestas.isEmpty());
    }
    driver->Respuesta1(QString(), CodigoResultado::SinRespuesta);
    // The printer hears nothing of the first three time-outs; it gets one answer for the line,
    // with the code of the last failure.
    EXPECT_EQ(impresora1.respuestas, QList<int16_t>{6});
    EXPECT_TRUE(impresora1.vacias);
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
    EXPECT_EQ(driver->PasoDialogo(), ie152::SinIntercambio);
}

TEST_F(Ie152Test, OnlyANewAcknowledgementPrintsALine) {
    activar();
    driver->ImprimLin(0, QStringLiteral("x"), &impresora1);
    tomar();
    // Accepting frame 3 sets up the first bad case below, where the same number must no longer
    // count.
    driver->Respuesta1(deIndicador(3, 6), 0); // the last accepted becomes 3
    EXPECT_EQ(impresora1.respuestas, QList<int16_t>{0});
    driver->ImprimLin(0, QStringLiteral("y"), &impresora1);
    tomar();
    // In turn: an old number, a wrong command, another indicator, and an acknowledgement with
    // data. The first three each cause a repeat; the fourth finds the repeats used up, so the
    // printer gets a single 7.
    const QString malas[] = {deIndicador(3, 6), deIndicador(4, 48), txt(SimulatedIE152::frame(2, kOrdenador, 5, 6)),
                             deIndicador(6, 6, "x")};
    for (const QString& r : malas) driver->Respuesta1(r, 0);
    EXPECT_EQ(impresora1.respuestas, (QList<int16_t>{0, 7}));
    EXPECT_EQ(nombres(tomar()), (QStringList{"MismaPreg1", "MismaPreg1", "MismaPreg1", "CerrarProtocolo"}));
}

TEST_F(Ie152Test, ThePrinterSendsItsNextLineFromInsideTheAnswer) {
    activar();
    QStringList lineas = {QStringLiteral("two"), QStringLiteral("three")};
    impresora1.alResponder = [&](int16_t) {
        // Called while the driver is still handling the answer to the previous line, so the driver
        // must already be able to take a new one.
        if (!lineas.isEmpty()) driver->ImprimLin(0, lineas.takeFirst(), &impresora1);
    };
    driver->ImprimLin(0, QStringLiteral("one"), &impresora1);
    driver->Respuesta1(deIndicador(1, 6), 0);
    driver->Respuesta1(deIndicador(2, 6), 0);
    driver->Respuesta1(deIndicador(3, 6), 0);
    const QList<Llamada> ll = tomar();
    // The printer is answered before the exchange is closed, so the next line's question is on
    // record ahead of the closing of the one before. This puts the second line at index 1 and the
    // third at index 3.
    ASSERT_EQ(nombres(ll), (QStringList{"Pregunta1", "Pregunta1", "CerrarProtocolo", "Pregunta1", "CerrarProtocolo",
                                        "CerrarProtocolo"}));
    EXPECT_EQ(ll[1].trama()->data, QByteArray("03two"));
    EXPECT_EQ(ll[3].trama()->data, QByteArray("03three"));
    EXPECT_EQ(impresora1.respuestas, (QList<int16_t>{0, 0, 0}));
    driver->ConfirmarImpresion(&impresora1);
    EXPECT_EQ(impresora1.confirmaciones, QList<int16_t>{0});
    // Confirming a ticket asks nothing of the line: the printer gets its 0 during the call.
    EXPECT_TRUE(tomar().isEmpty());
    EXPECT_EQ(driver->Recocinado(trebuc::Variant(QStringLiteral("Ñ"))), trebuc::Variant(QStringLiteral("Ñ")));
}

TEST_F(Ie152Test, ALineThatComesDuringPollingWaitsForTheDrainedEndOfTheExchange) {
    sondear();
    driver->ImprimLin(0, QStringLiteral("pending"), &impresora1);
    // The polling question is still unanswered, so the line of print is held back and not even
    // queued on the line.
    EXPECT_TRUE(tomar().isEmpty());
    driver->Respuesta2(deIndicador(7, 6) + deIndicador(8, 48, kPeso10), 0); // reported and acknowledged
    driver->Respuesta2(QString(), 0);
    EXPECT_EQ(tomar().last().t, ie152::kEsperaDrenaje);
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta1"}));
    EXPECT_EQ(ll[1].trama()->data, QByteArray("03pending"));
    // The pending line stopped the polling for good, not just for its own duration: after its
    // acknowledgement the exchange closes and no request follows until FreeRun.
    EXPECT_EQ(driver->EstadoSondeo(), ie152::Inactivo);
    driver->Respuesta1(deIndicador(9, 6), 0);
    EXPECT_EQ(impresora1.respuestas, QList<int16_t>{0});
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
    // the platform starts polling again once its ticket is out
    driver->FreeRun(true);
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta2"});
    EXPECT_EQ(ll[0].trama()->command, 48);
    EXPECT_EQ(amo.lecturas.size(), 1);
}

TEST_F(Ie152Test, ALineThatComesDuringPollingGoesAfterTheNextAnswerPerQuestion) {
    sondear(true);
    driver->ImprimLin(0, QStringLiteral("pending"), &impresora1);
    driver->Respuesta2(deIndicador(5, 59, kPeso10), 0);
    const QList<Llamada> ll = tomar();
    // With no acknowledgement to send there is nothing to drain, so the print line leaves directly
    // after the answer.
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta1"}));
    EXPECT_EQ(ll[1].trama()->command, 51);
    EXPECT_EQ(amo.lecturas.size(), 1);
}

TEST_F(Ie152Test, ASilentIndicatorDoesNotHoldATicketBack) {
    sondear();
    driver->ImprimLin(0, QStringLiteral("pending"), &impresora1);
    // The line of print waits for two time-outs, that of the request and that of the listening.
    // Since no acknowledgement was sent, no drain is added to them.
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta); // listens
    driver->Respuesta2(QString(), CodigoResultado::SinRespuesta);
    const QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"MismaPreg2", "CerrarProtocolo", "Pregunta1"}));
    EXPECT_EQ(ll[2].trama()->command, 51);
}

TEST_F(Ie152Test, StartedDuringAPrintLineItPollsOnceTheLineIsDone) {
    activar();
    driver->ImprimLin(0, QStringLiteral("x"), &impresora1);
    driver->FreeRun(true);
    // Polling has been asked for, but the print line still owns the exchange; the request goes out
    // only after its acknowledgement.
    EXPECT_EQ(nombres(tomar()), QStringList{"Pregunta1"});
    driver->Respuesta1(deIndicador(1, 6), 0);
    const QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), (QStringList{"CerrarProtocolo", "Pregunta2"}));
    EXPECT_EQ(ll[1].trama()->command, 48);
}

// ---- stored weighings -------------------------------------------------------------------------

TEST_F(Ie152Test, ADownloadDeliversEachStoredWeighingOnceAndEndsAtCommand26) {
    activar();
    driver->RecuPesadas(&destino);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta1"});
    EXPECT_EQ(ll[0].s, alIndicador(0x21, 53));
    EXPECT_EQ(ll[0].t, kTimeOut);
    // Weighings vary in length, so this wait ends on CR. The 2 cannot be a full length, as the
    // acknowledgement alone has 13 characters.
    EXPECT_EQ(ll[0].w, 2);
    EXPECT_TRUE(ll[0].terminaEnCR());

    // the acknowledgement and the first weighing in one answer: delivered at once
    driver->Respuesta1(deIndicador(10, 6) + deIndicador(11, 53, "000001 12000 \xd1"), 0);
    // Byte 0xD1 comes out as Ñ: the data is decoded with code page 1252 before delivery. The
    // weighing is handed over before its acknowledgement has been sent.
    EXPECT_EQ(destino.pesadas, QStringList{QStringLiteral("000001 12000 Ñ")});
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg1"});
    EXPECT_EQ(ll[0].s, alIndicador(0x22, 6));
    EXPECT_TRUE(ll[0].soloEnvio());
    driver->Respuesta1(QString(), 0); // acknowledgement sent: listen
    ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"MismaPreg1"});
    EXPECT_TRUE(ll[0].s.isEmpty());
    EXPECT_TRUE(ll[0].terminaEnCR());

    // the indicator missed the acknowledgement and repeats: acknowledged, not delivered again
    driver->Respuesta1(deIndicador(11, 53, "000001 12000 \xd1"), 0);
    // The repeat of frame 11 takes a new acknowledgement number, 0x23, after 0x21 for the request
    // and 0x22 for the first acknowledgement.
    EXPECT_EQ(tomar()[0].s, alIndicador(0x23, 6));
    driver->Respuesta1(QString(), 0);
    driver->Respuesta1(txt("\x02noise\r"), 0); // not a failure: it listens again
    driver->Respuesta1(deIndicador(12, 53, "000002 31500"), 0);
    driver->Respuesta1(QString(), 0);
    EXPECT_EQ(destino.pesadas.size(), 2);

    driver->Respuesta1(deIndicador(13, 26), 0);
    EXPECT_EQ(destino.pesadas.last(), QString());
    // Two weighings and the end. The repeated frame and the noise left no entry, not even an error
    // code.
    EXPECT_EQ(destino.codigos, (QList<int16_t>{0, 0, 0}));
    // The end has been delivered but its acknowledgement is still on its way, so the exchange is
    // not over yet and no other may start.
    EXPECT_EQ(driver->PasoDialogo(), ie152::AcuseFin);
    tomar();
    driver->Respuesta1(QString(), 0); // the end acknowledged
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
    EXPECT_EQ(driver->PasoDialogo(), ie152::SinIntercambio);
    EXPECT_EQ(destino.pesadas.size(), 3);
}

TEST_F(Ie152Test, AfterADownloadTheIndicatorGetsAShortQuietBeforeTheNextQuestion) {
    activar();
    driver->RecuPesadas(&destino);
    // The shortest download: acknowledgement and end in a single answer, with no weighing between
    // them.
    driver->Respuesta1(deIndicador(10, 6) + deIndicador(11, 26), 0);
    driver->Respuesta1(QString(), 0);
    tomar();
    driver->BorrarPesadas(&destino);
    EXPECT_TRUE(tomar().isEmpty());
    // The erasure is already under way for the driver although the line has not been asked; the
    // step changes at once, the question waits for the clock.
    EXPECT_EQ(driver->PasoDialogo(), ie152::BorradoPedido);
    // One millisecond short of the pause nothing may have left, and the next one must release the
    // question: this pins the exact length.
    clock.advance(ie152::kPausaFinDescarga - 1);
    EXPECT_TRUE(tomar().isEmpty());
    clock.advance(1);
    const QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta1"});
    EXPECT_EQ(ll[0].trama()->command, 54);
}

TEST_F(Ie152Test, TheDownloadRequestIsSentFourTimesAtMost) {
    activar();
    driver->RecuPesadas(&destino);
    const QString trama = tomar()[0].s;
    for (int i = 0; i < 3; ++i) {
        driver->Respuesta1(QString(), CodigoResultado::SinRespuesta);
        const QList<Llamada> ll = tomar();
        ASSERT_EQ(nombres(ll), QStringList{"MismaPreg1"});
        EXPECT_EQ(ll[0].s, trama);
        // The repeats wait for the same kind of answer as the first request, since a weighing may
        // come along with the acknowledgement this time too.
        EXPECT_EQ(ll[0].w, 2);
        EXPECT_TRUE(ll[0].terminaEnCR());
    }
    driver->Respuesta1(QString(), CodigoResultado::SinRespuesta);
    EXPECT_EQ(destino.pesadas, QStringList{QString()});
    // The four failures give one closing entry with the code of the last, not one entry each.
    EXPECT_EQ(destino.codigos, QList<int16_t>{6});
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
}

TEST_F(Ie152Test, AFailureAfterTheRequestBreaksTheDownloadOffAtOnce) {
    const struct {
        int paso; // 8 listening, 9 after an acknowledgement, 10 after the end's acknowledgement
        int16_t res;
    } casos[] = {{8, 6}, {9, 23}, {10, 5}};
    for (const auto& c : casos) {
        activar();
        // Empties the lists but keeps the address, so the entries of the last round cannot hide a
        // missing one in this round.
        destino = DestinoGrabador();
        driver->RecuPesadas(&destino);
        // An acknowledgement alone leaves the driver listening for the first weighing; the two
        // answers below carry a second frame that takes it one step further.
        if (c.paso == 8) driver->Respuesta1(deIndicador(10, 6), 0);
        if (c.paso == 9) driver->Respuesta1(deIndicador(10, 6) + deIndicador(11, 53, "x"), 0);
        if (c.paso == 10) driver->Respuesta1(deIndicador(10, 6) + deIndicador(11, 26), 0);
        ASSERT_EQ(driver->PasoDialogo(), c.paso);
        tomar();
        driver->Respuesta1(QString(), c.res);
        // For step 10 the end was already delivered with code 0 when command 26 came. The failed
        // acknowledgement then adds a second empty text with code 5, so a receiver must be ready
        // for two.
        EXPECT_EQ(destino.pesadas.last(), QString()) << c.paso;
        EXPECT_EQ(destino.codigos.last(), c.res) << c.paso;
        // No repeat here: the four attempts apply to the request only, and once the indicator has
        // answered, the first failure is final.
        EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});
        EXPECT_EQ(driver->PasoDialogo(), ie152::SinIntercambio);
    }
}

TEST_F(Ie152Test, NoDownloadOrErasureStartsWhileAnotherExchangeIsUnderWay) {
    activar();
    driver->ImprimLin(0, QStringLiteral("x"), &impresora1);
    tomar();
    driver->RecuPesadas(&destino);
    driver->BorrarPesadas(&destino);
    // Both requests are dropped without any answer, not even an error code, and they are not kept
    // for later. The print line's exchange goes on untouched.
    EXPECT_TRUE(tomar().isEmpty());
    EXPECT_TRUE(destino.pesadas.isEmpty());
    EXPECT_TRUE(destino.borrados.isEmpty());
    EXPECT_EQ(driver->PasoDialogo(), ie152::LineaEnviada);
}

TEST_F(Ie152Test, TheErasureAnswers0OnANewAcknowledgementAnd7Otherwise) {
    activar();
    driver->BorrarPesadas(&destino);
    QList<Llamada> ll = tomar();
    ASSERT_EQ(nombres(ll), QStringList{"Pregunta1"});
    EXPECT_EQ(ll[0].s, alIndicador(0x21, 54));
    EXPECT_EQ(ll[0].w, 13);
    EXPECT_TRUE(ll[0].e.isEmpty());
    // another indicator's answer: the question stays and goes out again
    driver->Respuesta1(txt(SimulatedIE152::frame(2, kOrdenador, 4, 6)), 0);
    EXPECT_TRUE(tomar().isEmpty());
    EXPECT_TRUE(destino.borrados.isEmpty());
    driver->Respuesta1(deIndicador(4, 6), 0);
    EXPECT_EQ(destino.borrados, QList<int16_t>{0});
    EXPECT_EQ(nombres(tomar()), QStringList{"CerrarProtocolo"});

    // In turn: the number accepted last, a wrong command, an acknowledgement with data, and no
    // frame. Each ends the erasure with 7 straight away, where a print line would be repeated
    // first.
    const QString malas[] = {deIndicador(4, 6), deIndicador(5, 54), deIndicador(6, 6, "x"), txt("bad\r")};
    for (const QString& r : malas) {
        // Starts a new erasure each time, which works only because the bad answer before has
        // already closed its exchange.
        driver->BorrarPesadas(&destino);
        driver->Respuesta1(r, 0);
    }
    EXPECT_EQ(destino.borrados, (QList<int16_t>{0, 7, 7, 7, 7}));
    EXPECT_TRUE(destino.vacias);
}

TEST_F(Ie152Test, TheErasureRequestIsSentFourTimesAtMost) {
    activar();
    driver->BorrarPesadas(&destino);
    const QString trama = tomar()[0].s;
    for (int i = 0; i < 3; ++i) {
        // A question that could not be sent is repeated like one without an answer, three times
        // with the same frame; the fourth failure passes on its own code, 23.
        driver->Respuesta1(QString(), CodigoResultado::NoTransmitido);
        EXPECT_EQ(tomar()[0].s, trama);
    }
    driver->Respuesta1(QString(), CodigoResultado::NoTransmitido);
    EXPECT_EQ(destino.borrados, QList<int16_t>{23});
}

} // namespace
