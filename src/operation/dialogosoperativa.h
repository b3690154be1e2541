#pragma once
// The questions the operation asks the operator in windows of their own. The program installs
// one object that opens each window; while none is installed every question answers "nothing
// chosen", so the operation never goes on from an answer nobody gave.
#include "compat/trebuc/variant.h"

#include <cstdint>

class BuffPes;

class DialogosOperativa {
public:
    virtual ~DialogosOperativa() = default;
    // The ticket question of a start of kind tipo (the window stands over that kind's button);
    // sali: an exit. impr and ttal come back set; false when the operator cancelled.
    virtual bool DecidoImpr(int16_t tipo, bool sali, bool& impr, bool& ttal) = 0;
    // The shrinkage in tenths of per cent offered for editing; false when cancelled (X kept).
    virtual bool EntraMerma(int16_t& X) = 0;
    // The options of the list of past weighings, modal.
    virtual void OpcionesRevision() = 0;
    // The weighing editor on bff (a transit when Entrada) until the operator closes it: 0
    // cancelled, 1 store, 2 store and give exit, 3 store and print again, 4 delete. bff holds
    // the edited values for 1 to 3 and is untouched otherwise.
    virtual int16_t EditarPesada(BuffPes& bff, bool Entrada) = 0;
    // The list of the active series' weighings until the operator closes it: the chosen
    // weighing's ID with m the action (1 edit, 2 print again), or 0 with m 0.
    virtual int32_t SeleccionRevision(int16_t& m) = 0;
    // The chooser among the platforms of lista; the one chosen, -1 none.
    virtual int16_t ElegirPlataforma(const trebuc::Variant& lista) = 0;
};

// The questions while no window is installed: every one answers "nothing chosen".
class SinDialogos : public DialogosOperativa {
public:
    bool DecidoImpr(int16_t, bool, bool&, bool&) override { return false; }
    bool EntraMerma(int16_t&) override { return false; }
    void OpcionesRevision() override {}
    int16_t EditarPesada(BuffPes&, bool) override { return 0; }
    int32_t SeleccionRevision(int16_t& m) override {
        m = 0;
        return 0;
    }
    int16_t ElegirPlataforma(const trebuc::Variant&) override { return -1; }
};

// The installed questions (one that answers nothing when none is).
DialogosOperativa& Dialogos();
// Installs d (nullptr: none). Not owned.
void setDialogos(DialogosOperativa* d);
// The editor through the installed dialogs; 0 (nothing to do) when the answer is out of range.
int16_t EditarPesada(BuffPes& bff, bool Entrada);
// The review list through the installed dialogs; 0 with m 0 when the answer is out of range or
// names no weighing.
int32_t SeleccionRevision(int16_t& m);
