// The ticket printer on a line and on a device's printer: the queue of owners, the pieces of a
// ticket and their copies, the results, and what the printer takes from the pool and gives back.
#include "devices/codigoresultado.h"
#include "fixture.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// The profile's PreTicket=27,64,13,"I" travels as two pieces, each with its own answer, so the
// expected bytes are kept apart as well.
const QByteArray kPre1 = Bytes({27, 64, 13});
const QByteArray kPre2 = "I";
const QByteArray kPost = "\x0c";

// One copy of a ticket on the "Linea" profile: the pre-ticket chunks, the lines, the form feed.
QList<QByteArray> CopiaLinea(const QList<QByteArray>& lineas) {
    // CopiaLinea({"UNO"}) gives four pieces: the two chunks, "UNO" with CR LF, and the form feed.
    // With an empty list just the three framing pieces remain. The text is not passed through the
    // character table, so callers give bytes already converted.
    QList<QByteArray> out{kPre1, kPre2};
    for (const QByteArray& l : lineas) out << l + "\r\n";
    out << kPost;
    return out;
}

// Turns pieces into the entries DriverImpresor writes in its log: "A" becomes "L3 A", where 3 is
// the channel number the printer passes to ImprimLin.
QStringList Enviadas(const QList<QByteArray>& piezas) {
    QStringList out;
    for (const QByteArray& p : piezas) out << QStringLiteral("L3 ") + trebuc::Cp1252::decode(p);
    return out;
}

} // namespace

TEST_F(ImpresoraTest, TwoOwnersOfOneLinePrinterAreServedInTurn) {
    auto p1 = impresoraLinea();
    auto p2 = reserva->ObtenerImpresora(Variant(int16_t(0)));
    ASSERT_NE(p1, nullptr);
    // Both requests get the same object, yet the pool counts two uses, which is why it is released
    // twice at the end.
    ASSERT_EQ(p1, p2);
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(p1->ResultOpn(), 0);

    AmoPrueba a, b;
    qsizetype piezasAlAcabarA = -1;
    // Notes how many pieces had gone out when the first owner got its result. A fifth piece by
    // then would mean that the second ticket had started too early.
    a.alTerminar = [&](int16_t) { piezasAlAcabarA = linea->enviadas.size(); };
    p1->InicioTicket(&a, Mascara("UNO"), Bloque({}));
    // Field 1 holds 57, and $01XXX prints it as 000057, as wide as the mask itself.
    p2->InicioTicket(&b, Mascara("DOS $01XXX"), Bloque({{1, 57}}));
    // only the first ticket is on its way
    EXPECT_EQ(linea->enviadas.size(), 1);
    // The ticket being printed counts as queued until it ends.
    EXPECT_EQ(propia(p1).TicketsEnCola(), 2);

    linea->responderTodo();
    EXPECT_EQ(linea->piezas(), CopiaLinea({"UNO"}) + CopiaLinea({"DOS 000057"}));
    EXPECT_EQ(piezasAlAcabarA, 4); // the second ticket started after the first had ended
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
    EXPECT_EQ(propia(p1).TicketsEnCola(), 0);
    EXPECT_EQ(propia(p1).FaseTicket(), impresora::kSinEnviar);

    // each piece a send-only question with 500 ms of extra wait, closed after its answer
    for (const auto& q : linea->enviadas) {
        EXPECT_EQ(q.espera, 500);
        EXPECT_EQ(q.longitud, 0);
        EXPECT_TRUE(q.fin.isEmpty());
        EXPECT_EQ(q.f, p1.get());
    }
    // Two tickets of four pieces each, and one close for each piece. The fake line keeps a
    // question at its head until this call, so a missing close would block the next piece.
    EXPECT_EQ(linea->registro.count(QStringLiteral("C")), 8);

    p1.reset();
    p2.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));
    // However many owners the printer has, it holds a single use of its line and gives it up with
    // the last release.
    EXPECT_EQ(reserva->UsosCanal(0), 1);
    reserva->LiberarImpresora(Variant(int16_t(0)));
    EXPECT_EQ(reserva->UsosCanal(0), 0);
}

TEST_F(ImpresoraTest, LineCopiesFollowEachOtherWithOneResult) {
    auto p = impresoraLinea();
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nA\r\nB"), Bloque({}));
    // Each copy is framed on its own: two chunks, two lines and a form feed make 5 pieces, 10 for
    // both copies.
    const QList<QByteArray> esperado = CopiaLinea({"A", "B"}) + CopiaLinea({"A", "B"});
    for (qsizetype i = 0; i < esperado.size(); ++i) {
        // Before the answer to piece i exactly i + 1 pieces have gone out, so the printer never
        // sends ahead of an answer.
        ASSERT_EQ(linea->enviadas.size(), i + 1);
        EXPECT_EQ(linea->enviadas[i].bytes, esperado[i]) << i;
        EXPECT_TRUE(a.resultados.isEmpty()) << "reported before the last piece, at " << i;
        linea->responder(0);
    }
    EXPECT_EQ(linea->enviadas.size(), esperado.size());
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, AFailedPieceEndsItsTicketAndTheNextStarts) {
    auto p = impresoraLinea();
    AmoPrueba a, b;
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nA\r\nB"), Bloque({}));
    p->InicioTicket(&b, Mascara("C"), Bloque({}));
    // These two answers take the pre-ticket chunks off the line, which leaves the first text line
    // in flight.
    linea->responder(0);
    linea->responder(0);
    ASSERT_EQ(linea->enviadas.size(), 3);
    EXPECT_EQ(linea->enviadas[2].bytes, "A\r\n");
    // Emptied so that the first entry afterwards shows what the printer does first on a failure.
    linea->registro.clear();
    linea->responder(CodigoResultado::SinRespuesta);

    // The code of the failed piece reaches the owner unchanged, and once only. Line B, the form
    // feed and the second copy are dropped with it.
    EXPECT_EQ(a.resultados, QList<int16_t>{6});
    // the failed exchange was closed, and the next piece on the line is the next ticket's
    ASSERT_EQ(linea->registro.value(0), QStringLiteral("C"));
    ASSERT_EQ(linea->enviadas.size(), 4);
    EXPECT_EQ(linea->enviadas[3].bytes, kPre1);
    linea->responderTodo();
    EXPECT_EQ(linea->piezas().mid(3), CopiaLinea({"C"}));
    EXPECT_FALSE(linea->piezas().contains("B\r\n"));
    EXPECT_EQ(a.resultados, QList<int16_t>{6});
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, EveryLineCodeIsTheTicketsResult) {
    // The first piece is answered with each code in turn, and the owner must get that same number;
    // the bare 5 shows that a code given without a name passes as well.
    for (const int16_t codigo : {CodigoResultado::SinRespuesta, CodigoResultado::RespuestaInvalida,
                                 CodigoResultado::CanalNoDisponible, CodigoResultado::SinSenalesLinea,
                                 CodigoResultado::NoTransmitido, int16_t(5)}) {
        auto p = impresoraLinea();
        AmoPrueba a;
        p->InicioTicket(&a, Mascara("A"), Bloque({}));
        linea->responder(codigo);
        EXPECT_EQ(a.resultados, QList<int16_t>{codigo});
        p.reset();
        // Gives the printer back so that the next code meets a newly bound one with an empty line.
        reserva->LiberarImpresora(Variant(int16_t(0)));
    }
}

// How each kind of printer turns a line's advance into pieces.
TEST_F(ImpresoraTest, AdvancesBecomePiecesByPrinterKind) {
    struct Caso {
        const char* perfil;
        int16_t modelo; // 0 on a line, else the indicator's model
        const char* mascara;
        QList<QByteArray> lineas; // the pieces between the pre- and post-ticket sequences
    };
    // The number after LF is an advance in tenths of a line, 10 when it is not given. With LF025
    // the text covers the first 10 and the other 15 need two empty lines, the same as LF030; LF000
    // adds none but keeps the text's own CR LF. In "Param" the ## of the profile becomes the
    // advance, so LF030 ends in 27, 74, 30. In "ñandú" the table turns ñ into 164, while ú, which
    // it lacks, keeps its code 0xFA.
    const QList<Caso> casos = {
        // not parametrized: the cooked line, then one cooked empty line per further 10 tenths
        {"Linea", 0, "X:LF030", {"X\r\n", "\r\n", "\r\n"}},
        {"Linea", 0, "X:LF025", {"X\r\n", "\r\n", "\r\n"}},
        {"Linea", 0, "X:LF020", {"X\r\n", "\r\n"}},
        {"Linea", 0, "X", {"X\r\n"}},
        {"Linea", 0, "X:LF000\r\nY", {"X\r\n", "Y\r\n"}},
        {"Linea", 0, "ñandú", {Bytes({164}) + "and" + Bytes({0xFA}) + "\r\n"}},
        // an indicator's printer output cooks as a line does
        {"Linea", 1, "X:LF030", {"X\r\n", "\r\n", "\r\n"}},
        // parametrized: one piece carrying the advance
        {"Param", 0, "X:LF030", {Bytes({2, 'X', 27, 74, 30})}},
        {"Param", 0, "X:LF000\r\nY", {Bytes({2, 'X', 27, 74, 0}), Bytes({2, 'Y', 27, 74, 10})}},
        // a terminal's own printer: the text as it is, and empty texts for the advance
        {"Linea", 17, "ñ:LF025\r\nY:LF010\r\nZ:LF005", {Cp("ñ"), "", "", "Y", "Z"}},
        {"Param", 17, "X:LF030", {"X", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.perfil) + " " + std::to_string(c.modelo) + " " + c.mascara);
        const QString perfil = QString::fromLatin1(c.perfil);
        auto p = c.modelo == 0 ? impresoraLinea(perfil) : impresoraDispositivo(c.modelo, perfil);
        ASSERT_NE(p, nullptr);
        AmoPrueba a;
        QList<QByteArray> esperado = c.lineas;
        if (c.modelo == 17) {
            // The driver now answers inside each call, so the whole ticket is over when
            // InicioTicket returns.
            driver->inmediato = true;
            p->InicioTicket(&a, Mascara(c.mascara), Bloque({}));
            // a terminal gets the sequences of the profile around its lines as well
            const QList<QByteArray> pre = perfil == "Linea" ? QList<QByteArray>{kPre1, kPre2} : QList<QByteArray>{};
            const QList<QByteArray> post = perfil == "Linea" ? QList<QByteArray>{kPost} : QList<QByteArray>{Bytes({27, 105})};
            // The terminal's driver is asked once to convert the lines, before the first piece
            // goes out, and once to confirm after the last.
            EXPECT_EQ(driver->registro, QStringList{"R"} + Enviadas(pre + esperado + post) + QStringList{"C"});
        } else if (c.modelo == 1) {
            driver->inmediato = true;
            p->InicioTicket(&a, Mascara(c.mascara), Bloque({}));
            // mid(0, 2) keeps the two pre-ticket chunks and drops the form feed, which has to come
            // after the lines. There is no R entry here: the conversion is asked of model 17 and
            // not of model 1.
            EXPECT_EQ(driver->registro, Enviadas(CopiaLinea({}).mid(0, 2) + esperado + QList<QByteArray>{kPost}) +
                                            QStringList{"C"});
        } else {
            p->InicioTicket(&a, Mascara(c.mascara), Bloque({}));
            linea->responderTodo();
            const QList<QByteArray> todas = linea->piezas();
            if (perfil == "Linea") {
                EXPECT_EQ(todas, QList<QByteArray>({kPre1, kPre2}) + esperado + QList<QByteArray>{kPost});
            } else {
                // "Param" has no pre-ticket sequence, so its pieces begin with the text itself.
                EXPECT_EQ(todas, esperado + QList<QByteArray>{Bytes({27, 105})});
            }
        }
        EXPECT_EQ(a.resultados, QList<int16_t>{0});
        p.reset();
        // The next case may need another profile or model, so the printer goes back and a new one
        // is bound from a fresh record.
        reserva->LiberarImpresora(Variant(int16_t(0)));
    }
}

TEST_F(ImpresoraTest, DevicePrinterConfirmsEachCopyAndReportsTheLast) {
    struct Caso {
        int16_t primera, segunda;
    };
    // The pairs are the answers to the two confirmations, and only the second is reported: 24 then
    // 0 gives 0, 0 then 24 gives 24, 6 then 7 gives 7.
    for (const Caso c : {Caso{0, 0}, Caso{24, 0}, Caso{0, 24}, Caso{6, 7}}) {
        SCOPED_TRACE(std::to_string(c.primera) + " " + std::to_string(c.segunda));
        auto p = impresoraDispositivo(1);
        AmoPrueba a;
        p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nA"), Bloque({}));
        // Four answers cover the two chunks, the line and the form feed; the fifth log entry is
        // the request to confirm.
        for (int i = 0; i < 4; ++i) driver->responderLinea(0);
        ASSERT_EQ(driver->registro.size(), 5);
        EXPECT_EQ(driver->registro.last(), QStringLiteral("C"));
        // The copy is sent but not yet confirmed, and the printer waits in this phase for the
        // driver.
        EXPECT_EQ(propia(p).FaseTicket(), impresora::kFinCopia);
        // Even a confirmation other than 0 lets the next copy start, and the owner hears nothing
        // yet.
        driver->confirmar(c.primera);
        EXPECT_TRUE(a.resultados.isEmpty());
        // the next copy starts with an empty piece
        EXPECT_EQ(driver->registro.last(), QStringLiteral("L3 "));
        // One answer more than for the first copy, because the empty piece that opens the second
        // needs its own.
        for (int i = 0; i < 5; ++i) driver->responderLinea(0);
        EXPECT_EQ(driver->registro, Enviadas(CopiaLinea({"A"})) + QStringList({"C", "L3 "}) +
                                        Enviadas(CopiaLinea({"A"})) + QStringList({"C"}));
        driver->confirmar(c.segunda);
        EXPECT_EQ(a.resultados, QList<int16_t>{c.segunda});
        p.reset();
        reserva->LiberarImpresora(Variant(int16_t(0)));
    }
}

TEST_F(ImpresoraTest, DevicePrinterFailingALineEndsTheTicketWithoutConfirmation) {
    auto p = impresoraDispositivo(1);
    AmoPrueba a, b;
    p->InicioTicket(&a, Mascara("A\r\nB"), Bloque({}));
    p->InicioTicket(&b, Mascara("C"), Bloque({}));
    // Accepts the first pre-ticket chunk. The refusal that follows hits the second one, so line A
    // is never sent.
    driver->responderLinea(0);
    driver->responderLinea(CodigoResultado::CanalNoDisponible);
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    // A ticket whose piece failed is not confirmed: the owner gets the line's code and the queue
    // moves on.
    EXPECT_FALSE(driver->registro.contains(QStringLiteral("C")));
    // a confirmation nobody asked for changes nothing
    driver->confirmar(24);
    driver->inmediato = true;
    // One answer by hand sets the second ticket going; the driver gives the rest at once, its
    // confirmation included, which is 0 when none is listed.
    driver->responderLinea(0);
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, TerminalTicketPassesOnceThroughTheDriversConversion) {
    // This profile has no sequences, so the driver's log holds nothing but the lines of the
    // ticket.
    auto p = impresoraDispositivo(17, QStringLiteral("Desnudo"));
    driver->inmediato = true;
    trebuc::VariantList vistas;
    // Changes the texts and adds one at the end, to prove that the printer sends the list the
    // driver returns and not its own.
    driver->recocinar = [&](const Variant& v) {
        vistas = v.list();
        trebuc::VariantList fuera;
        for (const Variant& e : v.list()) fuera << Variant(e.toString().toLower());
        fuera << Variant(QStringLiteral("fin"));
        return Variant(fuera);
    };
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nUNO:LF020\r\nDOS"), Bloque({}));
    // The driver gets the advance already spread out: the second 10 tenths of LF020 are an empty
    // text between UNO and DOS.
    EXPECT_EQ(vistas, (trebuc::VariantList{Variant("UNO"), Variant(""), Variant("DOS")}));
    // One R for two copies: the second reuses the converted lines, extra text included, after its
    // opening empty piece.
    EXPECT_EQ(driver->registro, (QStringList{"R", "L3 uno", "L3 ", "L3 dos", "L3 fin", "C", "L3 ", "L3 uno", "L3 ",
                                             "L3 dos", "L3 fin", "C"}));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, TicketWithNothingToSend) {
    auto p = impresoraLinea(QStringLiteral("Desnudo"));
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("<COPIAS=3>\r\n"), Bloque({}));
    // With no sequences and no lines the ticket ends inside InicioTicket, and three copies of
    // nothing still give a single result.
    EXPECT_TRUE(linea->enviadas.isEmpty());
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));

    // a device printer goes straight to its confirmation
    p = impresoraDispositivo(1, QStringLiteral("Desnudo"));
    AmoPrueba b;
    p->InicioTicket(&b, Mascara(""), Bloque({}));
    // Even without a line the device is asked to confirm, and the owner's result waits for that
    // answer.
    EXPECT_EQ(driver->registro, QStringList{"C"});
    driver->confirmar(0);
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, NoCopiesAskedStillPrintsOne) {
    // A count of zero, written with one digit or two, is raised to one copy on both the line and
    // the terminal.
    for (const char* mascara : {"<COPIAS=0>\r\nA", "<COPIAS=00>\r\nA"}) {
        SCOPED_TRACE(mascara);
        auto p = impresoraLinea();
        AmoPrueba a;
        p->InicioTicket(&a, Mascara(mascara), Bloque({}));
        linea->responderTodo();
        EXPECT_EQ(linea->piezas(), CopiaLinea({"A"}));
        EXPECT_EQ(a.resultados, QList<int16_t>{0});
        p.reset();
        reserva->LiberarImpresora(Variant(int16_t(0)));

        p = impresoraDispositivo(17);
        driver->inmediato = true;
        AmoPrueba b;
        p->InicioTicket(&b, Mascara(mascara), Bloque({}));
        // A single R and a single C: the terminal too prints one copy, with no empty piece in
        // front.
        EXPECT_EQ(driver->registro, QStringList{"R"} + Enviadas(CopiaLinea({}).mid(0, 2) + QList<QByteArray>{"A", kPost}) +
                                        QStringList{"C"});
        EXPECT_EQ(b.resultados, QList<int16_t>{0});
        p.reset();
        reserva->LiberarImpresora(Variant(int16_t(0)));
    }
}

TEST_F(ImpresoraTest, DriverAnsweringAtOnceServesTheWholeQueueInOrder) {
    auto p = impresoraDispositivo(1);
    driver->inmediato = true;
    // Used up one for each copy in order: 0 for B, then 24 and 0 for the two copies of C. A takes
    // none, because its first line is refused.
    driver->confirmaciones = {0, 24, 0};
    QList<int> orden;
    AmoPrueba a, b, c;
    a.alTerminar = [&](int16_t) { orden << 1; };
    b.alTerminar = [&](int16_t) { orden << 2; };
    c.alTerminar = [&](int16_t) { orden << 3; };
    // a driver without a line refuses every line at once
    driver->respuestaLinea = CodigoResultado::CanalNoDisponible;
    // Refused before InicioTicket returns, so the answer used for lines can be changed right after
    // it for the other tickets.
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    driver->respuestaLinea = 0;
    p->InicioTicket(&b, Mascara("B"), Bloque({}));
    p->InicioTicket(&c, Mascara("<COPIAS=2>\r\nC"), Bloque({}));
    EXPECT_EQ(orden, (QList<int>{1, 2, 3}));
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
    EXPECT_EQ(c.resultados, QList<int16_t>{0}); // 24 for its first copy is not reported
    // With answers coming from inside the printer's own calls, no ticket may be left behind in the
    // queue.
    EXPECT_EQ(propia(p).TicketsEnCola(), 0);
}

TEST_F(ImpresoraTest, OwnerStartingATicketFromItsAnswerWaitsItsTurn) {
    auto p = impresoraLinea();
    AmoPrueba a, b;
    a.alTerminar = [&](int16_t) {
        a.alTerminar = nullptr;
        p->InicioTicket(&a, Mascara("A2"), Bloque({}));
    };
    p->InicioTicket(&a, Mascara("A1"), Bloque({}));
    p->InicioTicket(&b, Mascara("B"), Bloque({}));
    linea->responderTodo();
    // A ticket started from within a result goes to the end of the queue: B was already waiting,
    // so A2 prints after it.
    EXPECT_EQ(linea->piezas(), CopiaLinea({"A1"}) + CopiaLinea({"B"}) + CopiaLinea({"A2"}));
    EXPECT_EQ(a.resultados, (QList<int16_t>{0, 0}));
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
}

TEST_F(ImpresoraTest, OwnersThatAreGoneAreNotTold) {
    auto p = impresoraLinea();
    auto a = std::make_unique<AmoPrueba>();
    AmoPrueba b;
    // The ticket's first piece is already on the line when its owner is destroyed below. The
    // printer must finish the ticket and notice that there is nobody left to tell.
    p->InicioTicket(a.get(), Mascara("A"), Bloque({}));
    p->InicioTicket(&b, Mascara("B"), Bloque({}));
    a.reset(); // its ticket still prints
    linea->responderTodo();
    EXPECT_EQ(linea->piezas(), CopiaLinea({"A"}) + CopiaLinea({"B"}));
    EXPECT_EQ(b.resultados, QList<int16_t>{0});
    // without an owner at all
    p->InicioTicket(nullptr, Mascara("C"), Bloque({}));
    linea->responderTodo();
    // The first 8 pieces belong to the two earlier tickets, so this looks at the ownerless one
    // alone, which prints like any other.
    EXPECT_EQ(linea->piezas().mid(8), CopiaLinea({"C"}));
}

TEST_F(ImpresoraTest, OwnerLettingThePrinterGoFromItsAnswer) {
    auto p = impresoraLinea();
    AmoPrueba a, b;
    // Drops the test's own reference and then the pool's use, so nothing outside keeps the printer
    // alive while it is still delivering this result.
    a.alTerminar = [&](int16_t) {
        p.reset();
        reserva->LiberarImpresora(Variant(int16_t(0)));
    };
    // An empty mask leaves just the two chunks and the form feed. The third answer below therefore
    // ends the ticket and runs the callback.
    p->InicioTicket(&a, Mascara(""), Bloque({}));
    p->InicioTicket(&b, Mascara("B"), Bloque({}));
    // the line goes with the printer, in the middle of its answer
    for (int i = 0; i < 3 && reserva->ObjetoCanal(0); ++i) linea->responder(0);
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    EXPECT_TRUE(b.resultados.isEmpty()); // dropped with the printer, unreported
    EXPECT_EQ(reserva->ObjetoCanal(0), nullptr);
    EXPECT_EQ(reserva->ObjetoImpresora(0), nullptr);
}

TEST_F(ImpresoraTest, ReleasingDropsTheQueueAndIgnoresLateAnswers) {
    auto p = impresoraLinea();
    auto otro = reserva->ObtenerCanal(0); // another user keeps the line alive
    ASSERT_EQ(otro, linea);
    AmoPrueba a, b;
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    p->InicioTicket(&b, Mascara("B"), Bloque({}));
    // Kept so that an answer can still be delivered after the queue is emptied. The test's p keeps
    // the object behind it alive.
    ClienteCanal* cliente = linea->cola.first().f;
    // The test still holds the object, but the pool ends its binding: the queue is dropped and the
    // pending question is taken off the line.
    reserva->LiberarImpresora(Variant(int16_t(0)));
    EXPECT_TRUE(linea->registro.contains(QStringLiteral("S")));
    EXPECT_TRUE(linea->cola.isEmpty());
    // Only the printer's use of the line is given up; the one taken for otro remains.
    EXPECT_EQ(reserva->UsosCanal(0), 1);
    EXPECT_EQ(propia(p).TicketsEnCola(), 0);
    // an answer already on its way
    cliente->Respuesta1(QString(), 0);
    // The late answer must not send the next piece or report a result to an owner whose ticket was
    // dropped.
    EXPECT_EQ(linea->enviadas.size(), 1);
    EXPECT_TRUE(a.resultados.isEmpty());
    EXPECT_TRUE(b.resultados.isEmpty());
    // the object can no longer print
    EXPECT_EQ(p->ResultOpn(), CodigoResultado::CanalNoDisponible);
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    // The released printer still answers, at once and with 14, so an owner holding on to it is not
    // left waiting.
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    reserva->LiberarCanal(0);
}

TEST_F(ImpresoraTest, ResultOpnFollowsTheOutput) {
    auto p = impresoraLinea();
    // The line's value changes while the printer stays bound, so the printer has to ask its output
    // on every call rather than keep the first value.
    for (const int16_t r : {int16_t(-1), int16_t(0), int16_t(14)}) {
        linea->resultOpn = r;
        EXPECT_EQ(p->ResultOpn(), r);
    }
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));

    p = impresoraDispositivo(1);
    for (const int16_t r : {int16_t(-1), int16_t(0), int16_t(18)}) {
        driver->resultOpn = r;
        EXPECT_EQ(p->ResultOpn(), r);
    }
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));
    // The printer's use of the indicator ends with its release, just as for a line.
    EXPECT_EQ(reserva->UsosIndicador(0), 0);
}

TEST_F(ImpresoraTest, OutputsThatCannotPrintAnswerNotAvailableAtOnce) {
    // a line kind without a line class
    CfgCanales()[1].UsoCanal = 4;
    // The fixture registers a line class for use 1 only, so channel 1 with use 4 gets no line. The
    // printer object exists all the same and refuses each ticket with 14.
    CfgImpresora c;
    c.Tipo = QStringLiteral("Linea");
    c.Canal = 1;
    auto p = impresoraConfigurada(c);
    AmoPrueba a;
    EXPECT_EQ(p->ResultOpn(), 14);
    p->InicioTicket(&a, Mascara("A"), Bloque({}));
    EXPECT_EQ(a.resultados, QList<int16_t>{14});
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));

    // an indicator whose driver has no printer (the null driver of the BI-7000)
    CfgIndicadores()[0].Modelo = 15;
    c.Canal = 0;
    c.Indicador = 0;
    p = impresoraConfigurada(c);
    EXPECT_EQ(p->ResultOpn(), 14);
    AmoPrueba b;
    p->InicioTicket(&b, Mascara("A"), Bloque({}));
    EXPECT_EQ(b.resultados, QList<int16_t>{14});
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));
    EXPECT_EQ(reserva->UsosIndicador(0), 0);

    // a number without a record
    CfgImpresoras().assign(1, c);
    // The table has a single record, number 0. The pool still returns an object for number 3, so
    // callers can start a ticket without testing for null.
    p = reserva->ObtenerImpresora(Variant(int16_t(3)));
    ASSERT_NE(p, nullptr);
    AmoPrueba d;
    p->InicioTicket(&d, Mascara("A"), Bloque({}));
    EXPECT_EQ(d.resultados, QList<int16_t>{14});
    // None of the three cases shows a message; the refusal reaches the owners as a result only.
    EXPECT_EQ(mensajes.count(), 0);
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(3)));
}

TEST_F(ImpresoraTest, UnknownProfileWarnsOnceAndStillPrints) {
    CfgImpresora c;
    c.Tipo = QStringLiteral("Inexistente");
    c.TablaCaracteres = QStringLiteral("ASCIIBASE");
    c.Canal = 0;
    // Three equal records, so that number 2 exists; the warning calls it printer 3 because it
    // counts from one.
    CfgImpresoras().assign(3, c);
    auto p = reserva->ObtenerImpresora(Variant(int16_t(2)));
    // The warning comes when the printer is taken from the pool, before any ticket.
    ASSERT_EQ(mensajes.count(), 1);
    EXPECT_EQ(mensajes.last().texto, QString::fromUtf8("La impresora 3 tiene un tipo no configurado:\n"
                                                       "Posiblemente, el formato de impresión será deficiente"));
    EXPECT_EQ(mensajes.last().botones.toInteger(), 16);
    auto otra = reserva->ObtenerImpresora(Variant(int16_t(2)));
    // The second request gets the printer already bound, so the profile is not looked up and
    // reported again.
    EXPECT_EQ(mensajes.count(), 1);

    // no sequences, but the character table still applies
    AmoPrueba a;
    p->InicioTicket(&a, Mascara("ñ"), Bloque({}));
    linea->responderTodo();
    // One piece without CR LF or frame: those come from the missing profile, while ñ still becomes
    // 164 through ASCIIBASE.
    EXPECT_EQ(linea->piezas(), QList<QByteArray>{Bytes({164})});
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    p.reset();
    otra.reset();
    // Taken twice, so released twice.
    reserva->LiberarImpresora(Variant(int16_t(2)));
    reserva->LiberarImpresora(Variant(int16_t(2)));
}
