// The line through a serial-port server on virtual time, against a simulated connection and a
// scripted peer playing the server and its device.
#include "devices/clicom.h"
#include "devices/codigoresultado.h"
#include "peer/peermodels.h"
#include "peer/simulatedpeer.h"
#include "support/recordingowner.h"
#include "support/virtualclock.h"
#include "support/virtualtcpsocket.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using trebuc::Variant;
using Answer = RecordingOwner::Answer;
using Connect = VirtualTcpSocket::Connect;

namespace {

// Latin-1 maps each byte to one character, so control characters in replies compare one to one.
QString s(const char* text) { return QString::fromLatin1(text); }

const QByteArray kSaludo = "2,9600,N,8,1\r\n";

// Ties a line to a virtual socket and a scripted peer, all on one virtual clock, so nothing
// happens until a test advances the time and every moment can be checked to the millisecond. Tests
// adjust cfg and configure first and then call load().
class TcpLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.UsoCanal = 3;
        cfg.Parametros = s("9600,N,8,1");
        cfg.HostRemoto = s("127.0.0.1");
        cfg.PortRemoto = s("4001");
        cfg.CanalRemoto = 2;
        CanalComunicacion::setFuenteCfgCanal([this](int16_t n) {
            // Keeps the number of the line whose settings were asked for, so a test can check that
            // it is the one given to setCanalUso.
            lineRead = n;
            return cfg;
        });
    }
    // The settings function points into this fixture, so it is removed here, after the line that
    // uses it is gone.
    void TearDown() override {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
    }

    // Creates and loads line 1 on a simulated connection to the peer. With accept, the server
    // takes the hand-shake.
    void load(PeerScript script = PeerScript(), bool accept = true) {
        // The acceptance goes ahead of the script's own rules, so that a general rule such as an
        // echo does not take the greeting.
        if (accept) script.rules.prepend(acceptance());
        peer.setScript(script);
        auto p = std::make_unique<VirtualTcpSocket>(&clock);
        // The line takes ownership of the socket below; this plain pointer only lets the tests
        // drive it and is valid as long as the line lives.
        sock = p.get();
        sock->attach(&peer);
        // Has to run before Cargar(), which already asks for the connection; a test sets here how
        // that request will end.
        configure(*sock);
        line = std::make_unique<CliCom>(std::move(p), &clock);
        line->setCanalUso(1);
        line->Cargar();
        peer.start();
    }
    // The server's acceptance of the line's remote port and settings.
    PeerRule acceptance() const {
        // The greeting is built from the current settings, so a test that changes the speed is
        // still accepted.
        const QByteArray saludo = CliCom::LineaSaludo(cfg.CanalRemoto, cfg.Parametros).toLatin1();
        return PeerRule{saludo, {}, "OK\r\n", {}, 2, 0, -1};
    }
    // Does nothing unless a test replaces it before load().
    std::function<void(VirtualTcpSocket&)> configure = [](VirtualTcpSocket&) {};

    // What the peer heard after the hand-shake.
    QByteArray heard() const {
        QByteArray all = peer.receivedBytes();
        // Takes off one greeting at the start, and only the one for the standard settings. A
        // second greeting after a new connection would stay in the result.
        if (all.startsWith(kSaludo)) all.remove(0, kSaludo.size());
        return all;
    }
    void closeEach(RecordingOwner& o) {
        // Closing inside the answer leaves one answer for each question; otherwise a Pregunta2
        // would go on polling. It replaces any handler that the owner had.
        o.onAnswer = [this](RecordingOwner& self, const Answer&) { line->CerrarProtocolo(&self); };
    }

    // The clock comes first because the peer and the line keep a pointer to it. Members are
    // destroyed in reverse order, so it outlives both.
    VirtualClock clock;
    SimulatedPeer peer{&clock};
    CfgCanal cfg;
    int lineRead = -1;
    VirtualTcpSocket* sock = nullptr;
    std::unique_ptr<CliCom> line;
};

TEST_F(TcpLineTest, TheHandshakeNamesTheRemotePortAndItsSettingsAndAcceptsOkInPieces) {
    load(PeerScript(), false);
    EXPECT_EQ(lineRead, 1);
    EXPECT_EQ(sock->lastHost(), s("127.0.0.1"));
    EXPECT_EQ(sock->lastPort(), 4001);
    // Loading only asks for the connection; the greeting goes out when the clock runs what is due.
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::AperturaEnCurso);
    clock.runDue();
    EXPECT_EQ(sock->sentBytes(), kSaludo);
    EXPECT_EQ(line->Estado(), CliCom::Conectando);

    // The reply comes in two pieces, and only the four characters together count as the
    // acceptance.
    sock->inject("OK");
    clock.advance(100);
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::AperturaEnCurso); // fewer than 4 characters wait
    sock->inject("\r\n");
    clock.runDue();
    EXPECT_EQ(line->ResultOpn(), 0);
    EXPECT_EQ(line->Estado(), CliCom::Preparada);

    // The acceptance time is over: it changes nothing now.
    clock.advance(CliCom::TiempoSaludo);
    EXPECT_EQ(line->ResultOpn(), 0);
    EXPECT_EQ(sock->state(), ports::TcpTransport::State::Connected);
}

// A reply is judged once four characters are there. "ok\\r\\n" and the longer ones fail at once,
// while "OK" and silence stay open until the acceptance time ends. In every case the connection is
// closed as well.
TEST_F(TcpLineTest, AnythingButExactlyOkCrLfInTimeLeavesTheLineUnavailable) {
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"more after OK in the same piece", "OK\r\nX"},
        {"lower case", "ok\r\n"},
        {"a refusal", "ERROR\r\n"},
        {"too short", "OK"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(PeerScript(), false);
        clock.runDue();
        const qint64 start = clock.nowMs();
        if (!c.reply.isEmpty()) sock->inject(c.reply);
        clock.runDue();
        const bool waits = c.reply.size() < 4;
        EXPECT_EQ(line->ResultOpn(), waits ? CodigoResultado::AperturaEnCurso : CodigoResultado::CanalNoDisponible);
        if (waits) {
            // Goes to the last millisecond of the acceptance time, counted from the moment the
            // greeting was sent; one more ends it.
            clock.advance(start + CliCom::TiempoSaludo - 1 - clock.nowMs());
            EXPECT_EQ(line->ResultOpn(), CodigoResultado::AperturaEnCurso);
            clock.advance(1);
        }
        EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
        EXPECT_EQ(sock->state(), ports::TcpTransport::State::Closed);
        line.reset();
    }
}

TEST_F(TcpLineTest, WithoutRemotePortNothingIsSentAndTheLineIsReadyOnConnecting) {
    // Remote port 0 means that there is no greeting, so no acceptance is waited for either.
    cfg.CanalRemoto = 0;
    load(PeerModels::script(s("echo")).value(), false);
    clock.runDue();
    EXPECT_EQ(line->ResultOpn(), 0);
    EXPECT_EQ(line->Estado(), CliCom::Preparada);
    EXPECT_TRUE(sock->sent().isEmpty());
    RecordingOwner owner(&clock);
    closeEach(owner);
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    clock.advance(100);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, s("A"));
}

// The port is read as a number up to 65535, beyond the 32767 of a signed 16-bit value. Blanks
// around it are accepted; anything else that is not a port from 1 to 65535 gives 0.
TEST_F(TcpLineTest, ServerPortsAreReadUpTo65535) {
    const struct {
        const char* text;
        quint16 port;
    } cases[] = {{"4001", 4001}, {"32768", 32768}, {"65535", 65535}, {" 502 ", 502},
                 {"65536", 0},   {"0", 0},         {"-1", 0},         {"", 0},
                 {"40x", 0}};
    for (const auto& c : cases) EXPECT_EQ(CliCom::PuertoServidor(s(c.text)), c.port) << c.text;

    cfg.PortRemoto = s("50000");
    load();
    EXPECT_EQ(sock->lastPort(), 50000);
    clock.advance(10);
    EXPECT_EQ(line->ResultOpn(), 0);
    line.reset();

    cfg.PortRemoto = s("70000");
    load();
    // 70000 is not a port, so the line is unavailable straight after loading, without the clock
    // moving.
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
}

TEST_F(TcpLineTest, AQuestionServedWhileConnectingIsAnswered23AfterThePause) {
    // The connection request neither succeeds nor fails, which keeps the line connecting for as
    // long as the test needs.
    configure = [](VirtualTcpSocket& t) { t.setConnect(Connect::Hang); };
    load(PeerModels::script(s("echo")).value());
    RecordingOwner owner(&clock);
    closeEach(owner);
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    EXPECT_EQ(line->Estado(), CliCom::Preparada); // ready while not connected
    // The serving starts 1 ms after the question and the failure is answered after PausaFallo.
    // This stops one millisecond short of the sum.
    clock.advance(1 + CliCom::PausaFallo - 1);
    EXPECT_TRUE(owner.answers.isEmpty());
    clock.advance(1);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);
    EXPECT_EQ(owner.answers[0].atMs, 1 + CliCom::PausaFallo);
    EXPECT_EQ(sock->connects(), 1); // no second connection while one is under way

    // The first request is still open and succeeds now. The greeting and its acceptance follow,
    // and only then is the next question really sent.
    sock->accept();
    clock.advance(10); // the server accepts
    EXPECT_EQ(line->ResultOpn(), 0);
    line->Pregunta1(s("B"), 50, 1, Variant(), &owner);
    clock.advance(100);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[1].res, 0);
    EXPECT_EQ(owner.answers[1].rx, s("B"));
}

// A failed connection is not retried by itself: ten milliseconds later there is still one attempt.
// Serving a question starts the second, and that first serving is answered as not sent.
TEST_F(TcpLineTest, AfterAnErrorTheNextServingConnectsAgain) {
    configure = [](VirtualTcpSocket& t) { t.setConnect(Connect::Refuse, 3); };
    PeerScript script;
    script.on("P", "7\r", 2);
    load(script);
    clock.advance(10);
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    EXPECT_EQ(sock->connects(), 1);

    sock->setConnect(Connect::Accept, 3);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer& a) {
        if (a.res == 0) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &owner);
    clock.advance(1000);
    EXPECT_EQ(sock->connects(), 2);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);
    EXPECT_EQ(owner.answers[1].res, 0);
    EXPECT_EQ(owner.answers[1].rx, s("7\r"));
    // "P" was heard once although the question was served twice, since nothing goes out while the
    // line is not connected.
    EXPECT_EQ(heard(), QByteArray("P"));
}

TEST_F(TcpLineTest, AConnectionRequestThatFailsAtOnceLeavesTheLineUnavailable) {
    configure = [](VirtualTcpSocket& t) { t.setConnect(Connect::FailAtOnce); };
    load();
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    RecordingOwner owner(&clock);
    closeEach(owner);
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);
    // The request made on loading and the one made by the question: each of them failed at once.
    EXPECT_EQ(sock->connects(), 2);
}

// The length depends on the terminator. Without one it is the fixed size of the reply, and 0 means
// that no reply is expected. With a character code it is how often that character must come, and
// with a text it is the least number of characters.
struct TcpReplyCase {
    const char* name;
    Variant fin;
    int16_t length;
    QByteArray arriving;
    qint64 gapMs;
    QString rx;
    int16_t res;
};

// How the characters arrive matters. When "12\\r34\\r56" comes in one piece, the reply runs to the
// last CR, "12\\r34\\r"; when "12\\r34\\r" comes one by one, it is complete at the first, "12\\r".
// The frame with least length 12 has exactly 12 characters. An ending that never comes gives code
// 6 and an empty text, even if characters had arrived.
TEST_F(TcpLineTest, RepliesEndByTerminatorCountLengthOrTime) {
    const TcpReplyCase cases[] = {
        {"CR", Variant(int16_t(13)), 0, "12\r34\r56", 0, s("12\r34\r"), 0},
        {"CR arriving one by one", Variant(int16_t(13)), 0, "12\r34\r", 3, s("12\r"), 0},
        {"CR at least twice", Variant(int16_t(13)), 2, "12\r34\r56", 3, s("12\r34\r"), 0},
        {"CR at least twice, once only", Variant(int16_t(13)), 2, "12\r345678", 0, QString(), 6},
        {"CR as a Double", Variant(13.0), 0, "12\r", 0, s("12\r"), 0},
        {"list {3,13}", Variant(trebuc::VariantList{int16_t(3), int16_t(13)}), 0, "ab\x03" "cd\r", 0, s("ab\x03"), 0},
        {"text CR LF twice", Variant(s("\r\n")), 0, "ab\r\ncd\r\nef", 0, s("ab\r\ncd\r\n"), 0},
        {"text with least length", Variant(s("\r\n")), 12, "\x02+001234kg\r\n", 2, s("\x02+001234kg\r\n"), 0},
        {"text of digits is those characters", Variant(s("13")), 0, "x13y\r", 0, s("x13"), 0},
        {"negative terminator", Variant(int16_t(-1)), 0, "12\r", 0, QString(), 6},
        {"terminator with no character", Variant(int32_t(300)), 0, "12\r", 0, QString(), 6},
        {"fixed length 6 of 10", Variant(), 6, "1234567890", 0, s("123456"), 0},
        {"fixed length 6 arriving one by one", Variant(), 6, "1234567890", 2, s("123456"), 0},
        {"fixed length 6, too short", Variant(), 6, "123", 0, QString(), 6},
        {"send only", Variant(), 0, "12\r", 0, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeerScript script;
        script.on("Q", c.arriving, 5, c.gapMs);
        load(script);
        // Leaves time for the connection and the greeting, so that the question meets a ready
        // line.
        clock.advance(10);
        RecordingOwner owner(&clock);
        closeEach(owner);
        line->Pregunta2(s("Q"), 200, c.length, c.fin, &owner);
        // Far longer than any case needs, so a second answer to the same question would show in
        // the count below.
        clock.advance(2000);
        ASSERT_EQ(owner.answers.size(), 1);
        EXPECT_EQ(owner.answers[0].rx, c.rx);
        EXPECT_EQ(owner.answers[0].res, c.res);
        line.reset();
    }
}

// What is left of a fixed-length reply is dropped when the next reply is armed; so is what
// arrives while no reply is awaited.
TEST_F(TcpLineTest, EachReplyHoldsOnlyItsOwnCharacters) {
    PeerScript script;
    script.on("A", "1234567890", 1);
    script.on("B", "abcdef", 1);
    script.on("C", "x\r", 1);
    script.at(300, "zz");
    load(script);
    clock.advance(10);
    RecordingOwner owner(&clock);
    closeEach(owner);
    // The reply to "A" takes "123456" of ten characters. The "7890" left over must not become the
    // start of the reply to "B".
    line->Pregunta1(s("A"), 50, 6, Variant(), &owner);
    line->Pregunta1(s("B"), 50, 6, Variant(), &owner);
    // Passes the moment at which "zz" arrives, with no question open. Those two characters must
    // not appear before "x\\r".
    clock.advance(400);
    line->Pregunta1(s("C"), 50, 0, Variant(int16_t(13)), &owner);
    clock.advance(100);
    ASSERT_EQ(owner.answers.size(), 3);
    EXPECT_EQ(owner.answers[0].rx, s("123456"));
    EXPECT_EQ(owner.answers[1].rx, s("abcdef"));
    EXPECT_EQ(owner.answers[2].rx, s("x\r"));
}

// The reply time is the time of the expected characters plus the time asked for. At 2 ms a
// character, one awaited character gives 2 + 200 = 202, and a fixed length of 5 gives 10 + 200 =
// 210. Each serving begins 1 ms after the question or the previous answer.
TEST_F(TcpLineTest, SendAndReplyTimesFollowTheSerialFormulas) {
    cfg.Parametros = s("38400,N,8,1"); // 2 ms a character
    load(PeerModels::script(s("silent")).value());
    clock.advance(10);
    EXPECT_EQ(line->TiempoCaracter(), 2);
    RecordingOwner owner(&clock);
    closeEach(owner);
    qint64 start = clock.nowMs();
    line->Pregunta2(s("Q"), 200, 0, Variant(int16_t(13)), &owner); // 2 + 200
    line->Pregunta2(s("Q"), 200, 5, Variant(), &owner);            // 5 x 2 + 200
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta);
    EXPECT_EQ(owner.answers[0].atMs - start, 1 + 202);
    EXPECT_EQ(owner.answers[1].atMs - owner.answers[0].atMs, 1 + 210);

    // A send the connection never confirms is over at its send time.
    sock->setReportsSent(false);
    start = clock.nowMs();
    line->Pregunta1(s("ABCDEFGHIJKLMNOPQRST"), 200, 0, Variant(int16_t(13)), &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 3);
    EXPECT_EQ(owner.answers[2].res, CodigoResultado::EnvioIncompleto);
    // The 20 characters have a send time of 540 ms. The 200 ms for the reply are not added,
    // because no reply is awaited after an incomplete send.
    EXPECT_EQ(owner.answers[2].atMs - start, 1 + 540);
}

// A deduction order carries a pause between characters: it is sent whole and its
// acknowledgement awaited.
TEST_F(TcpLineTest, AOneShotQuestionWithAPauseIsServed) {
    PeerScript script;
    script.on("M-0120\r", "\x06", 3);
    load(script);
    clock.advance(10);
    RecordingOwner owner(&clock);
    closeEach(owner);
    // The argument before the owner is the pause between characters, and the terminator 6 is the
    // acknowledgement character itself.
    line->Pregunta1(s("M-0120\r"), 300, 0, Variant(int16_t(6)), 30, &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, 0);
    EXPECT_EQ(owner.answers[0].rx, s("\x06"));
    // One write holds the whole order; with pauses the last write would have been a single
    // character.
    EXPECT_EQ(sock->sent().last().bytes, QByteArray("M-0120\r"));
}

TEST_F(TcpLineTest, TheServerClosingMidExchangeIsReportedAndTheLineComesBack) {
    PeerScript script;
    script.on("P", "7\r", 2);
    load(script);
    clock.advance(10);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer& a) {
        // The question stays open after the failures, so that the line serves it again after the
        // loss.
        if (a.res == 0 && o.answers.size() > 1) line->CerrarProtocolo(&o);
    };
    // The greeting has been accepted by now, so an empty script only silences the answers to
    // questions.
    peer.setScript(PeerScript()); // the server takes the question and says nothing
    line->Pregunta2(s("P"), 1000, 0, Variant(int16_t(13)), &owner);
    clock.advance(50);
    ASSERT_EQ(line->Estado(), CliCom::Recibiendo);
    sock->drop();
    // The clock has not moved since the drop: the answer is given within the loss itself, at 10 +
    // 50 ms, and not when the 1000 ms end.
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::PuertoCerrado);
    EXPECT_EQ(owner.answers[0].atMs, 50 + 10);
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);

    // The next serving connects again; the question is answered 23 meanwhile, then read.
    script.rules.prepend(acceptance());
    peer.setScript(script);
    clock.advance(2000);
    EXPECT_EQ(sock->connects(), 2);
    ASSERT_EQ(owner.answers.size(), 3);
    EXPECT_EQ(owner.answers[1].res, CodigoResultado::NoTransmitido);
    EXPECT_EQ(owner.answers[2].res, 0);
    EXPECT_EQ(owner.answers[2].rx, s("7\r"));
    EXPECT_EQ(line->ResultOpn(), 0);
}

TEST_F(TcpLineTest, TheQueuesAreServedAsOnTheSerialLine) {
    load(PeerModels::script(s("echo")).value());
    clock.advance(10);
    RecordingOwner a(&clock), b(&clock);
    closeEach(a);
    int polls = 0;
    b.onAnswer = [&](RecordingOwner& o, const Answer&) {
        if (++polls == 3) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(s("p"), 50, 1, Variant(), &b);
    // Lets the poll start; otherwise the questions of the other queue would already be waiting
    // when the line chooses.
    clock.advance(1);
    line->Pregunta1(s("c"), 50, 1, Variant(), &a);
    line->Pregunta1(s("d"), 50, 1, Variant(), &a);
    line->MismaPreg1(s("x"), 50, 1, Variant(), &a); // not inside an answer: ignored
    clock.advance(1000);
    // The poll began first and keeps the line until its owner closes it.
    EXPECT_EQ(heard(), QByteArray("pppcd"));
    ASSERT_EQ(a.answers.size(), 2);
    EXPECT_EQ(a.answers[1].rx, s("d"));
    EXPECT_EQ(a.answers[1].queue, 1);
}

// Two changes in the middle of the line's work: its current question is removed while the reply is
// awaited, and then the line is destroyed by an owner inside an answer.
TEST_F(TcpLineTest, RemovingTheQuestionBeingServedOrLettingTheLineGoInsideAnAnswerIsSafe) {
    PeerScript script;
    // The reply takes 50 ms, so the removal about 11 ms after the question falls within the wait.
    script.on("P", "1\r", 50);
    script.on("R", "2\r", 2);
    load(script);
    clock.advance(10);
    RecordingOwner a(&clock), b(&clock);
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &a);
    clock.advance(1);
    line->Pregunta1(s("R"), 100, 0, Variant(int16_t(13)), &b);
    clock.advance(10);
    EXPECT_EQ(line->Estado(), CliCom::Recibiendo);
    line->SuprimirPendientes(&a);
    // The line is destroyed while it is still calling this function, so after an answer it must
    // not touch its own members without checking that it still exists.
    b.onAnswer = [this](RecordingOwner&, const Answer&) { line.reset(); };
    clock.advance(1000);
    // A removed question ends without an answer, and the next one is served without taking the
    // late "1\\r" for its reply.
    EXPECT_TRUE(a.answers.isEmpty());
    ASSERT_EQ(b.answers.size(), 1);
    EXPECT_EQ(b.answers[0].rx, s("2\r"));
    EXPECT_FALSE(line);
}

// Garbage, cut frames, bursts and dropped connections among the replies: each question gets
// one answer with a valid code, a reply only with code 0, and the line keeps serving.
TEST_F(TcpLineTest, GarbageBurstsAndDropsNeverStopTheLine) {
    PeerScript script = PeerModels::script(s("noise")).value();
    PeerRule garbage;
    garbage.request = "G";
    garbage.respond = [](const QByteArray&) {
        QByteArray b;
        // The upper bound is not included: 0 to 299 bytes, of any value. The generator is not
        // seeded, so each run differs and the checks can only rely on rules that hold for every
        // input.
        const int n = QRandomGenerator::global()->bounded(0, 300);
        for (int i = 0; i < n; ++i) b.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
        return b;
    };
    garbage.delayMs = 3;
    script.rules.append(garbage);
    script.on("E", "ok\r\n", 4, 1);
    load(script);
    const Variant ends[] = {Variant(int16_t(13)), Variant(s("\r\n")),
                            Variant(trebuc::VariantList{int16_t(3), int16_t(10)}), Variant(), Variant(int16_t(-1))};
    RecordingOwner owners[2] = {RecordingOwner(&clock), RecordingOwner(&clock)};
    int questions = 0;
    // The running number mixes text, length, ending and queue. Number 7, for example, asks "E"
    // with length 2 and the list of two endings through Pregunta1. The endings include none at all
    // and -1, which no character can meet.
    auto ask = [&](RecordingOwner& o) {
        const int k = questions++;
        const QString text = k % 3 == 0 ? s("G") : s("E");
        const int16_t length = static_cast<int16_t>(k % 4 == 0 ? 0 : k % 5);
        if (k % 2)
            line->Pregunta1(text, 30, length, ends[k % 5], &o);
        else
            line->Pregunta2(text, 30, length, ends[k % 5], &o);
    };
    for (auto& o : owners) {
        o.onAnswer = [&](RecordingOwner& self, const Answer& a) {
            EXPECT_TRUE(a.res == 0 || a.res == 1 || a.res == 5 || a.res == 6 || a.res == 23) << a.res;
            if (a.res != 0) {
                EXPECT_TRUE(a.rx.isEmpty());
            }
            // The answered question is closed before the next is asked, so each owner has one
            // question open at a time. New ones stop at 1000.
            line->CerrarProtocolo(&self);
            if (questions < 1000) ask(self);
        };
        ask(o);
    }
    // Thirty seconds of virtual time, with the connection dropped six times, at rounds 25, 75 and
    // so on up to 275. The line has to reconnect through its questions alone.
    for (int i = 0; i < 300; ++i) {
        clock.advance(100);
        if (i % 50 == 25) sock->drop();
    }
    int answered = 0, good = 0;
    for (const auto& o : owners) {
        answered += o.answers.size();
        for (const auto& a : o.answers) good += a.res == 0;
    }
    // Enough good replies to show that the line went on working and did not merely fail every
    // question in order.
    EXPECT_GT(good, 200);
    // No question is lost or answered twice: those answered and those still in the two queues add
    // up to all that were asked.
    EXPECT_EQ(answered + line->Colas().count(1) + line->Colas().count(2), questions);
}

} // namespace
