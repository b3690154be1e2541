#pragma once
// The few registry services the program uses. The Windows start-up entry
// (Software\Microsoft\Windows\CurrentVersion\Run) becomes an XDG autostart file; every other
// key is kept in a small settings file of the user's configuration folder.
#include "compat/trebuc/variant.h"

#include <QString>
#include <memory>

class RegistroWindows {
public:
    virtual ~RegistroWindows() = default;
    virtual QString RaizSoftware() const = 0;
    // Null when absent.
    virtual trebuc::Variant LeeValor(const QString& root, const QString& keyPath, const QString& name) = 0;
    virtual bool CreaClave(const QString& root, const QString& keyPath) = 0;
    virtual bool PonValor(const QString& root, const QString& keyPath, const QString& name, const QString& value) = 0;
    // path: a key path, or a key path, a backslash and a value name.
    virtual bool BorraClave(const QString& root, const QString& path) = 0;

    // The program-wide instance (the XDG one unless a test installs another).
    static RegistroWindows& instancia();
    static void setInstancia(std::unique_ptr<RegistroWindows> r);
};

class RegistroXdg : public RegistroWindows {
public:
    // configHome: the XDG configuration folder ($XDG_CONFIG_HOME or ~/.config when empty).
    explicit RegistroXdg(const QString& configHome = QString());
    QString RaizSoftware() const override { return QStringLiteral("HKEY_CURRENT_USER\\Software"); }
    trebuc::Variant LeeValor(const QString& root, const QString& keyPath, const QString& name) override;
    bool CreaClave(const QString& root, const QString& keyPath) override;
    bool PonValor(const QString& root, const QString& keyPath, const QString& name, const QString& value) override;
    bool BorraClave(const QString& root, const QString& path) override;

    static bool esClaveInicio(const QString& keyPath);
    QString rutaAutostart(const QString& name) const;

private:
    QString storePath() const;
    QString m_home;
};
