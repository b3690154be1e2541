#pragma once
// The split-load boxes of the operating screen: the tick box OpMed ("Med.", the split editor
// before the exit is written), the percentage PorCto and the partial weight Parcial of the
// current share. The boxes show the core's fields and hand back what the operator types; the
// current share's row of the shares table follows them. They stand above the weights strip and
// are shown only when loads are split (Medianería); OpMed only once an exit's panel arrived.
#include "operation/datospantalla.h"

#include <QFrame>

class NucleoOperativa;
class QCheckBox;
class QLabel;
class QLineEdit;

class MedianeriaPantalla : public QFrame {
    Q_OBJECT
public:
    // encima: the widget the boxes stand above, right-aligned with the parent.
    MedianeriaPantalla(NucleoOperativa& nucleo, QWidget* encima, QWidget* parent);

    QCheckBox* OpMed = nullptr;
    QLineEdit* PorCto = nullptr;
    QLabel* lbPorCto = nullptr;
    QLineEdit* Parcial = nullptr;

    // Field c of the model shown again (only PorCto and Parcial are these boxes').
    void Refrescar(Campo c);
    // The tick box and the frame shown as the selection and the settings say.
    void RefrescarModo();
    // Placed above the widget given, at the parent's right edge.
    void Colocar();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* nuevaCaja(Campo c, const QRect& sitio);
    // The current share's percentage (columna 2) or weight (3) as the operator typed it.
    void FilaActual(int16_t columna, const QString& texto);

    NucleoOperativa& m_n;
    QWidget* m_encima;
};
