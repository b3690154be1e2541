#pragma once
// What the operation core reaches outside itself: the platforms that have a panel, the events by
// which the platforms (and through them the unattended terminals) follow an operation, and the
// view's hooks. Each has a double in tests/support/; messages go through MensajeModal.
#include "compat/trebuc/variant.h"
#include "devices/datmaniobra.h"

#include <QString>
#include <cstdint>

class BuffPes;
class TablaMedias;

// One platform as the operation sees it: its last published weight and flags, its tickets.
class PlataformaOperativa {
public:
    virtual ~PlataformaOperativa() = default;
    virtual float Peso() const = 0;
    virtual bool Esta() const = 0;
    // The weight came from a complete cycle with no indicator failing since.
    virtual bool PesoVigente() const = 0;
    // The latched indicator error, 0 none.
    virtual int16_t cdEr() const = 0;
    // FaseImpresion of the last ticket handed over.
    virtual int16_t ResultImp() const = 0;
    // Hand the ticket's field values to entry (exit) printer tob (1 or 2); false when the
    // platform has no such printer.
    virtual bool TicketEntrada(const trebuc::VariantList& X, int16_t tob) = 0;
    virtual bool TicketSalida(const trebuc::VariantList& X, int16_t tob) = 0;
    // Put in operation (true) or released (false).
    virtual void Activa(bool X) = 0;
    // One tick of the main timer.
    virtual void Tic() = 0;
};

// The platforms shown on the screen, by number 0 to 7.
class PlataformasOperativa {
public:
    virtual ~PlataformasOperativa() = default;
    // Platform p while it has a panel; nullptr otherwise.
    virtual PlataformaOperativa* ObjetoPlataforma(int16_t p) = 0;
    // Platform p lent to a reprint: an object is made for it when it has no panel. False when
    // none can be had.
    virtual bool TomarReimpresion(int16_t p) { return ObjetoPlataforma(p) != nullptr; }
    // A reprint on platform p is over: an object made only for it goes.
    virtual void SoltarReimpresion(int16_t p) { (void)p; }
};

// The events of the operation, raised to every platform. ptf is the platform in operation: only
// its terminals answer the permission questions. ok starts at 0 and the last listener's value
// is the answer (RespuestaPermiso: 0 refused, 1 wait, 2 granted).
class EventosOperativa {
public:
    virtual ~EventosOperativa() = default;
    // FaseProgreso id of the operation on platform ptf.
    virtual void Progreso(int16_t ptf, int16_t id, const QString& msg) = 0;
    virtual void PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf) = 0;
    virtual void PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf) = 0;
};

// What the screen draws when the core says so. The texts and flags of the data fields are not
// here: the view reads them from DatosPantalla when it is told they changed. Every hook does
// nothing unless the view has something to draw for it.
class VistaOperativa {
public:
    virtual ~VistaOperativa() = default;
    // Panels placed at once (no animation), and one animation step of every panel.
    virtual void RefrescarPaneles() {}
    virtual void AnimarPaneles() {}
    // Blinking of the live weight, of the panels' alarms and of the clearing sign.
    virtual void ParpadearPeso() {}
    virtual void ParpadearAlarmas() {}
    virtual void ParpadearDespeje() {}
    // One flight step of the transit token.
    virtual void VueloTestigo() {}
    // The live weight in its colour of a weighing under way (true) or its usual one (false).
    virtual void ColorPesoVivo(bool X) { (void)X; }
    // The clearing sign of platform ptf's panel hidden.
    virtual void OcultarDespeje(int16_t ptf) { (void)ptf; }
    // Platform ptf taken for an operation, or let go (abortada: the truck drives back).
    virtual void PlataformaSeleccionada(int16_t ptf) { (void)ptf; }
    virtual void PlataformaLiberada(int16_t ptf, bool abortada) {
        (void)ptf;
        (void)abortada;
    }
    // The field at place ix of the focus ring focused (DatosPantalla::PosicionFoco holds it).
    virtual void EnfocarCampo(int16_t ix) { (void)ix; }
    // The transit token is on the screen (the operator is moving a transit).
    virtual bool TestigoVisible() const { return false; }
    // The on-screen keyboard closed when it is open.
    virtual void DescargarTeclado() {}
    // The open transit list reloaded; the transit counters and the bottom buttons refreshed.
    virtual void RefrescarTransitos() {}
    virtual void RefrescarBotonera() {}
    // The focus on the first empty data field; the bottom button bar enabled or disabled.
    virtual void EnfocarPrimeroVacio() {}
    virtual void HabilitarBotonera(bool X) { (void)X; }
    // The shares editor, modal, on tabla from row ix: falta kg and pc % are still to share of
    // a net of neto kg. False when the operator cancelled it.
    virtual bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const trebuc::Variant& pc,
                              int32_t neto) {
        (void)tabla;
        (void)ix;
        (void)falta;
        (void)pc;
        (void)neto;
        return false;
    }
};

// The dialogs the operation opens on the weighings, forwarded to their windows by the object
// the program installs at start.
class DialogosOperativa {
public:
    virtual ~DialogosOperativa() = default;
    // The weighing editor on bff (a transit when Entrada) until the operator closes it: 0
    // cancelled, 1 store, 2 store and give exit, 3 store and print again, 4 delete. bff holds
    // the edited values for 1 to 3 and is untouched otherwise.
    virtual int16_t EditarPesada(BuffPes& bff, bool Entrada) = 0;
    // The list of the active series' weighings until the operator closes it: the chosen
    // weighing's ID with m the action (1 edit, 2 print again), or 0 with m 0.
    virtual int32_t SeleccionRevision(int16_t& m) {
        m = 0;
        return 0;
    }
};

// The installed dialogs, nullptr when none. Not owned.
DialogosOperativa* DialogosOperativaActual();
void setDialogosOperativa(DialogosOperativa* dialogos);
// The editor through the installed dialogs; 0 (nothing to do) when none is installed or the
// answer is out of range.
int16_t EditarPesada(BuffPes& bff, bool Entrada);
// The review list through the installed dialogs; 0 with m 0 when none is installed, the answer
// is out of range or names no weighing.
int32_t SeleccionRevision(int16_t& m);
