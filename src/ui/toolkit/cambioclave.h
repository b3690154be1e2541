#pragma once
// The change of an operator password: old password, new password and its repetition. Opened by
// the password question over itself; one instance, loaded and unloaded around each change.
// Enter moves from box to box and confirms, Esc gives up; a wrong old password ends the change.
#include "ui/toolkit/clienteteclado.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;

class CambioClave : public QWidget, public ClienteTeclado {
    Q_OBJECT
public:
    // Asks for the new password over amo. On entry nueva holds the stored form of the level's
    // current password (as the settings keep it). True when the change was confirmed: nueva is
    // then the new password, trimmed and upper-cased, for the caller to store. False leaves
    // nueva as it was.
    static bool Haz(QWidget* amo, QString& nueva);
    // The dialog while a change is open (one at a time), or nullptr.
    static CambioClave* Actual();

    // The box that has the focus.
    QWidget* hWndCpo() const override;
    // Placed above the keyboard while it is shown. A keyboard closed while the dialog is open
    // gives up the change and goes back to the asking dialog.
    void setConTeclado(bool ct) override;

    QLineEdit* txVieja() const { return m_vieja; }
    QLineEdit* txNueva() const { return m_nueva; }
    QLineEdit* txRepe() const { return m_repe; }
    bool Cambiado() const { return m_cambiado; }

Q_SIGNALS:
    void Oculto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CambioClave(QWidget* amo, const QString& actual);
    ~CambioClave() override;
    bool viejaValida() const;
    void intro(QLineEdit* caja);
    void cerrar();
    void colocar();

    QLineEdit* m_vieja;
    QLineEdit* m_nueva;
    QLineEdit* m_repe;
    QString m_actual; // stored form of the current password
    QString m_resultado;
    bool m_cambiado = false;
    bool m_cerrado = false;
    bool m_conTeclado = false;
    QPointer<QWidget> m_amo;
};
