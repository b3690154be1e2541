#pragma once
// The question of an operator password: level 1 (maintenance) or level 2 (technical service).
// Enter or a click on the background answers, Esc, 10 seconds without a key or closing the
// on-screen keyboard refuse; "Cambiar" changes the level's password and, when confirmed,
// grants. One instance, loaded and unloaded around each question; it shows no message.
#include "compat/trebuc/clock.h"
#include "ui/toolkit/clienteteclado.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class ShapeControl;
class flatButt;

class EnterPass : public QWidget, public ClienteTeclado {
    Q_OBJECT
public:
    // Time without a key after which the question is refused.
    static constexpr qint64 kEsperaMs = 10000;

    // Asks the password of level nivel over amo (disabled meanwhile). True when access is
    // granted: at once when the level has no password; otherwise when the question was
    // answered with the level's password or the installation's master password.
    static bool pass(QWidget* amo, int16_t nivel);
    // The dialog while a question is open (one at a time), or nullptr.
    static EnterPass* Actual();

    // The password box, where the on-screen keyboard types.
    QWidget* hWndCpo() const override;
    // Placed above the keyboard while it is shown; a keyboard closed while the dialog is open
    // refuses the question.
    void setConTeclado(bool X) override;

    QLineEdit* txPwd() const { return m_pwd; }
    QLabel* Titulo1() const { return m_titulo1; }
    QLabel* Titulo2() const { return m_titulo2; }
    // The change button's frame, and its face.
    QFrame* Frame1() const { return m_frame1; }
    ShapeControl* Oval() const { return m_oval; }

Q_SIGNALS:
    void Oculto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    EnterPass(QWidget* amo, int16_t nivel);
    ~EnterPass() override;
    void cerrar(bool aceptado);
    void cambiar();
    void contar();

    int16_t m_nivel;
    bool m_aceptado = false;
    bool m_cerrado = false;
    bool m_conTeclado = false;
    QPointer<QWidget> m_amo;
    trebuc::ClockTimer m_tim;
    QLineEdit* m_pwd;
    QLabel* m_titulo1;
    QLabel* m_titulo2;
    QFrame* m_frame1;
    ShapeControl* m_oval;
    flatButt* m_cambio;
};
