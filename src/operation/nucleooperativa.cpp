/*
 * Drives a weighing from platform selection to release as a state machine advanced by a timer.
 * SeleccionarPlataforma takes a platform, IniciarOperacion opens a transaction and locks the data,
 * and step then moves FaseOperacion on: weight capture, recording and printing, clearing of the
 * platform, end. A second timer, started by EsperarSegundos, limits the waits and hands an expired
 * one to TiempoAgotado. Completion, abandonment and cancellation meet in TerminarOperacion, which
 * rolls back what was not committed. Reprints share the phases and the transaction but hold
 * PlataformaReimpresion instead of PlataformaEnOperacion.
 */
#include "operation/nucleooperativa.h"

#include "data/basedatos.h"
#include "data/writequeue.h"
#include "devices/eventosplataforma.h"
#include "devices/plataforma.h"
#include "operation/ticketoperacion.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

using trebuc::Variant;
namespace Fase = FaseOperacion;

namespace {

// Sets a flag for its scope.
class Marca {
public:
    explicit Marca(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Marca() { m_flag = false; }
    Marca(const Marca&) = delete;
    Marca& operator=(const Marca&) = delete;

private:
    bool& m_flag;
};

// Runs what waited for a tick to end, once its flag is down (declared before the Marca).
class AlSalirDelPaso {
public:
    explicit AlSalirDelPaso(NucleoOperativa& n) : m_n(n) {}
    // Destructors are noexcept by default, so an exception leaving TrasPaso here would end the
    // program.
    ~AlSalirDelPaso() { m_n.TrasPaso(); }
    AlSalirDelPaso(const AlSalirDelPaso&) = delete;
    AlSalirDelPaso& operator=(const AlSalirDelPaso&) = delete;

private:
    NucleoOperativa& m_n;
};

// Fields locked while an operation is under way.
constexpr Campo kDatosBloqueados[] = {Campo::Matri,  Campo::txRemq, Campo::cdCli,  Campo::CdPrv,
                                      Campo::CdPrd,  Campo::CdTrp,  Campo::txAux1, Campo::txAux2,
                                      Campo::txAux3, Campo::txAux4, Campo::txAux5, Campo::txAux6};
// The buttons that BloquearDatos disables while an operation runs.
constexpr Campo kBotonesInicio[] = {Campo::EntraTara, Campo::EntraCarga, Campo::Salida, Campo::Escena};

// A reprint is neither an entry nor an exit for these two tests, so the mode checks of
// IniciarOperacion let it through.
bool esEntrada(int16_t tipo) {
    return tipo == TipoOperacion::EntradaTara || tipo == TipoOperacion::EntradaCarga;
}
bool esSalida(int16_t tipo) {
    return tipo == TipoOperacion::Salida || tipo == TipoOperacion::SalidaSolicitada;
}

} // namespace

NucleoOperativa::NucleoOperativa(const dao::Database& db, PlataformasOperativa& plataformas,
                                 EventosOperativa& eventos, VistaOperativa& vista, trebuc::Clock* clock)
    : Bandeja(db), m_plataformas(plataformas), m_eventos(eventos), m_vista(vista),
      m_clock(clock ? clock : &trebuc::Clock::current()), m_timer(m_clock), m_espera(m_clock),
      m_animacion(General().Animacion), m_detectar(m_clock) {
    Almacen.setBase(db);
    ReaccionesMedias();
    ReaccionesPesos();
    ReaccionesImportes();
    Pantalla.setVisible(Campo::Pes, false);
    // a share's boxes are locked while no partner is named
    Pantalla.setBloqueado(Campo::PorCto, true);
    Pantalla.setBloqueado(Campo::Parcial, true);
    VaciarBuffer();
}

NucleoOperativa::~NucleoOperativa() {
    // Timers stop and the queue entries of this object are dropped first, since either could call
    // back into an object already destroyed.
    Parar();
    WriteQueue::instance().Drop(this);
}

// ---- clock ---------------------------------------------------------------------------------------

void NucleoOperativa::Arrancar() {
    if (!m_timer.isActive())
        m_timer.start(
            Intervalo(), [this] { step(); }, true);
    // the idle lists' timer acts only while Paneles.TimVisi is set
    if (!m_visi.isActive()) m_visi.start(1000, [this] { TimVisi_Timer(); }, true);
}

void NucleoOperativa::Parar() {
    m_timer.stop();
    m_espera.stop();
    m_visi.stop();
}

void NucleoOperativa::step() {
    // A tick that arrives while another is still running, as can happen under a modal message, is
    // dropped: the phases must not advance from inside themselves.
    if (m_enTick) return;
    const AlSalirDelPaso despues(*this);
    Marca enTick(m_enTick);
    try {
        if (m_animacion) {
            AnimarPaneles();
            // With animation the timer serves the panels, and the slower work is thinned out: this
            // block runs on one tick in six (the counter reaches 6, which is above 5), the next on
            // one in eleven.
            if (++m_cicloA > 5) {
                m_cicloA = 0;
                ParpadearPeso();
                CicloOperacion();
            }
            if (++m_cicloB > 10) {
                m_cicloB = 0;
                ParpadearAlarmas();
                ParpadearDespeje();
            }
            VueloTestigo();
        } else {
            ParpadearPeso();
            CicloOperacion();
            ParpadearAlarmas();
            ParpadearDespeje();
        }
        // The countdown tries the requested start when it reaches 0. A start not yet settled puts
        // it back to 1, so the next tick asks again.
        if (CuentaArranque > 0 && --CuentaArranque == 0) {
            if (!ArranqueAutomatico()) CuentaArranque = 1;
        }
        // The manual box closes after kPlazoPesoManual of accumulated ticks. Only its visibility
        // changes; a weight already typed stays in the field.
        if (Pantalla.Visible(Campo::Pes)) {
            TiempoPesoManual += Intervalo();
            if (TiempoPesoManual >= kPlazoPesoManual) Pantalla.setVisible(Campo::Pes, false);
        }
        // Platform indexes run from 0 to 7; those without an object are skipped.
        for (int16_t p = 0; p < 8; ++p)
            if (PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(p)) pl->Tic();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void NucleoOperativa::secondTick() {
    // Shares the flag with step, so the countdown stands still while a tick is held up, and a wait
    // cannot run out in the middle of a phase change.
    if (m_enTick || !m_espera.isActive()) return;
    const AlSalirDelPaso despues(*this);
    Marca enTick(m_enTick);
    try {
        if (--SegundosEspera < 1) {
            // The stop comes after the handler, so TiempoAgotado must not start a new wait: it
            // would be ended at once.
            TiempoAgotado();
            PararEspera();
        }
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void NucleoOperativa::EsperarSegundos(int16_t s) {
    m_espera.stop();
    // Zero means the default of 180 seconds. With 5, the fifth one-second tick brings the counter
    // to 0 and the wait runs out.
    SegundosEspera = s == 0 ? 180 : s;
    m_espera.start(
        1000, [this] { secondTick(); }, true);
}

void NucleoOperativa::PararEspera() {
    m_espera.stop();
}

void NucleoOperativa::CicloOperacion() {
    // An operation on a held platform goes before a reprint; with both indexes at -1 there is
    // nothing to advance.
    if (PlataformaEnOperacion >= 0)
        AvanzarOperacion();
    else if (PlataformaReimpresion >= 0)
        AvanzarReimpresion();
}

// Null when no platform is held or the held one has no object, so callers test the result.
PlataformaOperativa* NucleoOperativa::plataforma() const {
    return PlataformaEnOperacion >= 0 ? m_plataformas.ObjetoPlataforma(PlataformaEnOperacion) : nullptr;
}

void NucleoOperativa::AvanzarOperacion() {
    switch (FaseOperacion) {
    case Fase::Preparada:
        // Nothing happens here until IniciarOperacion has set OperacionEnCurso. An exit with
        // PesoPendiente set, as RecuperarTransito leaves it, skips the weighing and resumes the
        // sharing with that weight.
        if (esEntrada(OperacionEnCurso) || (esSalida(OperacionEnCurso) && PesoPendiente.isEmpty())) {
            FaseOperacion = Fase::EsperandoPeso;
            EsperarSegundos(General().TiempoEstablidad);
        } else if (esSalida(OperacionEnCurso)) {
            ReanudarSalida();
        }
        break;
    case Fase::EsperandoPeso:
        EsperandoPeso();
        break;
    case Fase::RegistrandoSalida:
    case Fase::EditandoMedianerias:
    case Fase::EsperandoImpresion:
        AvanzarRegistro();
        break;
    case Fase::EsperandoDespeje:
        // The truck counts as gone once the weight falls below PesoMinimo. Without a platform
        // object the phase stays here until Cancela moves it on.
        if (PlataformaOperativa* pl = plataforma(); pl && pl->Peso() < General().PesoMinimo)
            FaseOperacion = Fase::Finalizando;
        break;
    case Fase::Finalizando: {
        // TerminarOperacion has to run while the platform is still held, because it clears that
        // platform's despeje mark. LiberarPlataforma comes last and sets the index to -1.
        const int16_t p = PlataformaEnOperacion;
        TerminarOperacion();
        m_eventos.Progreso(p, FaseProgreso::Terminada, QString());
        LiberarPlataforma(false);
        break;
    }
    default:
        break;
    }
}

void NucleoOperativa::EsperandoPeso() {
    // Each early return below leaves the phase as it is, so the weight is looked at again on the
    // next pass until the wait runs out.
    if (!Pantalla.Vacio(Campo::Pes)) {
        // a typed weight: no minimum and no stability
        const double w = ValorNumerico(Pantalla.Texto(Campo::Pes));
        // A typed weight is still held to the net and gross checks.
        if (NetoNegativo(w) || NetoFueraDeCotas(w) || BrutoFueraDeCotas(w)) return;
    } else {
        PlataformaOperativa* pl = plataforma();
        if (!pl) return;
        const float w = pl->Peso();
        if (w < General().PesoMinimo) return;
        if (NetoNegativo(w) || NetoFueraDeCotas(w) || BrutoFueraDeCotas(w)) return;
        // only a weight read whole and without an indicator error since is recorded
        if (!pl->Esta() || !pl->PesoVigente() || pl->cdEr() != 0) return;
        // The live weight goes into the same field as a typed one, so what follows reads a single
        // source. On an exit this change also recomputes the amounts through ReaccionesImportes.
        Pantalla.setTexto(Campo::Pes, TextoPeso(w));
    }
    // The wait ends before TrasCaptura, or its remaining seconds could abandon a weighing already
    // captured.
    PararEspera();
    m_vista.ColorPesoVivo(false);
    TrasCaptura();
}

// Two steps: the ticket is sent from PesadaActual, then later passes poll the printer until it
// reports success or failure, or the wait runs out.
void NucleoOperativa::AvanzarReimpresion() {
    PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(PlataformaReimpresion);
    if (!pl) return;
    if (FaseOperacion == Fase::Preparada) {
        if (OperacionEnCurso != TipoOperacion::ReimpresionSalida &&
            OperacionEnCurso != TipoOperacion::ReimpresionEntrada)
            return;
        QString error;
        TicketOperacion ticket(*this);
        const bool entregado = OperacionEnCurso == TipoOperacion::ReimpresionSalida
                                   ? ticket.ImprimirTicketSalida(PesadaActual, error)
                                   : ticket.ImprimirTicketEntrada(PesadaActual, error);
        // A ticket not delivered fails at once only if there is an error text to show; otherwise
        // the printer wait decides.
        if (!entregado && !error.isEmpty()) {
            FalloReimpresion(error);
            return;
        }
        FaseOperacion = Fase::EsperandoReimpresion;
        EsperarSegundos(General().TiempoImprimir);
    } else if (FaseOperacion == Fase::EsperandoReimpresion) {
        const int16_t r = pl->ResultImp();
        if (r == FaseImpresion::Impreso) {
            PararEspera();
            VaciarBuffer();
            // A commit error is caught here so that the two calls below still run; otherwise the
            // platform would stay taken by the reprint. TerminarOperacion then rolls back what was
            // left open.
            try {
                ConfirmarOperacion();
            } catch (const trebuc::VbError& e) {
                MostrarErrorBaseDatos(e);
            }
            TerminarOperacion();
            SoltarPlataformaReimpresion();
        } else if (r == FaseImpresion::FalloEntrada || r == FaseImpresion::FalloSalida) {
            FalloReimpresion(Literal::ObtenerTexto(24));
        }
    }
}

void NucleoOperativa::FalloReimpresion(QString mensaje) {
    // The wait is stopped and the transaction undone before the message, so neither stays open
    // while the operator reads it. The platform goes last because AvisoPlataforma takes its number
    // from PlataformaReimpresion.
    PararEspera();
    DeshacerOperacion();
    AvisoPlataforma(mensaje);
    TerminarOperacion();
    SoltarPlataformaReimpresion();
}

void NucleoOperativa::TiempoAgotado() {
    switch (FaseOperacion) {
    case Fase::EligiendoPlataforma:
        FaseOperacion = Fase::SinPlataforma;
        break;
    case Fase::EsperandoPeso:
        if (esEntrada(OperacionEnCurso)) {
            QString msg = Literal::ObtenerTexto(23);
            AbandonarOperacion(msg, FaseProgreso::SinEstabilidad);
        } else if (esSalida(OperacionEnCurso)) {
            const QString o = Literal::ObtenerTexto(267);
            // An exit can also run out of time because its net or gross was turned down, so the
            // message gains a line for each maximum configured above zero.
            QString msg = Literal::ObtenerTexto(23) + QChar(10) + o + Literal::ObtenerTexto(268);
            if (General().NetoMaximo > 0) msg += QChar(10) + o + Literal::ObtenerTexto(269);
            if (General().BrutoMaximo > 0) msg += QChar(10) + o + Literal::ObtenerTexto(282);
            AbandonarOperacion(msg, FaseProgreso::SinEstabilidad);
        }
        break;
    case Fase::EsperandoImpresion:
        if (esEntrada(OperacionEnCurso) || esSalida(OperacionEnCurso)) {
            QString msg = Literal::ObtenerTexto(24);
            AbandonarOperacion(msg, FaseProgreso::SinTicket);
        }
        break;
    case Fase::EsperandoReimpresion:
        // a printer that never answers must not keep the screen busy
        if (PlataformaEnOperacion < 0 && PlataformaReimpresion >= 0)
            FalloReimpresion(Literal::ObtenerTexto(24));
        break;
    default:
        break;
    }
}

// ---- platforms -----------------------------------------------------------------------------------

bool NucleoOperativa::SeleccionarPlataforma(int16_t ptf, bool salida) {
    ModoSalida = salida;
    if (Ocupada() || OperacionEnCurso != 0) return false;
    if (ptf < 0 || static_cast<size_t>(ptf) >= CfgPlataformas().size()) return false;
    const uint8_t uso = CfgPlataformas()[static_cast<size_t>(ptf)].UsadaPara;
    // Bit 1 admits exits, and either of bits 2 and 4 admits entries. A UsadaPara of 1 takes exits
    // alone, 4 entries alone, and 5 both.
    if (salida ? !(uso & 1) : !(uso & 6)) return false;
    if (!TienePanel(ptf) && !CrearPanel(ptf)) return false;
    PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(ptf);
    if (!pl) return false;
    // The checks that can refuse the platform come before this point, so a false result leaves
    // none held.
    Paneles.PanelEnOperacion = PanelDePlataforma(ptf);
    ImprimirTicket = true;
    PlataformaEnOperacion = ptf;
    DisponerModo(uso, salida);
    m_vista.DisponerDatos();
    FaseOperacion = Fase::Preparada;
    m_vista.PlataformaSeleccionada(ptf);
    RefrescarPaneles();
    Paneles.PanelBaseVisible = false;
    Paneles.avisar(-1);
    pl->Activa(true);
    return true;
}

void NucleoOperativa::LiberarPlataforma(bool abortada) {
    // Kept because the index is cleared halfway, while the view and the platform object still need
    // it. OperacionEnCurso is not touched here: callers run TerminarOperacion first.
    const int16_t p = PlataformaEnOperacion;
    if (p < 0) return;
    PanelesOperativa& pa = Paneles;
    pa.SentidoSalida = abortada ? -1 : 1;
    if (!abortada && pa.PanelEnOperacion >= 0) {
        PanelesOperativa::Panel& pn = pa.Paneles[static_cast<size_t>(pa.PanelEnOperacion)];
        (ModoSalida ? pn.camion2 : pn.camion) = MovimientoPaneles::kCamionEnPanel;
    }
    // The panel is handed over as the outgoing one before PanelEnOperacion is cleared;
    // SentidoSalida tells a completed operation (1) from one given up (-1).
    pa.PanelSaliente = pa.PanelEnOperacion;
    PlataformaEnOperacion = -1;
    // the transit left the screen: no later cancel can reach it
    Almacen.CerrarTransito();
    pa.PanelEnOperacion = -1;
    FaseOperacion = Fase::SinPlataforma;
    // Done with PlataformaEnOperacion already at -1, so a recalculation set off by clearing the
    // price or the weight takes the blank branch of CalcularImportes.
    LimpiarDatos();
    m_vista.PlataformaLiberada(p, abortada);
    RefrescarPaneles();
    pa.PanelBaseVisible = true;
    pa.avisar(-1);
    if (PlataformaOperativa* pl = m_plataformas.ObjetoPlataforma(p)) pl->Activa(false);
}

// ---- operations ----------------------------------------------------------------------------------

void NucleoOperativa::BloquearDatos(bool X) {
    // Buttons are disabled, whereas data boxes are locked but stay enabled. PorCto and Parcial are
    // in neither list, as their lock depends on the partner.
    for (Campo c : kBotonesInicio)
        Pantalla.setHabilitado(c, !X);
    for (Campo c : kDatosBloqueados)
        Pantalla.setBloqueado(c, X);
}

bool NucleoOperativa::IniciarOperacion(int16_t tipo) {
    if (OperacionEnCurso != 0 || tipo == 0) return false;
    if ((esSalida(tipo) && !ModoSalida) || (esEntrada(tipo) && ModoSalida)) return false;
    // The level is read before the transaction opens, because DeshacerOperacion rolls back down to
    // it: from 0 the start goes to 1, and undoing returns to 0. It is stored, and the fields
    // locked, only once the transaction is open.
    const int16_t nivel = Almacen.NivelTransaccion();
    try {
        Almacen.InicioTransaccion();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return false;
    }
    BloquearDatos(true);
    m_nivelInicio = nivel;
    OperacionEnCurso = tipo;
    return true;
}

void NucleoOperativa::ConfirmarOperacion() {
    // If the commit throws, the rest is skipped: the transit is not marked as kept and the queue
    // goes on waiting.
    Almacen.CompletoTransaccion();
    Almacen.CerrarPesadas();
    // a transit with a share committed is a real one: no withdrawal may take it now
    Almacen.ConservarTransito();
    // what other windows handed in while the operation held its transaction goes in now
    WriteQueue::instance().Drain();
}

void NucleoOperativa::DeshacerOperacion() {
    // Safe to repeat: after the first call the level is -1 and nothing is done. After a commit
    // that returned to the starting level the loop has nothing to undo. Nested transactions are
    // undone one by one.
    if (m_nivelInicio < 0) return;
    while (Almacen.NivelTransaccion() > m_nivelInicio)
        Almacen.AnuloTransaccion();
    m_nivelInicio = -1;
}

// Ends the operation, committed or not, but keeps the platform: the phase returns to Preparada, so
// another operation can start there unless LiberarPlataforma follows.
void NucleoOperativa::TerminarOperacion() {
    PararEspera();
    m_vista.ColorPesoVivo(false);
    BloquearDatos(false);
    // whatever the operation did not commit goes now
    DeshacerOperacion();
    Almacen.CerrarPesadas();
    OperacionEnCurso = 0;
    // Code that treats external requests differently has to read PeticionExterna before this call,
    // as DescartarOperacion does.
    PeticionExterna = 0;
    FaseOperacion = Fase::Preparada;
    CancelarPendiente = 0;
    // a correction, a save or a download handed in meanwhile goes in now, each alone
    WriteQueue::instance().Drain();
    if (PlataformaEnOperacion >= 0) {
        if (const int16_t i = PanelDePlataforma(PlataformaEnOperacion);
            i >= 0 && Paneles.Paneles[static_cast<size_t>(i)].despeje) {
            Paneles.Paneles[static_cast<size_t>(i)].despeje = false;
            Paneles.avisar(i);
        }
        m_vista.OcultarDespeje(PlataformaEnOperacion);
    }
}

void NucleoOperativa::VaciarBuffer() {
    // Resets the record only; the screen is cleared by LimpiarDatos. A field added to BuffPes
    // needs its reset here, or the previous weighing's value carries over into the next.
    BuffPes& b = PesadaActual;
    b.stid = b.stnb = b.stnp = b.stfe = b.stma = b.stvh = b.sthe = b.sths = 0;
    b.stcl = b.stpv = b.stpd = b.sttp = 0;
    b.stbr = b.stta = b.stn1 = b.stre = b.stn2 = b.stpe = b.stie = b.stdc = b.st2e = 0;
    for (Variant* v : {&b.IDent, &b.NmBas,   &b.NmPes, &b.Fecha, &b.Matri, &b.Remol, &b.idVeh, &b.Hor_E,
                       &b.Hor_S, &b.cdCli,   &b.NmCli, &b.CdPrv, &b.NmPrv, &b.CdPrd, &b.NmPrd, &b.CdTrp,
                       &b.NmTrp, &b.Bruto,   &b.Tara,  &b.Neto1, &b.Merma, &b.Neto2, &b.Pre_E, &b.Imp_E,
                       &b.Desct, &b.DesctPc, &b.Im2_E, &b.IVA,   &b.IVAPc})
        *v = Variant();
    for (int16_t i = 1; i <= 6; ++i) {
        b.setStau(i, 0);
        b.setCdAux(i, Variant());
        b.setNmAux(i, Variant());
    }
    b.entradatara = false;
    // Null, unlike the other values, which go back to Empty; the two states answer differently to
    // isNull and isEmpty.
    b.invertir = Variant::null();
}

void NucleoOperativa::LimpiarDatos() {
    DatosPantalla& d = Pantalla;
    for (Campo c : {Campo::Identf, Campo::Matri, Campo::idVeh, Campo::txRemq, Campo::Pes, Campo::Peso_A})
        d.setTexto(c, QString());
    d.setVisible(Campo::Pes, false);
    m_vista.ColorPesoVivo(false);
    for (Campo c : {Campo::cdCli, Campo::CdPrv, Campo::CdPrd, Campo::CdTrp, Campo::LbCli, Campo::LbPrv,
                    Campo::LbPrd, Campo::LbTrp})
        d.setTexto(c, QString());
    for (int i = 1; i <= 6; ++i) {
        d.setTexto(DatosPantalla::txAux(i), QString());
        d.setTexto(DatosPantalla::lbAux(i), QString());
    }
    for (Campo c : {Campo::Precio, Campo::Importe, Campo::Total, Campo::TotalOficial, Campo::Peso_E,
                    Campo::txMerma, Campo::PorCto, Campo::Parcial})
        d.setTexto(c, QString());
    // The cleared discount box keeps its percent sign, the same text CalcularImportes leaves when
    // there is nothing to compute.
    d.setTexto(Campo::Descuento, QStringLiteral(" %"));
    for (Campo c : {Campo::lbPcIVA, Campo::Neto1, Campo::Neto2, Campo::DosfNeto, Campo::lbDosifi,
                    Campo::lbTva, Campo::lbCola})
        d.setTexto(c, QString());
    d.setVisible(Campo::imCa, false);
    d.setVisible(Campo::imFa, false);
    setNMedia(0);
    // the split editor is asked for one exit at a time
    d.OpMed = false;
    d.TaraEnEntrada = false;
    d.BtoEntTransito = Variant::null();
}

void NucleoOperativa::AvisoPlataforma(QString& mensaje) {
    const int16_t p = PlataformaEnOperacion >= 0 ? PlataformaEnOperacion : PlataformaReimpresion;
    // Operators count platforms from 1, so index 0 reads as 1. The caller's text is changed in
    // place, and AbandonarOperacion passes it on to Progreso already filled in. The platform must
    // therefore still be held.
    mensaje.replace(QStringLiteral("#P"), QString::number(p + 1));
    // A request from outside gets no modal box, which would wait for an operator who may not be
    // there.
    if (PeticionExterna == 0) MensajeModal(mensaje, Variant(BotonesMensaje::Stop), Variant(" "));
}

void NucleoOperativa::AbandonarOperacion(QString& mensaje, int16_t id) {
    // Read first, since discarding an external request releases the platform and the event still
    // has to name it.
    const int16_t p = PlataformaEnOperacion;
    AvisoPlataforma(mensaje);
    Almacen.depurarRegistro();
    DescartarOperacion(p, id, mensaje);
}

void NucleoOperativa::DescartarOperacion(int16_t p, int16_t id, const QString& mensaje) {
    // An operation started on the screen ends but keeps its platform for another try; an external
    // one lets the platform go too.
    if (PeticionExterna == 0)
        TerminarOperacion();
    else
        LiberarOperacion();
    DeshacerOperacion();
    VaciarBuffer();
    PorcentajePendiente = Variant();
    PesoPendiente = Variant();
    // Has to follow the two resets above, because it may fill the pending weight and percentage
    // again.
    RecuperarTransito();
    m_eventos.Progreso(p, id, mensaje);
}

void NucleoOperativa::RecuperarTransito() {
    // Applies to an exit whose platform is still held after its operation ended; a released
    // external request leaves here.
    if (PlataformaEnOperacion < 0 || !ModoSalida || OperacionEnCurso != 0) return;
    try {
        dao::Recordset rs = Almacen.RecordsetTransito();
        if (rs.isNothing() || rs.Eof()) return;
        const auto valor = [&rs](const char* columna) {
            // A null or non-numeric column counts as 0.
            const Variant v = rs.Value(QString::fromLatin1(columna));
            return v.isNumeric() ? v.toDouble() : 0.0;
        };
        const double falta = valor("FALTAKG"), pc = valor("FALTAPC"), salida = valor("PSALIDA");
        // Nothing left to share means the next exit weighs as usual. With FALTAKG 400 and FALTAPC
        // 40, PesoPendiente becomes 400 and PorcentajePendiente 40, and the next exit goes to
        // ReanudarSalida.
        if (falta <= 0) return;
        // the weight captured for the share given up is not a new weighing: the sharing goes on
        // from what the transit keeps, with the shares table as it stands
        PesoPendiente = Variant(falta);
        PorcentajePendiente = pc > 0 ? Variant(pc) : Variant();
        Pantalla.setTexto(Campo::Pes, salida > 0 ? TextoPeso(static_cast<float>(salida)) : QString());
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void NucleoOperativa::LiberarOperacion() {
    m_vista.DescargarTeclado();
    // the withdrawal must outlast the rollback of the operation given up
    DeshacerOperacion();
    Almacen.RetiradaTransito();
    // Kept because TerminarOperacion sets the phase back to Preparada. Letting go while waiting
    // for the platform to clear counts as completed, not as given up.
    const int16_t fase = FaseOperacion;
    TerminarOperacion();
    VehiculoDetectado = true;
    LiberarPlataforma(fase != Fase::EsperandoDespeje);
}

bool NucleoOperativa::ArranqueAutomatico() {
    // The result tells step whether the request is settled: true when started or refused, false to
    // be asked again on the next tick.
    if (PeticionExterna < 1 || PeticionExterna > 4) return false;
    const int16_t p = PlataformaEnOperacion;
    // Both values are copied because LiberarOperacion clears the request and the platform.
    const int16_t acc = PeticionExterna;
    // a request from another program on a platform without terminals has nobody to ask: it goes
    // on, where a refusal nobody gives would leave the platform taken for ever
    const int16_t sinRespuesta =
        m_eventos.ConTerminales(p) ? RespuestaPermiso::Denegado : RespuestaPermiso::Concedido;
    // a refusal lets the platform go and is announced as a start with a message, so that a
    // terminal waiting on it shows the error and moves on
    const auto rechazar = [this, p] {
        LiberarOperacion();
        m_eventos.Progreso(p, FaseProgreso::Inicio, QStringLiteral("Operación no permitida en el terminal"));
    };
    // Holds the answer that stands if no listener changes it; it is loaded again before the second
    // question so that the first answer does not carry over.
    int16_t ok = sinRespuesta;
    m_eventos.PermisoParaVerificar(acc, ok, p);
    if (ok == RespuestaPermiso::Esperar) return false;
    if (ok != RespuestaPermiso::Concedido) {
        // refused (a kind the terminal may not run, or nobody at it to ask): the platform held
        // for the request would wait for a start that never comes
        rechazar();
        return true;
    }
    QString msg;
    if (esEntrada(acc)) {
        msg = ComprobarObligatorios(true);
        ImprimirTicket = General().TicketEntrada >= 1;
    } else {
        msg = ComprobarObligatorios(false);
        ImprimirTicket = General().TicketSalida >= 1;
        TicketTotal = General().TipoSalida >= 1;
    }
    ok = sinRespuesta;
    // Missing mandatory data releases the platform, and the text travels with the start event
    // below.
    if (!msg.isEmpty()) {
        LiberarOperacion();
    } else {
        datManiobra dat = DatosManiobra();
        m_eventos.PermisoManiobra(acc, dat, ok, p);
        if (ok == RespuestaPermiso::Denegado) {
            rechazar();
            return true;
        }
        // a start refused here (an operation already under way) announces nothing begun
        if (ok == RespuestaPermiso::Concedido && !IniciarOperacion(acc)) return true;
    }
    m_eventos.Progreso(p, FaseProgreso::Inicio, msg);
    return ok != RespuestaPermiso::Esperar;
}

void NucleoOperativa::Cancela() {
    // Kept for the event, which goes out after the platform has been released.
    const int16_t p = PlataformaEnOperacion;
    switch (FaseOperacion) {
    case Fase::Preparada:
        Almacen.depurarRegistro();
        LiberarOperacion();
        DeshacerOperacion();
        m_eventos.Progreso(p, FaseProgreso::Cancelada, QString());
        break;
    case Fase::EsperandoPeso:
    case Fase::RegistrandoSalida:
    case Fase::EditandoMedianerias:
    case Fase::EsperandoImpresion:
        // The first cancel is only noted and the phase goes on; a second one, with the note still
        // set, gives the operation up. TerminarOperacion sets the count back to 0.
        if (CancelarPendiente < 1) {
            ++CancelarPendiente;
            break;
        }
        Almacen.depurarRegistro();
        LiberarOperacion();
        DeshacerOperacion();
        m_eventos.Progreso(p, FaseProgreso::Cancelada, QString());
        break;
    case Fase::EsperandoDespeje:
        // The cancel only cuts short the wait for an empty platform: the next pass finishes the
        // operation as completed.
        FaseOperacion = Fase::Finalizando;
        break;
    default:
        break;
    }
}
