#pragma once
// Escena: the scene of the operating screen, two truck pictures on a small panel (frEos) that
// tell which way the weighing goes. imCa, the loaded truck, stands on the entry side at its own
// place; the operator swaps the two with a click (or F6) to say the truck came in loaded. The
// picture holds no state of its own beyond where the two trucks stand: the screen writes the
// core's flag and draws it here.
#include <QBrush>
#include <QFrame>

class QLabel;

class EscenaPantalla : public QFrame {
    Q_OBJECT
public:
    explicit EscenaPantalla(QWidget* parent = nullptr);

    QWidget* Escena = nullptr;
    QLabel* imCa = nullptr; // the loaded truck
    QLabel* imFa = nullptr; // the empty truck

    // Each truck at its own place, or (X) the two swapped; the scene's tool tip follows the
    // truck on the entry side.
    void setInvertida(bool X);
    // True while the loaded truck stands at the empty truck's place.
    bool Invertida() const;
    int PosicionImCa() const { return m_posImCa; }
    int PosicionImFa() const { return m_posImFa; }

Q_SIGNALS:
    // A left click released over the scene.
    void Pulsada();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int m_posImCa = 0;
    int m_posImFa = 0;
    QBrush m_fondoGuardado; // the scene's background while the button is held
    bool m_pulsada = false;
};
