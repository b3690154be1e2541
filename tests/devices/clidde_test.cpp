// The serial line of kind 5: on real pseudo-terminals with a simulated device (real time, every
// wait with a generous limit), and on a simulated port for its timing and monitor lines.
#include "compat/ports/portmap.h"
#include "devices/clidde.h"
#include "devices/codigoresultado.h"
#include "peer/ptypeer.h"
#include "peer/simulatedpeer.h"
#include "support/recordingmonitor.h"
#include "support/recordingowner.h"
#include "support/virtualclock.h"
#include "support/virtualserialport.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using Answer = RecordingOwner::Answer;

namespace {

constexpr int kPort = 8;
constexpr int kLimitMs = 10000;

// The text is read up to its first NUL, so a reply that holds one is built with
// QString::fromLatin1 and an explicit length instead.
QString s(const char* text) { return QString::fromLatin1(text); }

// An absent value, Null and an empty text all give 0. Digits in a text are read as a number, so
// "13" is 13, while "\r\n" gives the code of its first character, also 13. A list is judged by its
// first element, here 3 and not 13. 70000 does not fit in int16_t and gives -1, as the negative
// number does.
TEST(Kind5TerminatorTest, TheTerminatorIsKeptAsACharacterCode) {
    const struct {
        const char* name;
        Variant e;
        int16_t code;
    } cases[] = {
        {"none", Variant(), 0},
        {"Null", Variant::null(), 0},
        {"a number", Variant(int16_t(13)), 13},
        {"a Double", Variant(2.5), 2},
        {"a Long", Variant(int32_t(3)), 3},
        {"digits", Variant(s("13")), 13},
        {"a text", Variant(s("\r\n")), 13},
        {"an empty text", Variant(QString()), 0},
        {"a list", Variant(trebuc::VariantList{int16_t(3), int16_t(13)}), 3},
        {"out of range", Variant(int32_t(70000)), -1},
        {"negative", Variant(int16_t(-1)), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(CliDDE::CodigoTerminador(c.e), c.code) << c.name;
}

class Kind5PtyLineTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
    // pseudo-terminal that did not open.
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPort, pty.devicePath());
        cfg.Puerto = kPort;
        cfg.Parametros = s("9600,N,8,1");
        cfg.UsoCanal = 5;
        // The source captures the fixture and hands out its cfg whatever line number is asked for,
        // so TearDown has to clear it before the fixture is gone.
        CanalComunicacion::setFuenteCfgCanal([this](int16_t) { return cfg; });
    }
    void TearDown() override {
        // The line goes first, while the configuration source and the device mapping it was opened
        // with are still in place.
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
    }
    // The peer is started before the line opens. The ASSERT ends only this helper, not the test
    // that called it.
    void load(const PeerScript& script) {
        pty.peer().setScript(script);
        pty.peer().start();
        line = std::make_unique<CliDDE>();
        line->setCanalUso(0);
        line->Cargar();
        ASSERT_EQ(line->ResultOpn(), 0);
    }
    // A question stays at the head of the line until its owner closes it, so closing from inside
    // the answer is what lets a second queued question be served.
    void closeEach(RecordingOwner& o) {
        o.onAnswer = [this](RecordingOwner& self, const Answer&) { line->CerrarProtocolo(&self); };
    }

    PtyPeer pty;
    CfgCanal cfg;
    std::unique_ptr<CliDDE> line;
};

// The third argument counts terminators, not characters. In "a\rb\rc\rdef" the carriage returns
// stand at positions 2, 4 and 6, so the answer is the first six characters and "def" is left out.
// A least count of three characters would have ended it at "a\rb\r".
TEST_F(Kind5PtyLineTest, ATerminatorWithLeastCountThreeEndsAtTheThirdOne) {
    PeerScript script;
    script.on("Q", "a\rb\rc\rdef", 5, 5);
    load(script);
    RecordingOwner owner;
    closeEach(owner);
    line->Pregunta2(s("Q"), 2000, 3, Variant(int16_t(13)), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, 0);
    EXPECT_EQ(owner.answers[0].rx, s("a\rb\rc\r"));
}

TEST_F(Kind5PtyLineTest, AQuestionWithoutTerminatorWaitsForNul) {
    PeerScript script;
    // The literal is split because "\034" would be read as one octal escape. The length 6 is given
    // because the data goes on after the NUL.
    script.on("A", QByteArray("12\r\0" "34", 6), 5);
    script.on("B", "12\r", 5);
    load(script);
    RecordingOwner owner;
    closeEach(owner);
    line->Pregunta1(s("A"), 2000, 0, Variant(), &owner);
    // This is queued while the first question is still open. Its reply has a carriage return but
    // no NUL, so after the wait it fails with an empty text, although three characters had
    // arrived.
    line->Pregunta1(s("B"), 300, 0, Variant(), &owner);
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 2; }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, 0);
    EXPECT_EQ(owner.answers[0].rx, QString::fromLatin1("12\r\0", 4));
    EXPECT_EQ(owner.answers[1].res, CodigoResultado::SinRespuesta);
    EXPECT_TRUE(owner.answers[1].rx.isEmpty());
}

// A deduction order carries a pause between characters: it is written whole and its
// acknowledgement awaited.
TEST_F(Kind5PtyLineTest, AOneShotQuestionWithAPauseIsServed) {
    PeerScript script;
    script.on("M-0120\r", "\x06", 5);
    load(script);
    RecordingOwner owner;
    closeEach(owner);
    // The terminator 6 is the code of the acknowledgement itself, so a single "\x06" completes the
    // answer. The 30 is the pause between characters.
    line->Pregunta1(s("M-0120\r"), 2000, 0, Variant(int16_t(6)), 30, &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, 0);
    EXPECT_EQ(owner.answers[0].rx, s("\x06"));
    // The peer got the seven bytes of the order exactly once, with nothing repeated or added.
    EXPECT_EQ(pty.peer().receivedBytes(), QByteArray("M-0120\r"));
}

// The stray "zz\r" ends in the same carriage return the question waits for. Were it not dropped,
// it would be taken as the reply and the answer would be "zz\r" instead of "1\r".
TEST_F(Kind5PtyLineTest, CharactersWithNoQuestionAreNotReadAndTheNextReplyDropsThem) {
    RecordingMonitor monitor;
    PeerScript script;
    script.at(0, "zz\r");
    script.on("Q", "1\r", 5);
    load(script);
    runFor(300);
    for (const auto& w : monitor.writes) EXPECT_NE(w.color, TrafficMonitor::Gris) << qPrintable(w.text);
    RecordingOwner owner;
    closeEach(owner);
    line->Pregunta1(s("Q"), 2000, 0, Variant(int16_t(13)), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].rx, s("1\r"));
}

class Kind5LineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.Puerto = 2;
        cfg.Parametros = s("9600,N,8,1");
        cfg.UsoCanal = 5;
        CanalComunicacion::setFuenteCfgCanal([this](int16_t) { return cfg; });
    }
    void TearDown() override {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
    }
    // The line takes ownership of the port, so the raw pointer is saved before the move and is
    // good only while the line lives. Line and port share the fixture's clock, and time passes
    // only when a test advances it.
    void load(const PeerScript& script) {
        peer.setScript(script);
        auto p = std::make_unique<VirtualSerialPort>(&clock);
        port = p.get();
        port->attach(&peer);
        line = std::make_unique<CliDDE>(std::move(p), &clock);
        line->setCanalUso(1);
        line->Cargar();
        peer.start();
    }

    VirtualClock clock;
    SimulatedPeer peer{&clock};
    CfgCanal cfg;
    VirtualSerialPort* port = nullptr;
    std::unique_ptr<CliDDE> line;
};

// Every reply is awaited by terminator: a length never makes it a fixed-length reply, nor
// lengthens its reply time.
TEST_F(Kind5LineTest, EveryQuestionAwaitsItsTerminatorForCharacterTimePlusTheWait) {
    PeerScript script;
    script.on("F", "12345", 2);
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // The five characters of the reply match the length 5, yet they do not complete it: without a
    // terminator the line waits for a NUL that never comes.
    line->Pregunta2(s("F"), 200, 5, Variant(), &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta);
    // The failure comes at 211 ms, the wait of 200 plus 11. The length 5 adds nothing to it.
    EXPECT_EQ(owner.answers[0].atMs, 1 + 10 + 200);
}

TEST_F(Kind5LineTest, TheMonitorShowsTheBufferAfterEachPieceAndIdleCharactersStayInThePort) {
    RecordingMonitor monitor;
    PeerScript script;
    script.at(0, "zz");
    script.on("Q", "ab\r", 2, 3);
    load(script);
    clock.advance(100);
    EXPECT_EQ(port->bytesAvailable(), 2); // not read, not shown
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // Whatever was shown while the line opened is discarded, so the expected list starts with the
    // question.
    monitor.writes.clear();
    line->Pregunta1(s("Q"), 200, 0, Variant(int16_t(13)), &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, s("ab\r"));
    using W = RecordingMonitor::Write;
    // Yellow entries show the whole buffer so far, not just the new piece: "a", "ab", "ab\r". None
    // starts with "zz", so the idle characters were dropped before the reply was gathered.
    const QList<W> expected = {
        {s("Display"), s("Q  ("), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("OK)"), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("a"), TrafficMonitor::Amarillo},
        {s("DisplayCrLf"), s("ab"), TrafficMonitor::Amarillo},
        {s("DisplayCrLf"), s("ab\r"), TrafficMonitor::Amarillo},
        {s("DisplayCrLf"), s("'ab\r' (res:0)"), TrafficMonitor::Cian},
    };
    EXPECT_EQ(monitor.writes, expected);
}

TEST_F(Kind5LineTest, AFloodWithNoQuestionDoesNotPileUpInThePort) {
    PeerScript script;
    script.every(5, QByteArray(2000, 'x'));
    load(script);
    clock.advance(2000);
    // The script offers 2000 bytes every 5 ms, about 800000 in the 2000 ms. What may stay unread
    // is the reception maximum plus one burst.
    EXPECT_LE(port->bytesAvailable(), canal::MaximoRecepcion + 2000);
}

} // namespace
