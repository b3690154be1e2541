/*
 * Leads a driver at an unattended terminal from the weight through the card and the keypad to the
 * finished weighing. Each Paso reads the platform, moves the state, draws the display for the
 * state reached and reports activity. An accepted card leads to the keypad when data are wanted,
 * otherwise straight to validation. The platform's events change the state between steps without
 * drawing; the next Paso shows it.
 */
#include "terminals/dialogotrf1.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "devices/amoterminal.h"
#include "devices/drivers/tramas.h"
#include "startup/catalogotextos.h"
#include "startup/cfgindicador.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "terminals/clsacepto.h"

#include <algorithm>
#include <cmath>

using trebuc::Variant;

namespace {

constexpr int16_t TxtInsuficiente = 2;
constexpr int16_t TxtInestable = 3;
constexpr int16_t TxtPeso = 4;
constexpr int16_t TxtTarjeta = 5;
constexpr int16_t TxtError = 7;
constexpr int16_t TxtInterrumpido = 8;
constexpr int16_t TxtValidando = 9;
constexpr int16_t TxtRegistro = 10;
// Texts 12 and 13 have no constant because mostrar reaches them by counting on from this one.
constexpr int16_t TxtNoValidos = 11;
constexpr int16_t TxtCompleto = 14;
constexpr int16_t TxtDespeje = 15;
constexpr int16_t TxtEnUso = 21;
constexpr int16_t TxtEspere = 22;

// A list element's number, rounded; nothing when it is not a whole kind.
std::optional<int32_t> numeroDe(const Variant& v) {
    if (v.isNull() || v.isArray() || v.isEmpty()) return std::nullopt;
    const QString texto = v.toString();
    if (!Tramas::EsNumerico(texto)) return std::nullopt;
    const double r = trebuc::Vb::roundHalfEven(Tramas::ValorNumerico(texto));
    // The limit keeps the value well inside int32_t for the cast below.
    if (!std::isfinite(r) || std::abs(r) > 1e9) return std::nullopt;
    return static_cast<int32_t>(r);
}

} // namespace

DialogoTRF1::DialogoTRF1(TerminalDialogo& terminal, trebuc::Clock* clock)
    : m_terminal(terminal), m_clock(clock ? clock : &trebuc::Clock::current()) {}

void DialogoTRF1::Activar(const CfgIndicador& cfg) {
    m_asignar = cfg.AsignarCodigos;
    m_desatendido = cfg.Desatendido;
    m_reposo1 = cfg.DisplayReposo1;
    m_reposo2 = cfg.DisplayReposo2;
    m_estado = Reposo;
    m_mensaje = 0;
}

QString DialogoTRF1::Texto(int16_t numero) {
    return Literal::ObtenerTexto(numero, GrupoTextos(u"WifTRF1"));
}

QString DialogoTRF1::LineaPeso(float peso, bool estable) {
    // An unstable weight shows a notice instead of a figure.
    if (!estable) return Texto(TxtInestable);
    QString t = Texto(TxtPeso);
    return t.replace(QStringLiteral("@P"), Utilidades::AjustaDerecha(FormatoPeso(Variant(peso)), 6));
}

// Asking "1", "3", "-1" and "5" with 3 already known leaves 1 and 5. When nothing remains the
// result is Empty, not an empty array; clsAcepto takes it as no list and is complete at once.
Variant DialogoTRF1::DatosPorPedir(const std::optional<QStringList>& asignar, const Variant& conocidos) {
    if (!asignar) return Variant();
    QList<int32_t> sabidos;
    if (conocidos.isArray())
        for (const Variant& v : conocidos.list())
            if (const auto n = numeroDe(Variant(v))) sabidos << *n;
    trebuc::VariantList pedir;
    for (const QString& e : *asignar) {
        const auto n = numeroDe(Variant(e));
        // -1 (the model's "nothing to ask") and anything else that is no reference kind
        if (!n || *n < 1 || *n > 10 || sabidos.contains(*n)) continue;
        pedir << Variant(static_cast<int16_t>(*n));
    }
    return pedir.isEmpty() ? Variant() : Variant(pedir);
}

// ---- step ---------------------------------------------------------------------------------

void DialogoTRF1::Paso(AmoTerminal& plataforma) {
    // Weight and stability are read once, so the transition and the display of a step work with
    // the same values.
    m_peso = plataforma.Peso();
    m_esta = plataforma.Esta();
    transicion(plataforma);
    mostrar();
    actividad();
}

void DialogoTRF1::transicion(AmoTerminal& plataforma) {
    const ConfigGeneral& g = General();
    const float W = m_peso;
    // Weight enough for a weighing; PesoDetectar below only separates Reposo from Insuficiente.
    const bool minimo = W >= g.PesoMinimo;
    switch (m_estado) {
    case Reposo:
    case Insuficiente:
        // A platform state other than 1 is tested first and outweighs weight and card. A card
        // already there when the weight suffices goes to TarjetaAnticipada and is not used.
        if (plataforma.Estado() != 1)
            aEstado(EnUso);
        else if (minimo)
            aEstado(hayTarjeta() ? TarjetaAnticipada : EsperaTarjeta);
        else if (m_estado == Reposo && W >= g.PesoDetectar)
            aEstado(Insuficiente);
        else if (m_estado == Insuficiente && W < g.PesoDetectar)
            aEstado(Reposo);
        break;
    case EsperaTarjeta:
        // Only from this state is a card handed to the platform, so it has to be shown after the
        // weight was enough.
        if (plataforma.Estado() != 1)
            aEstado(EnUso);
        else if (!minimo)
            aEstado(Insuficiente);
        else if (hayTarjeta())
            tarjetaPresentada(plataforma);
        break;
    case TarjetaAnticipada:
        // The card must be gone before the terminal asks for one; mostrar resets the reader on
        // each step spent here.
        if (plataforma.Estado() != 1)
            aEstado(EnUso);
        else if (!minimo)
            aEstado(Insuficiente);
        else if (!hayTarjeta())
            aEstado(EsperaTarjeta);
        break;
    case Error:
    case Interrumpido:
        // With the weight still on, the message stays until the card is gone too, or the same card
        // would be taken again at once.
        if (vencido() && !minimo)
            aEstado(Insuficiente);
        else if (vencido() && !hayTarjeta())
            aEstado(EsperaTarjeta);
        break;
    case Completado:
        // A finished weighing ends only when the weight falls below the minimum, so a second one
        // cannot start with the same load.
        if (!minimo) aEstado(Insuficiente);
        break;
    case Teclado:
        // the keypad never answers for a driver who left: his card and the weight tell it
        if (!minimo)
            abandonarEntrada(plataforma, Insuficiente);
        else if (m_terminal.TarjetaLeida() && !hayTarjeta())
            abandonarEntrada(plataforma, EsperaTarjeta);
        else
            transicionTeclado(plataforma);
        break;
    case DatosInvalidos:
        // Once the wait is over, a driver still present returns to the keypad for the same kind.
        // Too little weight, or a card that was read and then withdrawn, gives the entry up.
        if (vencido() && !minimo)
            abandonarEntrada(plataforma, Insuficiente);
        else if (vencido() && (hayTarjeta() || !m_terminal.TarjetaLeida()))
            aEstado(Teclado);
        else if (vencido())
            abandonarEntrada(plataforma, EsperaTarjeta);
        break;
    case EnUso:
        // Goes through Reposo, so the next step judges weight and card afresh.
        if (plataforma.Estado() == 1) aEstado(Reposo);
        break;
    default:
        break;
    }
}

void DialogoTRF1::tarjetaPresentada(AmoTerminal& plataforma) {
    Variant conocidos;
    // the screen may raise events during the call; the step still ends in what the call decides
    const bool aceptada = plataforma.ControlExterno(m_terminal.TextoTarjeta(), conocidos).toBool();
    // A refused card never reaches the keypad: the error shows until its wait runs out.
    if (!aceptada) {
        aEstado(Error);
        m_mensaje = MensajeDatos;
        nuevoPlazo();
        return;
    }
    m_terminal.ResetTeclado(true);
    clsAcepto& acepto = m_terminal.Acepto();
    // Definir leaves the list unstarted, where Tipo gives 0; resetEntradas must follow it before
    // the first kind can be asked.
    acepto.Definir(DatosPorPedir(m_asignar, conocidos));
    acepto.resetEntradas();
    aEstado(acepto.Completo() ? Validando : Teclado);
}

// Gives up an accepted card. The state is set after Escape, so it replaces one that an event
// raised by that call may have left.
void DialogoTRF1::abandonarEntrada(AmoTerminal& plataforma, int16_t e) {
    // the screen holds the platform for the accepted card until this terminal allows the
    // start, which it no longer will
    plataforma.Escape();
    // a platform just released rests only after a while: a card shown before would be reset
    aEstado(plataforma.Estado() != 1 ? int16_t(EnUso) : e);
}

// Handles at most one keypad reading per step: nothing keyed, escape, an optional kind left at
// zero, a refused datum or a good one.
void DialogoTRF1::transicionTeclado(AmoTerminal& plataforma) {
    clsAcepto& acepto = m_terminal.Acepto();
    // The last datum completes the list at the end of one step; the move to validation comes with
    // the next.
    if (acepto.Completo()) {
        aEstado(Validando);
        return;
    }
    const QString buffer = acepto.Buffer();
    if (buffer.isEmpty()) return;
    if (buffer == QString(QChar(clsAcepto::ESC))) {
        // Set before Escape, so that a Progreso 7 raised during the call finds the origin and does
        // not take it for a cancellation from outside. The state is left to that event.
        m_origenCancelacion = CanceladoTeclado;
        plataforma.Escape();
        return;
    }
    const int16_t tipo = acepto.Tipo();
    // A keyed 0 for a kind that is not obligatory is entered without asking the platform. BffLong
    // also gives 0 for a text that is no number.
    if (acepto.BffLong() < 1 && !plataforma.Obligatorio(tipo)) {
        acepto.EntrarDato();
        return;
    }
    if (!plataforma.DatoValido(tipo, buffer)) {
        // The index does not move, so the same kind is asked again after the message.
        aEstado(DatosInvalidos);
        m_mensaje = MensajeDatos;
        nuevoPlazo();
        return;
    }
    // For "12" and Enter, DatoValido judged the text "12" and the platform now receives the number
    // 12.
    plataforma.ForzarReferente(tipo, acepto.BffLong());
    acepto.EntrarDato();
}

void DialogoTRF1::mostrar() {
    const QString peso = LineaPeso(m_peso, m_esta);
    switch (m_estado) {
    case Reposo:
        m_terminal.MostrarVisor(m_reposo1, m_reposo2, 0);
        break;
    case Insuficiente:
        m_terminal.MostrarVisor(Texto(TxtInsuficiente), QString(), 0);
        break;
    case EsperaTarjeta:
        m_terminal.MostrarVisor(peso, Texto(TxtTarjeta), 0);
        break;
    case TarjetaAnticipada:
        // Draws nothing, so the display keeps its last text while the reader is reset.
        m_terminal.ResetTarjeta();
        break;
    case Error:
        m_terminal.ResetTarjeta();
        // The second line follows m_mensaje: 1 gives text 11 and 3 gives 11 + 3 - 1 = 13. The
        // clamp keeps any other value within these three texts.
        m_terminal.MostrarVisor(
            Texto(TxtError),
            Texto(static_cast<int16_t>(TxtNoValidos + std::clamp<int16_t>(m_mensaje, 1, 3) - 1)), 0);
        break;
    case Interrumpido:
        m_terminal.ResetTarjeta();
        // The last argument is 2 only for a cancellation that did not come from the keypad.
        m_terminal.MostrarVisor(Texto(TxtInterrumpido), QString(),
                                m_origenCancelacion == CanceladoFuera ? 2 : 0);
        break;
    case Validando:
        m_terminal.MostrarVisor(peso, Texto(TxtValidando), 0);
        break;
    case Registrando:
        m_terminal.MostrarVisor(peso, Texto(TxtRegistro), 0);
        break;
    case Completado:
        m_terminal.ResetTarjeta();
        m_terminal.MostrarVisor(Texto(TxtCompleto), Texto(TxtDespeje), 0);
        break;
    case Teclado: {
        m_terminal.ResetTeclado(false);
        const clsAcepto& acepto = m_terminal.Acepto();
        // The last argument is 1 while a kind is still wanted and 0 once the list is complete.
        m_terminal.MostrarVisor(NombreTipoReferencia(acepto.Tipo()).toString(), QString(),
                                acepto.Completo() ? 0 : 1);
        break;
    }
    case DatosInvalidos:
        m_terminal.MostrarVisor(Texto(TxtError), Texto(TxtNoValidos), 0);
        break;
    case EnUso:
        m_terminal.MostrarVisor(Texto(TxtEnUso), Texto(TxtEspere), 0);
        break;
    default:
        break;
    }
}

void DialogoTRF1::actividad() {
    m_terminal.IndicarActividad(m_estado != Reposo);
}

// ---- the platform's events ----------------------------------------------------------------

void DialogoTRF1::PermisoParaVerificar(int16_t acc, int16_t& ok) {
    // Relies on the numbering of the states: those up to TarjetaAnticipada come before an accepted
    // card. An operation asked for then was not started from this dialogue, so it steps aside and
    // leaves ok as the caller gave it.
    if (m_estado <= TarjetaAnticipada) {
        m_estado = EnUso;
        return;
    }
    if (m_estado == EnUso) return;
    // Bit 1 of m_desatendido covers actions 1 and 2, bit 2 covers 3 and 4. With m_desatendido at
    // 1, action 2 gets 2 while validating and 1 in other states, and action 3 gets 0.
    const int16_t listo = m_estado == Validando ? 2 : 1;
    if (acc == 1 || acc == 2)
        ok = (m_desatendido & 1) ? listo : 0;
    else if (acc == 3 || acc == 4)
        ok = (m_desatendido & 2) ? listo : 0;
    else
        ok = 0;
}

// Same bits as PermisoParaVerificar, but a covered action gets 2 in whatever state follows the
// accepted card.
void DialogoTRF1::PermisoManiobra(int16_t acc, int16_t& ok) {
    if (m_estado <= TarjetaAnticipada) {
        m_estado = EnUso;
        return;
    }
    if (m_estado == EnUso) return;
    if ((acc == 1 || acc == 2) && (m_desatendido & 1))
        ok = 2;
    else if ((acc == 3 || acc == 4) && (m_desatendido & 2))
        ok = 2;
    else
        ok = 0;
}

void DialogoTRF1::Progreso(int16_t id, const QString& msg) {
    if (m_estado <= TarjetaAnticipada) {
        m_estado = EnUso;
        return;
    }
    // While the platform is in use by others its progress is ignored; transicion leaves this state
    // when the platform is back at 1.
    if (m_estado == EnUso) return;
    switch (id) {
    case 1:
        // A text is a failure. An empty one means progress only while validating, so a repeated
        // event changes nothing.
        if (!msg.isEmpty()) {
            m_estado = Error;
            m_mensaje = MensajeDatos;
            nuevoPlazo();
        } else if (m_estado == Validando) {
            m_estado = Registrando;
        }
        break;
    case 3:
        m_estado = Completado;
        break;
    case 4:
        m_estado = Insuficiente;
        break;
    case 5:
        m_estado = Error;
        // The message number picks the second line that mostrar draws under the error.
        m_mensaje = MensajeInestable;
        nuevoPlazo();
        break;
    case 6:
        m_estado = Error;
        m_mensaje = MensajePapel;
        nuevoPlazo();
        break;
    case 7:
        // An origin already noted by the keypad's escape is kept, and mostrar tells the two cases
        // apart.
        if (m_origenCancelacion == 0) m_origenCancelacion = CanceladoFuera;
        m_estado = Interrumpido;
        nuevoPlazo();
        break;
    default:
        break;
    }
}
