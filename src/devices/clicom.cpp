#include "devices/clicom.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "devices/codigoresultado.h"

#include <cmath>

using trebuc::Variant;

namespace {
const QString kAceptado = QStringLiteral("OK\r\n");

void acotar(QString& buffer, qsizetype maximo) {
    if (buffer.size() > maximo) buffer.remove(0, buffer.size() - maximo);
}
} // namespace

CliCom::CliCom(std::unique_ptr<ports::TcpTransport> socket, trebuc::Clock* clock)
    : LineaConColas(clock),
      m_socket(socket ? std::move(socket) : ports::TcpTransport::create()),
      m_clock(clock ? clock : &trebuc::Clock::current()),
      m_clk(m_clock),
      m_timSock(m_clock) {
    m_socket->setListener(this);
}

CliCom::~CliCom() {
    Descargar();
    m_socket->setListener(nullptr);
}

QString CliCom::LineaSaludo(int16_t canalRemoto, const QString& parametros) {
    return Utilidades::EnteroATexto(canalRemoto) + QLatin1Char(',') + parametros + QStringLiteral("\r\n");
}

quint16 CliCom::PuertoServidor(const QString& texto) {
    bool ok = false;
    const double n = trebuc::Vb::textoANumero(texto, &ok);
    if (!ok) return 0;
    const double puerto = trebuc::Vb::roundHalfEven(n);
    if (!(puerto >= 1 && puerto <= 65535)) return 0;
    return static_cast<quint16>(puerto);
}

void CliCom::setCanalUso(int16_t c) {
    m_canalUso = c;
    m_cfg = LeerCfgCanal(c);
    m_portRemoto = PuertoServidor(m_cfg.PortRemoto);
}

void CliCom::Cargar() {
    m_resultOpn = CodigoResultado::AperturaEnCurso;
    m_estado = SinConexion;
    m_colas.clear();
    m_minimo = 0;
    m_longitudArmada = 0;
    conectar();
    m_tiempoCaracter = TiempoCaracter(m_cfg.Parametros);
}

void CliCom::Descargar() {
    m_clk.stop();
    m_despacho.stop();
    m_timSock.stop();
    m_socket->close();
}

bool CliCom::conectado() const { return m_socket->state() == ports::TcpTransport::State::Connected; }

// ---- connecting and the server's acceptance ------------------------------------------------

void CliCom::conectar() {
    m_resultOpn = CodigoResultado::AperturaEnCurso;
    m_timSock.stop();
    if (m_socket->state() != ports::TcpTransport::State::Closed) {
        m_socket->close();
        m_estado = SinConexion;
    }
    if (!m_socket->connectTo(m_cfg.HostRemoto, m_portRemoto)) {
        m_resultOpn = CodigoResultado::CanalNoDisponible;
        return;
    }
    m_estado = Conectando;
}

void CliCom::cerrarConexion() {
    m_timSock.stop();
    m_resultOpn = CodigoResultado::CanalNoDisponible;
    m_socket->close();
}

void CliCom::tcpConnected() {
    // What an earlier connection left behind belongs to no reply of this one.
    m_bruto.clear();
    m_respuesta.clear();
    m_longitudArmada = 0;
    if (m_cfg.CanalRemoto < 1) {
        lista();
        return;
    }
    m_minimo = 4;
    m_timSock.start(TiempoSaludo, [this] { cerrarConexion(); });
    m_socket->write(trebuc::Cp1252::encode(LineaSaludo(m_cfg.CanalRemoto, m_cfg.Parametros)));
}

// The line can be used. A pause or an exchange under way keeps its course; a line that was
// only waiting for the connection is ready to serve.
void CliCom::lista() {
    m_resultOpn = CodigoResultado::Correcto;
    if (m_estado == SinConexion || m_estado == Conectando) m_estado = Preparada;
    programarDespacho();
}

void CliCom::finSaludo() {
    m_timSock.stop();
    const bool aceptado = m_respuesta == kAceptado;
    m_bruto.clear();
    m_respuesta.clear();
    if (aceptado)
        lista();
    else
        cerrarConexion();
}

void CliCom::tcpLost() {
    cerrarConexion();
    // An exchange under way learns at once that the line went away; the next serving connects again.
    if (m_estado == Transmitiendo || m_estado == Recibiendo) {
        m_clk.stop();
        responder(QString(), CodigoResultado::PuertoCerrado);
    }
}

// ---- questions -----------------------------------------------------------------------------

void CliCom::Pregunta1(const QString& s, int16_t t, int16_t w, const Variant& e, int16_t, ClienteCanal* f) {
    preguntar(1, s, t, w, e, f);
}

void CliCom::Pregunta2(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    preguntar(2, s, t, w, e, f);
}

void CliCom::preguntar(int q, const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    // The first question of an idle line makes it ready whatever its connection: serving it
    // is what connects again.
    if (m_colas.add(q, s, t, w, e, 0, f) == 1 && m_colas.count(3 - q) == 0) m_estado = Preparada;
    programarDespacho();
}

bool CliCom::enReposo() const { return m_estado == Libre; }
bool CliCom::preparada() const { return m_estado == Preparada; }
void CliCom::ponerPreparada() { m_estado = Preparada; }

void CliCom::abandonarIntercambio() {
    if (m_estado == Transmitiendo || m_estado == Recibiendo || m_estado == Pausa) {
        m_clk.stop();
        m_estado = Preparada;
    }
}

void CliCom::servir(int q) {
    bool fallo = false;
    if (m_resultOpn == CodigoResultado::AperturaEnCurso) {
        fallo = true; // no second connection while one is under way
    } else if (m_resultOpn != CodigoResultado::Correcto) {
        conectar(); // completes later, by its event
        fallo = true;
    }
    const PreguntaCanal p = m_colas.serve(q);
    if (!fallo) {
        if (p.Texto.isEmpty()) {
            finEnvio(CodigoResultado::Correcto); // listen only
            return;
        }
        fallo = enviar(p.Texto) != 0;
    }
    if (fallo) {
        m_estado = Pausa;
        m_clk.start(PausaFallo, [this] { ticReloj(); });
    }
}

// 0 when the text went out, else why not: 1 not connected, 4 line busy.
int CliCom::enviar(const QString& s) {
    if (!conectado()) return 1;
    if (m_estado != Libre && m_estado != Preparada) return 4;
    m_clk.stop();
    m_estado = Transmitiendo;
    m_clk.start(TiempoEnvio(s.size(), m_tiempoCaracter), [this] { ticReloj(); });
    m_socket->write(trebuc::Cp1252::encode(s));
    return 0;
}

void CliCom::tcpSendComplete() {
    // The acceptance line's report, or a late one, belongs to no exchange.
    if (m_resultOpn != CodigoResultado::Correcto || m_estado != Transmitiendo) return;
    m_clk.stop();
    finEnvio(CodigoResultado::Correcto);
}

void CliCom::ticReloj() {
    switch (m_estado) {
    case Transmitiendo: finEnvio(CodigoResultado::EnvioIncompleto); return;
    case Recibiendo: responder(QString(), CodigoResultado::SinRespuesta); return;
    case Pausa: finEnvio(CodigoResultado::NoTransmitido); return;
    default: return;
    }
}

void CliCom::finEnvio(int16_t codigo) {
    if (!m_colas.current()) return;
    m_estado = Libre;
    if (codigo != CodigoResultado::Correcto) {
        responder(QString(), codigo);
        return;
    }
    const PreguntaCanal* p = m_colas.served();
    if (!p) {
        m_estado = Preparada;
        programarDespacho();
        return;
    }
    int r;
    if (p->FinRespuesta.isEmpty() && p->LongitudRespuesta == 0)
        r = -1; // nothing to await
    else if (!p->FinRespuesta.isEmpty() && p->LongitudRespuesta >= 1)
        r = armarRecepcion(p->Espera, 0); // the length then counts terminators
    else
        r = armarRecepcion(p->Espera, p->LongitudRespuesta);
    if (r == -1)
        responder(QString(), CodigoResultado::Correcto);
    else if (r != 0)
        responder(QString(), static_cast<int16_t>(r));
}

// 0 armed; 1 not connected; 4 line not free.
int CliCom::armarRecepcion(int16_t espera, int16_t longitud) {
    if (!conectado()) return 1;
    if (m_estado != Libre) return 4;
    m_clk.stop();
    m_longitudArmada = longitud < 1 ? int16_t(0) : longitud;
    m_socket->readAll(); // what came before the question was sent is not its reply
    m_bruto.clear();
    m_minimo = longitud < 1 ? int16_t(1) : longitud;
    m_clk.start(TiempoRespuesta(m_tiempoCaracter, m_longitudArmada, espera), [this] { ticReloj(); });
    m_estado = Recibiendo;
    return 0;
}

// ---- receiving and answering ---------------------------------------------------------------

void CliCom::tcpDataArrived() {
    m_bruto += trebuc::Cp1252::decode(m_socket->readAll());
    acotar(m_bruto, MaximoRecepcion);
    if (m_minimo == 0 || m_bruto.size() < m_minimo) return; // the characters wait

    if (m_resultOpn == CodigoResultado::AperturaEnCurso) {
        m_respuesta += m_bruto;
        finSaludo();
        return;
    }
    if (m_estado != Recibiendo) {
        m_bruto.clear();
        m_respuesta.clear();
        return;
    }
    if (m_longitudArmada > 0) {
        // Exactly the armed characters; the rest waits, and the next arming drops it.
        const QString rx = m_bruto.left(m_longitudArmada);
        m_bruto.remove(0, m_longitudArmada);
        m_minimo = 1;
        m_clk.stop();
        responder(rx, CodigoResultado::Correcto);
        return;
    }
    m_respuesta += m_bruto;
    m_bruto.clear();
    acotar(m_respuesta, MaximoRecepcion);
    m_minimo = 1;
    const PreguntaCanal* p = m_colas.served();
    if (!p) return;
    const qsizetype largo = longitudCompleta(*p);
    if (largo < 0) return;
    m_clk.stop();
    const QString rx = m_respuesta.left(largo);
    m_respuesta.clear();
    responder(rx, CodigoResultado::Correcto);
}

// A text terminator ends the reply as on the serial line (the length is then the least length);
// a character code or a list of codes must occur at least LongitudRespuesta times.
qsizetype CliCom::longitudCompleta(const PreguntaCanal& p) const {
    if (p.FinRespuesta.type() == Variant::Type::String)
        return LongitudConTerminador(m_respuesta, p.FinRespuesta, p.LongitudRespuesta);
    return LongitudPorCuenta(m_respuesta, p.FinRespuesta, p.LongitudRespuesta);
}

void CliCom::responder(const QString& rx, int16_t res) {
    m_estado = Libre;
    entregarRespuesta(rx, res);
}
