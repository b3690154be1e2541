/*
 * Walks an unattended weighing from rest (0) through a load detected (1) and the wait for a card
 * (2), or for an early card to go (3), to the operation under way (6, 7) and its end (8); 4, 5 and
 * 9 stand for error, interruption and failed printing. Good readings move the state through
 * LogicaPuesto, Avanzar and Transicion, platform events through Progreso and PermisoParaVerificar.
 * After a reading, Mostrar turns the resulting state into display lines and card resets, so a
 * change made by an event shows, and a deadline is noticed, only at the next good reading.
 */
#include "terminals/postemg.h"

#include "devices/amoterminal.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

#include <utility>

using trebuc::Variant;

namespace EstacionPoste {

QString Texto(int16_t numero) {
    return Literal::ObtenerTexto(numero, GrupoTextos(u"PosteMg"));
}

QString TextoPeso(bool estable) {
    return Texto(estable ? TxtEstable : TxtInestable);
}

QString Ajustada(const QString& s) {
    // Cut first, then padded: leftJustified alone would leave a longer text whole.
    return s.left(TramaPoste::kLargoLinea).leftJustified(TramaPoste::kLargoLinea, u' ');
}

namespace {

// Message and deadline are carried over, unlike conPlazo, which starts the deadline anew.
Estado en(int16_t estado, const Estado& e) {
    Estado n = e;
    n.estado = estado;
    return n;
}

Estado conPlazo(int16_t estado, int16_t mensaje, qint64 ahora) {
    return Estado{estado, mensaje, ahora};
}

} // namespace

Paso Transicion(const Estado& e, const Lectura& l, const Umbrales& u, bool impresionFallida) {
    // The step starts as a copy of e, so a branch that assigns nothing keeps the state.
    Paso p{e};
    const bool lleno = l.peso >= u.minimo;
    const bool conTarjeta = !l.tarjeta.isEmpty();
    switch (e.estado) {
    case 0:
    case 1:
        // A card already present when the load arrives leads to 3, not 2, so it has to go before
        // one is accepted. With the default thresholds, 50 moves 0 to 1, 150 moves on to 2 or 3,
        // and 19 returns 1 to 0.
        if (lleno)
            p.nuevo = en(conTarjeta ? 3 : 2, e);
        else if (e.estado == 0 && l.peso >= u.detectar)
            p.nuevo = en(1, e);
        else if (e.estado == 1 && l.peso < u.detectar)
            p.nuevo = en(0, e);
        break;
    case 2:
        if (!lleno)
            p.nuevo = en(1, e);
        else if (conTarjeta)
            p.consultar = true;
        break;
    case 3:
        if (!lleno)
            p.nuevo = en(1, e);
        else if (!conTarjeta)
            p.nuevo = en(2, e);
        break;
    case 4:
    case 5:
        // The message stands for at least kPlazoMs: set at 10000, it holds at 12999 and may go at
        // 13000. With the load on and a card still read, the state stays until one of them goes.
        if (!Vencido(e.plazo, l.ahora)) break;
        if (!lleno)
            p.nuevo = en(1, e);
        else if (!conTarjeta)
            p.nuevo = en(2, e);
        break;
    case 8:
        // A load that stays on the platform cannot start a second operation from here.
        if (!lleno) p.nuevo = en(1, e);
        break;
    case 9:
        if (impresionFallida) {
            if (Vencido(e.plazo, l.ahora)) {
                p.confirmar = true;
                // Setting the deadline again spaces the checks kPlazoMs apart instead of one per
                // reading.
                p.nuevo.plazo = l.ahora;
            }
        } else if (!lleno) {
            p.nuevo = en(1, e);
        } else {
            p.nuevo = en(conTarjeta ? 3 : 2, e);
        }
        break;
    default: // 6 and 7 move with the operation's steps
        break;
    }
    return p;
}

Estado Consultado(bool aceptada, qint64 ahora) {
    return aceptada ? Estado{6, 0, 0} : conPlazo(4, MensajeDatos, ahora);
}

std::optional<Estado> Progreso(const Estado& e, int16_t id, const QString& msg, qint64 ahora) {
    switch (id) {
    case 1:
        return msg.isEmpty() ? en(7, e) : conPlazo(4, MensajeDatos, ahora);
    case 3:
        return en(8, e);
    case 4:
        // From 1 the next reading decides again: a load still at the minimum goes on to 2 or 3.
        return en(1, e);
    case 5:
        return conPlazo(4, MensajeInestable, ahora);
    case 6:
        // With the deadline starting now, the first check on the printer comes kPlazoMs later, if
        // the failure still stands.
        return conPlazo(9, e.mensaje, ahora);
    case 7:
        return conPlazo(5, e.mensaje, ahora);
    default:
        return std::nullopt;
    }
}

Paso Avanzar(Estado& e, const Lectura& l, bool impresionFallida, AmoIndicador* amo) {
    const Umbrales u{General().PesoMinimo, General().PesoDetectar};
    const Paso p = Transicion(e, l, u, impresionFallida);
    // Stored before the platform is asked, so events raised during that call act on the new state.
    e = p.nuevo;
    if (p.consultar) {
        Variant r, conocidos;
        if (auto* plataforma = dynamic_cast<AmoTerminal*>(amo))
            r = plataforma->ControlExterno(l.tarjeta, conocidos);
        // whatever the platform's events did meanwhile, the answer alone sets the state
        e = Consultado(!r.isNull() && !r.isEmpty() && r.toBool(), l.ahora);
    }
    // After a consultation p.nuevo is still the state before the answer; the current one is in e.
    return p;
}

void PermisoParaVerificar(Estado& e, int16_t desatendido, int16_t& ok, qint64 ahora) {
    // the automatic start goes on only on a granted answer; a station not left unattended
    // shows the refusal instead of waiting for an operation that will not begin
    if (e.estado != 6) return;
    if (desatendido > 0) {
        ok = RespuestaPermiso::Concedido;
        return;
    }
    ok = RespuestaPermiso::Denegado;
    e = Estado{4, MensajeDatos, ahora};
}

Pantalla Mostrar(const Estado& e, bool estable, const QString& reposo1, const QString& reposo2) {
    Pantalla p;
    auto lineas = [&p](const QString& a, const QString& b) { p.lineas = std::make_pair(a, b); };
    switch (e.estado) {
    case 0:
        lineas(reposo1, reposo2);
        break;
    case 1:
        lineas(Texto(TxtInsuficiente), QString());
        break;
    case 2:
        lineas(TextoPeso(estable), Texto(TxtTarjeta));
        break;
    case 3:
        // No lines are given, so the previous prompt stays while the card is cleared.
        p.resetTarjeta = true;
        break;
    case 4:
        p.resetTarjeta = true;
        if (e.mensaje == MensajeDatos)
            lineas(Texto(TxtError), Texto(TxtNoValidos));
        else if (e.mensaje == MensajeInestable)
            lineas(Texto(TxtError), Texto(TxtDemasiadoInestable));
        break;
    case 5:
        p.resetTarjeta = true;
        lineas(Texto(TxtInterrumpido), QString());
        break;
    case 6:
        lineas(TextoPeso(estable), Texto(TxtValidando));
        break;
    case 7:
        lineas(TextoPeso(estable), Texto(TxtRegistrando));
        break;
    case 8:
        p.resetTarjeta = true;
        lineas(Texto(TxtCompletado), Texto(TxtDespeje));
        break;
    case 9:
        lineas(Texto(TxtError), Texto(TxtSinPapel));
        break;
    default:
        break;
    }
    return p;
}

} // namespace EstacionPoste

namespace {
// One callback shared by every PosteMg; the destructor skips it while none is set.
std::function<void()>& pitido() {
    static std::function<void()> f;
    return f;
}
} // namespace

PosteMg::PosteMg(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : PosteMicrogram(reserva, clock), m_reloj(clock ? clock : &trebuc::Clock::current()) {}

PosteMg::~PosteMg() {
    if (pitido()) pitido()();
}

void PosteMg::setPitido(std::function<void()> f) {
    pitido() = std::move(f);
}

void PosteMg::WhoAmI(int16_t nb, bool vivo) {
    PosteMicrogram::WhoAmI(nb, vivo);
    // The station restarts from rest, so no operation or deadline survives from an earlier
    // activation.
    if (vivo) m_estacion = EstacionPoste::Estado{};
}

int16_t PosteMg::codigoEnCurso(char16_t letra) const {
    switch (letra) {
    case OrdenRenglon:
        return 1;
    case OrdenDisplay:
        return 2;
    case OrdenReset:
        return 3;
    case OrdenConfirmacion:
        return 4;
    case OrdenSalidas:
        return 5;
    default:
        return 0;
    }
}

void PosteMg::EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) {
    // Just the four low bits reach the outputs: 19 is sent as 3.
    pedirSalidas(static_cast<int16_t>(msk & 15), amo);
}

Variant PosteMg::Tarjeta() const {
    return m_lecturaValida ? Variant(m_tarjeta) : Variant::null();
}

void PosteMg::ResetTarjeta() {
    // Mostrar asks for a reset at each reading in states 3, 4, 5 and 8; this check keeps an absent
    // card from queuing one every time.
    if (m_tarjeta.isEmpty()) return;
    m_tarjeta.clear();
    pedirReset();
}

void PosteMg::LogicaPuesto() {
    using namespace EstacionPoste;
    const Lectura l{m_peso, m_estable, m_tarjeta, m_reloj->nowMs()};
    const Paso p = Avanzar(m_estacion, l, ImpresionFallida(), m_amo.get());
    // a ticket still being printed has its own check on the way, and its printer must hear it
    const bool impresionEnCurso = Pendiente(OrdenRenglon) || Pendiente(OrdenConfirmacion) ||
                                  OrdenEnCurso() == codigoEnCurso(OrdenRenglon) ||
                                  OrdenEnCurso() == codigoEnCurso(OrdenConfirmacion);
    // A check skipped here is not kept: Transicion has already moved the deadline, so the next try
    // comes kPlazoMs later.
    if (p.confirmar && !impresionEnCurso) ConfirmarImpresion(nullptr);
    const Pantalla pantalla = Mostrar(m_estacion, m_estable, m_cfg.DisplayReposo1, m_cfg.DisplayReposo2);
    if (pantalla.resetTarjeta) ResetTarjeta();
    if (pantalla.lineas) MostrarLineas(pantalla.lineas->first, pantalla.lineas->second);
}

void PosteMg::AmoForm_Progreso(int16_t id, const QString& msg) {
    if (const auto e = EstacionPoste::Progreso(m_estacion, id, msg, m_reloj->nowMs())) m_estacion = *e;
}

void PosteMg::AmoForm_PermisoParaVerificar(int16_t, int16_t& ok) {
    EstacionPoste::PermisoParaVerificar(m_estacion, m_cfg.Desatendido, ok, m_reloj->nowMs());
}

void PosteMg::AmoForm_PermisoManiobra(int16_t, datManiobra&, int16_t& ok) {
    // Answered in any state by the configuration alone, whereas PermisoParaVerificar acts only in
    // state 6.
    ok = m_cfg.Desatendido > 0 ? RespuestaPermiso::Concedido : RespuestaPermiso::Denegado;
}
