#include "compat/dde/instanciaunica.h"

#include <QDir>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace dde {

InstanciaUnica::InstanciaUnica(const QString& programFolder)
    : m_path(QDir(programFolder).filePath(nombreFichero())) {}

InstanciaUnica::Estado InstanciaUnica::comprobar() {
    if (m_lock && m_lock->isLocked()) return Estado::Primera;
    // A lock held by a live copy makes tryLock fail without touching the file; a lock left
    // by a dead copy is stale and taken over.
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (m_lock->tryLock(0)) return Estado::Primera;
    const QLockFile::LockError error = m_lock->error();
    if (error == QLockFile::LockFailedError) {
        // Removed only when its owner is known dead: a copy starting at the same instant holds
        // a lock file that is still empty and not yet locked, and removing it would leave two
        // first copies.
        const bool vivo = duenoVivo();
        if (!vivo && m_lock->removeStaleLockFile() && m_lock->tryLock(0)) return Estado::Primera;
        // a dead copy's lock that cannot be removed is no copy to hand over to
        m_lock.reset();
        return vivo ? Estado::OtraCopia : Estado::SinPermiso;
    }
    m_lock.reset();
    return Estado::SinPermiso;
}

// The lock file names a process that still runs (on another machine, it is taken as running).
bool InstanciaUnica::duenoVivo() const {
    qint64 pid = 0;
    QString host, app;
    if (!m_lock->getLockInfo(&pid, &host, &app)) return true; // unreadable: leave it to its owner
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) return true;
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace dde
