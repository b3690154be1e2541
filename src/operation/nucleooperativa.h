#pragma once
// The weighing operation of the operating screen, with no widget: the state of the one
// operation under way on the selected platform, the machine that moves it on one step per
// cycle of the main timer, the waits for a stable weight and for a printed ticket, the database
// transaction around each operation, and the events by which the platforms and their terminals
// follow it. It owns the live weighing buffer, the weighing and transit store, the master-data
// service and the data-entry model; the form binds to them and calls the named actions below.
//
// Every operation runs in one transaction opened by IniciarOperacion. Every way an operation
// ends (commit, abandon, cancel, release) leaves the store at the transaction level it had
// before that start, and forgets the weighing row the store remembers, so a later cancel never
// deletes a weighing already committed; a platform let go makes the store forget its transit,
// and a transit with a committed share is never withdrawn. The dialogs over stored data (the
// review, the transit list's editor) edit buffers of their own, never the live one.
//
// Time comes from the clock given: step() is one tick of the main timer (50 ms with animated
// trucks, else 500 ms), secondTick() one tick of the one-second wait timer. A message shown
// inside a tick lets the timers fire again; a tick that finds another one running returns at
// once, so nothing moves while a message is open.
//
// The buffer's fields under the names the weighing uses for them:
//   IDENTI/IDE_ST = IDent/stid    NUMBAS/NBA_ST = NmBas/stnb    NUMPES/NUM_ST = NmPes/stnp
//   Fecha/FE_ST = Fecha/stfe      MATRIC, REMOLQ/MAT_ST = Matri, Remol/stma
//   CODVEH/VEH_ST = idVeh/stvh    FCH_ENT/HE_ST = Hor_E/sthe    FCH_SAL/SAL_ST = Hor_S/sths
//   CODCLI, NOMCLI/CLI_ST = cdCli, NmCli/stcl   (CODPRV... = CdPrv, NmPrv/stpv; CODPRD... =
//   CdPrd, NmPrd/stpd; CODTRP... = CdTrp, NmTrp/sttp)   CODAXi, NOMAXi/AXi_ST = CdAux, NmAux/stau
//   Bruto/BRU_ST = Bruto/stbr     Tara/TAR_ST = Tara/stta       Neto/NET_ST = Neto1/stn1
//   Merma/MER_ST = Merma/stre     NetoMermado/NMR_ST = Neto2/stn2
//   Precio/PRE_ST = Pre_E/stpe    Importe/IMP_ST = Imp_E/stie   Descto, DesctoPc/DES_ST =
//   Desct, DesctPc/stdc           BaseImponible/BAS_ST = Im2_E/st2e    IVA, IVAPc = IVA, IVAPc
//   Dinero = Total                PORCEN/POR_ST = Porct/stpc    NETOM/NTM_ST = Parci/stpa
//   ES_TARA = entradatara         BtoEnt = invertir             NETOFINAL = NetoDosf
#include "compat/dao/dao.h"
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"
#include "data/bdredudav.h"
#include "data/buffpes.h"
#include "data/svrdat.h"
#include "devices/amoplataforma.h"
#include "devices/datmaniobra.h"
#include "operation/bandejaexportacion.h"
#include "operation/datosobligatorios.h"
#include "operation/datospantalla.h"
#include "operation/panelesoperativa.h"
#include "operation/puertosoperativa.h"
#include "operation/tablamedias.h"
#include "operation/testigotransito.h"
#include "operation/valoracionsalida.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// FaseOperacion.
namespace FaseOperacion {
constexpr int16_t SinPlataforma = 0;
constexpr int16_t EligiendoPlataforma = 1;
constexpr int16_t Preparada = 2;
constexpr int16_t EsperandoPeso = 3;
constexpr int16_t RegistrandoSalida = 4;
constexpr int16_t EditandoMedianerias = 5;
constexpr int16_t EsperandoImpresion = 6;
constexpr int16_t EsperandoDespeje = 7;
constexpr int16_t Finalizando = 8;
constexpr int16_t EsperandoReimpresion = 9;
} // namespace FaseOperacion

// TipoOperacion.
namespace TipoOperacion {
constexpr int16_t EntradaTara = 1;
constexpr int16_t EntradaCarga = 2;
constexpr int16_t Salida = 3;
constexpr int16_t SalidaSolicitada = 4;
constexpr int16_t ReimpresionSalida = 6;
constexpr int16_t ReimpresionEntrada = 7;
} // namespace TipoOperacion

class NucleoOperativa : public AmoPlataforma {
public:
    static constexpr int kIntervaloAnimado = 50;  // ms of the main timer with animated trucks
    static constexpr int kIntervaloFijo = 500;    // without
    static constexpr int kPlazoPesoManual = 5000; // ms the manual weight box stays shown

    // The store works on db; time from clock (Clock::current() when nullptr). The ports must
    // outlive the core.
    NucleoOperativa(const dao::Database& db, PlataformasOperativa& plataformas, EventosOperativa& eventos,
                    VistaOperativa& vista, trebuc::Clock* clock = nullptr);
    virtual ~NucleoOperativa();
    NucleoOperativa(const NucleoOperativa&) = delete;
    NucleoOperativa& operator=(const NucleoOperativa&) = delete;

    // ---- state of the operation ---------------------------------------------------------------
    int16_t PlataformaEnOperacion = -1; // platform selected for the operation, -1 none
    int16_t PlataformaReimpresion = -1; // platform of a reprint while none is selected
    int16_t FaseOperacion = 0;          // FaseOperacion::SinPlataforma
    int16_t OperacionEnCurso = 0;       // TipoOperacion under way, 0 none
    int16_t PeticionExterna = 0;        // kind requested from outside, 0 none, 10 being looked up
    bool ModoSalida = false;            // the platform was selected for an exit
    bool ImprimirTicket = false;
    bool TicketTotal = false;
    int16_t CuentaArranque = 0;    // main-timer ticks left before the automatic start
    int32_t SegundosEspera = 0;    // seconds left on the wait
    int16_t CancelarPendiente = 0; // the cancel was pressed once while weighing
    int32_t TiempoPesoManual = 0;  // ms the manual weight box has been shown
    trebuc::Variant PesoPendiente; // net of an exit still to share out, Empty none
    trebuc::Variant PorcentajePendiente;
    int16_t FilaMedianeria = 0;     // share row being handled, -1 none
    bool NumeroNuevo = false;       // the next share takes a new weighing number
    bool VehiculoDetectado = false; // detection latch: no detection until the platform empties

    // ---- what the screen owns --------------------------------------------------------------
    BuffPes PesadaActual; // the weighing under way
    bdRedudav Almacen;    // weighings and transits
    SvrDat Servicio;      // master data
    DatosPantalla Pantalla;
    TablaMedias Medias;          // shares of a split load
    ValoracionSalida Valoracion; // how the exit under way values its load and each share
    BandejaExportacion Bandeja;  // export lines waiting for the file

    // ---- shares of a split load ------------------------------------------------------------
    int16_t NMedia() const { return Medias.NMedia(); }
    void setNMedia(int16_t n) { Medias.setNMedia(n, FilaMedianeria); }
    trebuc::Variant Media(int16_t j, int16_t i) const { return Medias.Media(j, i); }
    void setMedia(int16_t& j, int16_t i, const trebuc::Variant& v) { Medias.setMedia(j, i, v); }
    // The current share on the screen: the partner's code (its lookup held off) and name, the
    // percentage and the weight as whole numbers. Nothing without a split.
    void MostrarMedia();
    // Adds the weighing row of the current share (a new number when nuevo) and fills the
    // share's number, partner, net and percentage into pesada; the pending values go down.
    // False, after the store's error was shown, with nothing changed.
    bool RegistrarMedia(BuffPes& pesada, bool nuevo);
    // The range message when texto, typed into the current share's percentage (PorCto) or
    // weight (Parcial) box, would take the shares not yet written past what is still to share;
    // empty when it fits.
    QString FueraDeRangoMedia(Campo c, const QString& texto) const;
    // Drops the rows without a code, a name or a percentage above 0.
    void CompactarMedias();
    // Marks the current share written and shows the next one not written; false when none.
    bool SiguienteMedia();
    // The next row, back to row 0 after the last one (vueltas counts the wraps).
    void AvanzarMedia(int16_t& vueltas);

    // ---- exit data ---------------------------------------------------------------------------
    // The transit row rs on the screen for its exit: fields (those printed at entry locked),
    // entry weight, the pending shares of an earlier partial exit, the scene; first empty field
    // focused, button bar enabled.
    void TransitoAPantalla(dao::Recordset& rs);
    // Fills bff for the exit of the transit row rs from the row and the screen. ConservarEntrada
    // keeps the row's platform and entry day (a transit handed to the weighing editor).
    void CargarBufferSalida(dao::Recordset& rs, BuffPes& bff, bool ConservarEntrada);
    // The net after shrinkage and the amounts on the screen anew from the price, the net, the
    // shrinkage, the discount and the VAT rate shown.
    void CalcularImportes();
    // The amount after discount shown or hidden.
    void MostrarTotal(bool ver);
    // Whether an exit just weighed opens the split editor before its shares are written: the
    // operator ticked the box, and the exit was not asked for from outside.
    bool EditorAlPesar() const;

    // ---- the exit written ------------------------------------------------------------------
    // Writes the exit (or the current share) into the weighing row and the transit row the
    // store remembers, queues its export line and memorises the vehicle, inside the open
    // transaction. False with the engine's text in error: the caller rolls back.
    bool RegistrarSalida(BuffPes& pesada, QString& error);
    // Sends the export lines waiting, once the operation's transaction is committed.
    bool EntregarExportaciones() { return Bandeja.Entregar(PeticionExterna != 0); }

    // ---- clock ---------------------------------------------------------------------------------
    // The clock the core runs on, for the date and time of what it records.
    trebuc::Clock& Reloj() const { return *m_clock; }
    // Starts the main timer (its interval from Animación, read when the core was made).
    void Arrancar();
    // Stops both timers.
    void Parar();
    int Intervalo() const { return m_animacion ? kIntervaloAnimado : kIntervaloFijo; }
    // One tick of the main timer / of the wait timer. Both return at once while either runs.
    void step();
    void secondTick();
    // One step of the machine.
    void CicloOperacion();
    // The wait: s seconds (0 is 180), counted by secondTick; stopped.
    void EsperarSegundos(int16_t s);
    void PararEspera();
    bool EsperaActiva() const { return m_espera.isActive(); }
    // What a wait running out does, by phase.
    void TiempoAgotado();

    // ---- platforms -----------------------------------------------------------------------------
    // The platforms' objects.
    PlataformasOperativa& Plataformas() const { return m_plataformas; }
    // True while a platform is selected or a reprint holds one.
    bool Ocupada() const { return PlataformaEnOperacion >= 0 || PlataformaReimpresion >= 0; }
    // Puts platform ptf in operation for an exit (salida) or an entry; false when the screen is
    // busy, an operation is under way, the platform is not used for that, or has no panel.
    bool SeleccionarPlataforma(int16_t ptf, bool salida);
    // Lets the platform in operation go (abortada: the operation did not finish).
    void LiberarPlataforma(bool abortada);

    // ---- vehicles found by code or plate (vehiculosoperacion.cpp) -------------------------------
    // No platform given: the platform is chosen as PlataformaAutomatica does.
    static constexpr int16_t kSinPlataforma = -1;
    // OperarMatricula's answer when it only put the plate in the plate field for a new entry.
    static constexpr int16_t kSoloMatricula = 5;
    // Prepares the operation of the memorised vehicle on rs's current row: 0 refused, 1 entry
    // as tare, 2 loaded entry, 3 exit. lista gathers the reference kinds of a transit taken
    // out. ptf: the platform (0 to 7), kSinPlataforma to choose one; any other is refused.
    int16_t OperarVehiculo(dao::Recordset& rs, trebuc::Variant& lista, int16_t ptf = kSinPlataforma);
    // 0 nothing done, kSoloMatricula the plate put in the plate field for a new entry, else the
    // kind prepared (1 or 2 entry, 3 exit).
    int16_t OperarMatricula(const QString& matricula);

    // ---- transits and memorised vehicles on the screen (h50: listasoperacion.cpp,
    //      vehiculosoperacion.cpp, testigooperacion.cpp) --------------------------------------------
    // The list windows the screen installs (nullptr: none; the lists count as empty). Not owned.
    void setListas(DialogosListas* listas) { m_listas = listas; }
    DialogosListas& Listas() const;
    // The transit list and its action: exit, edit (stored, exit, reprint, delete).
    void ElegirTransito(bool asumir, bool mute);
    // The transit with that IDENTI in the weighing editor: stored, stored and given its exit,
    // stored and its entry ticket printed again, or deleted.
    void EditarTransito(int32_t id);
    // The memorised-vehicle list and the chosen vehicle's operation.
    void ElegirTaraMemorizada(bool ActConUno, bool mute);
    // One tick of the idle-list timer (runs while Paneles.TimVisi is set).
    void TimVisi_Timer();
    // Selects the one platform able for the kind without asking; ok tells whether one was.
    void PlataformaAutomatica(bool salida, bool& ok);
    // CODVEH of the active series' latest exit; Null when it has no weighing.
    trebuc::Variant UltimoVehiculoPesado();
    // Adds to lista the reference kinds (1 to 10) whose code in rs's row is above 0.
    static void ReferentesConocidos(trebuc::Variant& lista, const dao::Recordset& rs);
    // lista (an array, ascending) with valor in its place, once; a one-element array otherwise.
    static trebuc::Variant InsertarOrdenado(const trebuc::Variant& lista, int16_t valor);
    // The memorised vehicle of rs's row on the screen for a new entry.
    void VehiculoAPantalla(dao::Recordset& rs);
    // The exit start of the transit the store remembers: the token shown with its plate, and
    // the exit platform ptf (kSinPlataforma: the automatic choice) selected, the token then
    // flying to it. False, nothing shown, while the screen is busy.
    bool MostrarTestigo(int16_t ptf = kSinPlataforma);
    // One flight step of the token (animated screens) / the token placed at once.
    void VueloTestigo();
    void ColocarTestigo();
    // The operator's hold of the token: pressed (refused while it flies), moved by (dx, dy)
    // twips, let go (over a panel: its platform for the exit; off the panels: withdrawn).
    bool PulsarTestigo();
    void ArrastrarTestigo(float dx, float dy);
    void SoltarTestigo();
    // The token taken away and its transit forgotten (one made from a memorised tare deleted).
    void RetirarTestigo();
    TestigoTransito Testigo;
    bool TestigoEnVuelo = false;
    bool TestigoArrastrado = false;
    int16_t BotonTrans = 0, BotonTaras = 0; // mouse button held on Trans / TarasMe

    // ---- review of past weighings ----------------------------------------------------------
    // The review list: the chosen weighing corrected in the editor (stored, stored and printed
    // again, deleted) or its exit ticket printed again on its own platform. Nothing while an
    // operation is under way, the screen is busy or the transit token is shown. Corrections and
    // deletions are written in a transaction of their own, at once or, when an operation began
    // while the editor was open, as soon as that operation's transaction ends; only the reprint
    // runs in an operation's transaction.
    void RevisarPesada();

    // ---- typed weights (pesomanual.cpp) ---------------------------------------------------------
    // The largest weight a box takes: six digits, what the tickets' weight fields, the platforms'
    // weights and the indicators hold whole.
    static constexpr double kPesoTecleadoMayor = 999999;
    // The operator typed texto into the manual weight box or the entry weight box c: true when
    // taken; false when the weight is too large, told, and the box keeps the weight it had.
    bool TeclearPeso(Campo c, const QString& texto);

    // ---- panels (panelesnucleo.cpp) -------------------------------------------------------------
    PanelesOperativa Paneles;
    int16_t PanelDePlataforma(int16_t p) const { return Paneles.PanelDe(p); }
    bool TienePanel(int16_t p) const { return PanelDePlataforma(p) >= 0; }
    // The platforms, ascending, with a panel and used for first weighings; Empty when none.
    trebuc::Variant PlataformasParaEntrada() const;
    // Gives platform ptf a panel (and, unless it is reprinted, its object); false when refused.
    // Without VerVarias the other panels go.
    bool CrearPanel(int16_t ptf);
    // Takes platform ptf's panel away (an operation on it is cancelled first); false when it had
    // none.
    bool QuitarPanel(int16_t ptf);
    // Platform ptf for a reprint while none is in operation; false while busy or ptf is no
    // platform.
    bool TomarPlataformaReimpresion(int16_t ptf);
    // A reprint is over: its platform given back, phase 0.
    void SoltarPlataformaReimpresion();
    // The blink steps of the main timer.
    void ParpadearPeso();
    void ParpadearAlarmas();
    void ParpadearDespeje();
    // One animation step of panel i / of every panel; panel i / every panel put at once where
    // it ends.
    void AnimarPanel(int16_t i);
    void AnimarPaneles();
    void ColocarPanel(int16_t i);
    void RefrescarPaneles();
    // The panel in operation arrived: the data area shown, and on an entry the buttons usable
    // and the automatic start armed.
    void LlegadaPanel();
    // The truck of a released platform is gone: the data area hidden, the buttons off.
    void CamionFuera();
    // Platform p weighs more than PesoDetectar while the detection latch is clear.
    virtual void DetectarVehiculo(int16_t p);

    // ---- what the platforms report (AmoPlataforma) ----------------------------------------------
    void RefresError(int16_t p, int16_t ni, int16_t res) override;
    void RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) override;
    void AvisoUDP(bool ok, int16_t Num) override;
    // The terminals' requests (peticionesexternas.cpp). Nothing happens (false) while the screen
    // is not loaded, except DatoValido.
    bool ControlExterno(const QString& id, trebuc::Variant& msk, int16_t ptfQueLoPide) override;
    void ForzarReferente(int16_t t, int32_t Cod) override;
    bool DatoValido(int16_t t, const QString& Cod) override;
    bool Obligatorio(int16_t t) override;
    void Escape() override;
    bool ManiobraSalida() override;
    bool FaseOrdenCarga(const QString& id, int16_t f) override;

    // ---- outside requests and terminal data (peticionesexternas.cpp) ----------------------------
    // A request by plate: true when an operation was requested (PeticionExterna holds its kind).
    bool UnaMatricula(const QString& ma);
    // codigo with only the characters 32 to 122 kept, apostrophe dropped.
    static QString CodigoSeguro(const QString& codigo);
    // A start of kind tipo asked from outside on the selected platform: no question, the
    // obligatory data checked (missing: the platform let go). True when begun.
    bool OperacionSolicitada(int16_t tipo);
    // With RegistrarYa, once the data are complete, the start the platform allows is pressed.
    void RegistroAutomatico();
    // A tick of either timer is running (it may hold a dialog open).
    bool EnPaso() const { return m_enTick; }
    // An Escape that came while a step ran, carried out when the step returns.
    bool EscapeAplazado = false;
    void TrasPaso();

    // ---- operations ----------------------------------------------------------------------------
    // Begins an operation of kind tipo: buttons disabled, fields locked, transaction begun.
    // Refused (false, nothing changed) during an operation, for an exit kind while the
    // platform was selected for an entry, for an entry kind while selected for an exit, and
    // when the transaction cannot begin.
    bool IniciarOperacion(int16_t tipo);
    // Ends it: buttons and fields back, kind and outside request cleared, phase 2.
    void TerminarOperacion();
    // Commits the operation's transaction (the store forgets its weighing row).
    void ConfirmarOperacion();
    // Empties the live buffer; the total, the share's percentage and net and the dosing
    // target stay.
    void VaciarBuffer();
    // Empties the screen's data fields.
    void LimpiarDatos();
    // mensaje with "#P" replaced by the platform's 1-based number; shown unless an outside
    // request is pending.
    void AvisoPlataforma(QString& mensaje);
    // Gives the operation up: message, weighing row deleted, ended, rolled back, buffer
    // emptied, then Progreso(platform, id, mensaje).
    void AbandonarOperacion(QString& mensaje, int16_t id);
    // Ends the operation and lets the platform go: keyboard closed, a removable transit
    // withdrawn, detection latched.
    void LiberarOperacion();
    // The automatic start of an outside request: false asks again at the next tick.
    bool ArranqueAutomatico();
    // The cancel button.
    void Cancela();

    // ---- the operator's starts (arranquemanual.cpp) ------------------------------------------------
    // The transit token is shown (the token's view keeps it).
    bool TestigoVisible = false;
    // The start of an operation of kind tipo from its button or key on the selected platform:
    // the ticket question, the obligatory data, then the start; Progreso(p, 1, refusal or "").
    // False when nothing began.
    bool ArranqueManual(int16_t tipo);
    // A panel asks for platform ptf for a new entry: taken only while the screen is idle.
    void PedirPlataforma(int16_t ptf);
    // The deduction keys (paso +1 Up, -1 Down, 0 Left or Right) with the modifiers Shift
    // (1 Shift, 2 Ctrl, 4 Alt); hecho: the key was taken.
    void MermaPorTeclado(int16_t Shift, int16_t paso, bool& hecho);
    // The screen closes: whatever operation is under way ends first, rolled back unless it
    // was written, and its platform's terminals hear it.
    void TerminarAlCerrar();

    // ---- steps that other parts of the screen provide ------------------------------------------
    // The obligatory data and weight limits of the screen as it is now.
    DatosObligatorios Obligatorios() const;
    // The refusal of the obligatory data of an entry (or of an exit), "" when they are in.
    virtual QString ComprobarObligatorios(bool entrada);
    // Weight w refused for an exit: net below zero, net or gross outside their limits.
    virtual bool NetoNegativo(double w);
    virtual bool NetoFueraDeCotas(double w);
    virtual bool BrutoFueraDeCotas(double w);
    // The data handed to the terminals with PermisoManiobra.
    virtual datManiobra DatosManiobra();

protected:
    // The weight is in Pes: the weighing goes on from it.
    virtual void TrasCaptura();
    // An exit whose earlier shares left weight pending: on from the stored exit weight.
    virtual void ReanudarSalida();
    // Phases 4, 5 and 6.
    virtual void AvanzarRegistro();
    // The exit (or the share) written and committed; on to the next share or to clearing.
    void CompletarSalida();
    // Phase 5: the shares editor.
    void EditarMedianerias();
    // An operation that could not be written ends once: rolled back, mensaje (shown already,
    // if at all) with Progreso 7, the platform released for an outside request.
    void FalloRegistro(const QString& mensaje);
    // The common end of an operation given up: released or ended, rolled back, the buffer and
    // the pending shares emptied, then Progreso(p, id, mensaje).
    void DescartarOperacion(int16_t p, int16_t id, const QString& mensaje);
    // After an exit given up on the platform still selected: when shares of the transit were
    // committed, the pending weight and percentage and the stored exit weight come back from
    // its row, so that the next start resumes the sharing instead of weighing again.
    void RecuperarTransito();
    // Commits the operation's transaction and sends the export lines; false after showing the
    // engine's error (the caller gives the operation up).
    bool ConfirmarYEntregar();
    // A reprint that did not print: rolled back, mensaje shown, ended, platform given back.
    void FalloReimpresion(QString mensaje);

    PlataformasOperativa& m_plataformas;
    EventosOperativa& m_eventos;
    VistaOperativa& m_vista;

private:
    // A correction made in a dialog over stored data, on a buffer of its own: the weighing
    // (or the transit) with that ID (IDENTI) stored (respuesta 1 to 3) or deleted (4).
    struct Correccion {
        Correccion();
        ~Correccion();
        Correccion(const Correccion&) = delete;
        Correccion& operator=(const Correccion&) = delete;
        int32_t id = 0;
        bool transito = false;
        int16_t respuesta = 0;
        BuffPes pesada;
    };
    // A correction of the review or of the transit list, a unit of work of its own: written at
    // once, or after the operation's transaction ends (WriteQueue).
    void Corregir(std::unique_ptr<Correccion> c);
    void EscribirCorreccion(const Correccion& c);
    // The live buffer's weighing printed again on its own platform, when that can be had.
    void ReimprimirPesadaActual();
    // The stored weighing with that ID loaded into the live buffer and printed again, only
    // while no operation holds the screen.
    void ReimprimirPesada(int32_t id);
    void AvanzarOperacion();
    void AvanzarReimpresion();
    void EsperandoPeso();
    PlataformaOperativa* plataforma() const;
    // Rolls the operation's transaction back to the level before its start.
    void DeshacerOperacion();
    void BloquearDatos(bool X);
    // The buttons, weight labels and trucks of the mode a platform was selected for.
    void DisponerModo(uint8_t uso, bool salida);
    // The change reactions of the shares table on the model.
    void ReaccionesMedias();
    // The change reactions that recompute the amounts.
    void ReaccionesImportes();
    // The change reactions of the typed weights and of the net.
    void ReaccionesPesos();
    // Platform p lost its weight (latched error): the live weight and the net of an exit on it,
    // when it is in operation, emptied as for a negative reading.
    void SinPesoEnOperacion(int16_t p);
    // The nets of the manual weight against the entry weight, and the live weight shown.
    void NetosPesoManual();

    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_timer;
    trebuc::ClockTimer m_espera;
    bool m_animacion;
    bool m_enTick = false;
    int m_cicloA = 0, m_cicloB = 0;
    int16_t m_nivelInicio = -1;    // store level before IniciarOperacion; -1 none open
    trebuc::ClockTimer m_detectar; // the shot that runs a detection outside the platform's call
    int16_t m_plataformaDetectada = -1;
    // transits and memorised vehicles (h50)
    DialogosListas* m_listas = nullptr;
    trebuc::ClockTimer m_visi{m_clock}; // the idle-list timer
    bool m_enLista = false;             // a list or its action is running
    // The token over a panel: its platform taken for the exit and the transit shown; a
    // refused platform withdraws it. libre: the panel found by the token's centre (a drop).
    bool TestigoSobrePanel(bool libre);
};
