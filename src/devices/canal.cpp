/*
 * Runs question-and-answer exchanges over a serial port as a state machine held in m_estado. A
 * question enters a queue through preguntar, servir writes its text, finEnvio closes the sending
 * and arms the reception, and responder frees the line and hands the result to the owner. Each
 * step is driven either by a report of the port or by m_clk, whose single tick handler reads
 * m_estado to know which wait has ended. For that reason state and timer must change together, and
 * anything that can call back into the line comes last in its method.
 */
#include "devices/canal.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "devices/codigoresultado.h"
#include "devices/trafficmonitor.h"

using trebuc::Variant;

namespace {
// Characters taken from the port at a time while a reply is gathered.
constexpr qint64 kLectura = 4096;

TrafficMonitor& visor() { return TrafficMonitor::current(); }
QString texto(const QByteArray& bytes) { return trebuc::Cp1252::decode(bytes); }
} // namespace

// m_clk is built from m_clock, not from the argument, which may be null; m_clock must therefore
// stay declared before m_clk in the class.
canal::canal(std::unique_ptr<ports::SerialTransport> puerto, trebuc::Clock* clock)
    : LineaConColas(clock),
      m_puerto(puerto ? std::move(puerto) : ports::SerialTransport::create()),
      m_clock(clock ? clock : &trebuc::Clock::current()),
      m_clk(m_clock) {
    m_puerto->setListener(this);
}

canal::~canal() {
    // Timers stop and the port closes while the listener is still set; only then is the port's
    // pointer to this object removed, before the members go.
    Descargar();
    m_puerto->setListener(nullptr);
}

void canal::Cargar() {
    m_resultOpn = CodigoResultado::AperturaEnCurso;
    m_estado = Libre;
    m_colas.clear();
    abrirLinea();
    // 9600 baud gives 10 ms a character and 1200 baud gives 80. The value is computed here only,
    // so Abrir goes on with the one already held.
    m_tiempoCaracter = TiempoCaracter(LeerCfgCanal(m_canalUso).Parametros);
}

void canal::Descargar() {
    m_clk.stop();
    m_despacho.stop();
    cerrarPuerto();
}

// ---- opening and closing -------------------------------------------------------------------

void canal::abrirLinea() {
    m_resultOpn = CodigoResultado::AperturaEnCurso;
    visor().Display(QStringLiteral("(abrir canal: "), 0);
    if (m_puerto->isOpen()) cerrarPuerto();
    const CfgCanal cfg = LeerCfgCanal(m_canalUso);
    const auto ajustes = ports::SerialSettings::parse(cfg.Parametros);
    // Settings that do not parse leave ajustes empty, and the port is then never asked to open.
    const bool abierto = ajustes && m_puerto->open(cfg.Puerto, *ajustes);
    // A setting the port did not take is told, whether it stopped the opening or not.
    const QString aviso = ajustes ? m_puerto->settingsNotTaken() : QString();
    if (!abierto) {
        m_resultOpn = CodigoResultado::CanalNoDisponible;
        if (!aviso.isEmpty())
            visor().DisplayCrLf(aviso + QStringLiteral(" res:") + Utilidades::EnteroATexto(m_resultOpn) +
                                    QLatin1Char(')'),
                                0);
        return;
    }
    // enviar accepts a text only in Libre or Preparada, so a successful opening also ends whatever
    // state the line was in.
    m_estado = Libre;
    m_resultOpn = CodigoResultado::Correcto;
    // Characters received before this point answer no question of this opening.
    m_puerto->clearInput();
    visor().DisplayCrLf((aviso.isEmpty() ? QString() : aviso + QLatin1Char(' ')) + QStringLiteral("res:") +
                            Utilidades::EnteroATexto(m_resultOpn) + QLatin1Char(')'),
                        0);
}

void canal::cerrarPuerto() { m_puerto->close(); }

void canal::Abrir() {
    // A tick left over from the former exchange would otherwise be taken for one of the next.
    m_clk.stop();
    m_estado = Libre;
    m_colas.clear();
    m_textoEnvio.clear();
    abrirLinea();
}

void canal::cerrar() { cerrarPuerto(); }

// ---- questions -----------------------------------------------------------------------------

void canal::Pregunta1(const QString& s, int16_t t, int16_t w, const Variant& e, int16_t o, ClienteCanal* f) {
    preguntar(1, s, t, w, e, o, f);
}

void canal::Pregunta2(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    preguntar(2, s, t, w, e, 0, f);
}

void canal::preguntar(int q, const QString& s, int16_t t, int16_t w, const Variant& e, int16_t o, ClienteCanal* f) {
    // A negative pause becomes 0, which enviar takes as sending the whole text at once. Preparada
    // is set only from Libre, so a question added during an exchange does not disturb its state.
    if (m_colas.add(q, s, t, w, e, std::max<int16_t>(o, 0), f) == 1 && m_estado == Libre) m_estado = Preparada;
    programarDespacho();
}

bool canal::enReposo() const { return m_estado == Libre; }
bool canal::preparada() const { return m_estado == Preparada; }
void canal::ponerPreparada() { m_estado = Preparada; }

// Drops the exchange in progress without answering. Once the state is Preparada, a late
// end-of-sending report is ignored by serialOutputEmpty.
void canal::abandonarIntercambio() {
    if (m_estado == Transmitiendo || m_estado == Recibiendo || m_estado == Pausa) {
        m_clk.stop();
        m_textoEnvio.clear();
        m_estado = Preparada;
    }
}

void canal::servir(int q) {
    bool fallo = false;
    // finEnvio waits while characters remain to be sent, so a leftover text would keep the
    // listen-only and failure paths from finishing.
    m_textoEnvio.clear();
    if (m_resultOpn != CodigoResultado::Correcto) {
        abrirLinea();
        fallo = m_resultOpn != CodigoResultado::Correcto;
    }
    // The question is taken even when the port did not open, so that the failure has a question to
    // be answered to.
    const PreguntaCanal p = m_colas.serve(q);
    if (m_resultOpn == CodigoResultado::Correcto) {
        if (p.Texto.isEmpty()) {
            finEnvio(CodigoResultado::Correcto); // listen only
            return;
        }
        fallo = enviar(p.Texto, p.PausaCaracter) != 0;
    }
    if (fallo) {
        // Each refusal, whatever its code, ends the same way: after PausaFallo (500 ms) the tick
        // answers NoTransmitido. The pause also keeps a failing port from being tried again at
        // once.
        m_estado = Pausa;
        m_clk.start(PausaFallo, [this] { ticReloj(); });
    }
}

// 0 when the text went out, else why not: 1 port closed, 3 no room in the output buffer,
// 4 line busy.
int canal::enviar(const QString& s, int16_t pausa) {
    if (!m_puerto->isOpen()) return 1;
    // One character is one byte on the line, so the text size counts as bytes. The whole text must
    // fit even when it goes out character by character.
    if (m_puerto->bytesToWrite() + s.size() > m_puerto->outputBufferSize()) return 3;
    if (m_estado != Libre && m_estado != Preparada) return 4;
    m_clk.stop();
    if (TrafficMonitor::active()) visor().Display(s + QStringLiteral("  ("), TrafficMonitor::Magenta);
    int tiempo;
    QString primero;
    // With a pause only the first character is written now, and the timer is the gap before the
    // next. Without one the timer is the limit for the whole text: 10 characters at 10 ms give 10
    // x 10 + 500 = 600 ms.
    if (pausa != 0) {
        m_textoEnvio = s;
        m_posicion = 1;
        m_pausaCaracter = pausa;
        primero = s.left(1);
        tiempo = pausa;
    } else {
        m_textoEnvio.clear();
        m_posicion = 0;
        primero = s;
        tiempo = TiempoEnvio(s.size(), m_tiempoCaracter);
    }
    // Writing is the last step: the port may report the end of sending at once.
    m_estado = Transmitiendo;
    m_clk.start(tiempo, [this] { ticReloj(); });
    escribir(primero);
    return 0;
}

void canal::escribir(const QString& s) {
    // a polling driver sends the same text each time: it is encoded once
    if (s != m_ultimoTexto) {
        m_ultimoTexto = s;
        m_ultimosBytes = trebuc::Cp1252::encode(s);
    }
    m_puerto->write(m_ultimosBytes);
}

// m_posicion counts characters already written: for "ABC" it is 1 after enviar, and two remain.
bool canal::quedanCaracteres() const { return !m_textoEnvio.isEmpty() && m_posicion < m_textoEnvio.size(); }

void canal::ticReloj() {
    switch (m_estado) {
    case Transmitiendo:
        if (quedanCaracteres()) {
            // For "ABC" the first tick moves the position from 1 to 2 and writes mid(1, 1), "B".
            // Position and timer are set before writing because the port may report an empty
            // output from inside the write.
            ++m_posicion;
            m_clk.start(m_pausaCaracter, [this] { ticReloj(); });
            escribir(m_textoEnvio.mid(m_posicion - 1, 1));
            return;
        }
        {
            // The time for sending is over. The count must be read before clearOutput, which
            // discards what it measures.
            const int16_t codigo = m_puerto->bytesToWrite() > 0 ? CodigoResultado::EnvioIncompleto
                                                                 : CodigoResultado::Correcto;
            m_puerto->clearOutput();
            finEnvio(codigo);
        }
        return;
    case Recibiendo:
        // The time runs from the arming and is not extended by characters that arrive, so a reply
        // still incomplete now counts as none.
        responder(QString(), CodigoResultado::SinRespuesta);
        return;
    case Pausa:
        finEnvio(CodigoResultado::NoTransmitido);
        return;
    default:
        return;
    }
}

void canal::serialOutputEmpty() {
    if (m_estado != Transmitiendo) return; // a late report belongs to no exchange
    m_clk.stop();
    finEnvio(CodigoResultado::Correcto);
}

void canal::finEnvio(int16_t codigo) {
    if (!m_colas.current()) return;
    // Between paced characters the end of sending means only that one character has left; the
    // pause starts anew from here.
    if (quedanCaracteres()) {
        m_clk.start(m_pausaCaracter, [this] { ticReloj(); });
        return;
    }
    m_textoEnvio.clear();
    // armarRecepcion refuses with 4 unless the line is Libre, so this must precede armarPara.
    m_estado = Libre;
    if (codigo != CodigoResultado::Correcto) {
        visor().DisplayCrLf(QStringLiteral("KO)"), TrafficMonitor::Magenta);
        responder(QString(), codigo);
        return;
    }
    visor().DisplayCrLf(QStringLiteral("OK)"), TrafficMonitor::Magenta);
    const PreguntaCanal* p = m_colas.served();
    if (!p) {
        m_estado = Preparada;
        programarDespacho();
        return;
    }
    // -1 means no reply is awaited and the question succeeds with an empty text; a positive code
    // is a refusal and becomes the result.
    const int r = armarPara(*p);
    if (r == -1)
        responder(QString(), CodigoResultado::Correcto);
    else if (r != 0)
        responder(QString(), static_cast<int16_t>(r));
}

int canal::armarPara(const PreguntaCanal& p) {
    if (p.FinRespuesta.isEmpty() && p.LongitudRespuesta == 0) return -1; // nothing to await
    if (!p.FinRespuesta.isEmpty() && p.LongitudRespuesta >= 1)
        return armarRecepcion(p.Espera, 0); // the length is then the least length
    return armarRecepcion(p.Espera, p.LongitudRespuesta);
}

// 0 armed; 1 port closed; 4 line not free.
int canal::armarRecepcion(int16_t espera, int16_t longitud) {
    if (!m_puerto->isOpen()) return 1;
    if (m_estado != Libre) return 4;
    m_clk.stop();
    m_longitudArmada = longitud < 1 ? int16_t(0) : longitud;
    m_puerto->clearInput();
    // A fixed length of 12 at 10 ms with an Espera of 500 waits 10 x 12 + 500 = 620 ms; with
    // length 0 it is 10 + 500 = 510 ms.
    m_clk.start(TiempoRespuesta(m_tiempoCaracter, m_longitudArmada, espera), [this] { ticReloj(); });
    m_estado = Recibiendo;
    return 0;
}

// ---- receiving and answering ---------------------------------------------------------------

void canal::serialDataArrived() {
    if (!m_puerto->isOpen() || !m_colas.current()) {
        sinPregunta();
        return;
    }
    // An owner may destroy this line from inside its answer. The weak pointer lives on the stack,
    // so it can still be tested after responder when no member may be touched.
    const std::weak_ptr<int> vida = m_vida;
    for (;;) {
        if (m_estado == Recibiendo && m_longitudArmada > 0) {
            // Nothing is read until the full length is there; the port itself holds the partial
            // reply.
            if (m_puerto->bytesAvailable() < m_longitudArmada) return; // the rest is still on its way
            const QString rx = texto(m_puerto->read(m_longitudArmada));
            m_clk.stop();
            responder(rx, CodigoResultado::Correcto);
            if (vida.expired()) return;
            continue;
        }
        char trozo[kLectura]; // read in place: a reply must not cost a buffer of its own
        const qint64 leidos = m_puerto->readInto(trozo, kLectura);
        if (leidos <= 0) return;
        // A question is current but its reply is not awaited yet, for instance while its text is
        // still going out.
        if (m_estado != Recibiendo) {
            m_puerto->clearInput();
            m_recepcion.clear();
            return;
        }
        const qsizetype antes = m_recepcion.size();
        m_recepcion.resize(antes + leidos);
        QChar* destino = m_recepcion.data() + antes;
        for (qint64 i = 0; i < leidos; ++i)
            destino[i] = trebuc::Cp1252::toUnicode(static_cast<unsigned char>(trozo[i]));
        // A reply is found from its terminator backwards: the newest characters are the ones to keep.
        if (m_recepcion.size() > MaximoRecepcion) m_recepcion.remove(0, m_recepcion.size() - MaximoRecepcion);
        const PreguntaCanal* p = m_colas.served();
        if (!p) continue;
        const qsizetype largo = longitudCompleta(m_recepcion, *p);
        if (largo < 0) continue;
        // Timer and buffer are settled before answering, since the owner may start another
        // exchange from its answer. With terminator CR LF, "12.5", CR, LF, "7" gives largo 6, and
        // the trailing "7" is dropped.
        m_clk.stop();
        const QString rx = m_recepcion.left(largo);
        m_recepcion.clear();
        responder(rx, CodigoResultado::Correcto);
        if (vida.expired()) return;
    }
}

// Nobody asked for these: shown and dropped.
void canal::sinPregunta() {
    const QByteArray todo = m_puerto->read(m_puerto->bytesAvailable());
    if (!todo.isEmpty()) visor().DisplayCrLf(texto(todo), TrafficMonitor::Gris);
}

qsizetype canal::longitudCompleta(const QString& recepcion, const PreguntaCanal& p) {
    return LongitudConTerminador(recepcion, p.FinRespuesta, p.LongitudRespuesta);
}

// Only the opening result changes: an exchange under way still ends through its timer, and servir
// sees the result and calls abrirLinea.
void canal::serialPortLost() {
    // The next question opens the port again.
    m_resultOpn = CodigoResultado::CanalNoDisponible;
}

void canal::responder(const QString& rx, int16_t res) {
    if (TrafficMonitor::active())
        visor().DisplayCrLf(QStringLiteral("'") + rx + QStringLiteral("' (res:") +
                                Utilidades::EnteroATexto(res) + QLatin1Char(')'),
                            TrafficMonitor::Cian);
    // The line is free before the owner is called, so it can ask again at once. No member may be
    // used after entregarRespuesta, as this object may be gone.
    m_estado = Libre;
    entregarRespuesta(rx, res);
}
