// The posts' shared machinery, step by step: the test plays the line and looks at every frame
// the driver queues on it.
#include "devices/codigoresultado.h"
#include "lineaprueba.h"
#include "peer/simulatedposte.h"
#include "posteprueba.h"
#include "support/virtualclock.h"

namespace {

// Requests to the post open with STX and '1', its answers with STX and '0'; the next digit names
// the command. The literal is split because a C++ hex escape takes in every hex digit that follows
// it, so "\x0210" would not be STX followed by "10".
const QByteArray kSondeo("\x02"
                         "10\x03");
// Builds a well-formed answer to one command: respuesta('4', "0") gives STX, "040", ETX. The
// letter has to match the command on the line, otherwise the driver counts the answer as malformed
// and sends the command again.
QByteArray respuesta(char letra, const QByteArray& extra = {}) {
    return QByteArray("\x02"
                      "0") +
           letra + extra + '\x03';
}
// The display takes one field of 40 characters, two lines of 20 padded with blanks. The checksum
// covers the text alone, without the "11" in front. leftJustified does not cut, so a line longer
// than 20 would shift the rest of the frame.
QByteArray display(const char* l1, const char* l2) {
    const QByteArray d = QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' ');
    return "\x02"
           "11" +
           d + SimulatedPoste::checksum(d) + '\x03';
}
// A good short record, which the tests expect to be read as a stable weight of 2 and card "1234".
// The card field is 16 characters wide and its trailing blanks are dropped on reading.
const QByteArray kRegistro2 = SimulatedPoste::recordFrom("5000100010", "1234            ");

// linea plays the line with two queues: cola1 carries the commands and cola2 the polls, so a test
// can answer either one while the other is still waiting.
class PosteMicrogramTest : public TerminalTest {
protected:
    // Index 0 is activated first and the owner is set afterwards; neither step puts a poll on the
    // line. Calling it again destroys the previous post, so a reference from an earlier call must
    // not be used after that.
    PostePrueba& activar(bool dosificador = false) {
        poste = std::make_unique<PostePrueba>(reserva, dosificador, &reloj);
        poste->WhoAmI(0, true);
        poste->ElAmo(&amo);
        return *poste;
    }
    // The post keeps a pointer to this clock. Members are destroyed in reverse order, so the clock
    // has to stay declared before the post.
    VirtualClock reloj;
    std::unique_ptr<PostePrueba> poste;
};

// The answer to one poll is what queues the next, with no clock step in between. The owner hears
// the status first ("E 0 0") and then the reading ("V ..."), and by then Peso and Tarjeta already
// give the new values.
TEST_F(PosteMicrogramTest, PollingStartsOnlyWhenAskedAndGoesOnAfterEachAnswer) {
    PostePrueba& p = activar();
    EXPECT_TRUE(linea->sondeos.isEmpty()) << "activation starts no poll";
    p.FreeRun(true);
    ASSERT_EQ(linea->cola2.size(), 1);
    EXPECT_EQ(linea->cabeza2(), kSondeo);
    EXPECT_EQ(linea->cola2.first().espera, 500);
    linea->responder2(kRegistro2);
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 1 0 0 2 0"}));
    EXPECT_EQ(linea->cola2.size(), 1) << "one poll at a time";
    EXPECT_EQ(p.Peso().toSingle(), 2.0f);
    EXPECT_EQ(p.Tarjeta().toString(), QStringLiteral("1234"));
    EXPECT_EQ(p.logicas, 1);
}

// A poll can fail in two ways: the line reports no answer, which gives error 6, or bytes arrive
// that do not form a valid record, which gives 7. Both must drop the old weight and card, so that
// nobody goes on working with a vehicle that may have left.
TEST_F(PosteMicrogramTest, FailedOrInvalidPollsReportAnErrorAndForgetTheReading) {
    PostePrueba& p = activar();
    EXPECT_TRUE(p.Peso().isNull());
    EXPECT_TRUE(p.Tarjeta().isNull());
    p.FreeRun(true);
    linea->responder2(kRegistro2);
    amo.tomar();

    // QByteArray shares its data until it is written to, so changing this copy leaves kRegistro2
    // intact for the good polls below.
    QByteArray malaSuma = kRegistro2;
    malaSuma[31] = '2';
    struct Caso {
        QByteArray rx;
        int16_t res;
        QString error;
    } casos[] = {
        {{}, CodigoResultado::SinRespuesta, "E 0 6"},
        {malaSuma, 0, "E 0 7"}, // wrong checksum
        {"\x02"
         "0\x03",
         0, "E 0 7"},                                                                // no record
        {SimulatedPoste::recordFrom("FFF70000F5", QByteArray(16, ' ')), 0, "E 0 7"}, // past 32 bits
    };
    for (const Caso& c : casos) {
        // Each case starts from a good reading. Without it the null checks below would pass merely
        // because the case before had already emptied the values.
        linea->responder2(kRegistro2);
        amo.tomar();
        linea->responder2(c.rx, c.res);
        EXPECT_EQ(amo.tomar(), QStringList{c.error}) << c.rx.toHex().constData();
        EXPECT_TRUE(p.Peso().isNull());
        EXPECT_TRUE(p.Tarjeta().isNull()) << "the card is forgotten";
        EXPECT_FALSE(p.LecturaValida());
    }
    // One good poll before the loop and one in each of the four cases make five; the failed polls
    // add none.
    EXPECT_EQ(p.logicas, 5) << "no station logic after a failed poll";
}

// The sign travels apart from the amount: against the record of weight 2 only the second value
// after the V changes, from 0 to 1, and the 2 stays. The post's own Peso gives 0 instead of a
// negative weight, and the reading still counts as stable.
TEST_F(PosteMicrogramTest, NegativeReadingReachesThePlatformAsReadButTheTerminalWeighsNothing) {
    PostePrueba& p = activar();
    p.FreeRun(true);
    linea->responder2(SimulatedPoste::recordFrom("5000900010", QByteArray(16, ' ')));
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 1 1 0 2 0"}));
    EXPECT_EQ(p.Peso().toSingle(), 0.0f);
    EXPECT_TRUE(p.Estable());
}

// The long record is accepted because PostePrueba, built with dosificador, returns true from
// admiteRegistroLargo. The extra fields do not reach the owner's message; the test sees them
// through datos, which leerCampo copies after the base class has read the record.
TEST_F(PosteMicrogramTest, DosingPostReadsItsLongRecord) {
    PostePrueba& p = activar(true);
    p.FreeRun(true);
    linea->responder2(SimulatedPoste::recordFrom("5000100010", "1234             12000"
                                                               "10"));
    EXPECT_EQ(amo.tomar(), (QStringList{"E 0 0", "V 1 0 0 2 0"}));
    EXPECT_EQ(p.datos.tarjeta, QStringLiteral("1234"));
    EXPECT_EQ(p.datos.numero, 12000);
    EXPECT_TRUE(p.datos.tecla1);
    EXPECT_EQ(p.datos.dosificando, 0);
}

// Stopping does not take back the poll already on the line. A restart before its answer must
// therefore go on with that poll; queuing another would leave two chains of polls running. sondeos
// counts the polls ever queued, cola2 those still waiting.
TEST_F(PosteMicrogramTest, StopThenStartBeforeTheAnswerKeepsOnePollGoing) {
    PostePrueba& p = activar();
    p.FreeRun(true);
    p.FreeRun(false);
    p.FreeRun(true);
    EXPECT_EQ(linea->sondeos.size(), 1);
    linea->responder2(kRegistro2);
    EXPECT_EQ(linea->sondeos.size(), 2);
    EXPECT_EQ(linea->cola2.size(), 1);

    // Here nothing restarts the driver, so the answer to the pending poll ends the chain and the
    // state becomes Parado.
    p.FreeRun(false);
    linea->responder2(kRegistro2);
    EXPECT_TRUE(linea->cola2.isEmpty()) << "stopped at the answer";
    EXPECT_EQ(p.Estado(), IndicadorEnLinea::Parado);
}

// Both a poll and a print line are out when the driver is deactivated. The owner must hear nothing
// more, but the printer still gets a result for its line, because otherwise it would wait for
// ever.
TEST_F(PosteMicrogramTest, DeactivatedDriverWithdrawsAndIsZombiOnceNoCommandRuns) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.FreeRun(true);
    p.ImprimLin(3, QStringLiteral("LINEA"), &impresora);
    p.WhoAmI(0, false);
    linea->responder2(kRegistro2);
    EXPECT_TRUE(amo.tomar().isEmpty()) << "a deactivated driver reports nothing";
    EXPECT_EQ(linea->supresiones, 1);
    EXPECT_TRUE(linea->cola1.isEmpty() && linea->cola2.isEmpty());
    // its print line left the line with it: the printer hears, and nothing is left running
    EXPECT_EQ(impresora.renglones, QList<int16_t>{CodigoResultado::NoTransmitido});
    EXPECT_TRUE(p.Zombi());
}

// With polling never started there is only the command to wait for. It is not withdrawn: it runs
// to its answer, the manoeuvre hears 0, and only then may the driver be discarded.
TEST_F(PosteMicrogramTest, DeactivatedWhileStoppedIsZombiOnceItsCommandIsAnswered) {
    PostePrueba& p = activar();
    ManiobraPrueba maniobra;
    p.pedirSalidas(1, &maniobra);
    p.WhoAmI(0, false);
    EXPECT_FALSE(p.Zombi());
    linea->responder1(respuesta('8'));
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{0});
    EXPECT_TRUE(p.Zombi());
}

TEST_F(PosteMicrogramTest, CommandGoesFourTimesThenItsOwnerHearsOnceAndIsReleased) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.ImprimLin(3, QStringLiteral("TOTAL"), &impresora);
    // The checksum is the low byte of the sum of the text's characters in two hex digits, and here
    // it covers "TOTAL" without the "12" in front.
    const QByteArray trama = "\x02"
                             "12TOTAL" +
                             SimulatedPoste::checksum("TOTAL") + '\x03';
    EXPECT_EQ(linea->cabeza1(), trama);
    EXPECT_EQ(linea->cola1.first().espera, 1500);
    EXPECT_EQ(p.OrdenEnCurso(), 1);
    // The first send and three repeats make four silences. The repeats are the same frame byte for
    // byte, and the printer hears a single 6 after the last one, not one for each attempt.
    for (int i = 0; i < 4; ++i)
        linea->responder1({}, CodigoResultado::SinRespuesta);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>(4, trama));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{6});
    EXPECT_EQ(p.OrdenEnCurso(), 0);
    EXPECT_TRUE(linea->cola1.isEmpty());

    // released: a later answer reaches nobody
    p.ConfirmarImpresion(nullptr);
    linea->responder1(respuesta('4', "0"));
    EXPECT_TRUE(impresora.confirmaciones.isEmpty());
}

// An answer that arrives but cannot be used costs one send, just as silence does. After the fourth
// the manoeuvre hears 7, where four silences would have given 6.
TEST_F(PosteMicrogramTest, MalformedAnswersToAnOutputsOrderGiveTheManoeuvreSeven) {
    PostePrueba& p = activar();
    ManiobraPrueba maniobra;
    p.pedirSalidas(5, &maniobra);
    EXPECT_EQ(linea->cabeza1(), QByteArray("\x02"
                                           "185"
                                           "35\x03"));
    EXPECT_EQ(p.OrdenEnCurso(), 5);
    // In order: a frame that starts with '1' like a request, one without its closing ETX, one with
    // an ETX ahead of the STX, and a well-formed answer to another command, letter '2' instead of
    // '8'.
    const QByteArray malas[] = {"\x02"
                                "18\x03",
                                "\x02"
                                "08",
                                "\x03\x02"
                                "08\x03",
                                "\x02"
                                "02\x03"};
    for (const QByteArray& m : malas)
        linea->responder1(m);
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{7});
    EXPECT_EQ(linea->tomarEnviadas().size(), 4);

    // a good answer after a bad one
    p.pedirSalidas(3, &maniobra);
    linea->responder1("\x02"
                      "18\x03");
    // Bytes ahead of the STX do not spoil an answer, so "zz" is skipped and the frame after it is
    // good. The bad answer before it used up one send and is not reported.
    linea->responder1("zz\x02"
                      "08\x03");
    EXPECT_EQ(maniobra.resultados, (QList<int16_t>{7, 0}));
}

// The character after the letter '4' is the result: '0' gives 0, and '1' gives 24 and sets
// ImpresionFallida. Its place is counted from the start of the frame found, not from the first
// byte received, so stray bytes in front must not move it.
TEST_F(PosteMicrogramTest, PrintCheckReadsTheResultAfterTheLetterOfTheAnswerFound) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    struct Caso {
        QByteArray rx;
        int16_t res;
        bool fallida;
    } casos[] = {
        {respuesta('4', "0"), 0, false},
        {respuesta('4', "1"), 24, true},
        {"0\x02"
         "041\x03",
         24, true}, // the fourth received character is the frame's "4"
        {"a\x02"
         "040\x03",
         0, false},
    };
    // The same driver runs through the cases, so the last one also shows that a good check clears
    // the failure left by the one before it.
    for (const Caso& c : casos) {
        p.ConfirmarImpresion(&impresora);
        EXPECT_EQ(linea->cabeza1(), QByteArray("\x02"
                                               "14\x03"));
        linea->responder1(c.rx);
        EXPECT_EQ(impresora.confirmaciones.takeLast(), c.res) << c.rx.constData();
        EXPECT_EQ(p.ImpresionFallida(), c.fallida);
    }
}

// Waiting commands do not go in the order asked but in that of ordenPendientes, "31248" for this
// post: reset '3', display '1', print line '2', print check '4', outputs '8'. Each kind has one
// place, so NUEVO replaces VIEJO before it was ever sent.
TEST_F(PosteMicrogramTest, PendingCommandsGoInTheirOrderWithTheNewestData) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.ImprimLin(3, QStringLiteral("A"), &impresora);
    p.pedirDisplay(QStringLiteral("VIEJO"), QStringLiteral("X"));
    p.pedirDisplay(QStringLiteral("NUEVO"), QStringLiteral("Y"));
    p.pedirReset();
    EXPECT_EQ(linea->tomarEnviadas().size(), 1) << "one command at a time";
    linea->responder1(respuesta('2'));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"\x02"
                                                        "13\x03"})
        << "reset first";
    linea->responder1(respuesta('3'));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{display("NUEVO", "Y")});
    linea->responder1(respuesta('1'));
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    EXPECT_EQ(p.OrdenEnCurso(), 0);
}

// The printer hears its result and asks for nothing more, so the line is free for the waiting
// display. An empty second line still goes out, as 20 blanks.
TEST_F(PosteMicrogramTest, DisplayAskedDuringAPrintLineGoesRightAfterItsAnswer) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.ImprimLin(3, QStringLiteral("A"), &impresora);
    p.pedirDisplay(QStringLiteral("HOLA"), QString());
    linea->tomarEnviadas();
    linea->responder1(respuesta('2'));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{display("HOLA", "")});
}

// A printer sends its ticket line by line, asking for the next one from inside the answer to the
// last. The driver must have finished with the old command before it calls the owner; if it
// cleared up afterwards it would wipe out the request just made.
TEST_F(PosteMicrogramTest, OwnerAskingTheNextLineInsideItsAnswerHasItSentAtOnce) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    QStringList ticket{QStringLiteral("L2"), QStringLiteral("L3")};
    // The lambda holds ticket, p and impresora by reference; they live to the end of the test,
    // past the last answer. Three lines and the check make the four frames expected below.
    impresora.alResponder = [&](int16_t) {
        if (!ticket.isEmpty())
            p.ImprimLin(3, ticket.takeFirst(), &impresora);
        else
            p.ConfirmarImpresion(&impresora);
    };
    p.pedirDisplay(QStringLiteral("D"), QString()); // waits behind the ticket's own requests
    linea->tomarEnviadas();
    linea->responder1(respuesta('1'));
    p.ImprimLin(3, QStringLiteral("L1"), &impresora);
    for (int i = 0; i < 3; ++i)
        linea->responder1(respuesta('2'));
    linea->responder1(respuesta('4', "0"));
    const QList<QByteArray> enviadas = linea->tomarEnviadas();
    ASSERT_EQ(enviadas.size(), 4);
    EXPECT_TRUE(enviadas[1].startsWith("\x02"
                                       "12L2"));
    EXPECT_TRUE(enviadas[2].startsWith("\x02"
                                       "12L3"));
    EXPECT_EQ(enviadas[3], QByteArray("\x02"
                                      "14\x03"));
    EXPECT_EQ(impresora.renglones, (QList<int16_t>{0, 0, 0}));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
}

// The outputs were asked for before the check, yet the check goes first, since '4' stands ahead of
// '8' in "31248".
TEST_F(PosteMicrogramTest, PendingPrintCheckIsServedRightAfterThePrintLine) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    ManiobraPrueba maniobra;
    p.pedirDisplay(QStringLiteral("D"), QString());
    p.pedirSalidas(1, &maniobra);
    p.ConfirmarImpresion(&impresora);
    linea->tomarEnviadas();
    linea->responder1(respuesta('1'));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"\x02"
                                                        "14\x03"});
}

// MostrarLineas sends only what differs from the text the post has taken. Four silences mean that
// A and B were not taken, so the same request sends them again; once answered, repeating it puts
// nothing on the line.
TEST_F(PosteMicrogramTest, LinesThePostDidNotTakeGoAgainAtTheNextRequest) {
    PostePrueba& p = activar();
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    for (int i = 0; i < 4; ++i)
        linea->responder1({}, CodigoResultado::SinRespuesta);
    linea->tomarEnviadas();
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{display("A", "B")});
    linea->responder1(respuesta('1'));
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty()) << "taken: nothing more";
}

// A post that was switched off comes back with a blank display and its keypad off, while the
// driver still remembers both as taken. Failed polls followed by a good record are the sign of
// this, and that memory must then be dropped.
TEST_F(PosteMicrogramTest, APostAnsweringAgainAfterFailedPollsIsShownItsLinesAndKeypadAgain) {
    const QByteArray tecladoSi("\x02"
                               "171"
                               "31\x03");
    // The dosing form is needed because the keypad command '7' appears only in its list, "312457".
    // This form takes the short record as well.
    PostePrueba& p = activar(true);
    p.FreeRun(true);
    linea->responder2(kRegistro2);
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    linea->responder1(respuesta('1'));
    p.pedirTeclado(true);
    linea->responder1(respuesta('7'));
    EXPECT_EQ(linea->tomarEnviadas(), (QList<QByteArray>{display("A", "B"), tecladoSi}));
    // good polls alone send nothing
    linea->responder2(kRegistro2);
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    // switched off a while: no answers, then garbage while it starts, then its record
    linea->responder2({}, CodigoResultado::SinRespuesta);
    linea->responder2({}, CodigoResultado::SinRespuesta);
    linea->responder2("\x02zz\x03");
    EXPECT_TRUE(linea->tomarEnviadas().isEmpty());
    linea->responder2(kRegistro2);
    // The keypad order is already on the line by now, sent by the driver itself at the good
    // record. Had both been waiting, '1' would have gone before '7'. The lines go again only
    // because the station asks for them here.
    p.MostrarLineas(QStringLiteral("A"), QStringLiteral("B"));
    linea->responder1(respuesta('7'));
    linea->responder1(respuesta('1'));
    EXPECT_EQ(linea->tomarEnviadas(), (QList<QByteArray>{tecladoSi, display("A", "B")}));
}

// The station's own "no paper" check on the line when a ticket starts: its answer reaches
// nobody, and the ticket's printer hears its line and then its own check.
TEST_F(PosteMicrogramTest, TheStationsPrintCheckKeepsItsAnswerFromTheNextTicket) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.ConfirmarImpresion(nullptr);
    // The check is already on the line, so the ticket's first line waits. This printer must not
    // become the owner of the check just because it is the one waiting when the answer comes.
    p.ImprimLin(3, QStringLiteral("L1"), &impresora);
    EXPECT_EQ(linea->tomarEnviadas(), QList<QByteArray>{"\x02"
                                                        "14\x03"});
    linea->responder1(respuesta('4', "1"));
    // The result is kept even when no printer asked, so the station can still find out that there
    // is no paper.
    EXPECT_TRUE(p.ImpresionFallida());
    EXPECT_TRUE(impresora.confirmaciones.isEmpty()) << "nobody of this ticket asked";
    EXPECT_TRUE(linea->cabeza1().startsWith("\x02"
                                            "12L1"));
    linea->responder1(respuesta('2'));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    p.ConfirmarImpresion(&impresora);
    linea->responder1(respuesta('4', "0"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
    EXPECT_FALSE(p.ImpresionFallida());
}

// A printer's check waiting behind another command keeps its printer when the station asks
// its own check meanwhile: the one answer goes to the printer.
TEST_F(PosteMicrogramTest, TheStationsPrintCheckLeavesAWaitingCheckItsPrinter) {
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.pedirDisplay(QStringLiteral("D"), QString());
    p.ConfirmarImpresion(&impresora);
    // The waiting check is joined, not repeated: a request with no printer must not overwrite the
    // printer already noted. After the single answer nothing is left running.
    p.ConfirmarImpresion(nullptr);
    linea->responder1(respuesta('1'));
    EXPECT_EQ(linea->cabeza1(), QByteArray("\x02"
                                           "14\x03"));
    linea->responder1(respuesta('4', "0"));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
    EXPECT_EQ(p.OrdenEnCurso(), 0);
}

TEST_F(PosteMicrogramTest, DosingCommandsCarryTheirData) {
    PostePrueba& p = activar(true);
    // The dose travels in tenths as six digits and the second value as three: 12.5 and 3 give
    // "000125" and "003". The nine characters add up to 443, hex 1BB, and the low byte gives the
    // checksum "BB".
    p.pedirDosis(12.5, 3);
    EXPECT_EQ(linea->cabeza1(), QByteArray("\x02"
                                           "15000125003"
                                           "BB\x03"));
    EXPECT_EQ(p.OrdenEnCurso(), 5);
    p.pedirTeclado(true);
    linea->responder1(respuesta('5'));
    EXPECT_EQ(linea->cabeza1(), QByteArray("\x02"
                                           "171"
                                           "31\x03"));
    // The codes belong to each kind of post: 5 means the dose here but the outputs on the
    // self-service post, and the keypad has 6.
    EXPECT_EQ(p.OrdenEnCurso(), 6);
}

// The inner blocks destroy the printer and the manoeuvre while their commands are still on the
// line. The answer must find no owner to call, and the command must still end so that the next can
// go.
TEST_F(PosteMicrogramTest, GoneOwnersAreNeverCalled) {
    PostePrueba& p = activar();
    {
        ImpresoraPrueba impresora;
        p.ImprimLin(3, QStringLiteral("A"), &impresora);
    }
    linea->responder1(respuesta('2')); // would crash on a gone printer
    {
        ManiobraPrueba maniobra;
        p.pedirSalidas(2, &maniobra);
    }
    linea->responder1(respuesta('8'));
    EXPECT_EQ(p.OrdenEnCurso(), 0);
}

TEST_F(PosteMicrogramTest, WithoutALineACommandEndsWithFourteenLater) {
    // The channel is set before the driver is activated, so the post starts life without a line.
    CfgIndicadores()[0].Canal = -1;
    PostePrueba& p = activar();
    ImpresoraPrueba impresora;
    p.ImprimLin(3, QStringLiteral("A"), &impresora);
    EXPECT_TRUE(impresora.renglones.isEmpty()) << "never inside the request";
    // No time has to pass: the result is due at once, but it comes from the clock, after ImprimLin
    // has returned. A printer that asks again from its answer therefore never re-enters its own
    // request.
    reloj.runDue();
    EXPECT_EQ(impresora.renglones, QList<int16_t>{14});
    EXPECT_EQ(p.ResultOpn(), 14);
    p.FreeRun(true);
    EXPECT_EQ(p.Estado(), IndicadorEnLinea::Parado);
}

} // namespace
