#pragma once
// Galleta2: the weights of the operation on the operating screen: the live or typed weight
// (Peso_A), the entry weight of the transit (Peso_E), the net (Neto1) and the net after
// shrinkage (Neto2) with their captions, and the manual weight box (Pes) that opens over
// Peso_A. An exit shows three lines (gross, tare, net); an entry only its last line, where the
// weight stands with its caption. Texts and flags come from the core's model; what the
// operator types goes back to it through the numeric key filter. The captions are the
// catalogue's ("TXT" tokens of the screen's group).
#include "operation/datospantalla.h"

#include <QFrame>

class NucleoOperativa;
class QLabel;
class QLineEdit;

class PesosPantalla : public QFrame {
    Q_OBJECT
public:
    PesosPantalla(NucleoOperativa& nucleo, QWidget* parent = nullptr);

    QLabel* lbBru = nullptr;
    QLabel* lbTar = nullptr;
    QLabel* lbPeso = nullptr;
    QLabel* lbNeto = nullptr;
    QLabel* lbNeto2 = nullptr;
    QLabel* Peso_A = nullptr;
    QLabel* Neto1 = nullptr;
    QLabel* Neto2 = nullptr;
    QLineEdit* Peso_E = nullptr;
    QLineEdit* Pes = nullptr;

    // Field c shown as the model has it; the captions follow the mode of the selection.
    void Refrescar(Campo c);
    void RefrescarTodo();
    // The lines of the mode: an exit's gross, tare and net (the live and the entry weight
    // swapped when the truck came in loaded and no transit is shown), an entry's one line. The
    // frame keeps its bottom edge.
    void Colocar();
    // The live weight in its blink colour (oculto: the weight disappears), else yellow while a
    // weight is typed and the usual colour otherwise.
    void ColorPesoVivo(bool oculto);
    // The box over Peso_A, focused, its whole text selected.
    void ColocarPesoManual();

    static QColor ColorFondo() { return QColor(0, 0, 0); }
    static QColor ColorManual() { return QColor(255, 255, 0); }

Q_SIGNALS:
    // A right press at or left of lbBru's left edge: the operator asks for the manual box.
    void PesoManualPedido();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QLineEdit* nuevaCaja(Campo c, const QRect& sitio);
    void ponerTexto(QLabel* l, Campo c);
    NucleoOperativa& m_n;
    bool m_oculto = false;
};
