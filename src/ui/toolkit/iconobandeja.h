#pragma once
// The program's icon in the notification area. Harmless where the desktop has no tray.
#include <QIcon>
#include <QObject>

class QSystemTrayIcon;

class IconoBandeja : public QObject {
    Q_OBJECT
public:
    explicit IconoBandeja(QObject* parent = nullptr);
    ~IconoBandeja() override;
    void Muestra(const QIcon& icon, const QString& tip);
    void Quita();
    bool Visible() const;

Q_SIGNALS:
    void DblClick();

private:
    QSystemTrayIcon* m_tray = nullptr;
};
