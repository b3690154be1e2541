// The serial line on real pseudo-terminals through QSerialPort, with a simulated peer in the
// same process. Real time: every wait has a generous limit and ends as soon as it can.
#include "compat/ports/portmap.h"
#include "devices/canal.h"
#include "devices/codigoresultado.h"
#include "peer/peermodels.h"
#include "peer/ptypeer.h"
#include "support/recordingmonitor.h"
#include "support/recordingowner.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using Answer = RecordingOwner::Answer;

namespace {

// Ties the two halves of the setup together: the port map is given a device path under this
// number, and the line's record names the same number in Puerto.
constexpr int kPort = 7;
// Longest real-time wait in milliseconds, not an expected duration. waitFor returns once its
// condition holds, so raising this slows only a failing run.
constexpr int kLimitMs = 10000;

class PtyLineTest : public ::testing::Test {
protected:
    // Runs before each test but opens nothing yet. The record source returns cfg as it stands when
    // called, so a test may still change cfg or remap kPort, as long as it does so before load().
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPort, pty.devicePath());
        cfg.Puerto = kPort;
        cfg.Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([this](int16_t) { return cfg; });
    }
    // The line goes first, while its record source and port mapping still exist. Both are static
    // and the source captures this fixture, so leaving them set would hand the next test a
    // dangling pointer.
    void TearDown() override {
        line.reset();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
    }
    // The peer has its script and is running before Cargar opens the port, so no question can
    // reach a peer that is not ready. The record source ignores the line number, so the 0 selects
    // nothing here.
    void load(const PeerScript& script) {
        pty.peer().setScript(script);
        pty.peer().start();
        line = std::make_unique<canal>();
        line->setCanalUso(0);
        line->Cargar();
    }

    // Declared before the line so that it outlives it: members are destroyed in reverse order.
    PtyPeer pty;
    CfgCanal cfg;
    std::unique_ptr<canal> line;
};

TEST_F(PtyLineTest, AThreeByteRequestGetsItsFiveByteReply) {
    PeerScript script;
    script.on("ABC", "12345", 5);
    load(script);
    ASSERT_EQ(line->ResultOpn(), 0);
    RecordingOwner owner;
    // Closing inside the answer is what makes this a single exchange. A question left open is
    // asked again, and the peer would then receive "ABCABC".
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(QStringLiteral("ABC"), 2000, 5, Variant(), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::Correcto);
    EXPECT_EQ(owner.answers[0].rx, QStringLiteral("12345"));
    EXPECT_EQ(pty.peer().receivedBytes(), QByteArray("ABC"));
}

TEST_F(PtyLineTest, CharactersLeaveAtLeastThePauseApart) {
    PeerScript script;
    script.on("ABC", "12345", 5);
    load(script);
    RecordingOwner owner;
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // Measured from the request: the peer may read any character late, which shortens the
    // gap before the next one, but no character can arrive before its pause has passed.
    const qint64 asked = pty.peer().clock()->nowMs();
    // The 30 before the owner is the pause between characters. With A leaving at 0 at the
    // earliest, B cannot leave before 30 nor C before 60, which are the two bounds checked below.
    line->Pregunta1(QStringLiteral("ABC"), 2000, 5, Variant(), 30, &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].rx, QStringLiteral("12345"));
    const auto& got = pty.peer().received();
    ASSERT_EQ(got.size(), 3);
    EXPECT_GE(got[1].atMs - asked, 30);
    EXPECT_GE(got[2].atMs - asked, 60);
}

TEST_F(PtyLineTest, PollingByTerminatorKeepsReadingFrames) {
    PeerScript script;
    script.on("P", "\x02" "+001234kg\r\n", 3);
    load(script);
    RecordingOwner owner;
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) {
        // Until this close the same question is repeated, so one Pregunta2 yields twenty answers.
        // Answers arrive one at a time, so the equality cannot be skipped over.
        if (o.answers.size() == 20) line->CerrarProtocolo(&o);
    };
    // Terminator 10 is the line feed, the last character of the frame, so the reply keeps both the
    // leading 0x02 and the carriage return.
    line->Pregunta2(QStringLiteral("P"), 1000, 0, Variant(int16_t(10)), &owner);
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 20; }, kLimitMs));
    for (const auto& a : owner.answers) {
        EXPECT_EQ(a.res, 0);
        EXPECT_EQ(a.rx, QStringLiteral("\x02+001234kg\r\n"));
    }
}

TEST_F(PtyLineTest, GarbageAndBurstsOnARealPortNeverStopTheLine) {
    PeerScript script = PeerModels::script(QStringLiteral("noise")).value();
    script.on("P", "ok\r", 3);
    load(script);
    RecordingOwner owner;
    qsizetype peak = 0;
    owner.onAnswer = [&](RecordingOwner& o, const Answer& a) {
        // 6 is a reply that ran out of time, which garbage may well cause. Any other failure code
        // would mean that the noise had disturbed sending or the port itself.
        EXPECT_TRUE(a.res == 0 || a.res == 6) << a.res;
        peak = std::max(peak, line->TamanoRecepcion());
        if (o.answers.size() == 40) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(QStringLiteral("P"), 60, 0, Variant(int16_t(13)), &owner);
    // At 9600 a terminated reply may take 10 + 60 ms, so even 40 timeouts in a row need about 2.8
    // s of the 30 s allowed.
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 40; }, 3 * kLimitMs));
    EXPECT_LE(peak, canal::MaximoRecepcion);
    int good = 0;
    // Garbage may lead a good reply, so only its end is compared. The count keeps the test from
    // passing on timeouts alone.
    for (const auto& a : owner.answers) good += a.res == 0 && a.rx.endsWith(QStringLiteral("ok\r"));
    EXPECT_GT(good, 0);
}

// A pseudo-terminal stays at 8 bits without parity whatever it is asked: the line opens all
// the same and the monitor says what the port did not take.
TEST_F(PtyLineTest, ParityAndSevenBitsOnAPseudoTerminalAreToldNotFatal) {
    // Has to exist before load(), because the messages checked here are written while the port is
    // being opened.
    RecordingMonitor monitor;
    cfg.Parametros = QStringLiteral("1200,O,7,1");
    PeerScript script;
    script.on("ABC", "12345", 5);
    load(script);
    ASSERT_EQ(line->ResultOpn(), 0);
    ASSERT_GE(monitor.writes.size(), 2);
    // Write 0 starts the opening message. Write 1 completes it with the device path, the settings
    // not taken and the result, which is 0 because the line did open.
    const QString told = monitor.writes[1].text;
    EXPECT_TRUE(told.startsWith(pty.devicePath() + QStringLiteral(" (pseudoterminal) no toma: "))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("paridad O")) || told.contains(QStringLiteral("7 bits de datos")))
        << qPrintable(told);
    EXPECT_TRUE(told.endsWith(QStringLiteral(" res:0)"))) << qPrintable(told);

    RecordingOwner owner;
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    // Shows that the line works despite the refused settings. At 1200 baud a character counts as
    // 80 ms, so the reply may take 5 x 80 + 2000 = 2400 ms, still well within the limit.
    line->Pregunta1(QStringLiteral("ABC"), 2000, 5, Variant(), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::Correcto);
    EXPECT_EQ(owner.answers[0].rx, QStringLiteral("12345"));
}

TEST_F(PtyLineTest, ADeviceThatDoesNotExistLeavesTheLineUnavailable) {
    // Replaces the mapping made in SetUp, and must come before load() because Cargar already tries
    // to open the port.
    ports::PortMap::setSerialDevice(kPort, QStringLiteral("/nonexistent/ttyMirvex"));
    load(PeerScript());
    EXPECT_EQ(line->ResultOpn(), CodigoResultado::CanalNoDisponible);
    RecordingOwner owner;
    owner.onAnswer = [this](RecordingOwner& o, const Answer&) { line->CerrarProtocolo(&o); };
    line->Pregunta1(QStringLiteral("A"), 100, 1, Variant(), &owner);
    ASSERT_TRUE(waitFor([&] { return !owner.answers.isEmpty(); }, kLimitMs));
    // The question is still answered although nothing could be sent, so an owner is not left
    // waiting on a missing device.
    EXPECT_EQ(owner.answers[0].res, CodigoResultado::NoTransmitido);

    // Once the port exists, the next question opens it.
    ports::PortMap::setSerialDevice(kPort, pty.devicePath());
    // The running peer takes the new script without another start(), and the line is not loaded
    // again: the device path is looked up anew when the question opens the port.
    PeerScript script;
    script.on("A", "z", 5);
    pty.peer().setScript(script);
    line->Pregunta1(QStringLiteral("A"), 1000, 1, Variant(), &owner);
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 2; }, kLimitMs));
    EXPECT_EQ(line->ResultOpn(), 0);
    EXPECT_EQ(owner.answers[1].rx, QStringLiteral("z"));
}

} // namespace
