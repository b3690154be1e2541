#include "compat/ports/portparale.h"

#include "compat/ports/portmap.h"

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace {

// Longest single wait inside a write, so the deadline is checked often.
constexpr int kPasoEspera = 50;
// Pause when the device says it has room but still takes nothing (a driver without poll).
constexpr int kPausaSinEfecto = 10;

// A reader that went away (a FIFO standing in for the device) must give a failed write, not
// end the program with SIGPIPE: the signal is held while writing and a SIGPIPE the write
// raised is taken before it is let through again.
class SinSigpipe {
public:
    SinSigpipe() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pendientes;
        sigemptyset(&pendientes);
        sigpending(&pendientes);
        m_yaPendiente = sigismember(&pendientes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previa);
    }
    ~SinSigpipe() {
        if (m_roto && !m_yaPendiente) {
            const timespec cero{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &cero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previa, nullptr);
    }
    SinSigpipe(const SinSigpipe&) = delete;
    SinSigpipe& operator=(const SinSigpipe&) = delete;
    void roto() { m_roto = true; }

private:
    sigset_t m_pipe{};
    sigset_t m_previa{};
    bool m_yaPendiente = false;
    bool m_roto = false;
};

} // namespace

PortParale::~PortParale() { cerrar(); }

bool PortParale::Abrir(int16_t n) {
    cerrar();
    m_dispositivo = ports::PortMap::parallelDevice(n);
    if (m_dispositivo.isEmpty()) return false;
    const QByteArray ruta = QFile::encodeName(m_dispositivo);
    // Without O_NONBLOCK a FIFO with no reader would block here, and a printer driver would
    // check the printer's state first. Append: a file standing in for the device keeps every
    // ticket written to it.
    int fd;
    do {
        fd = ::open(ruta.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_APPEND | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    m_fd = fd;
    m_atascado = false;
    return true;
}

bool PortParale::Imprimir(const QByteArray& s) {
    if (s.isEmpty()) return true;
    if (m_fd < 0) return false;
    SinSigpipe senal;
    const QDeadlineTimer plazo(m_atascado ? 0 : m_limite);
    const char* p = s.constData();
    qsizetype queda = s.size();
    bool listoSinEfecto = false;
    while (queda > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(queda));
        if (n > 0) {
            p += n;
            queda -= n;
            listoSinEfecto = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) senal.roto();
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;

        const qint64 resto = plazo.remainingTime();
        if (resto <= 0) {
            m_atascado = true;
            return false;
        }
        const int espera = static_cast<int>(std::min<qint64>(resto, kPasoEspera));
        if (listoSinEfecto) {
            ::poll(nullptr, 0, std::min(espera, kPausaSinEfecto));
            listoSinEfecto = false;
            continue;
        }
        pollfd pfd{m_fd, POLLOUT, 0};
        const int r = ::poll(&pfd, 1, espera);
        if (r > 0 && (pfd.revents & (POLLERR | POLLNVAL))) return false;
        listoSinEfecto = r > 0;
    }
    return true;
}

bool PortParale::cerrar() {
    m_atascado = false;
    if (m_fd < 0) return false;
    const int fd = std::exchange(m_fd, -1);
    // Linux frees the descriptor even when close reports an error: never closed twice.
    return ::close(fd) == 0;
}
