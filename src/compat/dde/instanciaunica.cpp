#include "compat/dde/instanciaunica.h"

#include <QDir>

namespace dde {

InstanciaUnica::InstanciaUnica(const QString& programFolder)
    : m_path(QDir(programFolder).filePath(nombreFichero())) {}

bool InstanciaUnica::primera() {
    if (m_lock && m_lock->isLocked()) return true;
    // A lock held by a live copy makes tryLock fail without touching the file; a lock left
    // by a dead copy is stale and taken over.
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // only a dead owner makes the lock stale
    if (m_lock->tryLock(0)) return true;
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

} // namespace dde
