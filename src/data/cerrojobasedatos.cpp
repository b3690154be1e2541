/*
 * Takes and gives up a flock lock through one descriptor, with m_estado recording what the system
 * granted. Both requests open the file on first use and ask without blocking; the wait in
 * compartido is its own loop of short sleeps.
 */
#include "data/cerrojobasedatos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CerrojoBaseDatos::CerrojoBaseDatos(const QString& rutaBase)
    : m_base(QFileInfo(rutaBase).absoluteFilePath()) {}

CerrojoBaseDatos::~CerrojoBaseDatos() {
    if (m_fd >= 0) ::close(m_fd);
}

QString CerrojoBaseDatos::rutaCerrojo(const QString& rutaBase) {
    const QFileInfo fi(rutaBase);
    // Only the last suffix is replaced: "datos.2020.mdb" gives "datos.2020.ldb".
    return fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

bool CerrojoBaseDatos::abrir() {
    if (m_fd >= 0) return true;
    // O_CLOEXEC matters because a flock lock lasts while any copy of the descriptor is open, so a
    // program started from here could otherwise keep it.
    m_fd = ::open(QFile::encodeName(rutaCerrojo(m_base)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

bool CerrojoBaseDatos::exclusivo() {
    if (m_estado == Estado::Exclusivo) return true;
    if (!abrir()) return false;
    int r;
    do {
        r = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // a failed change drops the shared lock this process held: take it again
        if (m_estado == Estado::Compartido && ::flock(m_fd, LOCK_SH | LOCK_NB) != 0)
            m_estado = Estado::Ninguno;
        return false;
    }
    m_estado = Estado::Exclusivo;
    return true;
}

bool CerrojoBaseDatos::compartido(int esperaMs) {
    if (m_estado == Estado::Compartido) return true;
    if (!abrir()) return false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (::flock(m_fd, LOCK_SH | LOCK_NB) == 0) {
            m_estado = Estado::Compartido;
            return true;
        }
        // Only a lock held elsewhere or an interrupted call is worth another try. An esperaMs of 0
        // gives a single attempt.
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (t.elapsed() >= esperaMs) break;
        // only at start, before any window, while another station compacts the file
        QThread::msleep(50);
    }
    // a failed change from exclusive may have dropped the lock
    m_estado = Estado::Ninguno;
    return false;
}

void CerrojoBaseDatos::liberar() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    m_estado = Estado::Ninguno;
}
