#pragma once
// The operation's questions answered by their windows: the ticket question over the button
// that was pressed, the shrinkage above the operating screen's base panel. Questions whose
// window does not exist yet keep the "nothing chosen" answer. Installed for its lifetime.
#include "operation/dialogosoperativa.h"

class DialogosPantalla : public DialogosOperativa {
public:
    DialogosPantalla();
    ~DialogosPantalla() override;
    DialogosPantalla(const DialogosPantalla&) = delete;
    DialogosPantalla& operator=(const DialogosPantalla&) = delete;

    bool DecidoImpr(int16_t tipo, bool sali, bool& impr, bool& ttal) override;
    bool EntraMerma(int16_t& X) override;
    int16_t EditarPesada(BuffPes& bff, bool Entrada) override;
    int32_t SeleccionRevision(int16_t& m) override;
    // The columns of the past weighings' list, over the review button: its right edge on the
    // button's, its bottom 400 twips above the button's top.
    void OpcionesRevision() override;
    // The chooser stands with its corner at the entry button's right edge, just above the base
    // panel.
    int16_t ElegirPlataforma(const trebuc::Variant& lista) override;
};
