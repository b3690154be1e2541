// The serial line on virtual time, against a simulated port and a scripted peer.
#include "compat/trebuc/codec1252.h"
#include "devices/canal.h"
#include "devices/codigoresultado.h"
#include "peer/peermodels.h"
#include "peer/simulatedpeer.h"
#include "support/recordingmonitor.h"
#include "support/recordingowner.h"
#include "support/virtualclock.h"
#include "support/virtualserialport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>

using trebuc::Variant;
using Answer = RecordingOwner::Answer;

namespace {

// Latin-1 maps each byte to the character with the same code, so control characters such as "\x02"
// and "\r" in the literals below arrive unchanged.
QString s(const char* text) { return QString::fromLatin1(text); }

// Line, port and peer share one clock that moves only when a test advances it. Nothing queued is
// served before that, and answer times can be compared exactly instead of within a tolerance.
class LineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cfg.Puerto = 3;
        cfg.Parametros = s("9600,N,8,1");
        cfg.UsoCanal = 1;
        // Keeps the number the line asked for, so that a test can tell the line number (2) from
        // the port number in the record (3). cfg is copied at the time of the call, so changes
        // made before load() count.
        CanalComunicacion::setFuenteCfgCanal([this](int16_t n) {
            lineRead = n;
            return cfg;
        });
    }
    // The source captures this fixture and is static, so it is cleared once the line that uses it
    // is gone.
    void TearDown() override {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
    }

    // Creates and loads line 2 on a simulated port that the peer is attached to.
    void load(const PeerScript& script = PeerScript()) {
        peer.setScript(script);
        auto p = std::make_unique<VirtualSerialPort>(&clock);
        // Taken before the move below, which gives the port to the line. The raw pointer is good
        // only while that line lives; after line.reset() it dangles until the next load().
        port = p.get();
        port->attach(&peer);
        // Runs before Cargar so that what a test sets here already affects the first attempt to
        // open the port.
        configurePort(*port);
        line = std::make_unique<canal>(std::move(p), &clock);
        line->setCanalUso(2);
        line->Cargar();
        peer.start();
    }
    // Hook for tests that need the port in some state at the first opening. It must be set before
    // load(); later changes go through the port pointer.
    std::function<void(VirtualSerialPort&)> configurePort = [](VirtualSerialPort&) {};

    // The requests the peer received, split where each exchange began.
    QByteArray heard() const { return peer.receivedBytes(); }

    // The clock comes first because peer, port and line hold its address, and the line last, so
    // that it is destroyed before what it uses.
    VirtualClock clock;
    SimulatedPeer peer{&clock};
    CfgCanal cfg;
    // Starts at a value that is no line number, so a record that was never read shows up.
    int lineRead = -1;
    VirtualSerialPort* port = nullptr;
    std::unique_ptr<canal> line;
};

// The figures follow 96000 / baud: 14400 gives 6.67, rounded to 7, and 38400 gives exactly 2.5,
// which goes to the even 2 rather than 3. A rate of zero or one that is not a number falls back to
// 10, the value for 9600.
TEST(CharacterTimeTest, FollowsTheBaudRateWithHalvesToEven) {
    const struct {
        const char* settings;
        int16_t ms;
    } cases[] = {{"1200,N,8,1", 80}, {"2400,N,8,1", 40},  {"4800,E,7,1", 20},  {"9600,N,8,1", 10},
                 {"14400,N,8,1", 7}, {"19200,N,8,1", 5},  {"38400,N,8,1", 2},  {"57600,N,8,1", 2},
                 {"9600", 10},       {"115200,N,8,1", 1}, {"0,N,8,1", 10},     {"abc", 10}};
    for (const auto& c : cases) EXPECT_EQ(CanalComunicacion::TiempoCaracter(s(c.settings)), c.ms) << c.settings;
}

// Arguments are the text length and the character time. One character at 2 ms gives 2 + 10 = 12;
// twenty give 20 x 2 + 500 = 540; three at 10 ms give 3 x 10 + 500 = 530.
TEST(CharacterTimeTest, SendTimeIsOneCharacterPlus10OrTheTextPlus500) {
    EXPECT_EQ(CanalComunicacion::TiempoEnvio(1, 2), 12);
    EXPECT_EQ(CanalComunicacion::TiempoEnvio(20, 2), 540);
    EXPECT_EQ(CanalComunicacion::TiempoEnvio(3, 10), 530);
}

TEST_F(LineTest, LoadOpensThePortOfItsRecordWithItsSettings) {
    cfg.Parametros = s("38400,E,7,2");
    load();
    EXPECT_EQ(lineRead, 2);
    EXPECT_EQ(line->ResultOpn(), 0);
    EXPECT_EQ(port->lastPort(), 3);
    EXPECT_EQ(port->lastSettings(), *ports::SerialSettings::parse(s("38400,E,7,2")));
    EXPECT_EQ(line->TiempoCaracter(), 2);
}

// A text that stays in the output buffer is answered 5 when its send time is over; a text that
// left without the port reporting it is taken as sent then, and its reply awaited.
TEST_F(LineTest, SendTimeEndsASendThatThePortDoesNotConfirm) {
    // 38400 baud makes the character time 2 ms, from which the 12 and 540 ms limits below follow.
    cfg.Parametros = s("38400,N,8,1");
    load(PeerScript());
    RecordingOwner owner(&clock);
    port->setStalled(true);
    line->Pregunta1(s("X"), 0, 0, Variant(), &owner);
    // A question is taken up 1 ms after it is asked, and one character has 2 + 10 = 12 ms to
    // leave. The answer is therefore due at 13, and at 12 there must be none.
    clock.advance(1 + 11);
    EXPECT_TRUE(owner.answers.isEmpty());
    clock.advance(1);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::EnvioIncompleto);
    EXPECT_EQ(owner.answers[0].atMs, 1 + 12);
    EXPECT_EQ(port->bytesToWrite(), 0); // the stuck text was thrown away

    owner.answers.clear();
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // The first answer came while the owner had no callback, so its question is still at the head.
    // Unless it is closed here, before the clock moves, "X" would be sent again ahead of the next
    // text.
    line->CerrarProtocolo(&owner);
    port->setStalled(false);
    // From now on the text does leave, but the port does not say so; only the end of the send time
    // moves the question on.
    port->setReportsSent(false);
    // The clock already stands at 13, so the second answer is measured from here: 1 ms to be taken
    // up plus 20 x 2 + 500.
    const qint64 start = clock.nowMs();
    line->Pregunta1(s("ABCDEFGHIJKLMNOPQRST"), 0, 0, Variant(), &owner); // no reply expected
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::Correcto);
    EXPECT_EQ(owner.answers[0].atMs - start, 1 + 540);
}

// One exchange: the reply end asked for, what the peer sends and with what gap between characters,
// and what the owner must get. With an empty fin, length is the exact size of the reply; with a
// terminator it is the least size.
struct TerminatorCase {
    const char* name;
    Variant fin;
    int16_t length;
    QByteArray arriving;
    qint64 gapMs;
    QString rx;
    int16_t res;
};

TEST_F(LineTest, RepliesEndByTerminatorLengthOrTime) {
    // When several terminators arrive together the reply runs to the last: "ab\r\ncd\r\nef" gives
    // "ab\r\ncd\r\n". In a list, order outranks position: for "ab\x03cd\r", {3,13} stops at the 3
    // and {13,3} at the CR. With least length 10, "123\r456789\rx" ends at its eleventh character,
    // not at the CR in fourth place. An end that cannot be matched, such as -1, 300 or an empty
    // text, runs out of time with 6 and an empty reply.
    const TerminatorCase cases[] = {
        {"CR, least length 0", Variant(int16_t(13)), 0, "12345\r67", 0, s("12345\r"), 0},
        {"CR arriving one by one", Variant(int16_t(13)), 0, "12345\r67", 3, s("12345\r"), 0},
        {"CR as a Double", Variant(13.0), 0, "12\r", 0, s("12\r"), 0},
        {"text terminator twice", Variant(s("\r\n")), 0, "ab\r\ncd\r\nef", 0, s("ab\r\ncd\r\n"), 0},
        {"list {3,13}", Variant(trebuc::VariantList{int16_t(3), int16_t(13)}), 0, "ab\x03" "cd\r", 0, s("ab\x03"), 0},
        {"list {13,3}", Variant(trebuc::VariantList{int16_t(13), int16_t(3)}), 0, "ab\x03" "cd\r", 0,
         s("ab\x03" "cd\r"), 0},
        {"CR with least length 10 reached", Variant(int16_t(13)), 10, "123\r456789\rx", 0, s("123\r456789\r"), 0},
        {"CR with least length 10 not reached", Variant(int16_t(13)), 10, "123\r", 0, QString(), 6},
        {"negative terminator", Variant(int16_t(-1)), 0, "12345\r", 0, QString(), 6},
        {"terminator with no character", Variant(int32_t(300)), 0, "12345\r", 0, QString(), 6},
        {"empty text terminator", Variant(QString()), 0, "12345\r", 0, QString(), 6},
        {"fixed length 5", Variant(), 5, "1234567", 0, s("12345"), 0},
        {"fixed length 5 arriving one by one", Variant(), 5, "1234567", 2, s("12345"), 0},
        {"fixed length 5, too short", Variant(), 5, "123", 0, QString(), 6},
        {"send only", Variant(), 0, "12345\r", 0, QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeerScript script;
        script.on("Q", c.arriving, 5, c.gapMs);
        load(script);
        RecordingOwner owner(&clock);
        owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
        line->Pregunta2(s("Q"), 200, c.length, c.fin, &owner);
        // Far beyond the longest reply time in the table, 10 x 5 + 200 ms, so a second, unwanted
        // answer would also be counted.
        clock.advance(2000);
        ASSERT_EQ(owner.answers.size(), 1);
        EXPECT_EQ(owner.answers[0].rx, c.rx);
        EXPECT_EQ(owner.answers[0].res, c.res);
        // Ends this case's line while its owner still exists, and leaves nothing behind for the
        // next load() to meet.
        line.reset();
    }
}

TEST_F(LineTest, ReplyTimeIsCharacterTimeTimesLengthPlusTheWait) {
    load(PeerModels::script(s("silent")).value());
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // All three are queued before the clock moves and are served in order. A fixed length
    // multiplies the character time, while a terminator counts as one character even when a least
    // length is given.
    line->Pregunta2(s("Q"), 200, 0, Variant(int16_t(13)), &owner); // 10 + 200
    line->Pregunta2(s("Q"), 200, 5, Variant(), &owner);            // 5 x 10 + 200
    line->Pregunta2(s("Q"), 200, 3, Variant(int16_t(13)), &owner); // least length: 10 + 200
    clock.advance(2000);
    ASSERT_EQ(owner.answers.size(), 3);
    EXPECT_EQ(owner.answers[0].atMs, 1 + 210);
    // The extra 1 is the delay between one answer and the start of the next question.
    EXPECT_EQ(owner.answers[1].atMs - owner.answers[0].atMs, 1 + 250);
    EXPECT_EQ(owner.answers[2].atMs - owner.answers[1].atMs, 1 + 210);
    for (const auto& a : owner.answers) EXPECT_EQ(a.res, CodigoResultado::SinRespuesta);
}

// What gathered for a reply that timed out leads the next reply, so drivers find their frame
// from its terminator backwards.
TEST_F(LineTest, LeftoverOfATimedOutReplyLeadsTheNext) {
    PeerScript script;
    script.on("A", "12", 1);
    script.on("B", "34\r", 1);
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // With a terminator, characters are gathered in the line's own buffer as they come. "12" is
    // still there when the 10 + 50 ms are over, and a timeout does not empty it.
    line->Pregunta2(s("A"), 50, 0, Variant(int16_t(13)), &owner);
    line->Pregunta2(s("B"), 50, 0, Variant(int16_t(13)), &owner);
    clock.advance(500);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta);
    EXPECT_EQ(owner.answers[1].rx, s("1234\r"));
}

// A fixed-length reply that came too short stays in the port until the next reply is armed,
// which drops it: the next reply is only its own characters.
TEST_F(LineTest, ArmingTheReplyDropsWhatWaitsInThePort) {
    PeerScript script;
    script.on("A", "123", 1);
    script.on("B", "45678", 1);
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(s("A"), 50, 5, Variant(), &owner);
    // Were "123" not dropped, this reply would be complete after two characters of its own and
    // read "12345".
    line->Pregunta1(s("B"), 50, 5, Variant(), &owner);
    clock.advance(500);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta);
    EXPECT_EQ(owner.answers[1].rx, s("45678"));
}

TEST_F(LineTest, TheHeadIsServedAgainUntilItsOwnerClosesIt) {
    PeerScript script;
    script.on("P", "7\r", 2);
    load(script);
    RecordingOwner poller(&clock), other(&clock);
    poller.onAnswer = [&](RecordingOwner& o, const Answer&) {
        // Tried inside every answer, when the head is open. Had it closed the question, the peer
        // would have heard fewer than four requests.
        line->CerrarProtocolo(&other); // not the owner: nothing changes
        if (o.answers.size() == 4) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &poller);
    clock.advance(1000);
    ASSERT_EQ(poller.answers.size(), 4);
    EXPECT_EQ(heard(), QByteArray("PPPP"));
    for (const auto& a : poller.answers) {
        EXPECT_EQ(a.rx, s("7\r"));
        EXPECT_EQ(a.queue, 2);
    }
    // Served again about 1 ms after each answer.
    const auto& rx = peer.received();
    // Request i is compared with the answer before it, so the loop starts at 1; the first request
    // has no earlier answer.
    for (int i = 1; i < rx.size(); ++i) EXPECT_EQ(rx[i].atMs - poller.answers[i - 1].atMs, 1);
}

TEST_F(LineTest, AOneShotQuestionWaitsUntilTheContinuousHeadIsClosed) {
    PeerScript script;
    script.on("P", "7\r", 2);
    script.on("R", "8\r", 2);
    load(script);
    RecordingOwner poller(&clock), once(&clock);
    poller.onAnswer = [&](RecordingOwner& o, const Answer&) {
        // Asked while the poller's question is open. Queue 1 has preference only when a new head
        // is chosen, so two more "P" go out before "R".
        if (o.answers.size() == 1) line->Pregunta1(s("R"), 100, 0, Variant(int16_t(13)), &once);
        if (o.answers.size() == 3) line->CerrarProtocolo(&o);
    };
    once.onAnswer = [&](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &poller);
    clock.advance(1000);
    EXPECT_EQ(heard(), QByteArray("PPPR"));
    ASSERT_EQ(once.answers.size(), 1);
    EXPECT_EQ(once.answers[0].queue, 1);
    EXPECT_EQ(once.answers[0].rx, s("8\r"));
}

TEST_F(LineTest, QueueOneGoesFirstWhenNoQuestionIsOpenAndEachQueueKeepsItsOrder) {
    load(PeerModels::script(s("echo")).value());
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // The four questions are queued before the clock moves, so the first choice already sees both
    // queues. Queue 1 is emptied first, "c" then "d", and then queue 2. The echo makes each reply
    // name its question.
    line->Pregunta2(s("a"), 50, 1, Variant(), &owner);
    line->Pregunta2(s("b"), 50, 1, Variant(), &owner);
    line->Pregunta1(s("c"), 50, 1, Variant(), &owner);
    line->Pregunta1(s("d"), 50, 1, Variant(), &owner);
    clock.advance(1000);
    EXPECT_EQ(heard(), QByteArray("cdab"));
    ASSERT_EQ(owner.answers.size(), 4);
    EXPECT_EQ(owner.answers[0].queue, 1);
    EXPECT_EQ(owner.answers[3].rx, s("b"));
}

TEST_F(LineTest, SuprimirPendientesLeavesTheOtherOwnersQuestionsInOrder) {
    load();
    RecordingOwner a(&clock), b(&clock);
    // Owners alternate in both queues, so removing the questions of one leaves gaps between those
    // of the other, and any reordering would show in the texts.
    for (int i = 0; i < 3; ++i) {
        line->Pregunta1(s("a1-") + QString::number(i), 0, 0, Variant(), &a);
        line->Pregunta1(s("b1-") + QString::number(i), 0, 0, Variant(), &b);
        line->Pregunta2(s("a2-") + QString::number(i), 0, 0, Variant(), &a);
        line->Pregunta2(s("b2-") + QString::number(i), 0, 0, Variant(), &b);
    }
    line->SuprimirPendientes(&a);
    // Looked at before the clock moves, while no question has yet been served. Queue 1 must hold
    // b1-0, b1-1, b1-2 and queue 2 the same with b2.
    for (int q : {1, 2}) {
        QStringList texts;
        for (const auto& p : line->Colas().list(q)) {
            texts << p.Texto;
            EXPECT_EQ(p.Propietario, &b);
        }
        const QString prefix = QStringLiteral("b%1-").arg(q);
        EXPECT_EQ(texts, (QStringList{prefix + "0", prefix + "1", prefix + "2"}));
    }
    // These questions have no terminator and length 0, so each is complete once sent and needs no
    // reply from the silent peer. Three in each of two queues make the six answers.
    b.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    clock.advance(100);
    EXPECT_EQ(b.answers.size(), 6);
    EXPECT_TRUE(a.answers.isEmpty());
}

TEST_F(LineTest, MismaPregRewritesTheHeadOnlyFromInsideAnAnswer) {
    PeerScript script;
    script.on("P", "1\r", 2);
    script.on("N", "2\r", 2);
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [&](RecordingOwner& o, const Answer&) {
        // Rewriting takes the place of closing: the question stays at the head with its new text,
        // and the next service sends "N" instead of "P".
        if (o.answers.size() == 1) line->MismaPreg2(s("N"), 100, 0, Variant(int16_t(13)), &o);
        if (o.answers.size() == 2) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &owner);
    // "P" is already queued but no answer is under way. Had this call counted, the peer would have
    // heard "X".
    line->MismaPreg2(s("X"), 100, 0, Variant(int16_t(13)), &owner); // not inside an answer: ignored
    clock.advance(1000);
    EXPECT_EQ(heard(), QByteArray("PN"));
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[1].rx, s("2\r"));
}

TEST_F(LineTest, APortThatCannotBeOpenedIsTriedAgainAtEachQuestion) {
    configurePort = [](VirtualSerialPort& p) { p.setAvailable(false); };
    load(PeerModels::script(s("echo")).value());
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    // Failed attempts are counted too: one by Cargar here, one more for each question below.
    EXPECT_EQ(port->opens(), 1);

    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    // 1 ms to be taken up plus 500 before the failure is answered, so at 500 the owner has heard
    // nothing and at 501 it has its answer.
    clock.advance(1 + 499);
    EXPECT_TRUE(owner.answers.isEmpty());
    clock.advance(1);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);
    EXPECT_EQ(owner.answers[0].atMs, 501);
    EXPECT_EQ(port->opens(), 2);

    // The port coming back does nothing by itself. The next question makes the third attempt,
    // without loading the line again.
    port->setAvailable(true);
    line->Pregunta1(s("B"), 50, 1, Variant(), &owner);
    clock.advance(100);
    EXPECT_EQ(port->opens(), 3);
    EXPECT_EQ(line->ResultOpn(), 0);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[1].res, 0);
    EXPECT_EQ(owner.answers[1].rx, s("B"));
}

// A real device that does not take a setting leaves the line unavailable, and every attempt
// says in the monitor which port and which setting.
TEST_F(LineTest, ASettingTheDeviceRefusesIsToldAndLeavesTheLineUnavailable) {
    // Created before load() because Cargar makes the first of the two recorded attempts.
    RecordingMonitor monitor;
    cfg.Parametros = s("9600,E,8,1");
    configurePort = [](VirtualSerialPort& p) { p.setRefusedSetting(s("paridad E")); };
    load(PeerModels::script(s("echo")).value());
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);
    using W = RecordingMonitor::Write;
    const W opening{s("Display"), s("(abrir canal: "), 0};
    const W refused{s("DisplayCrLf"), s("/dev/virtual3 no toma: paridad E res:14)"), 0};
    // Two attempts, by Cargar and by the question, leave the same pair of writes each. Only these
    // four are compared, as the question adds writes of its own afterwards.
    EXPECT_EQ(monitor.writes.mid(0, 4), (QList<W>{opening, refused, opening, refused}));

    // An empty name lifts the refusal, and the next question opens the port with the settings that
    // failed before.
    port->setRefusedSetting(QString());
    line->Pregunta1(s("B"), 50, 1, Variant(), &owner);
    clock.advance(100);
    EXPECT_EQ(line->ResultOpn(), 0);
    ASSERT_EQ(owner.answers.size(), 2);
    EXPECT_EQ(owner.answers[1].rx, s("B"));
}

TEST_F(LineTest, SettingsThatDoNotParseLeaveTheLineUnavailable) {
    // Each text fails in one place: nothing, missing fields, parity, data bits, stop bits, speed.
    // A bare "9600" is enough to work out the character time but not to open a port.
    for (const char* bad : {"", "9600", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3", "fast,N,8,1"}) {
        cfg.Parametros = s(bad);
        load();
        EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible) << bad;
        // The settings are judged before the port is touched, so not even a failed attempt is
        // counted.
        EXPECT_EQ(port->opens(), 0) << bad;
        line.reset();
    }
}

TEST_F(LineTest, ALostPortIsOpenedAgainByTheNextQuestion) {
    load(PeerModels::script(s("echo")).value());
    // The loss shows in ResultOpn at once, without the clock moving, so the next question knows
    // that it has to open the port.
    port->lose();
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(s("A"), 50, 1, Variant(), &owner);
    clock.advance(100);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, s("A"));
    // One opening by load() and one by the question. The question that finds the port lost is
    // itself answered normally, not spent on reopening.
    EXPECT_EQ(port->opens(), 2);
}

TEST_F(LineTest, ThePauseBetweenCharactersSpacesTheTextAndTheReplyFollowsTheLast) {
    PeerScript script;
    script.on("ABC", "12345", 1);
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // The peer replies 1 ms after "C", the last character. That reply is caught because the port
    // reports "C" as sent and the line starts listening at once.
    line->Pregunta1(s("ABC"), 100, 5, Variant(), 30, &owner);
    clock.advance(1000);
    const auto& sent = port->sent();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].atMs - sent[0].atMs, 30);
    EXPECT_EQ(sent[2].atMs - sent[1].atMs, 30);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, s("12345"));
    EXPECT_EQ(owner.answers[0].res, 0);

    // Without the port's report, the reply is armed one pause after the last character.
    owner.answers.clear();
    // Now listening starts 30 ms after "C", but the reply came after 1 ms. Arming drops what waits
    // in the port, so the five characters are lost and the time runs out.
    port->setReportsSent(false);
    line->Pregunta1(s("ABC"), 100, 5, Variant(), 30, &owner);
    clock.advance(1000);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::SinRespuesta); // the reply came before the arming
}

TEST_F(LineTest, AListenOnlyQuestionSendsNothingAndAwaitsTheReply) {
    PeerScript script;
    // Sent by the peer at 20 ms with no request. The question is taken up at 1 ms and may wait 10
    // + 100, so it is already listening by then and arming cannot drop the text.
    script.at(20, "hello\r");
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta2(QString(), 100, 0, Variant(int16_t(13)), &owner);
    clock.advance(200);
    EXPECT_TRUE(port->sent().isEmpty());
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, s("hello\r"));
}

TEST_F(LineTest, EveryByteTravelsAsItsOwnCharacter) {
    load(PeerModels::script(s("echo")).value());
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    // Needs a one-to-one decoding of all 256 bytes, including those to which code page 1252
    // assigns no character. A lossy one would fail in the bytes sent or in the echoed text.
    const QString text = trebuc::Cp1252::decode(all);
    line->Pregunta1(text, 500, 256, Variant(), &owner);
    // A fixed length of 256 allows 256 x 10 + 500 = 3060 ms, so the outcome is settled by then,
    // good or bad.
    clock.advance(4000);
    EXPECT_EQ(port->sentBytes(), all);
    ASSERT_EQ(owner.answers.size(), 1);
    EXPECT_EQ(owner.answers[0].rx, text);
}

TEST_F(LineTest, TheMonitorShowsOpeningQuestionOutcomeAndAnswer) {
    RecordingMonitor monitor;
    PeerScript script;
    script.on("Q", "\x02" "12\r", 2);
    script.at(500, "zz");
    load(script);
    RecordingOwner owner(&clock);
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(s("Q"), 100, 0, Variant(int16_t(13)), &owner);
    clock.advance(100);
    // "Q" has long been answered by 100 ms. "S" now stays in the port until its 10 + 10 ms of send
    // time end, which gives the KO and the code 5.
    port->setStalled(true);
    line->Pregunta1(s("S"), 100, 0, Variant(int16_t(13)), &owner);
    clock.advance(1000);
    using W = RecordingMonitor::Write;
    // Compared whole, so order, text and colour all count. Question and outcome share one colour,
    // the answer has another, and an empty reply is shown as ''. The "zz" comes last because it
    // arrives at 500 ms, when no question is left.
    const QList<W> expected = {
        {s("Display"), s("(abrir canal: "), 0},
        {s("DisplayCrLf"), s("res:0)"), 0},
        {s("Display"), s("Q  ("), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("OK)"), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("'\x02" "12\r' (res:0)"), TrafficMonitor::Cian},
        {s("Display"), s("S  ("), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("KO)"), TrafficMonitor::Magenta},
        {s("DisplayCrLf"), s("'' (res:5)"), TrafficMonitor::Cian},
        {s("DisplayCrLf"), s("zz"), TrafficMonitor::Gris}, // nobody asked for these
    };
    EXPECT_EQ(monitor.writes, expected);
}

TEST_F(LineTest, AnOwnerThatIsGoneIsNeitherCalledNorServed) {
    PeerScript script;
    script.on("P", "1\r", 50);
    script.on("R", "2\r", 2);
    load(script);
    auto gone = std::make_unique<RecordingOwner>(&clock);
    RecordingOwner other(&clock);
    other.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), gone.get());
    // A second question of the same owner, still waiting when that owner goes, so that both the
    // one being served and a queued one are covered.
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), gone.get());
    clock.advance(1);
    // Asked after "P" has gone out, so it cannot get ahead although it is in queue 1.
    line->Pregunta1(s("R"), 100, 0, Variant(int16_t(13)), &other);
    clock.advance(10); // "P" is out, its reply on its way
    gone.reset();
    clock.advance(1000);
    // A single "P": the waiting question was dropped without being sent, and the line went on to
    // the other owner.
    EXPECT_EQ(heard(), QByteArray("PR"));
    ASSERT_EQ(other.answers.size(), 1);
    EXPECT_EQ(other.answers[0].rx, s("2\r"));
    EXPECT_EQ(line->Colas().count(2), 0);
}

TEST_F(LineTest, RemovingTheQuestionBeingServedLetsTheLineGoOn) {
    PeerScript script;
    script.on("P", "1\r", 50);
    script.on("R", "2\r", 2);
    load(script);
    RecordingOwner a(&clock), b(&clock);
    b.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &a);
    clock.advance(1);
    line->Pregunta1(s("R"), 100, 0, Variant(int16_t(13)), &b);
    clock.advance(10);
    // Makes sure that the removal really hits a question awaiting its reply, not one merely
    // queued; "P" is answered only after 50 ms.
    EXPECT_EQ(line->Estado(), canal::Recibiendo);
    line->SuprimirPendientes(&a);
    clock.advance(1000);
    EXPECT_TRUE(a.answers.isEmpty());
    ASSERT_EQ(b.answers.size(), 1);
    // The reply to the removed question must not lead this one, as "1\r2\r" would show.
    EXPECT_EQ(b.answers[0].rx, s("2\r"));
}

TEST_F(LineTest, AnOwnerMayLetTheLineGoInsideItsAnswer) {
    PeerScript script;
    script.on("P", "1\r", 2);
    load(script);
    RecordingOwner owner(&clock);
    // Destroys the line from within its own call to the owner, so whatever the line does after an
    // answer has to allow for no longer existing.
    owner.onAnswer = [this](RecordingOwner&, const Answer&) { line.reset(); };
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &owner);
    line->Pregunta2(s("P"), 100, 0, Variant(int16_t(13)), &owner);
    // The clock runs on after the line is gone, so anything it had left scheduled would fire here.
    // The second question must never be answered.
    clock.advance(500);
    EXPECT_EQ(owner.answers.size(), 1);
    EXPECT_FALSE(line);
}

TEST_F(LineTest, AFloodWithoutTerminatorKeepsTheBufferBounded) {
    PeerScript script;
    // 2000 characters each 5 ms come to about two million during one wait of 10 + 5000 ms, none of
    // them the terminator.
    script.every(5, QByteArray(2000, 'x'));
    load(script);
    RecordingOwner owner(&clock);
    qsizetype peak = 0;
    owner.onAnswer = [&](RecordingOwner& o, const Answer&) {
        peak = std::max(peak, line->TamanoRecepcion());
        if (o.answers.size() == 3) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(QString(), 5000, 0, Variant(int16_t(13)), &owner);
    // Three timeouts take 3 x 5011 = 15033 ms of these 20 s. The buffer is measured each second
    // and also inside the answers, in case it is trimmed around them.
    for (int i = 0; i < 20; ++i) {
        clock.advance(1000);
        peak = std::max(peak, line->TamanoRecepcion());
    }
    ASSERT_EQ(owner.answers.size(), 3);
    for (const auto& a : owner.answers) EXPECT_EQ(a.res, CodigoResultado::SinRespuesta);
    EXPECT_LE(peak, canal::MaximoRecepcion);
    // Shows that the flood did reach the buffer; otherwise the upper bound would prove nothing.
    EXPECT_GT(peak, 0);
}

// Garbage, cut frames and bursts among the replies, with several owners asking by every kind
// of reply end: each question is answered with a valid code, a reply only with code 0, and the
// line keeps serving to the end.
TEST_F(LineTest, GarbageAndBurstsNeverStopTheLine) {
    // A new seed each run, or the one given to replay a failure.
    bool given = false;
    // A missing or non-numeric variable leaves given false, so 0 remains usable as a seed.
    const quint32 seed = qgetenv("MIRVEX_TEST_SEED").toUInt(&given);
    const quint32 used = given ? seed : QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "garbage seed " << used << " (replay: MIRVEX_TEST_SEED=" << used << ")");
    // Shared because the script, and the lambda in it, are copied: the copies must draw from one
    // sequence, and the generator must live as long as any of them.
    auto rng = std::make_shared<QRandomGenerator>(used);

    PeerScript script = PeerModels::script(s("noise")).value();
    PeerRule garbage;
    garbage.request = "G";
    garbage.respond = [rng](const QByteArray&) {
        QByteArray b;
        // The upper bound is excluded, so a reply has 0 to 299 bytes of any value. It may be
        // empty, or hold a terminator by chance.
        const int n = rng->bounded(0, 300);
        for (int i = 0; i < n; ++i) b.append(static_cast<char>(rng->bounded(256)));
        return b;
    };
    garbage.delayMs = 3;
    garbage.gapMs = 0;
    script.rules.append(garbage);
    script.on("E", "ok\r\n", 4, 1);
    load(script);

    const Variant ends[] = {Variant(int16_t(13)), Variant(s("\r\n")),
                            Variant(trebuc::VariantList{int16_t(3), int16_t(10)}), Variant(), Variant(int16_t(-1))};
    RecordingOwner owners[3] = {RecordingOwner(&clock), RecordingOwner(&clock), RecordingOwner(&clock)};
    int questions = 0;
    auto ask = [&](RecordingOwner& o) {
        // The running number picks text, reply end, length and queue by different divisors, so the
        // combinations repeat only after 420 questions. Number 3 is "G" with fixed length 3 in
        // queue 1; number 8 is "E" with no end and length 0, a send-only question in queue 2.
        const int k = questions++;
        const QString text = k % 3 == 0 ? s("G") : s("E");
        const Variant& end = ends[k % 5];
        const int16_t length = static_cast<int16_t>(k % 4 == 0 ? 0 : k % 7);
        if (k % 2)
            line->Pregunta1(text, 30, length, end, &o);
        else
            line->Pregunta2(text, 30, length, end, &o);
    };
    for (auto& o : owners) {
        o.onAnswer = [&](RecordingOwner& self, const Answer& a) {
            EXPECT_TRUE(a.res == 0 || a.res == 5 || a.res == 6) << a.res;
            if (a.res != 0) {
                EXPECT_TRUE(a.rx.isEmpty());
            }
            // Close first, then ask: the close is for the question just answered. Each owner thus
            // has one question pending at a time, and the cap of 2000 lets the run come to an end.
            line->CerrarProtocolo(&self);
            if (questions < 2000) ask(self);
        };
        ask(o);
    }
    // 60 s of virtual time, with the buffer bound checked each 100 ms and not just at the end.
    for (int i = 0; i < 600; ++i) {
        clock.advance(100);
        EXPECT_LE(line->TamanoRecepcion(), canal::MaximoRecepcion);
    }
    int answered = 0;
    for (const auto& o : owners) answered += o.answers.size();
    // Guards against a line that stalls early without giving a wrong answer, and is enough to go
    // through the 420 combinations.
    EXPECT_GT(answered, 500);
    // Each question was answered once: the ones not answered yet are still queued.
    EXPECT_EQ(answered + line->Colas().count(1) + line->Colas().count(2), questions);
}

} // namespace
