/*
 * Drives the terminal over one line with two exchanges: commands, sent with Pregunta1 and answered
 * in Respuesta1, and polls, sent with Pregunta2 and answered in Respuesta2. A request stores its
 * data in members and goes through pedir, which serves it or marks it pending; servir builds the
 * frame, and m_enCurso tells Respuesta1 which answer is due. A finished command starts the next
 * pending one. Pauses kept in order by pausar hold back both commands and polls. WhoAmI(nb, true)
 * sets the address and reads the pauses, so it comes before any request.
 */
#include "terminals/wiftrf1.h"

#include "compat/trebuc/ficheroini.h"
#include "compat/trebuc/vbconv.h"
#include "devices/amoterminal.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/tramas.h"
#include "startup/almacenini.h"
#include "startup/procedimientos.h"
#include "terminals/tramatrf1.h"

#include <cmath>
#include <limits>
#include <utility>

using trebuc::Variant;

namespace {

constexpr int16_t kETX = 3;

QString ajustada(const QString& s) {
    return s.left(TramaTRF1::kLargoLinea).leftJustified(TramaTRF1::kLargoLinea, u' ');
}

QString sinBlancosAlrededor(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

// A pause's text: its leading number, whole; 0 when there is none or it is out of range.
int pausaDe(const QString& texto) {
    const double v = trebuc::Vb::roundHalfEven(Tramas::ValorNumerico(texto));
    return std::isfinite(v) && std::abs(v) <= std::numeric_limits<int32_t>::max() ? static_cast<int>(v) : 0;
}

struct ClavePausa {
    const char* clave;
    int WifTRF1::Pausas::*campo;
};
// leerPausas and guardarPausas both walk this table, so a new pause needs one row here to be read
// and saved.
constexpr ClavePausa kClaves[] = {
    {"Linea", &WifTRF1::Pausas::Linea},     {"Papel", &WifTRF1::Pausas::Papel},
    {"Flush", &WifTRF1::Pausas::Flush},     {"Display", &WifTRF1::Pausas::Display},
    {"Lectura", &WifTRF1::Pausas::Lectura},
};

} // namespace

// m_clock must be declared ahead of the timers and the dialogue, which are built with it.
WifTRF1::WifTRF1(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : IndicadorEnLinea(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_sondeo(m_clock),
      m_pausa(m_clock), m_dialogo(*this, m_clock) {
    m_sondeo.setIntervalo(kIntervaloSondeo);
    QObject::connect(&m_sondeo, &Temporizador::tic, &m_sondeo, [this] { tic(); });
}

WifTRF1::~WifTRF1() {
    m_sondeo.setActivo(false);
    m_pausa.stop();
}

// ---- configuration ------------------------------------------------------------------------

void WifTRF1::leerPausas() {
    FicheroIni ini;
    ini.Fichero = AlmacenIni::RutaFicheroPrincipal();
    ini.Seccion = QString::fromLatin1(kSeccionPausas);
    for (const ClavePausa& c : kClaves)
        m_pausas.*c.campo = pausaDe(ini.Valor(QString::fromLatin1(c.clave)));
}

void WifTRF1::guardarPausas() {
    FicheroIni ini;
    ini.Fichero = AlmacenIni::RutaFicheroPrincipal();
    ini.Seccion = QString::fromLatin1(kSeccionPausas);
    for (const ClavePausa& c : kClaves)
        ini.setValor(QString::fromLatin1(c.clave), QString::number(m_pausas.*c.campo));
}

void WifTRF1::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        guardarPausas();
        // Read before desactivar, so that what follows rests on the state at the time of the call:
        // only a terminal that was being polled is blanked and stopped.
        const bool sondeando = m_estado == Sondeando;
        desactivar();
        if (sondeando) {
            BorrarVisor();
            IndicarActividad(false);
            FreeRun(false);
        }
        return;
    }
    leerPausas();
    activar(nb);
    m_impresion.clear();
    m_impresoraEnCurso.set(nullptr);
    m_maniobra.Guardar(nullptr);
    const QString direccion = CaracterProtocolo(m_cfg.CaracteresProtocolo.section(QLatin1Char(','), 0, 0));
    m_direccion = direccion.isEmpty() ? QChar(0) : direccion.at(0);
    m_tramaLector = TramaTRF1::ComponerTrama(m_direccion, QStringLiteral("TDT"));
    m_dialogo.Activar(m_cfg);
    m_enCurso = Ninguna;
    m_leido = false;
    m_tarjetaLeida = false;
}

// ---- what the terminal reports ------------------------------------------------------------

Variant WifTRF1::Peso() const {
    // The poll answers bring no weight: 0 tells that the latest one was good, null that it failed
    // or that none has come yet.
    return m_leido ? Variant(int16_t(0)) : Variant::null();
}

Variant WifTRF1::Tarjeta() const {
    return m_leido ? Variant(m_tarjeta) : Variant::null();
}

// ---- requests -----------------------------------------------------------------------------

void WifTRF1::ImprimLin(int16_t, const QString& s, ControladorImpresora* amo) {
    pedirImpresion(amo, false, TramaTRF1::AjustarLinea(s));
}

void WifTRF1::ConfirmarImpresion(ControladorImpresora* amo) {
    pedirImpresion(amo, true, QString());
}

void WifTRF1::pedirImpresion(ControladorImpresora* amo, bool confirmar, const QString& renglon) {
    // a printer asking again before its former request went keeps only the newest
    for (PeticionImpresora& p : m_impresion) {
        // The renewed request keeps its place in the queue. A line and a confirmation of the same
        // printer are separate entries.
        if (p.dueno.get() == amo && p.confirmar == confirmar) {
            p.renglon = renglon;
            pedir(PImpresion);
            return;
        }
    }
    PeticionImpresora p;
    p.dueno.set(amo);
    p.confirmar = confirmar;
    p.renglon = renglon;
    m_impresion.push_back(std::move(p));
    pedir(PImpresion);
}

// Keeps one mask, so of several orders given before one is served only the latest goes out. The
// low four bits become one hexadecimal digit: 10 gives "A", sent as "RMA".
void WifTRF1::EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) {
    m_maniobra.Guardar(amo);
    m_digitoSalidas = QString::number(msk & 15, 16).toUpper();
    pedir(PSalidas);
}

void WifTRF1::ResetTarjeta() {
    if (m_tarjeta.isEmpty()) return;
    m_tarjeta.clear();
    pedir(PResetLector);
}

void WifTRF1::ResetTeclado(bool forzar) {
    if (m_acepto.Buffer().isEmpty() && !forzar) return;
    m_acepto.setBuffer(QString());
    pedir(PResetTeclado);
}

void WifTRF1::MostrarVisor(const QString& linea1, const QString& linea2, int16_t modo) {
    const QString l1 = ajustada(linea1), l2 = ajustada(linea2);
    // Compared after fitting, so texts that differ only past 20 characters or in trailing blanks
    // count as the same. With m_visorPedido false even equal lines go.
    if (m_visorPedido && l1 == m_visor1 && l2 == m_visor2 && modo == m_modo) return;
    m_visor1 = l1;
    m_visor2 = l2;
    m_modo = modo;
    m_visorPedido = true;
    pedir(PDisplay);
}

void WifTRF1::BorrarVisor() {
    // the terminal will show nothing: the next lines asked for go whatever they are
    m_visorPedido = false;
    pedir(PBorrado);
}

void WifTRF1::IndicarActividad(bool activo) {
    // m_actividadSabida is false while the state of the light is unknown, as after a failed
    // command; the order then goes even if it repeats the value.
    if (m_actividadSabida && activo == m_actividad) return;
    m_actividad = activo;
    m_actividadSabida = true;
    pedir(PActividad);
}

// ---- commands -----------------------------------------------------------------------------

void WifTRF1::pedir(Pendiente p) {
    if (libre())
        servir(p);
    else
        m_pendientes[p] = true;
}

void WifTRF1::servir(Pendiente p) {
    // Unmarked before sending: a request that is marked while this command runs stays marked and
    // is served afterwards.
    m_pendientes[p] = false;
    const int16_t espera = m_cfg.TimeOut, espera2 = m_cfg.TmOut_2;
    switch (p) {
    case PResetLector:
        enviar(ResetLector, QStringLiteral("TBT"), {}, espera2, 0);
        break;
    case PResetTeclado:
        enviar(ResetTeclas, QStringLiteral("KI0"), {}, espera2, 0);
        break;
    case PDisplay:
    case PBorrado:
        // taken off when the sequence starts, so that a request made during it is not lost
        m_pendientes[PDisplay] = m_pendientes[PBorrado] = false;
        m_visorFallido = false;
        // Starts a chain: Respuesta1 sends m_visor2 after this line, then the keypad mode when
        // m_modo is 1 or 2.
        if (p == PDisplay)
            enviar(Linea1, QStringLiteral("LV1"), m_visor1, espera, m_pausas.Display);
        else
            enviar(Borrado, QStringLiteral("LB3"), {}, espera, m_pausas.Display);
        break;
    case PImpresion: {
        if (m_impresion.empty()) break;
        PeticionImpresora p = std::move(m_impresion.front());
        m_impresion.pop_front();
        // One request goes at a time; the mark stays while others wait, so servirPendiente comes
        // back for them.
        m_pendientes[PImpresion] = !m_impresion.empty();
        m_impresoraEnCurso.set(p.dueno.get());
        if (p.confirmar) {
            enviar(Papel, QStringLiteral("PDP"), {}, espera, m_pausas.Papel);
        } else {
            m_renglon = p.renglon;
            // The size digit travels as letters, not as data: "1" and its text go as "PIG" and the
            // text. An empty line gives "PA1" with no data.
            enviar(Renglon, TramaTRF1::LetrasLinea(m_renglon), m_renglon.mid(1), espera2, m_pausas.Linea);
        }
        break;
    }
    case PSalidas:
        enviar(Salidas, QStringLiteral("RM") + m_digitoSalidas, {}, espera2, 0);
        break;
    case PActividad:
        enviar(Actividad, m_actividad ? QStringLiteral("LEA") : QStringLiteral("LEB"), {}, espera,
               m_pausas.Display);
        break;
    case NPendientes:
        break;
    }
}

// Begins a command. m_ultimaTrama is kept so that comprobar can send the same frame again, and
// m_enCurso is set before the pause, so it names the command while the frame still waits.
void WifTRF1::enviar(Orden orden, const QString& letras, const QString& datos, int16_t espera, int pausa) {
    m_reintentos = 0;
    m_ultimaTrama = TramaTRF1::ComponerTrama(m_direccion, letras, datos);
    m_enCurso = orden;
    if (!linea()) {
        // no line: the command fails as the line would fail it, never inside the request
        m_reintentos = kEnvios - 1;
        // comprobar's increment takes m_reintentos to kEnvios, so it gives up without resending.
        // The final true keeps a zero pause from running the action at once, so the requester
        // returns before its answer comes.
        pausar(
            0, [this] { Respuesta1(QString(), CodigoResultado::CanalNoDisponible); }, true);
        return;
    }
    pausar(pausa, [this, espera] {
        if (linea()) linea()->Pregunta1(m_ultimaTrama, espera, 0, Variant(kETX), this);
    });
}

// Runs accion after ms, one pause at a time. With a pause running or others queued it joins the
// end of the queue, which keeps frames in the order asked. Otherwise a zero pause acts at once,
// inside the call, unless diferir sends it through the timer.
void WifTRF1::pausar(int ms, std::function<void()> accion, bool diferir) {
    if (m_pausa.isActive() || !m_enEspera.empty()) {
        m_enEspera.push_back({ms, std::move(accion)});
        return;
    }
    if (ms <= 0 && !diferir) {
        accion();
        return;
    }
    m_pausa.start(std::max(ms, 0), [this, accion = std::move(accion)] {
        accion();
        finPausa();
    });
}

// Runs after a pause's action. Queued entries without a pause run one after another; the loop ends
// at one that starts the timer, or when an action starts a pause itself. The timer's callback
// returns here, so the queue drains in steps.
void WifTRF1::finPausa() {
    while (!m_pausa.isActive() && !m_enEspera.empty()) {
        Espera e = std::move(m_enEspera.front());
        m_enEspera.pop_front();
        if (e.ms <= 0) {
            e.accion();
        } else {
            m_pausa.start(e.ms, [this, accion = std::move(e.accion)] {
                accion();
                finPausa();
            });
        }
    }
    if (m_pausa.isActive()) return;
    // A poll put off goes before the pending commands. Its mark is cleared before tic, which may
    // set it again.
    if (std::exchange(m_sondeoAplazado, false)) tic();
    servirPendiente();
}

// Judges an answer for Respuesta1. It returns -1 when the frame has been sent again, and the
// caller must then change nothing and wait; otherwise the value is the final code. With conEstado
// false a matching answer passes whatever its status, for a caller that looks at the status
// itself.
int16_t WifTRF1::comprobar(const QString& patron, const QString& rx, int16_t res, bool conEstado) {
    int16_t codigo = res;
    if (res == CodigoResultado::Correcto) {
        const bool valida = conEstado ? TramaTRF1::RespuestaValida(m_direccion, patron, rx)
                                      : TramaTRF1::EstadoRespuesta(m_direccion, patron, rx).has_value();
        if (valida) {
            m_reintentos = 0;
            return CodigoResultado::Correcto;
        }
        codigo = CodigoResultado::RespuestaInvalida;
    }
    // enviar leaves the count at 0, so the frame goes kEnvios times at most, the first included.
    if (++m_reintentos >= kEnvios || !linea()) return codigo;
    linea()->CerrarProtocolo(this);
    linea()->Pregunta1(m_ultimaTrama, m_cfg.TmOut_2, 0, Variant(kETX), this);
    return -1;
}

void WifTRF1::terminar() {
    // Cleared first, so that an answer arriving from here on is dropped by Respuesta1.
    m_enCurso = Ninguna;
    if (linea()) linea()->CerrarProtocolo(this);
}

void WifTRF1::finDisplay() {
    // lines the terminal did not take go again at the next request, even the same ones
    if (std::exchange(m_visorFallido, false)) m_visorPedido = false;
    m_dialogo.FinSecuenciaVisor();
    terminar();
}

void WifTRF1::finConfirmacion(int16_t res) {
    // Ends the command before calling amo, so a request made from ImpresionConfirmada finds
    // m_enCurso already at Ninguna.
    terminar();
    if (ControladorImpresora* amo = m_impresoraEnCurso.tomar()) amo->ImpresionConfirmada(res);
}

// Moves the command in course one step on. Cases that send a further frame return at once, since
// the sequence is not over; those that finish reach servirPendiente. A failed TBT, KI0 or LB3 ends
// like a good one, with no report.
void WifTRF1::Respuesta1(const QString& rx, int16_t res) {
    int16_t r = 0;
    switch (m_enCurso) {
    case Ninguna:
        return;
    case Renglon:
        r = comprobar(m_renglon.isEmpty() ? QStringLiteral("PA1") : QStringLiteral("PI?"), rx, res);
        if (r < 0) return;
        terminar();
        if (ControladorImpresora* amo = m_impresoraEnCurso.tomar()) amo->Respuesta1(QString(), r);
        break;
    case Linea1:
        r = comprobar(QStringLiteral("LV1"), rx, res);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) m_visorFallido = true;
        // a failed first line does not stop the second
        if (linea()) linea()->CerrarProtocolo(this);
        enviar(Linea2, QStringLiteral("LV2"), m_visor2, m_cfg.TimeOut, m_pausas.Display);
        return;
    case Linea2:
        r = comprobar(QStringLiteral("LV2"), rx, res);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) m_visorFallido = true;
        if (m_modo == 1 || m_modo == 2) {
            if (linea()) linea()->CerrarProtocolo(this);
            enviar(ModoTeclado, m_modo == 1 ? QStringLiteral("K0F") : QStringLiteral("KXX"), {},
                   m_cfg.TimeOut, 0);
            return;
        }
        finDisplay();
        break;
    case ResetLector:
        if (comprobar(QStringLiteral("TBT"), rx, res) < 0) return;
        terminar();
        break;
    case Papel:
        // The status is left to the code below because this answer has three ends: no proper
        // answer gives its code, ACK goes on to PF0 or PF1, and another status is a failed print,
        // not tried again.
        r = comprobar(QStringLiteral("PDP"), rx, res, false);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) {
            finConfirmacion(r);
        } else if (TramaTRF1::EstadoRespuesta(m_direccion, QStringLiteral("PDP"), rx) ==
                   QChar(TramaTRF1::ACK)) {
            if (linea()) linea()->CerrarProtocolo(this);
            enviar(FinPapel, m_cfg.CortadorPapel != 0 ? QStringLiteral("PF1") : QStringLiteral("PF0"), {},
                   m_cfg.TmOut_2, m_pausas.Flush);
            return;
        } else {
            finConfirmacion(CodigoResultado::ImpresionFallida);
        }
        break;
    case FinPapel:
        r = comprobar(QStringLiteral("PF?"), rx, res);
        if (r < 0) return;
        finConfirmacion(r);
        break;
    case Salidas:
        r = comprobar(QStringLiteral("RM?"), rx, res);
        if (r < 0) return;
        terminar();
        m_maniobra.Responder(r);
        break;
    case Actividad:
        r = comprobar(QStringLiteral("LE?"), rx, res);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) m_actividadSabida = false;
        terminar();
        break;
    case Borrado:
        if (comprobar(QStringLiteral("LB3"), rx, res) < 0) return;
        finDisplay();
        break;
    case ModoTeclado:
        r = comprobar(QStringLiteral("K??"), rx, res);
        if (r < 0) return;
        if (r != CodigoResultado::Correcto) m_visorFallido = true;
        finDisplay();
        break;
    case ResetTeclas:
        if (comprobar(QStringLiteral("KI0"), rx, res) < 0) return;
        terminar();
        break;
    }
    servirPendiente();
}

void WifTRF1::servirPendiente() {
    if (!libre()) return;
    // The lowest value of Pendiente goes first, so the order of that enum is the priority. Just
    // one is served; the others wait for a later call.
    for (int p = 0; p < NPendientes; ++p) {
        if (m_pendientes[p]) {
            servir(static_cast<Pendiente>(p));
            return;
        }
    }
}

// ---- polling ------------------------------------------------------------------------------

void WifTRF1::FreeRun(bool start) {
    if (!start) {
        pedirParada();
        return;
    }
    if (m_estado == Parando) {
        m_estado = Sondeando; // the poll in flight goes on
        return;
    }
    if (!puedeArrancar()) return;
    m_estado = Sondeando;
    if (EnPausa()) {
        m_sondeoAplazado = true; // the terminal keeps its pause: the first poll follows it
        return;
    }
    linea()->CerrarProtocolo(this);
    linea()->Pregunta2(m_tramaLector, m_cfg.TimeOut, 0, Variant(kETX), this);
}

void WifTRF1::tic() {
    // The timer stays off until Respuesta2 starts it again, so the next timed poll waits for the
    // answer to this one.
    m_sondeo.setActivo(false);
    if (!linea()) return;
    if (m_pausa.isActive() || !m_enEspera.empty()) {
        // the terminal is given its pause whole: the poll follows it
        m_sondeoAplazado = true;
        return;
    }
    const int16_t dialogo = m_dialogo.Estado();
    // Validando polls the keypad each time. Teclado does so too, except that each kCadaLector-th
    // poll asks the reader. Other states ask the reader and restart the count.
    const bool datos = dialogo == DialogoTRF1::Validando || dialogo == DialogoTRF1::Teclado;
    if (!datos) m_sondeosTeclado = 0;
    // a driver who leaves during the keyed entry takes his card: the reader is asked now and then
    if (datos && (dialogo != DialogoTRF1::Teclado || ++m_sondeosTeclado % kCadaLector != 0))
        linea()->Pregunta2(TramaTRF1::ComponerTrama(m_direccion, QStringLiteral("KT0")), m_cfg.TimeOut, 0,
                           Variant(kETX), this);
    else
        pausar(m_pausas.Lectura, [this] {
            if (linea()) linea()->Pregunta2(m_tramaLector, m_cfg.TimeOut, 0, Variant(kETX), this);
        });
}

void WifTRF1::Respuesta2(const QString& rx, int16_t res) {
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
    if (m_terminado) return;

    const std::optional<TramaTRF1::RespuestaSondeo> r =
        res == CodigoResultado::Correcto ? TramaTRF1::LeerSondeo(m_direccion, rx) : std::nullopt;
    if (!r) {
        // The card held is forgotten, and Peso and Tarjeta give null until a poll is answered
        // well.
        m_tarjeta.clear();
        m_tarjetaLeida = false;
        m_leido = false;
        m_sinRespuesta = true;
        informarError(res != CodigoResultado::Correcto ? res : CodigoResultado::RespuestaInvalida);
        return;
    }
    if (std::exchange(m_sinRespuesta, false)) {
        // it may have been switched off or restarted: blank, keypad closed, light off
        m_visorPedido = false;
        m_actividadSabida = false;
    }
    if (r->letras == QLatin1String("TDT")) {
        m_tarjeta = sinBlancosAlrededor(r->datos);
        // Set even when the reader sent only blanks: the empty m_tarjeta is then a reading, not
        // the lack of one.
        m_tarjetaLeida = true;
    } else {
        m_acepto.setBuffer(r->datos);
    }
    m_leido = true;
    informarLectura(LecturaPeso{true, false, true, 0.0f});
    // Goes last, when card, keys and m_leido are up to date. With an m_amo that is no AmoTerminal
    // the dialogue does not advance.
    if (auto* plataforma = dynamic_cast<AmoTerminal*>(m_amo.get())) m_dialogo.Paso(*plataforma);
}
