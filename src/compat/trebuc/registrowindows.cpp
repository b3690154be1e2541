#include "compat/trebuc/registrowindows.h"

#include "compat/trebuc/utilidades.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace {
std::unique_ptr<RegistroWindows>& slot() {
    static std::unique_ptr<RegistroWindows> r;
    return r;
}

QString normal(QString key) {
    key.replace('/', '\\');
    while (key.startsWith('\\')) key.remove(0, 1);
    while (key.endsWith('\\')) key.chop(1);
    return key;
}

// A value name as a safe file name for the autostart entry.
QString safeName(const QString& name) {
    QString s = name;
    s.replace(QRegularExpression("[^A-Za-z0-9._-]"), "_");
    return s.isEmpty() ? QStringLiteral("entry") : s;
}

QString settingsKey(const QString& keyPath, const QString& name) {
    QString k = normal(keyPath);
    k.replace('\\', '/');
    return k + "/" + (name.isEmpty() ? QStringLiteral("(default)") : name);
}
} // namespace

RegistroWindows& RegistroWindows::instancia() {
    if (!slot()) slot() = std::make_unique<RegistroXdg>();
    return *slot();
}

void RegistroWindows::setInstancia(std::unique_ptr<RegistroWindows> r) { slot() = std::move(r); }

RegistroXdg::RegistroXdg(const QString& configHome) : m_home(configHome) {
    if (m_home.isEmpty()) m_home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool RegistroXdg::esClaveInicio(const QString& keyPath) {
    return normal(keyPath).compare("Microsoft\\Windows\\CurrentVersion\\Run", Qt::CaseInsensitive) == 0;
}

QString RegistroXdg::rutaAutostart(const QString& name) const {
    return m_home + "/autostart/" + safeName(name) + ".desktop";
}

QString RegistroXdg::storePath() const { return m_home + "/mirvex/registro.conf"; }

trebuc::Variant RegistroXdg::LeeValor(const QString&, const QString& keyPath, const QString& name) {
    if (esClaveInicio(keyPath)) {
        QFile f(rutaAutostart(name));
        if (!f.open(QIODevice::ReadOnly)) return trebuc::Variant::null();
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
        return trebuc::Variant::null();
    }
    QSettings s(storePath(), QSettings::IniFormat);
    const QString k = settingsKey(keyPath, name);
    if (!s.contains(k)) return trebuc::Variant::null();
    return s.value(k).toString();
}

bool RegistroXdg::CreaClave(const QString&, const QString&) { return true; }

bool RegistroXdg::PonValor(const QString&, const QString& keyPath, const QString& name, const QString& value) {
    if (esClaveInicio(keyPath)) {
        QDir().mkpath(m_home + "/autostart");
        const QString text = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + value +
                             "\nX-GNOME-Autostart-enabled=true\n";
        return Utilidades::EscribeBytes(rutaAutostart(name), text.toUtf8());
    }
    QDir().mkpath(m_home + "/mirvex");
    QSettings s(storePath(), QSettings::IniFormat);
    s.setValue(settingsKey(keyPath, name), value);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistroXdg::BorraClave(const QString&, const QString& path) {
    const QString p = normal(path);
    const int cut = p.lastIndexOf('\\');
    const QString parent = cut < 0 ? QString() : p.left(cut);
    const QString last = cut < 0 ? p : p.mid(cut + 1);
    if (esClaveInicio(parent)) return QFile::remove(rutaAutostart(last)) || !QFile::exists(rutaAutostart(last));
    QSettings s(storePath(), QSettings::IniFormat);
    QString k = p;
    k.replace('\\', '/');
    s.remove(k);                        // a whole key
    s.remove(settingsKey(parent, last)); // or one value
    s.sync();
    return true;
}
