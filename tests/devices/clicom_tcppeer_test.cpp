// The line through a serial-port server over real TCP connections on 127.0.0.1, with the server
// simulated in the same process. Real time: every wait has a generous limit and ends as soon as
// it can.
#include "devices/clicom.h"
#include "devices/codigoresultado.h"
#include "peer/tcppeer.h"
#include "support/recordingowner.h"
#include "support/virtualclock.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using Answer = RecordingOwner::Answer;

namespace {

constexpr int kLimitMs = 10000;
// The line sends this on connecting: the remote port, then the line settings. It has to match
// CanalRemoto and Parametros in the fixture, or the script does not recognise it.
const QByteArray kSaludo = "2,9600,N,8,1\r\n";
// The frame ends in LF, character 10, which is the terminator that the questions below ask for.
const QByteArray kPeso = "\x02+001234kg\r\n";

// The server: accepts remote port 2 and answers each "P" with a weight frame.
PeerScript server() {
    PeerScript script;
    script.on(kSaludo, "OK\r\n", 2);
    script.on("P", kPeso, 3);
    return script;
}

// Joins a real listening server with a line whose settings point to it. The settings are served
// from cfg through a function shared by all lines, so a test can change them before it calls
// load().
class TcpPeerLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        tcp = std::make_unique<TcpPeer>();
        ASSERT_TRUE(tcp->isListening());
        cfg.UsoCanal = 2;
        cfg.Parametros = QStringLiteral("9600,N,8,1");
        cfg.HostRemoto = QStringLiteral("127.0.0.1");
        // The port is asked from the server that is already listening, so no fixed number is
        // needed.
        cfg.PortRemoto = QString::number(tcp->port());
        cfg.CanalRemoto = 2;
        CanalComunicacion::setFuenteCfgCanal([this](int16_t) { return cfg; });
    }
    // The line goes first, while the settings function is still in place. That function holds a
    // pointer to this fixture and has to be removed before the fixture is destroyed.
    void TearDown() override {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
    }
    void load(const PeerScript& script, trebuc::Clock* clock = nullptr) {
        // One test loads the line after its server is gone, so there may be no peer to give the
        // script to.
        if (tcp) tcp->peer().setScript(script);
        line = std::make_unique<CliCom>(nullptr, clock);
        line->setCanalUso(3);
        line->Cargar();
    }

    std::unique_ptr<TcpPeer> tcp;
    CfgCanal cfg;
    std::unique_ptr<CliCom> line;
};

TEST_F(TcpPeerLineTest, TheServerAcceptsThePortAndEveryPollIsRead) {
    load(server());
    ASSERT_TRUE(waitFor([&] { return line->ResultOpn() == 0; }, kLimitMs));
    EXPECT_EQ(tcp->peer().receivedBytes(), kSaludo);
    RecordingOwner owner;
    // A Pregunta2 question is repeated until its owner closes it. Closing inside the twentieth
    // answer makes the count exact.
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) {
        if (o.answers.size() == 20) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(QStringLiteral("P"), 1000, 0, Variant(int16_t(10)), &owner);
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 20; }, kLimitMs));
    for (const auto& a : owner.answers) {
        EXPECT_EQ(a.res, 0);
        EXPECT_EQ(a.rx, QString::fromLatin1(kPeso));
    }
}

// The acceptance time runs on the line's clock: a virtual one here, over a real connection.
TEST_F(TcpPeerLineTest, AServerThatNeverAcceptsIsLeftAfterFiveSeconds) {
    VirtualClock clock;
    load(PeerScript(), &clock);
    // Arrival of the greeting takes real time and is waited for, while the virtual clock stands
    // still. Only then is the acceptance time moved on by hand.
    ASSERT_TRUE(waitFor([&] { return tcp->peer().receivedBytes() == kSaludo; }, kLimitMs));
    // One millisecond before the limit the line is still opening; the next one gives up.
    clock.advance(CliCom::TiempoSaludo - 1);
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::AperturaEnCurso);
    clock.advance(1);
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    // Giving up also closes the connection, which the server sees only after some real time.
    EXPECT_TRUE(waitFor([&] { return !tcp->isConnected(); }, kLimitMs));
}

TEST_F(TcpPeerLineTest, ARefusedConnectionLeavesTheLineUnavailableUntilTheServerIsThere) {
    // The number is kept so that the later server can listen on the same port, the one in the
    // line's settings.
    const quint16 port = tcp->port();
    tcp.reset(); // nobody listens on the port now
    load(server());
    ASSERT_TRUE(waitFor([&] { return line->ResultOpn() == CodigoResultado::CanalNoDisponible; }, kLimitMs));
    RecordingOwner owner;
    // The question is closed only on a good reply. After each failure it stays and is served
    // again, and these servings are what makes the line try to connect anew.
    owner.onAnswer = [this](RecordingOwner& o, const Answer& a) {
        if (a.res == 0) line->CerrarProtocolo(&o);
    };
    line->Pregunta1(QStringLiteral("P"), 1000, 0, Variant(int16_t(10)), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);

    tcp = std::make_unique<TcpPeer>(port);
    ASSERT_TRUE(tcp->isListening());
    tcp->peer().setScript(server());
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty() && owner.answers.last().res == 0; }, kLimitMs));
    EXPECT_EQ(owner.answers.last().rx, QString::fromLatin1(kPeso));
    // How many attempts fail before the server is back depends on real time, so their number is
    // left open but the code of each is checked.
    for (qsizetype i = 0; i + 1 < owner.answers.size(); ++i)
        EXPECT_EQ(owner.answers[i].res, CodigoResultado::NoTransmitido);
}

TEST_F(TcpPeerLineTest, TheServerGoingAwayMidExchangeIsNoticedAndTheLineComesBack) {
    const quint16 port = tcp->port();
    PeerScript mute;
    mute.on(kSaludo, "OK\r\n", 2); // accepts, then never answers a question
    load(mute);
    ASSERT_TRUE(waitFor([&] { return line->ResultOpn() == 0; }, kLimitMs));
    RecordingOwner owner;
    // The line's state is taken inside the first answer, because it may already be reconnecting
    // when the test looks again. 99 shows that no answer came.
    int16_t atLoss = 99;
    owner.onAnswer = [&](RecordingOwner& o, const Answer& a) {
        if (a.res == 0) line->CerrarProtocolo(&o);
        if (o.answers.size() == 1) atLoss = line->ResultOpn();
    };
    // The reply time of 8000 ms is well above the 5000 ms allowed below, so an answer in time can
    // only come from noticing the loss.
    line->Pregunta2(QStringLiteral("P"), 8000, 0, Variant(int16_t(10)), &owner);
    // The server must have the question before it goes away; otherwise the failure would be one of
    // sending.
    ASSERT_TRUE(waitFor([&] { return tcp->peer().receivedBytes().endsWith("P"); }, kLimitMs));
    QElapsedTimer t;
    t.start();
    tcp.reset(); // the server goes away with the question unanswered
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_LT(t.elapsed(), 5000); // not left to the reply time
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::PuertoCerrado);
    EXPECT_EQ(atLoss, CodigoResultado::CanalNoDisponible);

    tcp = std::make_unique<TcpPeer>(port);
    ASSERT_TRUE(tcp->isListening());
    tcp->peer().setScript(server());
    ASSERT_TRUE(waitFor([&] { return owner.answers.last().res == 0; }, kLimitMs));
    EXPECT_EQ(owner.answers.last().rx, QString::fromLatin1(kPeso));
    EXPECT_EQ(line->ResultOpn(), 0);
}

TEST_F(TcpPeerLineTest, AServerThatDoesNotAnswerGivesNoReplyThenAnswersAgain) {
    PeerScript mute;
    mute.on(kSaludo, "OK\r\n", 2);
    load(mute);
    ASSERT_TRUE(waitFor([&] { return line->ResultOpn() == 0; }, kLimitMs));
    RecordingOwner owner;
    owner.onAnswer = [this](RecordingOwner& o, const Answer& a) {
        if (a.res == 0) line->CerrarProtocolo(&o);
        // The server learns to answer from inside the failed answer, so the repeated question
        // finds it ready. The connection stays open, and exactly two answers result: one without
        // reply, one good.
        if (a.res == CodigoResultado::SinRespuesta) tcp->peer().setScript(server());
    };
    line->Pregunta2(QStringLiteral("P"), 200, 0, Variant(int16_t(10)), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty() && owner.answers.last().res == 0; }, kLimitMs));
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta);
    EXPECT_EQ(owner.answers[1].rx, QString::fromLatin1(kPeso));
}

} // namespace
