// The weight path on pseudo-terminals: simulated VD-310 indicators (in a child process, so their
// work is not counted) answer each question after a fixed delay. Up to four lines (the program
// has four), more indicators share them as on an RS-485 bus; every indicator has its own
// platform, and every platform sends each published weight by UDP to the child.
// Prints readings per second, the CPU time this process spends per reading (from its own CPU
// clock) and how often it sleeps per reading. With --antiguo the timers and the serial writes go
// the way they went before (a QTimer made and deleted per start, every write through the port's
// write notifier). With --suelo nothing of the program runs: only the system calls a reading
// needs (a 1 ms pause, the question, the input cleared, the sleep until the reply, one read, one
// UDP frame), which is the least a reading can cost on the machine.
//
// With --programa EXE the whole program runs instead, on a folder of its own holding the same lines,
// indicators and platforms, all eight panels on its operating screen (offscreen); its CPU time
// is read from outside and each reading counted by its UDP frame.
//
//   lecturas_bench                       # 1 and 8 indicators: old path, new path, floor
//   lecturas_bench --indicadores 8 [--antiguo | --suelo] [--segundos 20] [--retardo MS]
//   lecturas_bench --indicadores 8 --programa build-rel/mirvex [--segundos 20]
// The delay, unless given, makes each indicator answer about 50 times a second.
//
// Figures (Release, a shared 8-core VM under a load of about 8; each row the median of three
// runs made side by side, so they share the load; each indicator read about 50 times a second;
// the first two rows from the build before the weight path stopped allocating per reading, whose
// --antiguo also still had it):
//
//   per reading, CPU of one core       1 indicator          8 indicators (4 lines)
//   timers and writes before (old)     307 us  1.55 %       121 us  4.81 % (400/s)
//   one timer object, direct writes    252 us  1.27 %        87 us  3.52 %
//   and no allocation per reading      230 us  1.16 %        74 us  3.02 %
//   floor (the system calls alone)     145 us  0.73 %        46 us  1.86 %
//
// The whole program beside the weight path (--programa, same machine at a load of about 20, each
// pair run side by side, 20 s each, 8 indicators at about 400 readings/s):
//   weight path / whole program        75 / 82 us, 63 / 81 us, 66 / 83 us per reading
// Before, the program formatted every published weight again (the same weight, many times a
// second) and took 130-150 us against the weight path's 83 us (load 50); the rest of what it adds
// is the widgets' event delivery and the screen's own timers.
//
// Every path sleeps twice per exchange (the reply, then the line's 1 ms pause before the next
// question): 2.0 sleeps per reading with one indicator, 0.53 with eight, as few as the floor. A
// reading makes six system calls (two polls, write, tcflush, read, sendmsg); on this VM a sleep
// and its wake-up cost about 50 us of the process's own CPU, and the UDP send about 35 us (on
// 127.0.0.1 the receiving side runs in the sender's time too). What the program adds on top is
// the event loop's own work (glib, Qt's timer list and socket notifiers), about 85 us and 30 us.
// The figures move by a third with the machine's load; compare only runs made side by side. On
// an idle VM they move more (the floor of 8 indicators went from 42 to 224 us in runs minutes
// apart): pinning the run to one processor (taskset -c 3) steadies them, e.g. 1 indicator
// old / new / floor 339-368 / 235-293 / 126-156 us, 8 indicators new / floor 51-84 / 34-40 us.
#include "compat/ports/portmap.h"
#include "compat/ports/serialtransport.h"
#include "compat/trebuc/clock.h"
#include "devices/amoplataforma.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "setup/ediciondiagrama.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/mapapuertos.h"
#include "startup/programa.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QNetworkDatagram>
#include <QPointer>
#include <QProcess>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kPuertoPrimero = 41; // serial ports 41.. map to the indicators' terminals
constexpr int kModeloVD310 = 13;

void decir(const QString& linea) {
    std::fputs(qPrintable(linea + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

double tiempoCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long rssKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// ---- the previous mechanism, for comparison ---------------------------------------------------

class RelojAntiguo : public trebuc::Clock {
public:
    RelojAntiguo() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
    TimerId singleShot(qint64 ms, QObject* context, std::function<void()> fn) override {
        const TimerId id = ++m_next;
        auto* t = new QTimer();
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        m_timers.insert(id, t);
        QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        QObject::connect(t, &QTimer::timeout, t, [this, id, t, guard, hasContext, fn = std::move(fn)]() {
            m_timers.remove(id);
            t->deleteLater();
            if (hasContext && !guard) return;
            fn();
        });
        t->start(static_cast<int>(std::clamp<qint64>(ms, 0, INT_MAX)));
        return id;
    }
    void cancel(TimerId id) override {
        if (QTimer* t = m_timers.take(id)) {
            t->stop();
            t->deleteLater();
        }
    }

private:
    QElapsedTimer m_elapsed;
    TimerId m_next = 0;
    QHash<TimerId, QTimer*> m_timers;
};

// Every write through QSerialPort's buffer and write notifier.
class PuertoAntiguo : public ports::SerialTransport {
public:
    PuertoAntiguo() {
        QObject::connect(&m_port, &QSerialPort::readyRead, &m_port, [this] {
            if (listener()) listener()->serialDataArrived();
        });
        QObject::connect(&m_port, &QSerialPort::bytesWritten, &m_port, [this](qint64) {
            if (m_port.bytesToWrite() == 0 && listener()) listener()->serialOutputEmpty();
        });
    }
    bool open(int port, const ports::SerialSettings& s) override {
        m_port.setPortName(ports::PortMap::serialDevice(port));
        if (!m_port.open(QIODevice::ReadWrite)) return false;
        m_port.setBaudRate(s.baudRate);
        return true;
    }
    void close() override { m_port.close(); }
    bool isOpen() const override { return m_port.isOpen(); }
    bool write(const QByteArray& b) override { return m_port.write(b) == b.size(); }
    qint64 bytesToWrite() const override { return m_port.bytesToWrite(); }
    qint64 outputBufferSize() const override { return 1024; }
    void clearOutput() override { m_port.clear(QSerialPort::Output); }
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray read(qint64 n) override { return m_port.read(n); }
    void clearInput() override { m_port.clear(QSerialPort::Input); }

private:
    QSerialPort m_port;
};

// ---- the owner of the platforms ---------------------------------------------------------------

class Amo : public AmoPlataforma {
public:
    void RefresError(int16_t, int16_t, int16_t res) override { errores += res != 0; }
    void RefresPlataforma(bool, bool, bool, float, int16_t) override { ++publicadas; }
    void AvisoUDP(bool ok, int16_t) override { fallosUdp += !ok; }
    bool ControlExterno(const QString&, trebuc::Variant&, int16_t) override { return false; }
    void ForzarReferente(int16_t, int32_t) override {}
    bool DatoValido(int16_t, const QString&) override { return false; }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override {}
    bool ManiobraSalida() override { return false; }
    bool FaseOrdenCarga(const QString&, int16_t) override { return false; }

    qint64 publicadas = 0;
    qint64 errores = 0;
    qint64 fallosUdp = 0;
};

// ---- the child: the indicators and the UDP receiver --------------------------------------------

int indicadores(int n, int retardo) {
    std::vector<std::unique_ptr<PtyPeer>> ptys;
    for (int i = 0; i < n; ++i) {
        auto pty = std::make_unique<PtyPeer>();
        if (!pty->isOpen()) return 1;
        PeerScript script = SimpleIndicators::script(QStringLiteral("VD310"), 12340 + i);
        for (PeerRule& r : script.rules)
            r.delayMs = retardo;
        pty->peer().setScript(script);
        pty->peer().start();
        decir(QStringLiteral("pty ") + pty->devicePath());
        ptys.push_back(std::move(pty));
    }
    QUdpSocket udp;
    if (!udp.bind(QHostAddress::LocalHost, 0)) return 1;
    qint64 tramas = 0;
    QObject::connect(&udp, &QUdpSocket::readyRead, [&] {
        while (udp.hasPendingDatagrams()) {
            udp.receiveDatagram();
            ++tramas;
        }
    });
    decir(QStringLiteral("udp %1").arg(udp.localPort()));
    // a line on standard input asks for the count; its end ends the child
    QSocketNotifier entrada(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
        char c[64];
        const ssize_t r = ::read(STDIN_FILENO, c, sizeof c);
        if (r <= 0)
            QCoreApplication::quit();
        else
            decir(QStringLiteral("tramas %1").arg(tramas));
    });
    return QCoreApplication::exec();
}

// ---- the child, seen from here --------------------------------------------------------------

struct Hijo {
    QProcess proceso;
    QStringList ptys;
    quint16 puertoUdp = 0;

    bool arrancar(int lineas, int retardo) {
        proceso.setProgram(QCoreApplication::applicationFilePath());
        proceso.setArguments({QStringLiteral("--hijo"), QString::number(lineas), QStringLiteral("--retardo"),
                              QString::number(retardo)});
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.start();
        while (puertoUdp == 0) {
            if (!proceso.canReadLine() && !proceso.waitForReadyRead(10000)) {
                decir(QStringLiteral("the simulated indicators did not start"));
                return false;
            }
            while (proceso.canReadLine()) {
                const QString linea = QString::fromUtf8(proceso.readLine()).trimmed();
                if (linea.startsWith(QLatin1String("pty "))) ptys << linea.mid(4);
                if (linea.startsWith(QLatin1String("udp "))) puertoUdp = linea.mid(4).toUShort();
            }
        }
        return true;
    }
    // The UDP frames the child has received so far.
    qint64 tramas() {
        proceso.write("?\n");
        proceso.waitForBytesWritten(1000);
        while (true) {
            if (!proceso.canReadLine() && !proceso.waitForReadyRead(5000)) return -1;
            const QString linea = QString::fromUtf8(proceso.readLine()).trimmed();
            if (linea.startsWith(QLatin1String("tramas "))) return linea.mid(7).toLongLong();
        }
    }
    void terminar() {
        proceso.closeWriteChannel();
        proceso.waitForFinished(5000);
    }
};

// What this process has spent: CPU time (its own clock) and how often it slept, each sleep being
// one wake-up. (The user and system split of getrusage is sampled at clock ticks: too coarse for
// a process that runs a few hundred microseconds at a time.)
struct Gasto {
    double cpuMs = 0;
    long esperas = 0;
    static Gasto ahora() {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        return {tiempoCpuMs(), r.ru_nvcsw};
    }
    Gasto operator-(const Gasto& o) const { return {cpuMs - o.cpuMs, esperas - o.esperas}; }
};

void informar(const QString& camino, int n, qint64 leidas, double paredMs, const Gasto& g, long rss,
              qint64 tramas, qint64 errores, int lineas, int retardo) {
    const double porLectura = leidas ? 1000.0 / double(leidas) : 0.0;
    decir(QStringLiteral("%1, %2 indicator(s): %3 readings/s, CPU %4 % of one core, %5 us per reading, "
                         "%6 sleeps per reading, RSS %7%8 KiB, UDP frames %9 of %10, errors %11 (%12 lines, "
                         "reply delay %13 ms)")
              .arg(camino)
              .arg(n)
              .arg(leidas * 1000.0 / paredMs, 0, 'f', 1)
              .arg(g.cpuMs * 100.0 / paredMs, 0, 'f', 2)
              .arg(g.cpuMs * porLectura, 0, 'f', 1)
              .arg(double(g.esperas) * porLectura / 1000.0, 0, 'f', 2)
              .arg(rss >= 0 ? QStringLiteral("+") : QString())
              .arg(rss)
              .arg(tramas)
              .arg(leidas)
              .arg(errores)
              .arg(lineas)
              .arg(retardo));
}

int lineasPara(int n) {
    return std::min(n, int(kNumeroCanales));
}
int retardoPara(int n, int retardo) {
    const int lineas = lineasPara(n);
    return retardo >= 0 ? retardo : 20 / ((n + lineas - 1) / lineas) - 2;
}

// The lines, indicators and platforms in memory: n indicators on the child's terminals, each on a
// platform of its own that sends its weights to the child by UDP.
void configurar(int n, const Hijo& hijo) {
    const int lineas = lineasPara(n);
    CanalesPorDefecto();
    CfgIndicadores().assign(static_cast<size_t>(n), CfgIndicador{});
    CfgPlataformas().assign(static_cast<size_t>(n), CfgPlataforma{});
    for (int16_t c = 0; c < lineas; ++c) {
        CfgCanales()[c].UsoCanal = 1;
        CfgCanales()[c].Puerto = kPuertoPrimero + c;
        CfgCanales()[c].Parametros = QStringLiteral("19200,N,8,1");
    }
    for (int16_t i = 0; i < n; ++i) {
        CfgIndicador& r = CfgIndicadores()[i];
        r.Modelo = kModeloVD310;
        CatalogoModelos::DefectosIndicador(r);
        r.Canal = static_cast<int16_t>(i % lineas);
        CfgPlataforma& p = CfgPlataformas()[i];
        p.SumaPesos = ListaIndicadores::lista({i});
        p.DestinoTxUDP = QStringLiteral("127.0.0.1:%1").arg(hijo.puertoUdp);
    }
}

// ---- one measurement --------------------------------------------------------------------------

int medir(int n, bool antiguo, int segundos, int retardo) {
    const int lineas = lineasPara(n);
    retardo = retardoPara(n, retardo);
    Hijo hijo;
    if (!hijo.arrancar(lineas, retardo)) return 1;

    RelojAntiguo relojAntiguo;
    if (antiguo) {
        trebuc::Clock::setCurrent(&relojAntiguo);
        ports::SerialTransport::setFactory([] { return std::make_unique<PuertoAntiguo>(); });
    }
    configurar(n, hijo);
    for (int16_t c = 0; c < lineas; ++c)
        ports::PortMap::setSerialDevice(kPuertoPrimero + c, hijo.ptys.value(c));
    CanalComunicacion::setFuenteCfgCanal([](int16_t c) { return CfgCanales()[static_cast<size_t>(c)]; });
    FabricaDispositivos::Restablecer();
    RegistrarDriversSimples();

    Amo amo;
    {
        ReservaDispositivos reserva;
        std::vector<std::unique_ptr<Plataforma>> plataformas;
        for (int16_t i = 0; i < n; ++i) {
            plataformas.push_back(std::make_unique<Plataforma>(&reserva));
            plataformas.back()->WhoAmI(&amo, i, true);
        }
        auto esperar = [](int ms) {
            QEventLoop bucle;
            QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
            bucle.exec();
        };
        esperar(2000); // lines open, drivers start, the heap settles
        const qint64 tramas0 = hijo.tramas();
        const qint64 leidas0 = amo.publicadas;
        const Gasto gasto0 = Gasto::ahora();
        const long rss0 = rssKiB();
        QElapsedTimer reloj;
        reloj.start();
        esperar(segundos * 1000);
        const Gasto gasto = Gasto::ahora() - gasto0;
        const double pared = reloj.elapsed();
        const qint64 leidas = amo.publicadas - leidas0;
        const long rss = rssKiB() - rss0;
        const qint64 tramas = hijo.tramas() - tramas0;
        informar(antiguo ? QStringLiteral("old path") : QStringLiteral("new path"), n, leidas, pared, gasto,
                 rss, tramas, amo.errores, lineas, retardo);
        for (auto& p : plataformas)
            p->WhoAmI(&amo, 0, false);
        esperar(200);
        plataformas.clear();
        reserva.RecogerDispositivosZombi();
    }
    hijo.terminar();
    FabricaDispositivos::Restablecer();
    CanalComunicacion::setFuenteCfgCanal({});
    ports::SerialTransport::setFactory({});
    trebuc::Clock::setCurrent(nullptr);
    return 0;
}

// ---- the whole program ----------------------------------------------------------------------

// CPU time of another process (all its threads), in ms, from its clock ticks.
double cpuDeMs(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    // the fields after the command's name, which may hold blanks, closed by the last ')'
    const QList<QByteArray> c = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (c.size() < 13) return 0;
    return double(c[11].toLongLong() + c[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// How often another process's main thread has slept.
long esperasDe(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("voluntary_ctxt_switches:")) return l.mid(24).trimmed().toLong();
    return 0;
}

// The program itself (exe) on a folder of its own set up with the same lines, indicators and
// platforms, its operating screen up offscreen; its CPU time is read from outside and each
// reading counted by the UDP frame its platform sends.
int programa(const QString& exe, int n, int segundos, int retardo) {
    const int lineas = lineasPara(n);
    retardo = retardoPara(n, retardo);
    Hijo hijo;
    if (!hijo.arrancar(lineas, retardo)) return 1;
    QTemporaryDir dir;
    setCarpetaPrograma(dir.path());
    ConfiguracionPorDefecto();
    configurar(n, hijo);
    PuertosSerie().clear();
    for (int16_t c = 0; c < lineas; ++c)
        PuertosSerie().insert(kPuertoPrimero + c, hijo.ptys.value(c));
    QList<double> mostradas;
    for (int i = 0; i < n; ++i)
        mostradas << i;
    General().Plataformas = mostradas;
    General().IndicadorPreferido = kModeloVD310; // installed: no first configuration
    General().VerVarias = true;                  // every platform's panel on the screen at once
    const QStringList fallos = EdicionDiagrama::Grabar();
    if (!fallos.isEmpty()) {
        decir(QStringLiteral("the settings were not written: ") + fallos.join(QLatin1Char(' ')));
        return 1;
    }
    QProcess prog;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    prog.setProcessEnvironment(env);
    prog.setProcessChannelMode(QProcess::ForwardedChannels);
    prog.start(exe, {QStringLiteral("--folder"), dir.path()});
    if (!prog.waitForStarted(10000)) {
        decir(QStringLiteral("the program did not start"));
        return 1;
    }
    auto esperar = [](int ms) {
        QEventLoop bucle;
        QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
        bucle.exec();
    };
    esperar(5000); // the database made, the screen up, the lines open
    const qint64 tramas0 = hijo.tramas();
    const double cpu0 = cpuDeMs(prog.processId());
    const long esperas0 = esperasDe(prog.processId());
    QElapsedTimer reloj;
    reloj.start();
    esperar(segundos * 1000);
    const double cpu = cpuDeMs(prog.processId()) - cpu0;
    const long esperas = esperasDe(prog.processId()) - esperas0;
    const double pared = double(reloj.elapsed());
    const qint64 tramas = hijo.tramas() - tramas0;
    const bool vivo = prog.state() == QProcess::Running;
    prog.terminate();
    if (!prog.waitForFinished(10000)) prog.kill();
    hijo.terminar();
    if (!vivo) {
        decir(QStringLiteral("the program ended before the measurement did"));
        return 1;
    }
    informar(QStringLiteral("whole program"), n, tramas, pared, Gasto{cpu, esperas}, 0, tramas, 0, lineas, retardo);
    return 0;
}

// ---- the floor --------------------------------------------------------------------------------

// The system calls a reading cannot do without, and nothing else: on each line a 1 ms pause, the
// question written, the input cleared, a sleep until the reply has come whole, one read, one UDP
// frame. What this costs on a machine is the least the program can cost there.
int suelo(int n, int segundos, int retardo) {
    const int lineas = lineasPara(n);
    retardo = retardoPara(n, retardo);
    Hijo hijo;
    if (!hijo.arrancar(lineas, retardo)) return 1;
    struct Linea {
        int fd = -1;
        bool esperando = false;
        qint64 plazo = 0; // ns, of the pause
        int recibidos = 0;
    };
    std::vector<Linea> ls(static_cast<size_t>(lineas));
    for (int c = 0; c < lineas; ++c) {
        Linea& l = ls[static_cast<size_t>(c)];
        l.fd = ::open(qPrintable(hijo.ptys.value(c)), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (l.fd < 0) return 1;
        termios t{};
        ::tcgetattr(l.fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(l.fd, TCSANOW, &t);
    }
    const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(hijo.puertoUdp);
    destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const char trama[] = "EXX+12340000\r";
    QElapsedTimer reloj;
    reloj.start();
    qint64 leidas = 0;
    Gasto gasto0;
    qint64 tramas0 = 0, leidas0 = 0, inicio = 0;
    bool midiendo = false;
    std::vector<pollfd> fds(ls.size());
    while (true) {
        const qint64 ahora = reloj.nsecsElapsed();
        if (!midiendo && ahora > 2'000'000'000) {
            midiendo = true;
            tramas0 = hijo.tramas();
            leidas0 = leidas;
            gasto0 = Gasto::ahora();
            inicio = reloj.nsecsElapsed();
        }
        if (midiendo && ahora - inicio > qint64(segundos) * 1'000'000'000) break;
        int espera = 1000;
        for (size_t i = 0; i < ls.size(); ++i) {
            Linea& l = ls[i];
            if (!l.esperando && ahora >= l.plazo) {
                [[maybe_unused]] const ssize_t w = ::write(l.fd, "\x02\x05\x03", 3);
                ::tcflush(l.fd, TCIFLUSH);
                l.esperando = true;
                l.recibidos = 0;
            }
            if (!l.esperando) espera = std::min<int>(espera, int((l.plazo - ahora + 999'999) / 1'000'000));
            fds[i] = {l.fd, short(l.esperando ? POLLIN : 0), 0};
        }
        ::poll(fds.data(), fds.size(), espera);
        for (size_t i = 0; i < ls.size(); ++i) {
            Linea& l = ls[i];
            if (!(fds[i].revents & POLLIN)) continue;
            char b[4096];
            const ssize_t r = ::read(l.fd, b, sizeof b);
            if (r <= 0) continue;
            l.recibidos += int(r);
            if (l.recibidos < 11 || b[r - 1] != '\r') continue; // the rest is on its way
            ::sendto(udp, trama, 13, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&destino),
                     sizeof destino);
            ++leidas;
            l.esperando = false;
            l.plazo = reloj.nsecsElapsed() + 1'000'000;
        }
    }
    const Gasto gasto = Gasto::ahora() - gasto0;
    const double pared = (reloj.nsecsElapsed() - inicio) / 1e6;
    const qint64 tramas = hijo.tramas() - tramas0;
    informar(QStringLiteral("floor"), n, leidas - leidas0, pared, gasto, 0, tramas, 0, lineas, retardo);
    for (const Linea& l : ls)
        ::close(l.fd);
    ::close(udp);
    hijo.terminar();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption hijo(QStringLiteral("hijo"), QStringLiteral("Run the indicators."),
                                  QStringLiteral("n"));
    const QCommandLineOption cuantos(QStringLiteral("indicadores"), QStringLiteral("Indicators (1 to 16)."),
                                     QStringLiteral("n"));
    const QCommandLineOption antiguo(QStringLiteral("antiguo"),
                                     QStringLiteral("The previous timers and writes."));
    const QCommandLineOption sueloOpcion(QStringLiteral("suelo"),
                                         QStringLiteral("Only the system calls of each reading."));
    const QCommandLineOption segundos(QStringLiteral("segundos"), QStringLiteral("Seconds measured."),
                                      QStringLiteral("s"), QStringLiteral("20"));
    const QCommandLineOption retardo(QStringLiteral("retardo"), QStringLiteral("Reply delay in ms."),
                                     QStringLiteral("ms"), QStringLiteral("-1"));
    const QCommandLineOption programaOpcion(QStringLiteral("programa"),
                                            QStringLiteral("The whole program (its executable) instead."),
                                            QStringLiteral("exe"));
    parser.addOptions({hijo, cuantos, antiguo, sueloOpcion, segundos, retardo, programaOpcion});
    parser.addHelpOption();
    parser.process(app);
    const int ms = parser.value(retardo).toInt();
    if (parser.isSet(hijo)) return indicadores(std::clamp(parser.value(hijo).toInt(), 1, 16), ms);
    const int s = std::max(1, parser.value(segundos).toInt());
    if (parser.isSet(cuantos)) {
        const int n = std::clamp(parser.value(cuantos).toInt(), 1, 16);
        if (parser.isSet(sueloOpcion)) return suelo(n, s, ms);
        if (parser.isSet(programaOpcion)) return programa(parser.value(programaOpcion), n, s, ms);
        return medir(n, parser.isSet(antiguo), s, ms);
    }
    // the whole table, each figure in a process of its own
    for (int n : {1, 8})
        for (const QString& camino : {QStringLiteral("--antiguo"), QString(), QStringLiteral("--suelo")}) {
            QStringList args{QStringLiteral("--indicadores"), QString::number(n),
                             QStringLiteral("--segundos"), QString::number(s)};
            if (parser.isSet(retardo)) args << QStringLiteral("--retardo") << QString::number(ms);
            if (!camino.isEmpty()) args << camino;
            QProcess::execute(QCoreApplication::applicationFilePath(), args);
        }
    return 0;
}
