/*
 * Owns one QSystemTrayIcon, made by the first Muestra and deleted by Quita, and passes its double
 * click on as DblClick.
 */
#include "ui/toolkit/iconobandeja.h"

#include <QSystemTrayIcon>

IconoBandeja::IconoBandeja(QObject* parent) : QObject(parent) {}

IconoBandeja::~IconoBandeja() { Quita(); }

void IconoBandeja::Muestra(const QIcon& icon, const QString& tip) {
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(this);
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            if (r == QSystemTrayIcon::DoubleClick) Q_EMIT DblClick();
        });
    }
    m_tray->setIcon(icon);
    m_tray->setToolTip(tip);
    if (QSystemTrayIcon::isSystemTrayAvailable()) m_tray->show();
}

void IconoBandeja::Quita() {
    if (m_tray) {
        m_tray->hide();
        delete m_tray;
        m_tray = nullptr;
    }
}

// Tells that Muestra has run since the last Quita, even where no tray is there to show the icon.
bool IconoBandeja::Visible() const { return m_tray != nullptr; }
