// The simulated peer: its script text, its rules on virtual time, its models, and the
// mirvex-peer tool that runs it on its own.
#include "compat/ports/portmap.h"
#include "devices/canal.h"
#include "peer/peermodels.h"
#include "peer/simulatedpeer.h"
#include "peer/simpleindicators.h"
#include "peer/simulatedposte.h"
#include "peer/tcppeer.h"
#include "support/recordingowner.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"
#include "support/waitfor.h"

#include <QProcess>
#include <QTcpSocket>
#include <tuple>
#include <gtest/gtest.h>

namespace {

// One piece of output with the virtual millisecond it left at. The defaulted comparison covers
// both, so comparing two lists checks the timing as well as the bytes.
struct Sent {
    qint64 at;
    QByteArray bytes;
    bool operator==(const Sent&) const = default;
};

// A peer on virtual time whose output is kept with its times.
class PeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer.setOutput([this](const QByteArray& b) { out.append(Sent{clock.nowMs(), b}); });
    }
    // Joins the output without its times, for tests where only the content matters and not how the
    // gaps split it.
    QByteArray outBytes() const {
        QByteArray all;
        for (const auto& s : out) all += s.bytes;
        return all;
    }
    // Has to stay declared before peer, which is given its address: members are built in this
    // order and destroyed in reverse, so the clock outlives the peer.
    VirtualClock clock;
    SimulatedPeer peer{&clock};
    QList<Sent> out;
};

TEST(PeerScriptTest, ReadsRulesAndFramesFromText) {
    QString error;
    const auto script = PeerScript::parse(QStringLiteral("# a weighing indicator\n"
                                                         "on \"{5}P\" reply \"{2}+001234{13}\" delay 20 gap 2 times 3\n"
                                                         "\n"
                                                         "on any reply echo\n"
                                                         "on \"X\" reply nothing   # swallowed\n"
                                                         "every 200 send \"{34}hi{123}\" start 50 times 4\n"
                                                         "at 100 send \"bye\" gap 5\n"),
                                          &error);
    // Seven lines give three rules and two frames; the comment line and the empty one leave
    // nothing behind. A number in braces is a byte's decimal code: {5}P is the byte 5 followed by
    // P.
    ASSERT_TRUE(script) << qPrintable(error);
    ASSERT_EQ(script->rules.size(), 3);
    EXPECT_EQ(script->rules[0].request, QByteArray("\x05P"));
    EXPECT_EQ(script->rules[0].reply, QByteArray("\x02+001234\r"));
    EXPECT_EQ(script->rules[0].delayMs, 20);
    EXPECT_EQ(script->rules[0].gapMs, 2);
    EXPECT_EQ(script->rules[0].times, 3);
    // "any" is stored as an empty request. An echo has no fixed reply, so it is held as a function
    // of what came in.
    EXPECT_TRUE(script->rules[1].request.isEmpty());
    ASSERT_TRUE(script->rules[1].respond);
    EXPECT_EQ(script->rules[1].respond("abc"), QByteArray("abc"));
    // "reply nothing" is a rule with neither bytes nor a function: it still takes its request out
    // of the input, but sends no answer.
    EXPECT_TRUE(script->rules[2].reply.isEmpty());
    EXPECT_FALSE(script->rules[2].respond);
    ASSERT_EQ(script->frames.size(), 2);
    // {34} and {123} are how a quote and an opening brace get into a text that uses both as its
    // own marks.
    EXPECT_EQ(script->frames[0].bytes, QByteArray("\"hi{"));
    EXPECT_EQ(script->frames[0].everyMs, 200);
    EXPECT_EQ(script->frames[0].startMs, 50);
    EXPECT_EQ(script->frames[0].times, 4);
    // "at" becomes a frame with no period: its time goes into startMs and everyMs stays 0.
    EXPECT_EQ(script->frames[1].startMs, 100);
    EXPECT_EQ(script->frames[1].everyMs, 0);
    EXPECT_EQ(script->frames[1].gapMs, 5);
}

TEST(PeerScriptTest, RejectsWhatItCannotRead) {
    // Among these are a missing value, an unknown word, text without quotes, a code beyond a byte
    // (256), a period of 0, a start on an "at", an empty request and a negative delay.
    const char* bad[] = {
        "on \"A\" reply",               "on \"A\" answer \"B\"",      "on A reply \"B\"",
        "on \"A\" reply \"B\" delay",   "on \"A\" reply \"B\" wait 3", "on \"{256}\" reply \"B\"",
        "on \"{x}\" reply \"B\"",       "every 0 send \"A\"",         "every 10 send A",
        "at 10 send \"A\" start 3",     "send \"A\"",                 "on \"A reply \"B\"",
        "on \"\" reply \"B\"",          "on \"A\" reply \"B\" delay -5",
    };
    for (const char* text : bad) {
        QString error;
        EXPECT_FALSE(PeerScript::parse(QString::fromLatin1(text), &error)) << text;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 1:"))) << qPrintable(error);
    }
}

TEST(PeerScriptTest, BytesWrittenAsTextReadBackTheSame) {
    QByteArray all;
    // All 256 values go through, so the quote, the braces and the control bytes have to be escaped
    // in a form the reader undoes.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    bool ok = false;
    EXPECT_EQ(PeerScript::bytesFromText(PeerScript::textFromBytes(all), &ok), all);
    EXPECT_TRUE(ok);
    // The literal is split after \x02 because a hex escape takes in the digits that follow it:
    // unsplit, "12" would become part of the escape.
    EXPECT_EQ(PeerScript::textFromBytes("\x02" "12\r\n"), QStringLiteral("{2}12{13}{10}"));
}

TEST_F(PeerTest, AnswersEachRequestAfterItsDelayAndDropsTheNoiseBeforeIt) {
    PeerScript script;
    script.on("AB", "xy", 10, 3);
    script.on("C", "z", 0).times = 1;
    peer.setScript(script);
    peer.input("##A");
    // The request is complete only at 5, when B arrives, and the delay counts from there: x leaves
    // at 5 + 10 = 15 and y after the gap of 3, at 18. The "##" before it is dropped.
    clock.advance(5);
    peer.input("B"); // the request in two pieces
    clock.advance(100);
    EXPECT_EQ(out, (QList<Sent>{{15, "x"}, {18, "y"}}));
    out.clear();
    // The rule for C may answer once, so the second C gets nothing. With AB before it, the count
    // of answers is 2.
    peer.input("CC");
    clock.advance(10);
    EXPECT_EQ(outBytes(), QByteArray("z")); // only once
    EXPECT_EQ(peer.answered(), 2);
}

TEST_F(PeerTest, TheEarliestRequestInTheInputIsAnsweredFirst) {
    PeerScript script;
    // The rule for B is added first on purpose: position in the input has to win over position in
    // the script. The clock isn't moved, so replies without a delay leave during input().
    script.on("B", "2");
    script.on("A", "1");
    peer.setScript(script);
    peer.input("xAyB");
    EXPECT_EQ(outBytes(), QByteArray("12"));
}

TEST_F(PeerTest, SendsItsFramesOnItsOwn) {
    PeerScript script;
    // The period counts from the first sending, so the three go out at 50, 150 and 250, with the
    // single frame at 20 before them.
    script.every(100, "t", 50).times = 3;
    script.at(20, "once");
    peer.setScript(script);
    peer.start();
    clock.advance(1000);
    EXPECT_EQ(out, (QList<Sent>{{20, "once"}, {50, "t"}, {150, "t"}, {250, "t"}}));
    out.clear();
    // A second start counts its times from now, 1000, and begins the frames afresh: 1020 and 1050.
    // The stop at 1060 comes before the next one, due at 1150.
    peer.start();
    clock.advance(60);
    peer.stop();
    clock.advance(1000);
    EXPECT_EQ(out, (QList<Sent>{{1020, "once"}, {1050, "t"}}));
}

TEST_F(PeerTest, KeepsItsUnansweredInputBounded) {
    PeerScript script;
    script.on("END", "ok");
    peer.setScript(script);
    // 100,000 bytes that match no rule must not keep a later request from being found.
    for (int i = 0; i < 100; ++i) peer.input(QByteArray(1000, 'x'));
    peer.input("END");
    EXPECT_EQ(outBytes(), QByteArray("ok"));
    // One piece ten times the limit. What is kept has to be its end, as the last E is needed to
    // form END with the next two bytes.
    peer.input(QByteArray(10 * SimulatedPeer::kMaxInput, 'E'));
    peer.input("ND");
    EXPECT_EQ(outBytes(), QByteArray("okok")); // the tail of the flood still forms the request
}

TEST_F(PeerTest, EveryModelBuildsItsScript) {
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(PeerModels::all().isEmpty());
    for (const PeerModel& m : PeerModels::all()) {
        // Asking in capitals also checks that the letter case of a model's name does not matter.
        const auto script = PeerModels::script(QString::fromLatin1(m.name).toUpper());
        ASSERT_TRUE(script) << m.name;
        EXPECT_FALSE(script->description.isEmpty()) << m.name;
    }
    EXPECT_FALSE(PeerModels::script(QStringLiteral("no such model")));
    peer.setScript(*PeerModels::script(QStringLiteral("echo")));
    peer.input("hello");
    clock.advance(10);
    EXPECT_EQ(outBytes(), QByteArray("hello"));
}

// Runs on real time and a real socket, so each step waits on a condition with a limit instead of
// moving a clock.
TEST(TcpPeerTest, AnswersOverTcpOnTheLoopback) {
    TcpPeer server;
    ASSERT_TRUE(server.isListening());
    PeerScript script;
    script.on("2,9600,N,8,1\r\n", "OK\r\n");
    server.peer().setScript(script);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 10000));
    client.write("2,9600,N,8,1\r\n");
    QByteArray got;
    // TCP may hand over the reply in pieces, so bytes are gathered until the four of "OK\r\n" are
    // there.
    ASSERT_TRUE(waitFor([&] {
        got += client.readAll();
        return got.size() >= 4;
    }, 10000));
    EXPECT_EQ(got, QByteArray("OK\r\n"));
}

// The tool on its own: it prints the terminal it opened, and the program's line talks to it.
class PeerToolTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too. The channel source and the port map outlast a test, and
    // the source a test installs refers to its local variables, so it has to go before the next
    // test. A tool still running is killed and waited for.
    void TearDown() override {
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished(10000);
        }
    }
    // Starts the tool and returns its first line.
    QString start(const QStringList& args) {
        tool.setProgram(QStringLiteral(MIRVEX_BUILD_DIR "/mirvex-peer"));
        tool.setArguments(args);
        tool.start();
        // An empty string makes the caller's check of the first line fail, so a tool that does not
        // start shows up there.
        if (!tool.waitForStarted(10000)) return QString();
        QByteArray first;
        // Ends early if the tool exits, so a refused start does not cost the whole ten seconds.
        // Output read past the first newline is dropped.
        waitFor([&] {
            first += tool.readAllStandardOutput();
            return first.contains('\n') || tool.state() == QProcess::NotRunning;
        }, 10000);
        return QString::fromLocal8Bit(first.left(first.indexOf('\n')));
    }
    QProcess tool;
};

TEST_F(PeerToolTest, RunsAScriptOnAPseudoTerminal) {
    TempFolder folder;
    folder.write(QStringLiteral("indicator.txt"), "on \"{5}\" reply \"{2}  1234 kg{13}{10}\" delay 10\n");
    const QString first = start({QStringLiteral("--script"), folder.file(QStringLiteral("indicator.txt"))});
    ASSERT_TRUE(first.startsWith(QStringLiteral("pty /dev/"))) << qPrintable(first);
    // mid(4) cuts "pty " off the line and leaves the device path, which serial port 4 then stands
    // for.
    ports::PortMap::setSerialDevice(4, first.mid(4));
    CfgCanal cfg;
    cfg.Puerto = 4;
    cfg.Parametros = QStringLiteral("9600,N,8,1");
    CanalComunicacion::setFuenteCfgCanal([&](int16_t) { return cfg; });

    canal line;
    line.Cargar();
    ASSERT_EQ(line.ResultOpn(), 0);
    RecordingOwner owner;
    // One question brings repeated answers, so the owner closes the protocol from within its third
    // answer. The wait below then looks for exactly three.
    owner.onAnswer = [&](RecordingOwner& o, const RecordingOwner::Answer&) {
        if (o.answers.size() == 3) line.CerrarProtocolo(&o);
    };
    line.Pregunta2(QStringLiteral("\x05"), 2000, 0, trebuc::Variant(int16_t(10)), &owner);
    ASSERT_TRUE(waitFor([&] { return owner.answers.size() == 3; }, 20000));
    for (const auto& a : owner.answers) {
        EXPECT_EQ(a.res, 0);
        EXPECT_EQ(a.rx, QStringLiteral("\x02  1234 kg\r\n"));
    }
    // The traffic it prints: what it heard and what it answered.
    QByteArray log;
    // The result of the wait isn't checked: if the lines do not come, the two expectations on the
    // log fail.
    waitFor([&] {
        log += tool.readAllStandardOutput();
        return log.count(">> ") >= 3;
    }, 10000);
    EXPECT_TRUE(log.contains("<< {5}"));
    EXPECT_TRUE(log.contains(">> {2}  1234 kg{13}{10}"));
}

TEST_F(PeerToolTest, ATechnicianPlaysATerminalFromTheConsole) {
    // Port 0 lets the system choose a free port. The tool prints the one it got, and section(':',
    // 1) takes the number from that line.
    const QString first = start({QStringLiteral("--model"), QStringLiteral("mbp1"), QStringLiteral("--tcp"),
                                 QStringLiteral("0"), QStringLiteral("--quiet")});
    ASSERT_TRUE(first.startsWith(QStringLiteral("tcp 127.0.0.1:"))) << qPrintable(first);
    tool.write("card 0042\nweight 980 unstable\n");
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, first.section(QLatin1Char(':'), 1).toUShort());
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 10000));
    QByteArray got, registro;
    // the console lines may take a moment: poll until the card shows; on a loaded machine a poll
    // may be answered late, so only the last whole record counts
    ASSERT_TRUE(waitFor([&] {
        client.write("\x02" "10\x03");
        runFor(50);
        got += client.readAll();
        // Looks for the last end byte, then back for the start byte before it. With a whole record
        // of 33 bytes and 5 bytes of the next, fin is 32 and inicio 0, so the unfinished one is
        // left out.
        const qsizetype fin = got.lastIndexOf('\x03');
        const qsizetype inicio = fin < 0 ? -1 : got.lastIndexOf('\x02', fin);
        if (inicio < 0) return false;
        registro = got.mid(inicio, fin - inicio + 1);
        return registro.contains("0042");
    }, 10000)) << got.constData();
    EXPECT_EQ(registro.size(), 33);
    EXPECT_EQ(registro.mid(8, 1), QByteArray("0")) << "unstable";

    const QByteArray display = QByteArray("HOLA").leftJustified(40, ' ');
    // The checksum is taken over the text padded to 40 characters, without the "11" in front of
    // it.
    client.write("\x02" "11" + display + SimulatedPoste::checksum(display) + "\x03");
    QByteArray log;
    ASSERT_TRUE(waitFor([&] {
        log += tool.readAllStandardOutput();
        return log.contains("terminal: display: HOLA");
    }, 10000)) << log.constData();
}

// A weighing model takes its weight from the console: a vehicle drives on and off.
TEST_F(PeerToolTest, AWeighingModelTakesItsWeightFromTheConsole) {
    const QString first = start({QStringLiteral("--model"), QStringLiteral("s400"), QStringLiteral("--tcp"),
                                 QStringLiteral("0"), QStringLiteral("--quiet")});
    ASSERT_TRUE(first.startsWith(QStringLiteral("tcp 127.0.0.1:"))) << qPrintable(first);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, first.section(QLatin1Char(':'), 1).toUShort());
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 10000));
    QByteArray got;
    // Waits until the frame turns up anywhere in what has been gathered, so reads that split it,
    // or frames with another weight ahead of it, do no harm.
    const auto llega = [&](const QByteArray& trama) {
        return waitFor([&] {
            got += client.readAll();
            return got.contains(trama);
        }, 10000);
    };
    ASSERT_TRUE(llega(SimpleIndicators::frame(QStringLiteral("S400"), 12340))) << got.constData();
    for (const auto& [orden, peso, estable] :
         {std::tuple{"weight 14000\n", 14000, true}, std::tuple{"weight 0 unstable\n", 0, false}}) {
        tool.write(orden);
        // Emptied for each order, so a frame from an earlier step cannot satisfy this one.
        got.clear();
        EXPECT_TRUE(llega(SimpleIndicators::frame(QStringLiteral("S400"), peso, estable))) << orden;
    }
    tool.write("weight lots\n");
    QByteArray err;
    EXPECT_TRUE(waitFor([&] {
        err += tool.readAllStandardError();
        return err.contains("not understood: weight lots");
    }, 10000)) << err.constData();
}

TEST_F(PeerToolTest, ListensOnTcpWithABuiltInModel) {
    const QString first = start({QStringLiteral("--model"), QStringLiteral("echo"), QStringLiteral("--tcp"),
                                 QStringLiteral("0"), QStringLiteral("--quiet")});
    ASSERT_TRUE(first.startsWith(QStringLiteral("tcp 127.0.0.1:"))) << qPrintable(first);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, first.section(QLatin1Char(':'), 1).toUShort());
    ASSERT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 10000));
    client.write("ping");
    QByteArray got;
    ASSERT_TRUE(waitFor([&] {
        got += client.readAll();
        return got.size() >= 4;
    }, 10000));
    EXPECT_EQ(got, QByteArray("ping"));
}

TEST_F(PeerToolTest, RefusesWhatItCannotRun) {
    TempFolder folder;
    folder.write(QStringLiteral("bad.txt"), "on \"A\" answer \"B\"\n");
    // Runs the tool to its end, unlike start(). A run that hangs is killed and gives -1, which
    // matches neither exit code expected below, and leaves out and err as they were.
    auto run = [](const QStringList& args, QByteArray* out, QByteArray* err) {
        QProcess p;
        p.start(QStringLiteral(MIRVEX_BUILD_DIR "/mirvex-peer"), args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(10000);
            return -1;
        }
        *out = p.readAllStandardOutput();
        *err = p.readAllStandardError();
        return p.exitCode();
    };
    QByteArray out, err;
    // An unknown model, a script that does not parse and a file that is not there all have to end
    // with code 2 and a message on the error output.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--model"), QStringLiteral("nonexistent")},
          QStringList{QStringLiteral("--script"), folder.file(QStringLiteral("bad.txt"))},
          QStringList{QStringLiteral("--script"), folder.file(QStringLiteral("missing.txt"))}}) {
        EXPECT_EQ(run(args, &out, &err), 2) << qPrintable(args.join(' '));
        EXPECT_FALSE(err.isEmpty());
    }
    EXPECT_EQ(run({QStringLiteral("--list")}, &out, &err), 0);
    EXPECT_TRUE(out.startsWith("echo\t"));
}

} // namespace
