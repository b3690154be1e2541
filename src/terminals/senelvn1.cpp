/*
 * Polls the terminal and runs one command at a time beside the poll. Requests go through pedir(),
 * which sends at once or queues; Respuesta1() judges the answer, frees the line, tells the owner
 * and lets siguiente() send the next. Respuesta2() takes each poll answer, stores card and keypad
 * fields, reports the weight and then steps the dialogue, whose display and keypad requests come
 * back as commands. The two paths share m_visor, m_ultimaOrden and m_actividadSabida, the driver's
 * picture of what the terminal holds, which is dropped after an outage.
 */
#include "terminals/senelvn1.h"

#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/tramas.h"
#include "startup/procedimientos.h"
#include "terminals/tramavn1.h"

#include <algorithm>
#include <utility>

using trebuc::Variant;

namespace {

constexpr int16_t kCR = TramaVN1::CR;

// Cuts only the space character, at both ends: "  12 " gives a=2, b=4 and so "12". A field of
// spaces alone comes out empty, which transicionTeclado() reads as a cancel.
QString sinBlancosAlrededor(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

} // namespace

// ---- the dialogue's differences -----------------------------------------------------------

DialogoVN1::DialogoVN1(SenelVN1& vn1, trebuc::Clock* clock) : DialogoTRF1(vn1, clock), m_vn1(vn1) {}

// Runs on the keypad field of the latest good poll. "?" waits, an empty field cancels, "!" or a
// numeric zero skips the datum, and a positive number is offered to the platform as the datum.
void DialogoVN1::transicionTeclado(AmoTerminal& plataforma) {
    clsAcepto& acepto = m_vn1.Acepto();
    if (acepto.Completo()) {
        aEstado(Validando);
        return;
    }
    const QString k = m_vn1.CampoTeclado();
    if (k == QLatin1String("?")) return; // still typing
    if (k.isEmpty()) {
        m_origenCancelacion = CanceladoTeclado;
        plataforma.Escape();
        return;
    }
    if (k == QLatin1String("!") || (Tramas::EsNumerico(k) && Tramas::ValorNumerico(k) == 0)) {
        // Asked before AvanzarDato(), while Tipo() still names the datum being skipped.
        const bool obligatorio = plataforma.Obligatorio(acepto.Tipo());
        acepto.AvanzarDato();
        if (obligatorio) {
            aEstado(DatosInvalidos);
            m_mensaje = MensajeDatos;
            nuevoPlazo();
        }
        // Drops the skip key once used; the next good poll fills the field again.
        m_vn1.VaciarCampoTeclado();
        return;
    }
    // Whatever is left without a positive value is ignored, and the state stays as it was.
    if (Tramas::ValorNumerico(k) <= 0) return;
    acepto.setBuffer(k);
    const int16_t tipo = acepto.Tipo();
    // The buffer is filled first because both the check and the referent are taken from it. A
    // refused value does not reach EntrarDato().
    if (plataforma.DatoValido(tipo, acepto.Buffer())) {
        plataforma.ForzarReferente(tipo, acepto.BffLong());
        acepto.EntrarDato();
    } else {
        aEstado(DatosInvalidos);
        m_mensaje = MensajeDatos;
        nuevoPlazo();
    }
}

void DialogoVN1::mostrar() {
    switch (m_estado) {
    case Interrumpido:
        m_vn1.ResetTarjeta();
        // Only a cancellation from outside needs the keypad switched off from here, and that goes
        // before the text of the interruption.
        if (m_origenCancelacion == CanceladoFuera) m_vn1.ActivarTeclado(false, QString());
        m_vn1.MostrarTexto(Texto(8));
        break;
    case Teclado:
        if (m_vn1.Acepto().Completo())
            m_vn1.ResetTeclado(false);
        else
            m_vn1.ActivarTeclado(true, NombreTipoReferencia(m_vn1.Acepto().Tipo()).toString());
        break;
    default:
        DialogoTRF1::mostrar();
        break;
    }
}

// ---- driver -------------------------------------------------------------------------------

SenelVN1::SenelVN1(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : IndicadorEnLinea(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_sondeo(m_clock),
      m_diferido(m_clock), m_dialogo(*this, m_clock) {
    m_sondeo.setIntervalo(kIntervaloSondeo);
    QObject::connect(&m_sondeo, &Temporizador::tic, &m_sondeo, [this] { tic(); });
}

// Both timers call back into this object, so they are stopped before its members go.
SenelVN1::~SenelVN1() {
    m_sondeo.setActivo(false);
    m_diferido.stop();
}

void SenelVN1::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        // Read before desactivar(), so that the later test does not depend on what that call does
        // to the state. Only a driver that was polling blanks the display, puts the light out and
        // asks for the stop.
        const bool sondeando = m_estado == Sondeando;
        desactivar();
        if (sondeando) {
            BorrarVisor();
            IndicarActividad(false);
            FreeRun(false);
        }
        return;
    }
    activar(nb);
    m_impresora.set(nullptr);
    m_maniobra.Guardar(nullptr);
    // The poll frame carries the address, so the address is worked out first.
    m_direccion = TramaVN1::Direccion(m_cfg.Direccion);
    m_tramaSondeo = TramaVN1::ComponerTrama(m_direccion, u'Q');
    m_dialogo.Activar(m_cfg);
    m_enCurso = Ninguna;
    m_cola.clear();
    m_leido = false;
}

Variant SenelVN1::Peso() const {
    // The weight here is a fixed 0 once a poll has been read, and null before that or after a
    // failed one; the measured weight goes out through informarLectura().
    return m_leido ? Variant(int16_t(0)) : Variant::null();
}

Variant SenelVN1::Tarjeta() const {
    return m_leido ? Variant(m_tarjeta) : Variant::null();
}

// ---- requests -----------------------------------------------------------------------------

void SenelVN1::ImprimLin(int16_t, const QString& s, ControladorImpresora* amo) {
    pedir(u'B', TramaVN1::AjustarLinea(s), amo);
}

void SenelVN1::ConfirmarImpresion(ControladorImpresora* amo) {
    pedir(u'A', QString(), amo);
}

void SenelVN1::EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) {
    // the order the terminal holds again after a restart gives way to the newest
    std::erase_if(m_cola, [](const Entrada& e) { return e.propia; });
    const bool propiaEnCurso = m_enCurso == Salidas && m_salidasPropias;
    // Compared as bit text, because m_datosEnCurso keeps the data as they were requested.
    if (propiaEnCurso && TramaVN1::Bits(msk) == m_datosEnCurso) {
        // the same order is on its way already: its answer is this caller's
        m_salidasPropias = false;
        m_maniobra.Guardar(amo);
        return;
    }
    // (one of its own on its way may still change what it holds)
    if (msk == m_ultimaOrden && !propiaEnCurso) {
        // the terminal already holds it; the answer never comes from inside this call
        m_maniobraRepetida.Guardar(amo);
        // m_ultimaOrden starts at 0, so a first order of 0 is answered this way without using the
        // line.
        m_maniobraRepetida.ResponderLuego(CodigoResultado::Correcto);
        return;
    }
    m_maniobra.Guardar(amo);
    pedir(u'S', TramaVN1::Bits(msk));
}

void SenelVN1::ResetTarjeta() {
    if (m_tarjeta.isEmpty()) return;
    // Cleared at once, so a second call sends nothing until a poll reports a card again.
    m_tarjeta.clear();
    pedir(u'C', QStringLiteral("R"));
}

void SenelVN1::ResetTeclado(bool forzar) {
    // An empty buffer means there is nothing to wipe, unless the caller forces the command.
    if (m_acepto.Buffer().isEmpty() && !forzar) return;
    m_teclado.clear();
    m_acepto.setBuffer(QString());
    pedir(u'C', QStringLiteral("T"));
}

void SenelVN1::MostrarVisor(const QString& linea1, const QString& linea2, int16_t) {
    MostrarTexto(linea1 + linea2);
}

void SenelVN1::MostrarTexto(const QString& texto) {
    // Fitted before comparing, since m_visor holds fitted text. It is stored when asked for, not
    // when accepted, so repeated calls do not pile up in the queue.
    const QString t = TramaVN1::Ajustada(texto);
    if (t == m_visor) return;
    m_visor = t;
    pedir(u'D', t);
}

void SenelVN1::BorrarVisor() {
    pedir(u'D', QString());
}

void SenelVN1::ActivarTeclado(bool activo, const QString& texto) {
    const QString t = TramaVN1::Ajustada(texto);
    if (t == m_visor) return;
    m_visor = t;
    pedir(activo ? u'T' : u'X', t);
}

void SenelVN1::IndicarActividad(bool activo) {
    // Both members start so that the light counts as known to be off: a first request for off
    // sends nothing.
    if (m_actividadSabida && activo == m_actividad) return;
    m_actividad = activo;
    m_actividadSabida = true;
    pedir(u'L', activo ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---- commands -----------------------------------------------------------------------------

void SenelVN1::pedir(QChar letra, const QString& datos, ControladorImpresora* impresora) {
    Entrada e{letra, datos, {}, false};
    e.impresora.set(impresora);
    pedir(std::move(e));
}

// The queue is used only while m_enCurso is set, so whatever ends a command must go on to
// siguiente() or send the next one itself.
void SenelVN1::pedir(Entrada e) {
    if (m_enCurso == Ninguna)
        enviar(e);
    else
        m_cola.push_back(std::move(e));
}

void SenelVN1::enviar(const Entrada& e) {
    int16_t espera = m_cfg.TimeOut;
    QString datos = e.datos;
    switch (e.letra.unicode()) {
    case u'B':
        m_enCurso = Renglon;
        espera = m_cfg.TmOut_2;
        datos = TramaVN1::DatosLinea(e.datos);
        break;
    case u'A':
        m_enCurso = Papel;
        break;
    case u'F':
        m_enCurso = FinPapel;
        espera = m_cfg.TmOut_2;
        break;
    case u'D':
        // An empty text makes this a blanking, which Respuesta1() expects to be answered with
        // another letter, "C".
        m_enCurso = e.datos.isEmpty() ? Borrado : Display;
        if (!e.datos.isEmpty()) datos = QStringLiteral("F00 ") + e.datos;
        break;
    case u'T':
    case u'X':
        m_enCurso = Teclado;
        break;
    case u'L':
        m_enCurso = Actividad;
        break;
    case u'C':
        m_enCurso = e.datos == QLatin1String("R") ? ResetLector : ResetTeclas;
        espera = m_cfg.TmOut_2;
        break;
    case u'S':
        m_enCurso = Salidas;
        espera = m_cfg.TmOut_2;
        break;
    default:
        return;
    }
    // "F" leaves the printer alone: it finishes the check begun by "A", and its result goes to the
    // same printer.
    if (e.letra == u'B' || e.letra == u'A') m_impresora.set(e.impresora.get());
    if (e.letra == u'S') m_salidasPropias = e.propia;
    m_reintentos = 0;
    // The plain data are kept, without the "F00 " prefix, because Respuesta1() compares them with
    // m_visor and rebuilds the outputs mask from them.
    m_datosEnCurso = e.datos;
    m_ultimaTrama = TramaVN1::ComponerTrama(m_direccion, e.letra, datos);
    if (!linea()) {
        // no line: the command fails as the line would fail it, never inside the request
        m_reintentos = kEnvios - 1;
        // With m_reintentos at 3, comprobar() counts to 4 and returns the error without trying to
        // send again.
        m_diferido.start(0, [this] { Respuesta1(QString(), CodigoResultado::CanalNoDisponible); });
        return;
    }
    linea()->Pregunta1(m_ultimaTrama, espera, 0, Variant(kCR), this);
}

int16_t SenelVN1::comprobar(QChar letra, const QString& rx, int16_t res) {
    int16_t codigo = res;
    if (res == CodigoResultado::Correcto) {
        if (TramaVN1::RespuestaValida(m_direccion, letra, rx)) {
            m_reintentos = 0;
            return CodigoResultado::Correcto;
        }
        codigo = CodigoResultado::RespuestaInvalida;
    }
    // enviar() made the first send with the count at 0. Failures one to three each send the frame
    // again, and the fourth returns the code, which makes four sends in all.
    if (++m_reintentos >= kEnvios || !linea()) return codigo;
    linea()->CerrarProtocolo(this);
    linea()->Pregunta1(m_ultimaTrama, m_cfg.TmOut_2, 0, Variant(kCR), this);
    return -1;
}

void SenelVN1::terminar() {
    // Freed before the owners are told: a request made from inside their call goes out at once,
    // and siguiente() then finds the line taken and leaves the queue alone.
    m_enCurso = Ninguna;
    if (linea()) linea()->CerrarProtocolo(this);
}

void SenelVN1::finConfirmacion(int16_t res) {
    terminar();
    if (ControladorImpresora* amo = m_impresora.tomar()) amo->ImpresionConfirmada(res);
}

void SenelVN1::Respuesta1(const QString& rx, int16_t res) {
    int16_t r = 0;
    switch (m_enCurso) {
    case Ninguna:
        break;
    case Renglon:
        r = comprobar(u'B', rx, res);
        if (r < 0) return;
        terminar();
        if (ControladorImpresora* amo = m_impresora.tomar()) amo->Respuesta1(QString(), r);
        break;
    case Papel:
        r = comprobar(u'A', rx, res);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) {
            finConfirmacion(r);
        } else {
            terminar();
            // Sent directly, ahead of the queue, so no other command comes between the two halves
            // of the check. The printer hears one result: the failure of "A" or the outcome of
            // "F".
            enviar(Entrada{u'F', QString(), {}, false});
            return;
        }
        break;
    case FinPapel:
        r = comprobar(u'F', rx, res);
        if (r < 0) return;
        finConfirmacion(r);
        break;
    case Display:
    case Borrado:
    case Teclado:
        // "T" is the letter expected for both keypad commands, on and off.
        r = comprobar(m_enCurso == Display ? u'D' : m_enCurso == Borrado ? u'C' : u'T', rx, res);
        if (r < 0) return;
        // a text the terminal did not take goes again at the next request, even the same one
        if (r != CodigoResultado::Correcto && m_enCurso != Borrado && m_visor == m_datosEnCurso)
            m_visor.clear();
        // m_enCurso is still set here, so anything the dialogue asks for from inside this call
        // joins the queue.
        m_dialogo.FinSecuenciaVisor();
        terminar();
        break;
    case ResetLector:
    case ResetTeclas:
        if (comprobar(u'C', rx, res) < 0) return;
        terminar();
        break;
    case Actividad:
        r = comprobar(u'L', rx, res);
        if (r < 0) return;
        // After a failure the state of the light is unknown, so the next request is sent even if
        // it repeats the last one.
        if (r != CodigoResultado::Correcto) m_actividadSabida = false;
        terminar();
        break;
    case Salidas: {
        r = comprobar(u'S', rx, res);
        if (r < 0) return;
        // the order counts as held only once the terminal took it
        if (r == CodigoResultado::Correcto) {
            // Rebuilds the mask with the highest bit first: "101" goes 1, 2, 5.
            int16_t msk = 0;
            for (const QChar c : m_datosEnCurso)
                msk = static_cast<int16_t>((msk << 1) | (c == u'1' ? 1 : 0));
            m_ultimaOrden = msk;
        }
        terminar();
        if (!std::exchange(m_salidasPropias, false)) m_maniobra.Responder(r);
        break;
    }
    }
    siguiente();
}

void SenelVN1::siguiente() {
    // An owner told just before may already have started a command.
    if (m_enCurso != Ninguna || m_cola.empty()) return;
    const Entrada e = m_cola.front();
    m_cola.pop_front();
    enviar(e);
}

// ---- polling ------------------------------------------------------------------------------

void SenelVN1::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (m_estado == Parando) {
        // No question is asked here: the poll cycle already under way simply goes on, so there are
        // never two.
        m_estado = Sondeando;
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    linea()->CerrarProtocolo(this);
    linea()->Pregunta2(m_tramaSondeo, m_cfg.TimeOut, 0, Variant(kCR), this);
}

void SenelVN1::tic() {
    // Works as a single shot; Respuesta2() arms the timer again after each answer.
    m_sondeo.setActivo(false);
    if (!linea()) return;
    linea()->Pregunta2(m_tramaSondeo, m_cfg.TimeOut, 0, Variant(kCR), this);
}

void SenelVN1::Respuesta2(const QString& rx, int16_t res) {
    if (!linea()) return;
    switch (m_estado) {
    case Parado:
        return;
    case Sondeando:
        linea()->CerrarProtocolo(this);
        m_sondeo.setActivo(true);
        break;
    case Parando:
        terminarParada();
        break;
    }
    // A stop does not by itself discard the answer in hand: it is still read unless the driver has
    // been ended.
    if (m_terminado) return;

    const std::optional<TramaVN1::Lectura> l =
        res == CodigoResultado::Correcto ? TramaVN1::AnalizarLectura(m_direccion, rx) : std::nullopt;
    if (!l) {
        m_tarjeta.clear();
        m_teclado.clear();
        m_leido = false;
        m_sinRespuesta = true;
        informarError(res != CodigoResultado::Correcto ? res : CodigoResultado::RespuestaInvalida);
        return;
    }
    if (std::exchange(m_sinRespuesta, false)) {
        // it may have been switched off or restarted: blank, keypad off, light off, relays off;
        // the outputs it held go again, so that lights and barrier are as the platform left them
        m_visor.clear();
        m_actividadSabida = false;
        // Set to 0 because the relays are taken to be off, so the same mask is not mistaken for
        // one still held. It is restored when the terminal accepts the order again; an order on
        // the line or queued takes precedence over the old one.
        const int16_t orden = std::exchange(m_ultimaOrden, int16_t(0));
        const bool otraOrden = m_enCurso == Salidas || std::any_of(m_cola.begin(), m_cola.end(), [](const Entrada& e) {
                                   return e.letra == u'S';
                               });
        if (orden != 0 && !otraOrden) pedir(Entrada{u'S', TramaVN1::Bits(orden), {}, true});
    }
    m_tarjeta = sinBlancosAlrededor(l->tarjeta);
    m_teclado = sinBlancosAlrededor(l->teclado);
    m_leido = true;
    informarLectura(LecturaPeso{l->estable, l->negativo, l->cero, l->peso});
    // Comes last because the dialogue reads the fields stored above. An owner that is not an
    // AmoTerminal gets readings but no dialogue.
    if (auto* plataforma = dynamic_cast<AmoTerminal*>(m_amo.get())) m_dialogo.Paso(*plataforma);
}
