#pragma once
// One running copy per program folder: the first copy holds a lock file in the folder.
// A second copy only tests the lock (it neither creates nor changes any file).
#include <QLockFile>
#include <QString>
#include <memory>

namespace dde {

class InstanciaUnica {
public:
    enum class Estado {
        Primera,   // the lock is now held until this object is destroyed
        OtraCopia, // a live copy holds the lock: hand over to it
        SinPermiso // the lock file cannot be created or taken over (the folder cannot be written)
    };

    explicit InstanciaUnica(const QString& programFolder);
    Estado comprobar();
    // True for the first copy.
    bool primera() { return comprobar() == Estado::Primera; }
    static QString nombreFichero() { return QStringLiteral("Mirvex.lck"); }

private:
    bool duenoVivo() const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace dde
