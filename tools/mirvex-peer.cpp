// A simulated device for trying the program without hardware: it opens a pseudo-terminal (or
// listens on 127.0.0.1) and answers by the script of a device model or of a script file.
//
//   mirvex-peer --model echo                 # prints "pty /dev/pts/N": map a serial port to it
//   mirvex-peer --script device.txt --tcp 4001
//   mirvex-peer --list
//
// A terminal model (mbp1, dsf1, trf1, vn1, bi7000) reads console lines from the standard input, by which a
// technician plays the terminal: "card 0042", "card", "keys 12", "esc", "weight 980 [unstable]",
// "paper out", "paper ok"; display changes, printed lines and output orders are printed. A weighing
// model (S400 and the other simple indicators) takes "weight 980 [unstable]" there too, so that a
// vehicle can drive on, off and back beside a terminal that has no weight of its own.
#include "peer/peermodels.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "peer/simulatedterminal.h"
#include "peer/tcppeer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

void say(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void complain(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// The simple indicator model of that name, as the model list spells it; empty when none.
QString simpleModel(const QString& name) {
    for (const QString& m : SimpleIndicators::models())
        if (m.compare(name, Qt::CaseInsensitive) == 0) return m;
    return QString();
}

// "weight N [unstable]" on a weighing model's console: the device answers with the new weight.
QString weighingConsole(SimulatedPeer& peer, const QString& model, const QString& line) {
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const qint32 weight = w.size() >= 2 ? w[1].toInt(&ok) : 0;
    const bool unstable = w.size() == 3 && w[2].compare(QLatin1String("unstable"), Qt::CaseInsensitive) == 0;
    if (w.isEmpty() || w[0].compare(QLatin1String("weight"), Qt::CaseInsensitive) != 0 || !ok || w.size() > 3 ||
        (w.size() == 3 && !unstable))
        return QStringLiteral("not understood: %1").arg(line);
    peer.stop();
    peer.setScript(SimpleIndicators::script(model, weight, !unstable));
    peer.start();
    say(QStringLiteral("scale: weight %1%2").arg(weight).arg(unstable ? QStringLiteral(" unstable") : QString()));
    return QString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirvex-peer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated device on a pseudo-terminal or a TCP port.\n"
        "Script lines:\n"
        "  on \"REQUEST\" reply \"REPLY\" [delay MS] [gap MS] [times N]\n"
        "  on any reply echo | on \"REQUEST\" reply nothing\n"
        "  every MS send \"BYTES\" [start MS] [times N] [gap MS]\n"
        "  at MS send \"BYTES\" [gap MS]\n"
        "Inside quotes {N} is the byte N: {2} STX, {13} CR, {34} a quote, {123} a brace."));
    parser.addHelpOption();
    const QCommandLineOption model(QStringList{QStringLiteral("m"), QStringLiteral("model")},
                                   QStringLiteral("Device model to simulate."), QStringLiteral("name"));
    const QCommandLineOption script(QStringList{QStringLiteral("s"), QStringLiteral("script")},
                                    QStringLiteral("Script file to follow."), QStringLiteral("file"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Listen on 127.0.0.1:port instead."),
                                 QStringLiteral("port"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the device models."));
    const QCommandLineOption quiet(QStringList{QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Do not print the traffic."));
    parser.addOptions({model, script, tcp, list, quiet});
    parser.process(app);

    if (parser.isSet(list)) {
        for (const PeerModel& m : PeerModels::all())
            say(QStringLiteral("%1\t%2").arg(QLatin1String(m.name), QLatin1String(m.description)));
        return 0;
    }

    PeerScript peerScript;
    std::unique_ptr<SimulatedTerminal> terminal;
    if (!parser.isSet(script) && parser.isSet(model)) terminal = SimulatedTerminal::forModel(parser.value(model));
    if (terminal) {
        peerScript = terminal->script();
        terminal->setReporter([](const QString& line) { say(QStringLiteral("terminal: %1").arg(line)); });
    } else if (parser.isSet(script)) {
        QFile f(parser.value(script));
        if (!f.open(QIODevice::ReadOnly)) {
            complain(QStringLiteral("cannot read %1").arg(f.fileName()));
            return 2;
        }
        QString error;
        const auto parsed = PeerScript::parse(QString::fromUtf8(f.readAll()), &error);
        if (!parsed) {
            complain(QStringLiteral("%1: %2").arg(f.fileName(), error));
            return 2;
        }
        peerScript = *parsed;
    } else {
        const QString name = parser.isSet(model) ? parser.value(model) : QStringLiteral("echo");
        const auto found = PeerModels::script(name);
        if (!found) {
            complain(QStringLiteral("unknown model %1 (try --list)").arg(name));
            return 2;
        }
        peerScript = *found;
    }

    SimulatedPeer* peer = nullptr;
    PtyPeer* pty = nullptr;
    TcpPeer* server = nullptr;
    if (parser.isSet(tcp)) {
        bool ok = false;
        const uint port = parser.value(tcp).toUInt(&ok);
        if (!ok || port > 65535) {
            complain(QStringLiteral("bad port %1").arg(parser.value(tcp)));
            return 2;
        }
        server = new TcpPeer(static_cast<quint16>(port), nullptr, &app);
        if (!server->isListening()) {
            complain(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
            return 1;
        }
        peer = &server->peer();
        say(QStringLiteral("tcp 127.0.0.1:%1").arg(server->port()));
    } else {
        pty = new PtyPeer(nullptr, &app);
        if (!pty->isOpen()) {
            complain(QStringLiteral("cannot open a pseudo-terminal: %1").arg(pty->errorString()));
            return 1;
        }
        peer = &pty->peer();
        say(QStringLiteral("pty %1").arg(pty->devicePath()));
    }

    if (!parser.isSet(quiet)) {
        static QElapsedTimer elapsed;
        elapsed.start();
        QObject::connect(peer, &SimulatedPeer::bytesReceived, &app, [](const QByteArray& b) {
            say(QStringLiteral("%1 << %2").arg(elapsed.elapsed(), 8).arg(PeerScript::textFromBytes(b)));
        });
        QObject::connect(peer, &SimulatedPeer::bytesSent, &app, [](const QByteArray& b) {
            say(QStringLiteral("%1 >> %2").arg(elapsed.elapsed(), 8).arg(PeerScript::textFromBytes(b)));
        });
    }
    peer->setScript(peerScript);
    peer->start();

    // what the console lines play: a terminal, or the weight of a weighing model
    std::function<QString(const QString&)> console;
    QString consoleHelp;
    const QString weighing = parser.isSet(script) ? QString() : simpleModel(parser.value(model));
    if (terminal) {
        console = [&terminal](const QString& line) { return terminal->command(line); };
        consoleHelp = SimulatedTerminal::help();
    } else if (!weighing.isEmpty()) {
        console = [peer, weighing](const QString& line) { return weighingConsole(*peer, weighing, line); };
        consoleHelp = QStringLiteral("weight 980 [unstable]");
    }
    QByteArray typed;
    if (console) {
        say(QStringLiteral("console: %1").arg(consoleHelp));
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(input, &QSocketNotifier::activated, &app, [&typed, &console, &consoleHelp, input] {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) { // the console closed: the device goes on answering
                input->setEnabled(false);
                return;
            }
            typed.append(buffer, n);
            if (typed.size() > 4096) typed.clear(); // no line is that long
            for (qsizetype end; (end = typed.indexOf('\n')) >= 0;) {
                const QString line = QString::fromLocal8Bit(typed.left(end)).trimmed();
                typed.remove(0, end + 1);
                if (line.isEmpty()) continue;
                const QString error = console(line);
                if (!error.isEmpty()) complain(error + QStringLiteral(" (") + consoleHelp + u')');
            }
        });
    }
    return app.exec();
}
