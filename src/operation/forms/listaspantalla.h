#pragma once
// The operating screen's side of transits and memorised vehicles: the list buttons Trans and
// TarasMe (click opens the list, right button its column options, hover the transit note),
// the transit token testigo with its plate lbMatSal drawn where the core keeps it and dragged
// by the operator, and the list windows installed in the core.
#include "dialogs/forms/transitos.h"

#include <QObject>

class NucleoOperativa;
class QFrame;
class QLabel;
class QWidget;
namespace zumbel {
class Boton;
}

class ListasPantalla : public QObject {
    Q_OBJECT
public:
    // The token flies over zona (the screen's area, panels at its top left); base is the bottom
    // panel it must not fall below.
    ListasPantalla(NucleoOperativa& nucleo, QWidget* zona, QWidget* base, zumbel::Boton* Trans,
                   zumbel::Boton* TarasMe, QLabel* Nota);
    ~ListasPantalla() override;

    QFrame* testigo = nullptr;
    QLabel* lbMatSal = nullptr;

    // The token's measures given to the core from the screen as it is laid out now.
    void Disponer();
    // The token drawn where the core has it.
    void MostrarTestigo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TransSoltado();
    void TarasMeSoltado();

    NucleoOperativa& m_nucleo;
    QWidget* m_zona;
    QWidget* m_base;
    zumbel::Boton* m_trans;
    zumbel::Boton* m_tarasMe;
    QLabel* m_nota;
    DialogosListasPantalla m_listas;
    QPoint m_agarre; // where the drag was last seen (global pixels)
};
