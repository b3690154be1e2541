#pragma once
// One running copy per program folder: the first copy holds a lock file in the folder.
// A second copy only tests the lock (it neither creates nor changes any file).
#include <QLockFile>
#include <QString>
#include <memory>

namespace dde {

class InstanciaUnica {
public:
    explicit InstanciaUnica(const QString& programFolder);
    // True for the first copy (the lock is now held until this object is destroyed).
    bool primera();
    static QString nombreFichero() { return QStringLiteral("Mirvex.lck"); }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace dde
