#pragma once
// What the operation core reaches outside itself: the platforms that have a panel, the events by
// which the platforms (and through them the unattended terminals) follow an operation, and the
// view's hooks. Each has a double in tests/support/; messages go through MensajeModal.
#include "compat/trebuc/variant.h"
#include "devices/datmaniobra.h"

#include <QString>
#include <cstdint>

class AmoPlataforma;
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
    // Consecutive indicator errors, at most ToleranciaErrores.
    virtual int16_t errCnt() const = 0;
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
    // One deduction unit more (+1), less (-1) on the published weight, or none (0).
    virtual void MermaActiva(int16_t paso) = 0;
    // A deduction of X (per mil, signed) sent to the indicators that take one.
    virtual void Mermar(int16_t X) = 0;
};

// The platforms' objects, by number 0 to 7: one while the platform has a panel or is reprinted.
class PlataformasOperativa {
public:
    virtual ~PlataformasOperativa() = default;
    // Platform p's object; nullptr when it has none.
    virtual PlataformaOperativa* ObjetoPlataforma(int16_t p) = 0;
    // Makes platform p's object with amo as its owner: it takes its devices and starts.
    virtual PlataformaOperativa* CrearPlataforma(int16_t p, AmoPlataforma& amo) = 0;
    // Platform p's object lets its devices go and is dropped.
    virtual void QuitarPlataforma(int16_t p) = 0;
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
    // Whether platform ptf has a terminal to answer the permission questions.
    virtual bool ConTerminales(int16_t ptf) const = 0;
};

// What the screen draws when the core says so. The texts and flags of the data fields are not
// here: the view reads them from DatosPantalla when it is told they changed. Every hook is pure:
// a view that leaves one out does not build, so nothing the core decides goes unshown.
class VistaOperativa {
public:
    virtual ~VistaOperativa() = default;
    // Panels placed at once (no animation), and one animation step of every panel.
    virtual void RefrescarPaneles() = 0;
    virtual void AnimarPaneles() = 0;
    // Blinking of the live weight, of the panels' alarms and of the clearing sign.
    virtual void ParpadearPeso() = 0;
    virtual void ParpadearAlarmas() = 0;
    virtual void ParpadearDespeje() = 0;
    // One flight step of the transit token.
    virtual void VueloTestigo() = 0;
    // The live weight in its colour of a weighing under way (true) or its usual one (false).
    virtual void ColorPesoVivo(bool X) = 0;
    // The clearing sign of platform ptf's panel hidden.
    virtual void OcultarDespeje(int16_t ptf) = 0;
    // Platform ptf taken for an operation, or let go (abortada: the truck drives back).
    virtual void PlataformaSeleccionada(int16_t ptf) = 0;
    virtual void PlataformaLiberada(int16_t ptf, bool abortada) = 0;
    // The field at place ix of the focus ring focused (DatosPantalla::PosicionFoco holds it).
    virtual void EnfocarCampo(int16_t ix) = 0;
    // The transit token is on the screen (the operator is moving a transit).
    virtual bool TestigoVisible() const = 0;
    // The on-screen keyboard closed when it is open.
    virtual void DescargarTeclado() = 0;
    // The open transit list reloaded; the transit counters and the bottom buttons refreshed.
    virtual void RefrescarTransitos() = 0;
    virtual void RefrescarBotonera() = 0;
    // The focus on the first empty data field; the operation buttons usable or not
    // (PanelesOperativa::BotoneraHabilitada holds it).
    virtual void EnfocarPrimeroVacio() = 0;
    virtual void HabilitarBotonera(bool X) = 0;
    // The data area laid out for the mode of the platform just selected; the focus on its
    // first field.
    virtual void DisponerDatos() = 0;
    virtual void EnfocarPrimero() = 0;
    // The shares editor, modal, on tabla from row ix: falta kg and pc % are still to share of
    // a net of neto kg. False when the operator cancelled it.
    virtual bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const trebuc::Variant& pc,
                              int32_t neto) = 0;
};

// The pickers of the operating screen's bottom strip, as the core and the screen reach them.
// The program installs the windows' implementation; while none is installed the lists count
// as empty.
class DialogosListas {
public:
    virtual ~DialogosListas() = default;
    // The transit list: the action (0 none, 1 give exit, 2 edit) with id the transit's number.
    virtual int16_t SeleccionTransito(int32_t& id, bool asumir, bool mute) = 0;
    // While the transit list is open: rebuilt (closed once empty), or closed.
    virtual void RefrescoTransitos() = 0;
    virtual void DesmontarTransitos() = 0;
    virtual bool TransitosCargada() const = 0;
    // The memorised-vehicle list: true with codigo the chosen vehicle's code (CODVEH is text).
    virtual bool SeleccionTaraMemo(QString& codigo, bool actConUno, bool mute) = 0;
    virtual void DesmontarTaraMemo() = 0;
    virtual bool TaraMemoCargada() const = 0;
    // The column options of the transit list (at x, y pixels on the screen, over a button
    // ancho wide) and of the memorised-vehicle list: 2 when applied and the list is to be
    // shown now, 1 applied, 0 cancelled.
    virtual int16_t OpcionesTransitos(int x, int y, int ancho) = 0;
    virtual int16_t OpcionesTaras(int x, int y) = 0;
};
