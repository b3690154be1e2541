// The TRF1 driver step by step on a virtual clock: the test plays the line and looks at every
// frame the driver queues on it.
#include "compat/trebuc/ficheroini.h"
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "lineaprueba.h"
#include "startup/almacenini.h"
#include "startup/configdispositivos.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "terminals/wiftrf1.h"

namespace {

// Checks the driver's commands, retries, polls, pauses and dialogue without real time or a real
// port. The helpers here build the frames of both directions; a test activates a driver, takes the
// frames it queued on the line, plays the terminal's answer and looks at what the owner or the
// printer heard. Commands travel in cola1 and polls in cola2, and each has its own answering call,
// so the two can be out together. Time moves when a test advances the clock, and configuration and
// pauses must be in place before activar.
QByteArray orden(const QByteArray& letras, const QByteArray& datos = {}) {
    return "\x01\x02" + letras + datos + "\x03";
}
// An accepted command comes back as its own three letters followed by 0x06; nak differs in
// carrying 0x15.
QByteArray ack(const QByteArray& letras) {
    return "\x01\x02" + letras + "\x06\x03";
}
QByteArray nak(const QByteArray& letras) {
    return "\x01\x02" + letras + "\x15\x03";
}
// The answer to a card poll. Empty data is still a good answer: the reader works and holds no
// card.
QByteArray tarjeta(const QByteArray& datos) {
    return "\x01TDT\x02" + datos + "\x03";
}
const QByteArray kSondeoLector = orden("TDT");
const QByteArray kSondeoTeclado = orden("KT0");
// Display lines are padded to 20 characters, so the terminal overwrites whatever a longer earlier
// text left behind. Text over 20 would not be cut here.
QByteArray linea20(const char* s) {
    return QByteArray(s).leftJustified(20, ' ');
}

// A platform as the terminal sees it.
class PlataformaPrueba : public AmoPrueba, public AmoTerminal {
public:
    int32_t Estado() const override { return 1; }
    float Peso() const override { return peso; }
    bool Esta() const override { return esta; }
    trebuc::Variant ControlExterno(const QString&, trebuc::Variant&) override {
        return trebuc::Variant(false);
    }
    void ForzarReferente(int16_t, int32_t) override {}
    // The dialogue gets refusals from these stubs, so the tests here reach its display and polling
    // steps and not a complete weighing.
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override { return false; }
    trebuc::Variant FaseOrdenCarga(const QString&, int16_t) override { return trebuc::Variant(false); }
    // Tests change these two fields between polls; the driver sees them through Peso and Esta when
    // it handles the next answer.
    float peso = 1520.0f;
    bool esta = true;
};

class WifTRF1Test : public TerminalTest {
protected:
    // The two waits differ on purpose, 1000 against 4000, so that a frame's wait shows which of
    // them the driver chose for it.
    void SetUp() override {
        TerminalTest::SetUp();
        AlmacenIni::setFolder(carpeta.path());
        AlmacenIni::installForFicheroIni();
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = 17;
        c.TimeOut = 1000;
        c.TmOut_2 = 4000;
        c.CaracteresProtocolo = QStringLiteral("1");
        c.CortadorPapel = 2;
    }
    // The store and its folder are global, so both are reset here; otherwise the next test would
    // go on using this one's temporary folder.
    void TearDown() override {
        FicheroIni::setStore(nullptr);
        AlmacenIni::setFolder(QString());
        TerminalTest::TearDown();
    }
    // With an owner that is no platform the dialogue does not run: the driver alone.
    WifTRF1& activar(int16_t nb = 0, AmoIndicador* amo = nullptr) {
        // Activating the same number twice replaces the earlier driver. WhoAmI comes after the
        // configuration is set, because the driver takes its address and its pauses at that point.
        auto& d = drivers[nb];
        d = std::make_unique<WifTRF1>(reserva, &reloj);
        d->WhoAmI(nb, true);
        d->ElAmo(amo ? amo : &plataforma);
        return *d;
    }
    // Call it before activar: pauses written later are not seen by a driver that is already
    // active.
    void pausas(const QByteArray& cuerpo) {
        carpeta.write(QString::fromLatin1(AlmacenIni::NombreFicheroPrincipal), "[PausasWifols]\r\n" + cuerpo);
    }

    TempFolder carpeta;
    VirtualClock reloj;
    PlataformaPrueba plataforma;
    AmoPrueba sinDialogo;
    // Declared last, so the drivers are destroyed first, while the clock and the owners they point
    // to still exist.
    std::map<int16_t, std::unique_ptr<WifTRF1>> drivers;
};

// The first character picks the size and is removed: 1 gives PIG with 12 characters, 2 gives PIS
// with 6. Text without such a digit goes whole as PIN with 24, and an empty line becomes PA1.
TEST_F(WifTRF1Test, PrintLinesGoBySizeAndTheTicketEndsWithThePaperCheck) {
    WifTRF1& t = activar();
    ImpresoraPrueba impresora;
    struct Caso {
        const char* s;
        QByteArray trama;
    } casos[] = {
        {"1ABC", orden("PIG", "ABC         ")},
        {"2", orden("PIS", "      ")},
        {"ABC", orden("PIN", "ABC                     ")},
        {"", orden("PA1")},
    };
    for (const Caso& c : casos) {
        t.ImprimLin(3, QString::fromLatin1(c.s), &impresora);
        ASSERT_EQ(linea->tomarEnviadas(), QList<QByteArray>{c.trama}) << c.s;
        EXPECT_EQ(linea->cola1.first().espera, 4000);
        // Skipping the address and 0x02 leaves the command's three letters, which the
        // acknowledgement has to repeat.
        linea->responder1(ack(c.trama.mid(2, 3)));
    }
    EXPECT_EQ(impresora.renglones, (QList<int16_t>{0, 0, 0, 0}));

    t.ConfirmarImpresion(&impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PDP")});
    // The paper check waits TimeOut, while the printed lines above wait the longer TmOut_2.
    EXPECT_EQ(linea->cola1.first().espera, 1000);
    linea->responder1(ack("PDP"));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PF1")}) << "a cutter";
    linea->responder1(ack("PF1"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
}

TEST_F(WifTRF1Test, PaperEndWithoutCutterAndPaperFault) {
    CfgIndicadores()[0].CortadorPapel = 0;
    WifTRF1& t = activar();
    ImpresoraPrueba impresora;
    t.ConfirmarImpresion(&impresora);
    linea->responder1(ack("PDP"));
    // The end of the ticket depends on CortadorPapel: 0 gives PF0 here, where the 2 set by the
    // fixture gives PF1.
    EXPECT_EQ(linea->cabeza1(), orden("PF0"));
    linea->responder1(ack("PF0"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});

    // The first ticket's PDP and PF0 are dropped, so the check below sees the second ticket alone.
    linea->tomarEnviadas();
    t.ConfirmarImpresion(&impresora);
    linea->responder1(nak("PDP")); // out of paper
    EXPECT_EQ(impresora.confirmaciones.last(), CodigoResultado::ImpresionFallida);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PDP")}) << "no paper end";
    // A refused paper check is final: one PDP goes out, with none of the repeats a refused display
    // line gets, and the driver is free for the next command.
    EXPECT_EQ(t.OrdenEnCurso(), WifTRF1::Ninguna);
}

TEST_F(WifTRF1Test, UnansweredCommandGoesFourTimesThenItsOwnerHearsSix) {
    WifTRF1& t = activar();
    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("1X"), &impresora);
    // Four sends in all, the first and three repeats. The printer hears nothing until the fourth
    // goes unanswered, and then hears once.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linea->cola1.first().espera, 4000);
        linea->responder1({}, CodigoResultado::SinRespuesta);
    }
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>(4, orden("PIG", "X           ")));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{6});
    EXPECT_TRUE(linea->cola1.isEmpty());

    // a display's retries wait TmOut_2, its first send TimeOut
    t.MostrarVisor(QStringLiteral("A"), QStringLiteral("B"), 0);
    EXPECT_EQ(linea->cola1.first().espera, 1000);
    linea->responder1(nak("LV1"));
    EXPECT_EQ(linea->cola1.first().espera, 4000);
}

TEST_F(WifTRF1Test, OutputsSendTheLowDigitAndAnswerTheirOwner) {
    WifTRF1& t = activar();
    ManiobraPrueba maniobra;
    t.EnvioOrdenManiobra(43, &maniobra);
    // The digit is hexadecimal: 43 is 0x2B, so its low digit is B and the command is RMB. Output 1
    // gives RM1.
    EXPECT_EQ(linea->cabeza1(), orden("RMB"));
    linea->responder1(ack("RMB"));
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{0});
}

TEST_F(WifTRF1Test, DisplayRequestsWhileBusyGiveOneSequenceWithTheNewerLines) {
    WifTRF1& t = activar();
    ManiobraPrueba maniobra;
    t.EnvioOrdenManiobra(1, &maniobra);
    t.MostrarVisor(QStringLiteral("VIEJO"), QStringLiteral("1"), 0);
    // The display holds one pending request, not a queue. This one replaces VIEJO before RM1 is
    // answered, so VIEJO never reaches the line.
    t.MostrarVisor(QStringLiteral("NUEVO"), QStringLiteral("2"), 1);
    linea->tomarEnviadas();
    linea->responder1(ack("RM1"));
    // a failed first line does not stop the second
    for (int i = 0; i < 4; ++i)
        linea->responder1(nak("LV1"));
    linea->responder1(ack("LV2"));
    linea->responder1(ack("K0F"));
    const QList<QByteArray> enviadas = linea->tomarEnviadas();
    // LV1 uses up its four sends, then LV2 and K0F still follow. The closing K0F belongs to
    // requests whose third argument is 1; with 0 the sequences in these tests end at LV2.
    EXPECT_EQ(enviadas, (QList<QByteArray>{orden("LV1", linea20("NUEVO")), orden("LV1", linea20("NUEVO")),
                                           orden("LV1", linea20("NUEVO")), orden("LV1", linea20("NUEVO")),
                                           orden("LV2", linea20("2")), orden("K0F")}));
    // the first line never reached the terminal: the same lines go again
    t.MostrarVisor(QStringLiteral("NUEVO"), QStringLiteral("2"), 1);
    linea->responder1(ack("LV1"));
    linea->responder1(ack("LV2"));
    linea->responder1(ack("K0F"));
    EXPECT_EQ(linea->tomarEnviadas(),
              (QList<QByteArray>{orden("LV1", linea20("NUEVO")), orden("LV2", linea20("2")), orden("K0F")}));
    // taken: the same lines again send nothing
    t.MostrarVisor(QStringLiteral("NUEVO"), QStringLiteral("2"), 1);
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
}

TEST_F(WifTRF1Test, AFailedKeypadModeOrActivityIsSentAgainAtTheNextRequest) {
    WifTRF1& t = activar();
    t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
    linea->responder1(ack("LV1"));
    linea->responder1(ack("LV2"));
    // Both lines were accepted and K0F alone fails, yet the request counts as not shown: the same
    // call below sends LV1 and LV2 again along with K0F.
    for (int i = 0; i < 4; ++i)
        linea->responder1({}, CodigoResultado::SinRespuesta);
    t.IndicarActividad(true);
    for (int i = 0; i < 4; ++i)
        linea->responder1(nak("LEA"));
    linea->tomarEnviadas();
    t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
    linea->responder1(ack("LV1"));
    linea->responder1(ack("LV2"));
    linea->responder1(ack("K0F"));
    t.IndicarActividad(true);
    linea->responder1(ack("LEA"));
    const QList<QByteArray> todo{orden("LV1", linea20("TIPO")), orden("LV2", linea20("")), orden("K0F"),
                                 orden("LEA")};
    EXPECT_EQ(linea->tomarEnviadas(), todo);
    t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
    t.IndicarActividad(true);
    // Now that each command has been acknowledged, repeating both requests costs no traffic.
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
}

TEST_F(WifTRF1Test, ATerminalThatAnswersAgainAfterFailedPollsIsShownEverythingAgain) {
    WifTRF1& t = activar(0, &sinDialogo);
    t.FreeRun(true);
    linea->responder2(tarjeta(""));
    t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
    linea->responder1(ack("LV1"));
    linea->responder1(ack("LV2"));
    linea->responder1(ack("K0F"));
    t.IndicarActividad(true);
    linea->responder1(ack("LEA"));
    linea->tomarEnviadas();
    // Two ways for a poll to fail: no answer at all, and an answer that arrives correctly but
    // carries TDX instead of the TDT that was asked.
    struct Caso {
        int16_t res;
        QByteArray rx;
    } fallos[] = {{CodigoResultado::SinRespuesta, {}}, {CodigoResultado::Correcto, "\x01TDX\x02\x03"}};
    for (const Caso& f : fallos) {
        // good polls alone change nothing
        reloj.advance(300);
        linea->responder2(tarjeta(""));
        t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
        t.IndicarActividad(true);
        EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
        // switched off (no answer, or garbage while it starts), then answering again
        for (int i = 0; i < 3; ++i) {
            reloj.advance(300);
            linea->responder2(f.rx, f.res);
        }
        reloj.advance(300);
        // The first good answer after failures makes the driver forget what it believes is on the
        // terminal, since a restarted terminal has lost its lines, keypad mode and activity state.
        // Requests identical to the previous ones therefore go out in full.
        linea->responder2(tarjeta(""));
        t.MostrarVisor(QStringLiteral("TIPO"), QString(), 1);
        t.IndicarActividad(true);
        linea->responder1(ack("LV1"));
        linea->responder1(ack("LV2"));
        linea->responder1(ack("K0F"));
        linea->responder1(ack("LEA"));
        const QList<QByteArray> todo{orden("LV1", linea20("TIPO")), orden("LV2", linea20("")), orden("K0F"),
                                     orden("LEA")};
        EXPECT_EQ(linea->tomarEnviadas(), todo) << f.res;
    }
}

TEST_F(WifTRF1Test, WhileDataAreKeyedTheCardIsReadEveryFewPolls) {
    WifTRF1& t = activar(0, &sinDialogo);
    t.FreeRun(true);
    linea->responder2(tarjeta("0042"));
    EXPECT_TRUE(t.TarjetaLeida());
    t.setEstadoDialogo(DialogoTRF1::Teclado);
    QList<QByteArray> sondeos;
    // Two full rounds. The card poll that closes the first still finds 0042; the one that closes
    // the second finds no card.
    for (int i = 0; i < 2 * WifTRF1::kCadaLector; ++i) {
        reloj.advance(300);
        sondeos << linea->cabeza2();
        if (linea->cabeza2() == kSondeoTeclado)
            linea->responder2("\x01KT0\x02\x15\x03");
        else
            linea->responder2(tarjeta(i < WifTRF1::kCadaLector ? "0042" : ""));
    }
    QList<QByteArray> esperados;
    // Counting from 1, each poll whose number is a multiple of kCadaLector goes to the reader and
    // the others to the keypad.
    for (int i = 1; i <= 2 * WifTRF1::kCadaLector; ++i)
        esperados << (i % WifTRF1::kCadaLector == 0 ? kSondeoLector : kSondeoTeclado);
    EXPECT_EQ(sondeos, esperados);
    EXPECT_EQ(t.TextoTarjeta(), QString()) << "the card was taken out";
    // Read and present are different things: an empty reader leaves the text empty, but the card
    // still counts as read.
    EXPECT_TRUE(t.TarjetaLeida());

    // a failed poll forgets the card without reading it; validating polls the keypad alone
    reloj.advance(300);
    linea->responder2({}, CodigoResultado::SinRespuesta);
    EXPECT_FALSE(t.TarjetaLeida());
    // While validating, the reader has no turn among the polls, so the flag cleared by the failed
    // poll stays false through two whole rounds.
    t.setEstadoDialogo(DialogoTRF1::Validando);
    for (int i = 0; i < 2 * WifTRF1::kCadaLector; ++i) {
        reloj.advance(300);
        ASSERT_EQ(linea->cabeza2(), kSondeoTeclado) << i;
        linea->responder2("\x01KT0\x02\x15\x03");
    }
    EXPECT_FALSE(t.TarjetaLeida());
}

TEST_F(WifTRF1Test, RequestsDuringADisplaySequenceAreNotLost) {
    WifTRF1& t = activar();
    t.MostrarVisor(QStringLiteral("A"), QStringLiteral("B"), 0);
    linea->responder1(ack("LV1"));
    // The request arrives in the middle of a sequence. A and B are finished first and C and D
    // follow as a sequence of their own, so the two requests never mix on the display.
    t.MostrarVisor(QStringLiteral("C"), QStringLiteral("D"), 0); // while line 2 is out
    linea->responder1(ack("LV2"));
    linea->responder1(ack("LV1"));
    linea->responder1(ack("LV2"));
    t.BorrarVisor();
    linea->responder1(ack("LB3"));
    t.MostrarVisor(QStringLiteral("C"), QStringLiteral("D"), 0); // shown again after a clear
    // The list ends at LV1 because that last command is still unanswered; its LV2 would follow the
    // acknowledgement.
    EXPECT_EQ(
        linea->tomarEnviadas(),
        (QList<QByteArray>{orden("LV1", linea20("A")), orden("LV2", linea20("B")), orden("LV1", linea20("C")),
                           orden("LV2", linea20("D")), orden("LB3"), orden("LV1", linea20("C"))}));
}

TEST_F(WifTRF1Test, ResetsSendOnlyWhenThereIsSomethingToForget) {
    WifTRF1& t = activar();
    // No card has been read and no keypad data taken, so these send nothing. Passing true makes
    // ResetTeclado send KI0 regardless.
    t.ResetTarjeta();
    t.ResetTeclado();
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    t.ResetTeclado(true);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("KI0")});
    linea->responder1(ack("KI0"));

    t.FreeRun(true);
    linea->responder2(tarjeta("0042"));
    t.ResetTarjeta();
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("TBT")});
    // The card is forgotten at once, before the terminal has answered TBT.
    EXPECT_EQ(t.Tarjeta().toString(), QString());
}

TEST_F(WifTRF1Test, PollsFollowEachAnswerAfterTheIntervalNeverTwoAtOnce) {
    pausas("Lectura=100\r\n");
    plataforma.peso = 100; // below the minimum: the dialogue leaves the card alone
    WifTRF1& t = activar();
    t.FreeRun(true);
    ASSERT_EQ(linea->cola2.size(), 1);
    EXPECT_EQ(linea->cabeza2(), kSondeoLector);
    EXPECT_EQ(linea->cola2.first().espera, 1000);
    linea->responder2(tarjeta(" 0042 "));
    // A good poll reports its result first and the weight after it; the last number of the E event
    // is the result code.
    EXPECT_EQ(plataforma.tomar(), (QStringList{"E 0 0", "V 1 0 1 0 0"}));
    EXPECT_EQ(t.Tarjeta().toString(), QStringLiteral("0042"));
    // The terminal does not weigh, so its own weight is 0 after a good poll, while PesoPlataforma
    // passes on the 100 of the owner.
    EXPECT_EQ(t.Peso().toInteger(), 0);
    EXPECT_EQ(t.PesoPlataforma(), 100.0f);
    EXPECT_TRUE(t.EstaPlataforma());
    EXPECT_TRUE(linea->cola2.isEmpty());
    // The next poll is timed from the answer, not from the previous send: 300 ms plus the
    // configured 100 make 400, so nothing may be out at 399.
    reloj.advance(399);
    EXPECT_TRUE(linea->cola2.isEmpty()) << "300 ms and the reading pause";
    reloj.advance(1);
    ASSERT_EQ(linea->cola2.size(), 1);

    struct Caso {
        QByteArray rx;
        int16_t res;
        QString informe;
        bool leido;
    } casos[] = {
        {tarjeta(""), 0, "E 0 0", true},
        {{}, CodigoResultado::SinRespuesta, "E 0 6", false},
        {"\x01TDX\x02\x03", 0, "E 0 7", false},
        {"\x05TDT\x02\x03", 0, "E 0 7", false}, // another address
    };
    for (const Caso& c : casos) {
        linea->responder2(c.rx, c.res);
        EXPECT_EQ(plataforma.tomar().value(0), c.informe);
        // Null means the last poll failed. An empty card from a good poll is not null, which is
        // how callers tell no card from no answer.
        EXPECT_EQ(t.Peso().isNull(), !c.leido);
        EXPECT_EQ(t.Tarjeta().isNull(), !c.leido);
        if (c.leido) {
            EXPECT_EQ(t.Tarjeta().toString(), QString());
        }
        // Failed polls keep the same 400 ms rhythm; an error neither stops the polling nor speeds
        // it up.
        reloj.advance(400);
        EXPECT_EQ(linea->cola2.size(), 1);
    }
}

TEST_F(WifTRF1Test, KeypadIsPolledWhileTheDialogueAsksForData) {
    pausas("Lectura=100\r\n");
    WifTRF1& t = activar(0, &sinDialogo);
    t.FreeRun(true);
    linea->responder2(tarjeta("0042"));
    // The states are set by hand, which works because this owner runs no dialogue that would move
    // them on.
    for (const int16_t estado : {6, 10}) {
        t.setEstadoDialogo(estado);
        reloj.advance(300); // no reading pause before the keypad poll
        ASSERT_EQ(linea->cabeza2(), kSondeoTeclado) << estado;
        // The literal is split because a hex escape takes every hex digit after it: joined, the 1
        // and 2 would become part of the 0x02 escape.
        linea->responder2("\x01KT0\x02"
                          "12\r\x03");
        EXPECT_EQ(t.Acepto().Buffer(), QStringLiteral("12"));
        EXPECT_EQ(t.Tarjeta().toString(), QStringLiteral("0042")) << "the card is not refreshed";
    }
    t.setEstadoDialogo(0);
    reloj.advance(400);
    EXPECT_EQ(linea->cabeza2(), kSondeoLector);
}

TEST_F(WifTRF1Test, StopThenStartBeforeTheAnswerSendsNoExtraPoll) {
    WifTRF1& t = activar();
    t.FreeRun(true);
    t.FreeRun(false);
    t.FreeRun(true);
    // The poll of the first start is still unanswered, so the restart adopts it instead of sending
    // a second one.
    EXPECT_EQ(linea->sondeos.size(), 1);
    linea->responder2(tarjeta(""));
    reloj.advance(300);
    EXPECT_EQ(linea->sondeos.size(), 2);

    t.FreeRun(false);
    // The answer to the poll that was out when polling stopped is taken, but it schedules no
    // other.
    linea->responder2(tarjeta(""));
    reloj.advance(1000);
    EXPECT_EQ(linea->sondeos.size(), 2) << "stopped";
    EXPECT_EQ(t.Estado(), IndicadorEnLinea::Parado);
}

TEST_F(WifTRF1Test, PausesHoldTheTerminalAndNothingElse) {
    pausas("Linea=500\r\n");
    CfgCanales()[1].UsoCanal = 1;
    // A copy and not a reference, since the resize below may move the elements.
    CfgIndicador segundo = CfgIndicadores()[0];
    segundo.Canal = 1;
    CfgIndicadores().resize(2);
    CfgIndicadores()[1] = segundo;
    WifTRF1& t = activar(0, &sinDialogo);
    WifTRF1& otro = activar(1, &sinDialogo);
    LineaPrueba& linea1 = *lineas.at(1);
    t.FreeRun(true);
    otro.FreeRun(true);
    linea->responder2(tarjeta(""));
    linea1.responder2(tarjeta(""));

    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("1A"), &impresora); // returns at once
    EXPECT_TRUE(linea->cola1.isEmpty());
    EXPECT_TRUE(t.EnPausa());
    t.MostrarVisor(QStringLiteral("X"), QString(), 0); // waits behind the pause
    // At 300 ms both polls are due. The second terminal sends its own; the first is held until 500
    // ms, reached by the 199 and the 1 below.
    reloj.advance(300);
    EXPECT_EQ(linea1.cola2.size(), 1) << "the other terminal polls meanwhile";
    EXPECT_TRUE(linea->cola2.isEmpty()) << "this one's poll waits for the pause";
    reloj.advance(199);
    EXPECT_TRUE(linea->cola1.isEmpty());
    reloj.advance(1);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PIG", "A           ")});
    EXPECT_EQ(linea->cola2.size(), 1) << "the poll held by the pause follows it";
    linea->responder1(ack("PIG"));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    // The display line goes as soon as PIG is answered: the Linea pause delays printed lines, not
    // this command.
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("LV1", linea20("X"))});
}

TEST_F(WifTRF1Test, PollingStartedInAPauseBeginsWhenItEnds) {
    pausas("Linea=500\r\n");
    WifTRF1& t = activar();
    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("1A"), &impresora);
    // Polling starts 0 ms into a 500 ms pause, so its first poll waits and then leaves together
    // with the printed line.
    t.FreeRun(true);
    EXPECT_TRUE(linea->cola2.isEmpty());
    reloj.advance(500);
    EXPECT_EQ(linea->cabeza1(), orden("PIG", "A           "));
    EXPECT_EQ(linea->cabeza2(), kSondeoLector);
}

TEST_F(WifTRF1Test, DriverDeactivatedInAPauseIsNotReapedBeforeItsFrameIsAnswered) {
    pausas("Linea=500\r\n");
    WifTRF1& t = activar();
    ImpresoraPrueba impresora;
    t.ImprimLin(3, QStringLiteral("1A"), &impresora);
    t.WhoAmI(0, false);
    // A driver may be destroyed once Zombi is true. The line held by the pause blocks that, and so
    // does its unanswered frame later, because the printer is still owed its answer.
    EXPECT_FALSE(t.Zombi());
    reloj.advance(500);
    ASSERT_EQ(linea->cola1.size(), 1);
    EXPECT_FALSE(t.Zombi());
    linea->responder1(ack("PIG"));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    EXPECT_TRUE(t.Zombi());
}

TEST_F(WifTRF1Test, PausesAreReadAtActivationAndWrittenBackAtDeactivation) {
    // The leading number counts: a space before it and letters after it are ignored, and a
    // negative value is kept. A value too large for the field gives 0, as does a missing key.
    pausas("Linea= 50x\r\nPapel=-3\r\nDisplay=99999999999\r\n");
    WifTRF1& t = activar();
    EXPECT_EQ(t.PausasActuales().Linea, 50);
    EXPECT_EQ(t.PausasActuales().Papel, -3);
    EXPECT_EQ(t.PausasActuales().Display, 0) << "out of range";
    EXPECT_EQ(t.PausasActuales().Lectura, 0);
    t.WhoAmI(0, false);
    // Saving the other sections must leave the pauses written at deactivation in place.
    ASSERT_TRUE(GrabarGeneral()); // the program rewrites its own sections
    ASSERT_TRUE(GrabarIndicadores());
    FicheroIni ini;
    ini.Fichero = AlmacenIni::RutaFicheroPrincipal();
    ini.Seccion = QStringLiteral("PausasWifols");
    EXPECT_EQ(ini.Valor(QStringLiteral("Linea")), QStringLiteral("50"));
    EXPECT_EQ(ini.Valor(QStringLiteral("Papel")), QStringLiteral("-3"));
    // Keys absent from the file are written too, with the 0 that stood in for them.
    EXPECT_EQ(ini.Valor(QStringLiteral("Flush")), QStringLiteral("0"));
    EXPECT_EQ(ini.Valor(QStringLiteral("Lectura")), QStringLiteral("0"));
}

TEST_F(WifTRF1Test, DeactivationClearsTheDisplayAndStopsPolling) {
    WifTRF1& t = activar();
    t.FreeRun(true);
    t.IndicarActividad(true);
    linea->responder1(ack("LEA"));
    linea->tomarEnviadas();
    t.WhoAmI(0, false);
    // The display is cleared first; LEB follows its acknowledgement, as activity had been switched
    // on.
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("LB3")});
    linea->responder1(ack("LB3"));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("LEB")});
    linea->responder1(ack("LEB"));
    // Both commands are answered, but the unanswered poll still holds the driver. Its answer is
    // consumed without an event, and then the driver can go.
    EXPECT_FALSE(t.Zombi()) << "its poll is still out";
    linea->responder2(tarjeta("9"));
    EXPECT_TRUE(plataforma.tomar().isEmpty()) << "a deactivated driver reports nothing";
    EXPECT_TRUE(t.Zombi());
}

TEST_F(WifTRF1Test, AddressComesFromTheFirstProtocolCharacter) {
    // The first number is the address as a character code: 65 is the letter A, which replaces the
    // 0x01 seen in the other tests.
    CfgIndicadores()[0].CaracteresProtocolo = QStringLiteral("65,2");
    WifTRF1& t = activar();
    t.FreeRun(true);
    EXPECT_EQ(linea->cabeza2(), QByteArray("A\x02TDT\x03"));
}

TEST_F(WifTRF1Test, DialogueStepsSendOnlyWhatChanged) {
    Literal::Catalogo().CargarTextosBase();
    General().DecimalesPeso = 0;
    CfgIndicadores()[0].DisplayReposo1 = QStringLiteral("BASCULA");
    plataforma.peso = 0;
    WifTRF1& t = activar();
    t.FreeRun(true);
    // One step of the dialogue: set the platform, answer the poll that is out, let the next one
    // fall due, then acknowledge commands until none is left. The limit of 10 ends the loop if the
    // driver keeps sending.
    const auto responder = [&](float peso, bool esta = true) {
        plataforma.peso = peso;
        plataforma.esta = esta;
        linea->responder2(tarjeta(""));
        reloj.advance(300);
        QList<QByteArray> enviadas;
        // every command of the step answered in turn
        for (int n = 0; n < 10 && !linea->cola1.isEmpty(); ++n) {
            const QByteArray f = linea->cabeza1();
            enviadas << f;
            linea->responder1(ack(f.mid(2, 3)));
        }
        return enviadas;
    };
    EXPECT_EQ(responder(0), (QList<QByteArray>{orden("LV1", linea20("BASCULA")), orden("LV2", linea20(""))}))
        << "idle: no activity change to send";
    EXPECT_TRUE(responder(0).isEmpty());
    EXPECT_EQ(responder(30), (QList<QByteArray>{orden("LV1", linea20("P. INSUFICIENTE")), orden("LV2", linea20("")),
                                                orden("LEA")}));
    EXPECT_EQ(responder(980), (QList<QByteArray>{orden("LV1", linea20("PESO:     980 kg")),
                                                 orden("LV2", linea20("APROXIME TARJETA"))}));
    EXPECT_TRUE(responder(980).isEmpty());
    // Both lines are sent although the first alone changed: a display request goes out whole or
    // not at all.
    EXPECT_EQ(responder(981, false), (QList<QByteArray>{orden("LV1", linea20("PESO INESTABLE")),
                                                        orden("LV2", linea20("APROXIME TARJETA"))}));
    // Leaving the platform takes two polls. The first falls to the insufficient weight step with
    // activity still on; the second returns to rest and switches it off with LEB.
    EXPECT_EQ(responder(0), (QList<QByteArray>{orden("LV1", linea20("P. INSUFICIENTE")), orden("LV2", linea20(""))}));
    EXPECT_EQ(responder(0), (QList<QByteArray>{orden("LV1", linea20("BASCULA")), orden("LV2", linea20("")),
                                               orden("LEB")}));
}

} // namespace

namespace {

// Two printer records on one terminal: the entry printer's line is on the line when the exit
// printer asks for its own. Each answer reaches the printer that asked, in the order asked.
TEST_F(WifTRF1Test, TwoPrintersOnTheTerminalEachHearTheirOwnAnswers) {
    WifTRF1& t = activar(0, &sinDialogo);
    ImpresoraPrueba entrada, salida;
    // Seven letters padded to 20 by the helper plus four spaces make the 24 of a normal line.
    t.ImprimLin(3, QStringLiteral("ENTRADA"), &entrada);
    t.ImprimLin(3, QStringLiteral("SALIDA"), &salida);
    // The exit printer now has a line and a paper check waiting while the entry printer's line is
    // out, so one frame is on the line.
    t.ConfirmarImpresion(&salida);
    ASSERT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PIN", linea20("ENTRADA") + "    ")});
    linea->responder1(ack("PIN"));
    EXPECT_EQ(entrada.renglones, QList<int16_t>{0});
    EXPECT_TRUE(salida.renglones.isEmpty()) << "its line is still to go";
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{orden("PIN", linea20("SALIDA") + "    ")});
    // Asked after the exit printer's check, so it takes its turn behind that one.
    t.ConfirmarImpresion(&entrada);
    linea->responder1(ack("PIN"));
    EXPECT_EQ(salida.renglones, QList<int16_t>{0});
    // The first PDP and PF1 complete the exit printer's ticket; the second PDP already belongs to
    // the entry printer, which hears nothing until its own PF1.
    for (const char* l : {"PDP", "PF1", "PDP"})
        linea->responder1(ack(l));
    EXPECT_EQ(salida.confirmaciones, QList<int16_t>{0});
    EXPECT_TRUE(entrada.confirmaciones.isEmpty());
    linea->responder1(ack("PF1"));
    EXPECT_EQ(entrada.confirmaciones, QList<int16_t>{0});
    EXPECT_EQ(entrada.renglones.size(), 1);
    EXPECT_EQ(salida.renglones.size(), 1);
}

} // namespace
