/*
 * Moves an unattended weighing and hopper-dosing station through numbered states. LogicaPuesto
 * gives weight, card, keys and the request copy to Transicion, stores the state it returns,
 * carries out the call it asks for, then applies ResetEn and Mostrar to the state finally reached.
 * The platform's events write the same state and request through AmoForm_Progreso and
 * AmoForm_PermisoManiobra, sometimes while one of those calls is still running. The request has to
 * be copied at the permission, before the steps that read its mode, and it is dropped when the
 * operation ends.
 */
#include "terminals/dosifamg.h"

#include "compat/trebuc/utilidades.h"
#include "devices/amoterminal.h"
#include "devices/plataforma.h"
#include "startup/formatos.h"
#include "startup/general.h"

#include <algorithm>

using trebuc::Variant;

namespace EstacionDosifica {

using EstacionPoste::Texto;
using EstacionPoste::TextoPeso;
using EstacionPoste::Vencido;

namespace {

// Message and deadline are carried over unchanged. The old deadline does no harm, because the
// states that read it (5, 6 and 10) are entered through conPlazo.
Estado en(int16_t estado, const Estado& e) {
    Estado n = e;
    n.estado = estado;
    return n;
}

// The deadline field holds the moment of entry, not the end of the wait; Vencido compares it with
// the current time.
Estado conPlazo(int16_t estado, int16_t mensaje, qint64 ahora) {
    return Estado{estado, mensaje, ahora};
}

double numero(const Variant& v) {
    return v.isNumeric() ? v.toDouble() : 0.0;
}

bool sinTransito(const Variant& v) {
    return v.isEmpty() || v.isNull();
}

} // namespace

// Works on a copy of e, so a state where no condition holds stays as it was, and a pass asks for
// at most one call. The driver must apply the returned state even when it also makes a call.
Paso Transicion(const Estado& e, const Lectura& l, const EstacionPoste::Umbrales& u, const Pedido& d,
                bool impresionFallida) {
    using Llamada = Paso::Llamada;
    Paso p;
    p.nuevo = e;
    const bool lleno = l.peso >= u.minimo;
    const bool conTarjeta = !l.tarjeta.isEmpty();
    switch (e.estado) {
    // With thresholds of 200 to detect and 500 as minimum, 300 moves 0 to 1, 600 moves on to 2,
    // and 1 falls back to 0 below 200. A card already present when the minimum is reached leads to
    // 4, which waits for its removal.
    case 0:
    case 1:
        if (lleno)
            p.nuevo = en(conTarjeta ? 4 : 2, e);
        else if (e.estado == 0 && l.peso >= u.detectar)
            p.nuevo = en(1, e);
        else if (e.estado == 1 && l.peso < u.detectar)
            p.nuevo = en(0, e);
        break;
    case 2:
        if (!lleno)
            p.nuevo = en(1, e);
        else if (l.estable)
            p.nuevo = en(3, e);
        break;
    // State 14 follows a finished entry and asks the platform again without needing a card, so the
    // same vehicle can go on to its exit; state 3 waits until one is read.
    case 3:
    case 14:
        if (!lleno)
            p.nuevo = en(1, e);
        else if (e.estado == 14 || conTarjeta)
            p.llamada = Llamada::Consultar;
        break;
    case 4:
        if (!lleno)
            p.nuevo = en(1, e);
        else if (!conTarjeta)
            p.nuevo = en(3, e);
        break;
    // The message stays up for its whole time even if the vehicle leaves; only then do weight and
    // card choose the next state.
    case 5:
    case 6:
        if (!Vencido(e.plazo, l.ahora)) break;
        if (!lleno)
            p.nuevo = en(1, e);
        else if (!conTarjeta)
            p.nuevo = en(3, e);
        break;
    case 9:
        if (!lleno) p.nuevo = en(1, e);
        break;
    case 10:
        // While the print failure stands the state holds whatever the weight, and each expiry asks
        // the post again and restarts the wait.
        if (impresionFallida) {
            if (Vencido(e.plazo, l.ahora)) {
                p.llamada = Llamada::Confirmar;
                p.nuevo.plazo = l.ahora;
            }
        } else if (!lleno) {
            p.nuevo = en(1, e);
        } else {
            p.nuevo = en(conTarjeta ? 4 : 3, e);
        }
        break;
    // Lasts a single reading: moving to 13 at once keeps Escape from being asked again on the next
    // one.
    case 12:
        p.llamada = Llamada::Escape;
        p.nuevo = en(13, e);
        break;
    case 15:
        // Key 2 wins when both are reported. The post's data are reset so that the same press is
        // not taken again by the next state.
        if (l.tecla2 || l.tecla1) {
            p.nuevo = en(l.tecla2 ? 18 : 16, e);
            p.resetPoste = true;
            p.teclado = false;
        } else if (l.numero != 0) {
            p.neto = l.numero;
            p.resetPoste = true;
        }
        break;
    case 16:
        if (l.tecla2) {
            p.nuevo = en(15, e);
            p.resetPoste = true;
            p.teclado = true;
        } else if (l.dosificando == 0 && l.estable) {
            // The dose is a total platform weight, not a net one: entry 12000, net 5000 and tail
            // 40 give 16960. The comparison leaves the tail out, so the exit is asked only once a
            // stable weight reaches 17000 with no dosing reported.
            if (double(l.peso) < d.pesoEntrada + d.neto) {
                p.llamada = Llamada::Dosificar;
                p.dosis = d.neto + d.pesoEntrada - d.cola;
                p.tolva = d.tolva;
            } else {
                p.llamada = Llamada::Salida;
            }
        }
        break;
    case 18:
        if (!lleno) {
            p.llamada = Llamada::Escape;
            p.nuevo = en(1, e);
        }
        break;
    default: // 7, 8, 11, 13, 17 and 19 move with the operation's steps
        break;
    }
    return p;
}

// A refusal shows the invalid data message in state 5, and an acceptance starts siAceptada with
// message and deadline cleared.
Estado Consultado(bool aceptada, int16_t siAceptada, qint64 ahora) {
    return aceptada ? Estado{siAceptada, 0, 0} : conPlazo(5, EstacionPoste::MensajeDatos, ahora);
}

// States 2 and 3 are left out so that a card shown while the weight settles survives until it is
// handed over, and 16 because a reported dosing digit alone would trigger a reset.
bool ResetEn(int16_t estado) {
    switch (estado) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 9:
    case 18:
    case 19:
        return true;
    default:
        return false;
    }
}

Avance Progreso(const Estado& e, const std::optional<Pedido>& d, int16_t id, const QString& msg,
                qint64 ahora) {
    const int16_t modo = d ? d->modo : int16_t(0);
    const bool transito = d && d->transito;
    Avance a;
    switch (id) {
    // A non-empty message counts as a refusal whatever the mode. Modes other than 0, 1 and 2 leave
    // the state alone.
    case FaseProgreso::Inicio:
        if (!msg.isEmpty()) {
            a.nuevo = conPlazo(5, EstacionPoste::MensajeDatos, ahora);
        } else if (modo == 0) {
            a.nuevo = en(8, e);
        } else if (modo == 1) {
            a.nuevo = en(transito ? 17 : 11, e);
        } else if (modo == 2) {
            a.nuevo = en(transito ? 15 : 11, e);
            a.teclado = transito;
        }
        break;
    // A mode 2 entry goes to 12, whose next reading asks for Escape and moves to 13; Terminada
    // then gives 14, which consults the platform for the exit.
    case FaseProgreso::Registrado:
        if (modo == 0) {
            a.nuevo = en(9, e);
        } else if (modo == 1 || modo == 2) {
            a.fase = 1;
            a.faseAntes = true;
            a.nuevo = en(transito ? 9 : (modo == 1 ? 19 : 12), e);
        }
        break;
    case FaseProgreso::Terminada:
        if (modo == 0) {
            a.nuevo = en(1, e);
        } else if (!transito) {
            a.nuevo = en(14, e);
        } else {
            a.nuevo = en(1, e);
            a.fase = 3;
        }
        break;
    case FaseProgreso::SinEstabilidad:
        a.nuevo = conPlazo(5, EstacionPoste::MensajeInestable, ahora);
        break;
    case FaseProgreso::SinTicket:
        a.nuevo = conPlazo(10, e.mensaje, ahora);
        break;
    case FaseProgreso::Cancelada:
        a.nuevo = conPlazo(6, e.mensaje, ahora);
        break;
    default:
        break;
    }
    return a;
}

// Without a dosing mode the net, hopper and tail stay at zero and the request is granted.
// Otherwise only an exit in a mode above 1 is denied.
Pedido Copiar(const datManiobra& dat, int16_t& ok) {
    Pedido d;
    d.transito = !sinTransito(dat.IDTransito);
    d.vehiculo = dat.IDVehiculo.isNull() || dat.IDVehiculo.isEmpty() ? QString() : dat.IDVehiculo.toString();
    d.pesoEntrada = numero(dat.PesoEntrada);
    d.modo = dat.DosifiModo;
    if (d.modo <= 0) {
        ok = RespuestaPermiso::Concedido;
        return d;
    }
    d.neto = numero(dat.DosifiNeto);
    // Clamped before the cast, since converting an out-of-range double to int16_t is undefined:
    // 40000 becomes 32767. Fractions are cut off.
    d.tolva = static_cast<int16_t>(std::clamp(numero(dat.DosifiTolva), -32768.0, 32767.0));
    d.cola = numero(dat.DosifiCola);
    // in mode 2 the exit is begun by the post itself once the load is in
    ok = (d.modo == 1 || !d.transito) ? RespuestaPermiso::Concedido : RespuestaPermiso::Denegado;
    return d;
}

QString TextoSilo(const Pedido& d) {
    QString s = Texto(TxtSilo);
    s.replace(u'#', QString::number(d.tolva));
    s.replace(u'@', Utilidades::AjustaDerecha(FormatoPeso(Variant(d.neto)), 8));
    return s;
}

// Evaluated again on each pass, so lines built with TextoPeso follow the stability flag within the
// same state.
std::optional<std::pair<QString, QString>> Mostrar(const Estado& e, bool estable, const Pedido& d,
                                                   const QString& reposo1, const QString& reposo2) {
    using namespace EstacionPoste;
    using Lineas = std::pair<QString, QString>;
    switch (e.estado) {
    case 0:
        return Lineas(reposo1, reposo2);
    case 1:
        return Lineas(Texto(TxtInsuficiente), QString());
    case 2:
        return Lineas(TextoPeso(estable), QString());
    case 3:
        return Lineas(TextoPeso(estable), Texto(TxtTarjeta));
    case 5:
        if (e.mensaje == MensajeDatos) return Lineas(Texto(TxtError), Texto(TxtNoValidos));
        if (e.mensaje == MensajeInestable) return Lineas(Texto(TxtError), Texto(TxtDemasiadoInestable));
        return std::nullopt;
    case 6:
        return Lineas(Texto(TxtInterrumpido), QString());
    case 7:
        return Lineas(TextoPeso(estable), Texto(TxtValidando));
    case 8:
    case 17:
        return Lineas(TextoPeso(estable), Texto(TxtRegistrando));
    case 9:
        return Lineas(Texto(TxtCompletado), Texto(TxtDespeje));
    case 10:
        return Lineas(Texto(TxtError), Texto(TxtSinPapel));
    case 11:
        return Lineas(TextoPeso(estable), Texto(TxtTara));
    case 15:
        return Lineas(TextoSilo(d), Texto(TxtMarcha));
    case 16:
        return Lineas(TextoSilo(d), Texto(TxtDosificando));
    case 18:
        return Lineas(Texto(TxtSuspendido), Texto(TxtDespeje));
    case 19:
        return Lineas(TextoSilo(d), Texto(TxtDespeje));
    default: // 4, 12, 13 and 14 leave the display as it is
        return std::nullopt;
    }
}

} // namespace EstacionDosifica

DosifaMg::DosifaMg(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : PosteMicrogram(reserva, clock), m_reloj(clock ? clock : &trebuc::Clock::current()) {}

DosifaMg::~DosifaMg() = default;

void DosifaMg::WhoAmI(int16_t nb, bool vivo) {
    PosteMicrogram::WhoAmI(nb, vivo);
    if (!vivo) return;
    m_sondeo6 = TramaPoste::ComponerTrama(m_cfg.Direccion, QChar(u'6'));
    m_estacion = EstacionPoste::Estado{};
    m_alterna = false;
    m_datos = {};
}

int16_t DosifaMg::codigoEnCurso(char16_t letra) const {
    switch (letra) {
    case OrdenRenglon:
        return 1;
    case OrdenDisplay:
        return 2;
    case OrdenReset:
        return 3;
    case OrdenConfirmacion:
        return 4;
    case OrdenDosis:
        return 5;
    case OrdenTeclado:
        return 6;
    default:
        return 0;
    }
}

// The flag makes every second call in state 3 send the other question; any other state clears it,
// so the next wait starts with that question again.
PosteMicrogram::Sondeo DosifaMg::siguienteSondeo() {
    // while a stable vehicle waits for its card the post is also asked its second question
    if (m_estacion.estado == 3 && !m_alterna) {
        m_alterna = true;
        return Sondeo{m_sondeo6, 20000};
    }
    m_alterna = false;
    return PosteMicrogram::siguienteSondeo();
}

void DosifaMg::borrarCampo() {
    m_datos = {};
    m_tarjeta.clear();
}

void DosifaMg::ResetDatosPoste() {
    const bool datos = !m_datos.tarjeta.isEmpty() || m_datos.numero != 0 || m_datos.tecla1 ||
                       m_datos.tecla2 || m_datos.dosificando != 0;
    // ResetEn states call this on each reading; without the check a reset would be queued every
    // time.
    if (!datos) return;
    m_datos = {};
    m_tarjeta.clear();
    pedirReset();
}

// Needs the vehicle of the copied request, so nothing is sent once m_pedido is gone or when the
// owner is not an AmoTerminal.
void DosifaMg::fase(int16_t f) {
    if (auto* plataforma = dynamic_cast<AmoTerminal*>(m_amo.get()); plataforma && m_pedido)
        plataforma->FaseOrdenCarga(m_pedido->vehiculo, f);
}

void DosifaMg::LogicaPuesto() {
    using namespace EstacionDosifica;
    using Llamada = Paso::Llamada;
    const Lectura l{m_peso,         m_estable,      m_datos.tarjeta,     m_datos.numero,
                    m_datos.tecla1, m_datos.tecla2, m_datos.dosificando, m_reloj->nowMs()};
    const EstacionPoste::Umbrales u{General().PesoMinimo, General().PesoDetectar};
    const Pedido d = m_pedido.value_or(Pedido{});
    const Paso p = Transicion(m_estacion, l, u, d, ImpresionFallida());
    m_estacion = p.nuevo;
    // Kept in the request, so both the hopper line and a later dose use the typed net weight.
    if (p.neto && m_pedido) m_pedido->neto = *p.neto;
    if (p.resetPoste) ResetDatosPoste();
    if (p.teclado) HabilitarTeclado(*p.teclado);
    auto* plataforma = dynamic_cast<AmoTerminal*>(m_amo.get());
    switch (p.llamada) {
    case Llamada::Consultar: {
        Variant r, conocidos;
        if (plataforma) r = plataforma->ControlExterno(l.tarjeta, conocidos);
        // whatever the platform's events did meanwhile, the answer alone sets the state
        m_estacion = Consultado(!r.isNull() && !r.isEmpty() && r.toBool(), 7, l.ahora);
        break;
    }
    case Llamada::Salida: {
        // With no platform the exit counts as refused and the station shows the error.
        const bool ok = plataforma && plataforma->ManiobraSalida();
        m_estacion = Consultado(ok, 17, l.ahora);
        break;
    }
    case Llamada::Escape:
        if (plataforma) plataforma->Escape();
        // Set again because Escape may raise progress events that write m_estacion.
        m_estacion = p.nuevo;
        break;
    case Llamada::Dosificar:
        Dosificar(p.dosis, p.tolva);
        break;
    case Llamada::Confirmar: {
        // a ticket still being printed has its own check on the way, and its printer must hear it
        const bool impresionEnCurso = Pendiente(OrdenRenglon) || Pendiente(OrdenConfirmacion) ||
                                      OrdenEnCurso() == codigoEnCurso(OrdenRenglon) ||
                                      OrdenEnCurso() == codigoEnCurso(OrdenConfirmacion);
        // When the question is skipped, the next try still waits a full interval, since Transicion
        // has already restarted the deadline.
        if (!impresionEnCurso) ConfirmarImpresion(nullptr);
        break;
    }
    case Llamada::Ninguna:
        break;
    }
    // Judged on the state after the call, so a card refused just now is forgotten in this same
    // pass.
    if (ResetEn(m_estacion.estado)) ResetDatosPoste();
    // Read again because the typed net or an event during the call may have changed the request
    // since d was taken.
    const Pedido actual = m_pedido.value_or(Pedido{});
    if (const auto lineas =
            Mostrar(m_estacion, m_estable, actual, m_cfg.DisplayReposo1, m_cfg.DisplayReposo2))
        MostrarLineas(lineas->first, lineas->second);
}

void DosifaMg::AmoForm_Progreso(int16_t id, const QString& msg) {
    const EstacionDosifica::Avance a =
        EstacionDosifica::Progreso(m_estacion, m_pedido, id, msg, m_reloj->nowMs());
    if (a.fase && a.faseAntes) fase(*a.fase);
    if (a.nuevo) m_estacion = *a.nuevo;
    if (a.fase && !a.faseAntes) fase(*a.fase);
    if (a.teclado) HabilitarTeclado(true);
    // the request's data belong to the operation that ended: a later weighing on this platform
    // must not move this vehicle's load order
    switch (id) {
    // Dropped only after the phase above was sent, as fase takes the vehicle from it.
    case FaseProgreso::Terminada:
    case FaseProgreso::SinEstabilidad:
    case FaseProgreso::SinTicket:
    case FaseProgreso::Cancelada:
        m_pedido.reset();
        break;
    default:
        break;
    }
}

void DosifaMg::AmoForm_PermisoParaVerificar(int16_t, int16_t& ok) {
    // the automatic start goes on only on a granted answer: the card this post handed over
    // (the exit of mode 2 that leads to dosing included) must not be dropped
    if (m_estacion.estado == 7) ok = RespuestaPermiso::Concedido;
}

// Replaces the whole copy, including a net weight typed for the former request.
void DosifaMg::AmoForm_PermisoManiobra(int16_t, datManiobra& dat, int16_t& ok) {
    m_pedido = EstacionDosifica::Copiar(dat, ok);
}
