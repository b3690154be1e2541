#pragma once
// frmSalOcul: the small rounded dialog that asks how to leave: exit the program, hide it behind
// its notification-area icon, switch the computer off, or cancel. The caller's mask says which
// buttons show; the shown ones close up from the right, cancel's place first. Each button's
// access key answers from anywhere on the dialog, upper or lower case.
#include <QDialog>
#include <QPointer>
#include <cstdint>

class QLabel;
class ShapeControl;
namespace zumbel {
class Boton;
}

class frmSalOcul : public QDialog {
    Q_OBJECT
public:
    explicit frmSalOcul(QWidget* parent = nullptr);
    ~frmSalOcul() override;

    // Shows a new dialog modally over amo with the buttons of msk (Salida bits, 0 for all) and
    // returns the answer (Salida::Cancelar when closed without a button); the dialog is gone
    // and amo has the focus back when it returns.
    static int16_t Preguntar(QWidget* amo, int16_t msk);

    // Shows only the buttons of msk, closed up from cancel's place leftwards.
    void Colocar(int16_t msk);
    int16_t Respuesta() const { return m_respuesta; }

    // The controls, named as on the design.
    zumbel::Boton* Salir = nullptr;
    zumbel::Boton* ocul = nullptr;
    zumbel::Boton* cancel = nullptr;
    zumbel::Boton* Apagar = nullptr;
    QLabel* lbl = nullptr;
    QLabel* imQues = nullptr;
    ShapeControl* Sh = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pulsar(int16_t respuesta);

    int16_t m_respuesta = 0;
    int m_sitioCancel = 0; // pixels: cancel's place in the design
    int m_paso = 0;        // pixels between two neighbouring places
};
