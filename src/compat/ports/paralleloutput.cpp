/*
 * Writes bytes straight to a parallel port's device file, holding one descriptor from open() to
 * close() or destruction. The path comes from a process-wide map of overrides, read when a port is
 * opened, so a changed mapping affects only later opens.
 */
#include "compat/ports/paralleloutput.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ports {

namespace {
// Separate from the map inside PortMap: an override set in one is not seen by the other.
QHash<int, QString>& parallelMap() {
    static QHash<int, QString> map;
    return map;
}
} // namespace

ParallelOutput::~ParallelOutput() { close(); }

bool ParallelOutput::open(int n) {
    close();
    const QString path = device(n);
    if (path.isEmpty()) return false;
    // never created: a port that is not there stays a failure
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return m_fd >= 0;
}

void ParallelOutput::close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

bool ParallelOutput::write(const QByteArray& bytes) {
    if (m_fd < 0) return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The device may take only part, so each turn resumes after the bytes already accepted. On
        // failure those bytes stay sent and their count is not reported.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false; // busy (EAGAIN), offline or gone
        done += n;
    }
    return true;
}

QString ParallelOutput::device(int n) {
    if (n < 1) return QString();
    const auto it = parallelMap().constFind(n);
    if (it != parallelMap().constEnd()) return *it;
    return QStringLiteral("/dev/lp%1").arg(n - 1);
}

void ParallelOutput::setDevice(int n, const QString& path) {
    if (path.trimmed().isEmpty())
        parallelMap().remove(n);
    else
        parallelMap().insert(n, path.trimmed());
}

void ParallelOutput::clearDevices() { parallelMap().clear(); }

} // namespace ports
