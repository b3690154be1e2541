/*
 * Holds a numbered dialogue with the indicator over one line, one exchange at a time. m_paso tells
 * which answer is awaited: polling answers enter through Respuesta2 and answers to one-shot
 * commands through Respuesta1, and both dispatch on the step to send the next frame or close the
 * exchange. m_sondeo is separate and records whether the owner wants polling, so a start or stop
 * can be asked for in mid-exchange and take effect when it ends. WhoAmI has to come first, since
 * it obtains the line.
 */
#include "devices/drivers/ie152.h"

#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"
#include "devices/reservadispositivos.h"
#include "startup/configdispositivos.h"

#include <QRandomGenerator>

using trebuc::Variant;

namespace {
const Variant kSinFin;                   // send-only, or a fixed length
const Variant kFinCR(int16_t(13));       // the reply ends at CR
constexpr int16_t kMinimoDescarga = 2;   // the download answer holds at least this before its CR
} // namespace

ie152::ie152(ReservaDispositivos& reserva, trebuc::Clock* clock)
    : m_reserva(reserva), m_clock(clock ? clock : &trebuc::Clock::current()), m_aplazada(m_clock) {}

ie152::~ie152() {
    // The deferred question captures this, so its timer is stopped before the object goes.
    m_aplazada.stop();
    if (m_linea) {
        m_linea->SuprimirPendientes(this);
        m_linea = nullptr;
        m_reserva.LiberarCanal(m_canalObtenido);
    }
}

// ---- contract ------------------------------------------------------------------------------

void ie152::WhoAmI(int16_t nb, bool vivo) {
    if (!vivo) {
        // Finishing does not free the line here: an exchange under way first runs to its end, and
        // the destructor gives the channel back.
        m_terminado = true;
        if (m_sondeo != Inactivo) FreeRun(false);
        return;
    }
    const std::vector<CfgIndicador>& tabla = CfgIndicadores();
    // A number outside the table gives a default record instead of reading past its end.
    m_cfg = nb >= 0 && static_cast<size_t>(nb) < tabla.size() ? tabla[static_cast<size_t>(nb)] : CfgIndicador{};
    m_amo.set(nullptr);
    m_duenoImpresion.set(nullptr);
    m_duenoDescarga.set(nullptr);
    m_duenoBorrado.set(nullptr);
    m_nb = nb;
    m_protocolo.setSecuencia(static_cast<int>(QRandomGenerator::global()->bounded(256)));
    m_protocolo.OlvidarAceptada();
    if (m_linea) { // activated twice: the first line goes back
        m_linea->SuprimirPendientes(this);
        m_linea = nullptr;
        m_reserva.LiberarCanal(m_canalObtenido);
    }
    m_linea = m_reserva.ObtenerCanal(m_cfg.Canal);
    // The channel is remembered apart from m_cfg because a second activation overwrites m_cfg
    // before the old line is given back; freeing m_cfg.Canal there would name the new channel.
    m_canalObtenido = m_linea ? m_cfg.Canal : int16_t(-1);
    m_protocolo.setDirecciones(CanalComunicacion::LeerCfgCanal(m_cfg.Canal).Direccion, m_cfg.Direccion);
    m_paso = SinIntercambio;
    calcularSelector();
}

void ie152::calcularSelector() {
    if (m_cfg.Modelo != 21) {
        m_selector = 3;
        return;
    }
    m_selector = 0;
    const std::vector<CfgImpresora>& impresoras = CfgImpresoras();
    // The first printer assigned to this indicator decides, and later ones are not looked at. If
    // none is assigned, the selector stays 0.
    for (int16_t i = 0; i <= UltimaImpresora() && static_cast<size_t>(i) < impresoras.size(); ++i) {
        const CfgImpresora& p = impresoras[static_cast<size_t>(i)];
        if (p.Indicador != m_nb) continue;
        m_selector = p.Tipo == QStringLiteral("Térmica") ? 3 : 1;
        return;
    }
}

void ie152::FreeRun(bool start) {
    if (!start) {
        // A stop only marks the wish. The answer to the exchange under way, or the end of a
        // one-shot command, turns Parando into Inactivo.
        if (m_sondeo == EnMarcha) m_sondeo = Parando;
        return;
    }
    // a finished driver is never started again; without a line there is nothing to poll
    if (m_terminado || !m_linea) return;
    // A start during Parando only restores EnMarcha: an exchange is still open, so sending another
    // question here would overlap it. terminarIntercambio sees the change and polls on.
    const Sondeo antes = m_sondeo;
    m_sondeo = EnMarcha;
    // a one-shot exchange under way starts the polling when it ends
    if (antes == Inactivo && m_paso == SinIntercambio) enviarSondeo(false);
}

int16_t ie152::ResultOpn() const {
    return m_linea ? m_linea->ResultOpn() : CodigoResultado::CanalNoDisponible;
}

bool ie152::Zombi() const {
    // The three conditions go together: a finished driver with an answer still awaited is not yet
    // a zombie.
    return m_paso == SinIntercambio && m_sondeo == Inactivo && m_terminado;
}

void ie152::preguntar(int cola, const QString& s, int16_t t, int16_t w, const Variant& e) {
    if (!m_linea) return;
    // If a download closes at 1000 ms, the quiet lasts until 1020, and a question made at 1005 is
    // held back for 15 ms. The step has already been set by the caller, so the driver counts as
    // busy meanwhile.
    const qint64 resta = m_silencioHasta - m_clock->nowMs();
    if (resta <= 0) {
        if (cola == 1)
            m_linea->Pregunta1(s, t, w, e, this);
        else
            m_linea->Pregunta2(s, t, w, e, this);
        return;
    }
    // The arguments are captured by value since the caller's strings are gone when the timer
    // fires, and the line is tested again at that moment.
    m_aplazada.start(resta, [this, cola, s, t, w, e] {
        if (!m_linea) return;
        if (cola == 1)
            m_linea->Pregunta1(s, t, w, e, this);
        else
            m_linea->Pregunta2(s, t, w, e, this);
    });
}

// ---- weight polling --------------------------------------------------------------------------

void ie152::enviarSondeo(bool cerrar) {
    // Pass true when the previous polling exchange is still open on the line, and false when
    // starting from idle.
    if (cerrar) m_linea->CerrarProtocolo(this);
    if (m_nwProto) {
        m_paso = PesoPreguntado;
        preguntar(2, m_protocolo.Construir(ProtocoloIE152::PesoPorPregunta), m_cfg.TimeOut, 0, kFinCR);
    } else {
        m_paso = PesoPedido;
        preguntar(2, m_protocolo.Construir(ProtocoloIE152::PesoConAcuse), m_cfg.TimeOut, kLargoRespuestaPeso,
                  kSinFin);
    }
}

void ie152::escuchar() {
    m_paso = Escuchando;
    m_linea->MismaPreg2(QString(), m_cfg.TimeOut, 0, kFinCR, this);
}

// Used before leaving the acknowledged variant's exchange, so that a weight frame still on its way
// is not mistaken for the answer to the next command.
void ie152::drenar() {
    m_paso = Drenando;
    m_linea->MismaPreg2(QString(), kEsperaDrenaje, 0, kFinCR, this);
}

void ie152::acusarSondeo(Paso siguiente) {
    m_paso = siguiente;
    m_linea->MismaPreg2(m_protocolo.Construir(ProtocoloIE152::Acuse), m_cfg.TimeOut, 0, kSinFin, this);
}

void ie152::Respuesta2(const QString& rx, int16_t res) {
    if (!m_linea) return;
    if (res == CodigoResultado::Correcto) m_reintentos = 0;
    switch (m_paso) {
    case PesoPedido:
        respuestaPeso(rx, res);
        return;
    case Escuchando:
        escuchado(rx, res);
        return;
    // The result of sending the acknowledgement is not examined. A pending stop or ticket line
    // goes through draining first, while plain polling asks again at once.
    case AcuseEnviado:
        if (m_sondeo == Parando || m_impresionPendiente)
            drenar();
        else if (m_sondeo == EnMarcha)
            enviarSondeo(true);
        else
            terminarIntercambio();
        return;
    case Drenando:
        if (res == CodigoResultado::Correcto)
            acusarSondeo(AcuseDrenando); // acknowledged unread: only silence ends the exchange
        else if (res == CodigoResultado::SinRespuesta)
            terminarIntercambio();
        else
            drenar();
        return;
    case AcuseDrenando:
        drenar();
        return;
    case PesoPreguntado:
        preguntado(rx, res);
        return;
    default:
        return;
    }
}

// The answer to request 48: the indicator's acknowledgement, then its weight frame.
void ie152::respuestaPeso(const QString& rx, int16_t res) {
    // After a failed answer a running driver does not repeat the request but listens, as the
    // weight frame may still arrive.
    if (res != CodigoResultado::Correcto) {
        if (informarError(res)) return;
        escuchar();
        return;
    }
    int comando = 0;
    QString datos;
    // The 43 characters are split in two: the head must be a new acknowledgement without data, and
    // what follows is handed on as if it had been heard by itself. escuchado does not look at
    // m_paso, so it can be called from this step.
    if (m_protocolo.Leer(rx.left(ProtocoloIE152::kLargoSinDatos), comando, datos) == ProtocoloIE152::Nueva &&
        datos.isEmpty() && comando == ProtocoloIE152::Acuse)
        escuchado(rx.right(kLargoRespuestaPeso - ProtocoloIE152::kLargoSinDatos), CodigoResultado::Correcto);
    else
        escuchar(); // the weight frame may still come on its own
}

void ie152::escuchado(const QString& rx, int16_t res) {
    if (res != CodigoResultado::Correcto) {
        if (informarError(res)) return;
        // a ticket line must not wait on an indicator that has gone silent
        if (m_impresionPendiente)
            terminarIntercambio();
        else
            enviarSondeo(true);
        return;
    }
    int comando = 0;
    QString datos;
    switch (m_protocolo.Leer(rx, comando, datos)) {
    case ProtocoloIE152::Repetida:
        acusarSondeo(AcuseEnviado); // acknowledged again, reported once
        return;
    case ProtocoloIE152::Nueva:
        // On success informarPeso has already sent the acknowledgement and changed the step, so
        // listening again here would undo it. A frame with unreadable data falls through and is
        // not acknowledged.
        if (comando == ProtocoloIE152::PesoConAcuse && informarPeso(datos)) return;
        break;
    default:
        break;
    }
    escuchar();
}

// The answer to request 59: the weight frame alone; a repetition is reported too.
void ie152::preguntado(const QString& rx, int16_t res) {
    bool leida = false;
    if (res == CodigoResultado::Correcto) {
        int comando = 0;
        QString datos;
        const ProtocoloIE152::Resultado r = m_protocolo.Leer(rx, comando, datos);
        if ((r == ProtocoloIE152::Repetida || r == ProtocoloIE152::Nueva) && comando == ProtocoloIE152::PesoPorPregunta)
            leida = informarPeso(datos);
        // A frame that arrived but held no usable reading is reported to the owner as an invalid
        // answer, not as the line's Correcto.
        if (!leida) res = CodigoResultado::RespuestaInvalida;
    }
    if (!leida && informarError(res)) return;
    // RefresError or RefresVisor may lead the owner to call back into the driver; if that moved
    // the step, the code below would act on an exchange that is no longer current.
    if (m_paso != PesoPreguntado) return; // the owner's call changed the course
    // a stop takes effect here, as it does after the acknowledgement of the other variant
    if (m_terminado || m_impresionPendiente || m_sondeo != EnMarcha)
        terminarIntercambio();
    else
        enviarSondeo(true);
}

// Reports the reading of a weight frame (and acknowledges it in the acknowledged variant);
// false when the data hold no complete reading.
bool ie152::informarPeso(const QString& datos) {
    const std::optional<ProtocoloIE152::Lectura> l = ProtocoloIE152::LeerPeso(datos);
    if (!l) return false;
    // A finished driver tells its owner nothing, but the frame is still acknowledged below, so the
    // dialogue can drain in order.
    if (!m_terminado) {
        if (AmoIndicador* amo = m_amo.get()) amo->RefresError(m_nb, CodigoResultado::Correcto);
        // The owner is fetched again because the call before may have replaced or removed it.
        if (AmoIndicador* amo = m_amo.get()) amo->RefresVisor(l->estable, l->negativo, l->cero, l->peso, m_nb);
    }
    if (!m_nwProto) acusarSondeo(AcuseEnviado);
    return true;
}

// Reports a failed exchange. A stopping (or finished) driver ends its exchange here: true then,
// and the caller sends nothing more.
bool ie152::informarError(int16_t res) {
    const bool fin = m_sondeo == Parando || m_terminado;
    // The state is put to idle before the owner is called, so a FreeRun(true) from inside
    // RefresError starts a new poll at once.
    if (fin) {
        m_linea->CerrarProtocolo(this);
        m_paso = SinIntercambio;
        m_sondeo = Inactivo;
    }
    if (m_terminado) {
        m_linea->SuprimirPendientes(this);
    } else if (AmoIndicador* amo = m_amo.get()) {
        amo->RefresError(m_nb, res);
    }
    // m_paso is tested again because the owner may have started an exchange during RefresError;
    // the ticket line then keeps waiting.
    if (fin && m_linea && m_paso == SinIntercambio && m_impresionPendiente && !m_terminado) enviarLinea();
    return fin;
}

void ie152::terminarIntercambio() {
    m_linea->CerrarProtocolo(this);
    m_paso = SinIntercambio;
    // running here means the owner started the driver again while it drained: it polls on
    const bool seguir = m_sondeo == EnMarcha;
    m_sondeo = Inactivo;
    if (m_terminado) {
        m_linea->SuprimirPendientes(this);
    } else if (m_impresionPendiente) {
        enviarLinea();
    } else if (seguir) {
        m_sondeo = EnMarcha;
        enviarSondeo(false);
    }
}

// ---- printing --------------------------------------------------------------------------------

void ie152::ImprimLin(int16_t /*can*/, const QString& s, ControladorImpresora* amo) {
    m_duenoImpresion.set(amo);
    // The text is stored escaped but not framed: the frame is built when the line is sent, so a
    // line that waited takes the sequence number current at that moment.
    m_lineaPendiente = ProtocoloIE152::EscaparTexto(s);
    if (!m_linea) { // nothing to print on
        if (ControladorImpresora* d = m_duenoImpresion.tomar()) d->Respuesta1(QString(), CodigoResultado::CanalNoDisponible);
        return;
    }
    // Any exchange under way, polling or one-shot, makes the line wait; sending it now would
    // change m_paso beneath the answer still to come.
    if (m_paso == SinIntercambio)
        enviarLinea();
    else
        m_impresionPendiente = true;
}

void ie152::ConfirmarImpresion(ControladorImpresora* amo) {
    if (amo) amo->ImpresionConfirmada(CodigoResultado::Correcto);
}

void ie152::enviarLinea() {
    m_reintentos = 0;
    // The whole frame is kept so that repetirOrden can send it unchanged. The printer selector
    // goes ahead of the text.
    m_ultimaTrama = m_protocolo.Construir(ProtocoloIE152::ImprimirLinea,
                                          Utilidades::CerosIzquierda(m_selector, 2) + m_lineaPendiente);
    m_paso = LineaEnviada;
    preguntar(1, m_ultimaTrama, m_cfg.TmOut_2, ProtocoloIE152::kLargoSinDatos, kSinFin);
}

// The same frame again, with the same sequence number, while sendings remain; false when
// they are used up.
bool ie152::repetirOrden(int16_t largo, const Variant& fin) {
    Utilidades::SumaUno(m_reintentos);
    // The count is 0 at the first sending. Three failures raise it to 1, 2 and 3 and repeat the
    // frame; the fourth makes it 4 and gives up, after four sendings in all.
    if (m_reintentos >= kEnviosOrden) return false;
    m_linea->MismaPreg1(m_ultimaTrama, m_cfg.TimeOut, largo, fin, this);
    return true;
}

void ie152::respuestaLinea(const QString& rx, int16_t res) {
    int16_t codigo = res;
    if (res == CodigoResultado::Correcto) {
        int comando = 0;
        QString datos;
        // Only a new, empty acknowledgement counts as printed. Other frames use up a sending just
        // as a time-out does, and the last one is reported as an invalid answer.
        if (m_protocolo.Leer(rx, comando, datos) == ProtocoloIE152::Nueva && datos.isEmpty() &&
            comando == ProtocoloIE152::Acuse) {
            m_reintentos = 0;
            finLinea(CodigoResultado::Correcto);
            return;
        }
        codigo = CodigoResultado::RespuestaInvalida;
    }
    if (!repetirOrden(ProtocoloIE152::kLargoSinDatos, kSinFin)) finLinea(codigo);
}

void ie152::finLinea(int16_t codigo) {
    // The flag and the step are cleared before the owner is called, because its next ImprimLin
    // must find the driver idle to send straight away.
    m_impresionPendiente = false;
    ControladorImpresora* dueno = m_duenoImpresion.tomar();
    m_paso = SinIntercambio;
    // the printer sends its next line from inside this call; it goes out after this question
    if (dueno) dueno->Respuesta1(QString(), codigo);
    // The owner's call may have changed the line, so the pointer is tested again before use.
    if (!m_linea) return;
    m_linea->CerrarProtocolo(this);
    alQuedarLibre();
}

// A one-shot exchange has ended: what waited for it goes out.
void ie152::alQuedarLibre() {
    // If the owner has already started something from inside its call, the step is no longer idle
    // and there is nothing to resume.
    if (m_paso != SinIntercambio || !m_linea) return;
    if (!m_terminado && m_impresionPendiente) {
        enviarLinea();
        return;
    }
    if (!m_terminado && m_sondeo == EnMarcha) {
        enviarSondeo(false);
        return;
    }
    // Reached when polling was not wanted or a stop came during the command: no polling answer
    // will arrive to complete that stop, so it is completed here.
    m_sondeo = Inactivo;
    if (m_terminado) m_linea->SuprimirPendientes(this);
}

// ---- stored weighings ------------------------------------------------------------------------

void ie152::RecuPesadas(DestinoPesadas* amo) {
    if (!m_linea) {
        if (amo) amo->ExplotarPesada(QString(), CodigoResultado::CanalNoDisponible);
        return;
    }
    // A request made while an exchange is open, polling included, is dropped without a call to
    // amo, so the caller has to make it from an idle driver.
    if (m_paso != SinIntercambio) return;
    m_duenoDescarga.set(amo);
    m_reintentos = 0;
    m_ultimaTrama = m_protocolo.Construir(ProtocoloIE152::Pesadas);
    m_paso = PesadasPedidas;
    preguntar(1, m_ultimaTrama, m_cfg.TimeOut, kMinimoDescarga, kFinCR);
}

void ie152::BorrarPesadas(DestinoPesadas* amo) {
    if (!m_linea) {
        if (amo) amo->Respuesta1(QString(), CodigoResultado::CanalNoDisponible);
        return;
    }
    // The same rule as for the download: the driver must be idle, or the request is dropped
    // without a call.
    if (m_paso != SinIntercambio) return;
    m_duenoBorrado.set(amo);
    m_reintentos = 0;
    m_ultimaTrama = m_protocolo.Construir(ProtocoloIE152::BorrarPesadas);
    m_paso = BorradoPedido;
    preguntar(1, m_ultimaTrama, m_cfg.TimeOut, ProtocoloIE152::kLargoSinDatos, kSinFin);
}

void ie152::Respuesta1(const QString& rx, int16_t res) {
    if (!m_linea) return;
    switch (m_paso) {
    case LineaEnviada:
        respuestaLinea(rx, res);
        return;
    case PesadasPedidas:
        respuestaDescarga(rx, res);
        return;
    case EscuchandoPesada:
        if (res != CodigoResultado::Correcto) {
            cortarDescarga(res);
            return;
        }
        m_reintentos = 0;
        tramaPesada(rx);
        return;
    // Once the acknowledgement has gone out the driver listens for the next weighing; the request
    // itself is not sent again.
    case AcusePesada:
        if (res != CodigoResultado::Correcto) {
            cortarDescarga(res);
            return;
        }
        m_reintentos = 0;
        escucharPesada();
        return;
    case AcuseFin:
        if (res != CodigoResultado::Correcto) {
            cortarDescarga(res);
            return;
        }
        m_reintentos = 0;
        finDescarga();
        return;
    case BorradoPedido:
        respuestaBorrado(rx, res);
        return;
    default:
        return;
    }
}

// The answer to the download request: the acknowledgement, and with it perhaps the first
// stored weighing.
void ie152::respuestaDescarga(const QString& rx, int16_t res) {
    if (res != CodigoResultado::Correcto) {
        if (!repetirOrden(kMinimoDescarga, kFinCR)) cortarDescarga(res);
        return;
    }
    m_reintentos = 0;
    int comando = 0;
    QString datos;
    // The head is checked as the acknowledgement and the rest is tried as a stored weighing. If
    // the rest is no such frame, tramaPesada simply goes on listening.
    if (m_protocolo.Leer(rx.left(ProtocoloIE152::kLargoSinDatos), comando, datos) == ProtocoloIE152::Nueva &&
        comando == ProtocoloIE152::Acuse && datos.isEmpty())
        tramaPesada(rx.mid(ProtocoloIE152::kLargoSinDatos));
    else
        escucharPesada();
}

void ie152::tramaPesada(const QString& f) {
    int comando = 0;
    QString datos;
    const ProtocoloIE152::Resultado r = m_protocolo.Leer(f, comando, datos);
    // A repeated frame is acknowledged again, with the step its command calls for, but the owner
    // does not get the weighing twice.
    if (r == ProtocoloIE152::Repetida && comando == ProtocoloIE152::FinPesadas) {
        acusarOrden(AcuseFin);
    } else if (r == ProtocoloIE152::Repetida && comando == ProtocoloIE152::Pesadas) {
        acusarOrden(AcusePesada); // delivered already
    } else if (r == ProtocoloIE152::Nueva &&
               (comando == ProtocoloIE152::FinPesadas || comando == ProtocoloIE152::Pesadas)) {
        // An end frame and a weighing frame without data both give an empty line, which the owner
        // receives with Correcto as the end of the download.
        const QString linea = comando == ProtocoloIE152::FinPesadas ? QString() : datos;
        // The acknowledgement is sent before the owner handles the weighing, so the indicator does
        // not wait for that work.
        acusarOrden(linea.isEmpty() ? AcuseFin : AcusePesada);
        if (DestinoPesadas* d = m_duenoDescarga.get()) d->ExplotarPesada(linea, CodigoResultado::Correcto);
    } else {
        escucharPesada();
    }
}

void ie152::escucharPesada() {
    m_paso = EscuchandoPesada;
    m_linea->MismaPreg1(QString(), m_cfg.TimeOut, 0, kFinCR, this);
}

void ie152::acusarOrden(Paso siguiente) {
    m_paso = siguiente;
    m_linea->MismaPreg1(m_protocolo.Construir(ProtocoloIE152::Acuse), m_cfg.TimeOut, 0, kSinFin, this);
}

void ie152::cortarDescarga(int16_t codigo) {
    // An interrupted download also gives the owner an empty line, but with the failure code in
    // place of Correcto.
    DestinoPesadas* dueno = m_duenoDescarga.tomar();
    m_paso = SinIntercambio;
    if (dueno) dueno->ExplotarPesada(QString(), codigo);
    if (!m_linea) return;
    m_linea->CerrarProtocolo(this);
    alQuedarLibre();
}

void ie152::finDescarga() {
    m_paso = SinIntercambio;
    // The owner is dropped without a call, as tramaPesada has already given it the empty closing
    // line.
    m_duenoDescarga.set(nullptr);
    m_linea->CerrarProtocolo(this);
    // the indicator gets a short quiet before the next question
    m_silencioHasta = m_clock->nowMs() + kPausaFinDescarga;
    alQuedarLibre();
}

void ie152::respuestaBorrado(const QString& rx, int16_t res) {
    if (res != CodigoResultado::Correcto) {
        if (!repetirOrden(ProtocoloIE152::kLargoSinDatos, kSinFin)) finBorrado(res);
        return;
    }
    m_reintentos = 0;
    int comando = 0;
    QString datos;
    const ProtocoloIE152::Resultado r = m_protocolo.Leer(rx, comando, datos);
    // The step stays at BorradoPedido, so a later answer is still taken as the one to the erase
    // request.
    if (r == ProtocoloIE152::Ajena) return; // another indicator's: the line asks again
    finBorrado(r == ProtocoloIE152::Nueva && datos.isEmpty() && comando == ProtocoloIE152::Acuse
                   ? CodigoResultado::Correcto
                   : CodigoResultado::RespuestaInvalida);
}

void ie152::finBorrado(int16_t codigo) {
    // The owner is taken out first, so a new erasure requested from inside its call can register
    // its own without being cleared afterwards.
    DestinoPesadas* dueno = m_duenoBorrado.tomar();
    m_paso = SinIntercambio;
    if (dueno) dueno->Respuesta1(QString(), codigo);
    if (!m_linea) return;
    m_linea->CerrarProtocolo(this);
    alQuedarLibre();
}
