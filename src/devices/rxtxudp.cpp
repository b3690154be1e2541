#include "devices/rxtxudp.h"

#include "devices/codigoresultado.h"

#include <QHostInfo>
#include <QUdpSocket>
#include <cmath>
#include <utility>

namespace {
constexpr int kDigitos = 8;

bool puertoValido(int32_t p, int32_t minimo) { return p >= minimo && p <= 65535; }

QHostAddress cualquiera(QAbstractSocket::NetworkLayerProtocol protocolo) {
    return protocolo == QAbstractSocket::IPv6Protocol ? QHostAddress(QHostAddress::AnyIPv6)
                                                      : QHostAddress(QHostAddress::AnyIPv4);
}
} // namespace

rxtxUDP::rxtxUDP(trebuc::Clock* clock, QObject* parent)
    : QObject(parent), m_clock(clock ? clock : &trebuc::Clock::current()), m_vigilancia(m_clock) {}

rxtxUDP::~rxtxUDP() { Terminar(); }

// ---- frames --------------------------------------------------------------------------------

// The frame into t; false when the weight cannot be sent. It is built in place, as every
// published weight goes through here.
bool rxtxUDP::componer(char (&t)[kLongitudTrama], bool e, bool n, bool z, float pe) {
    if (!std::isfinite(pe)) return false;
    // A float times 1000 is exact in a double, and it is either a half or more than 2^-31 of
    // itself away from one: rounding through 15 digits first would change nothing, so halves
    // away from zero come straight from floor.
    const double milesimas = std::floor(std::fabs(static_cast<double>(pe)) * 1000.0 + 0.5);
    if (milesimas >= kPesoMaximo * 1000.0) return false;
    t[0] = e ? 'E' : 'X';
    t[1] = n ? 'N' : 'X';
    t[2] = z ? 'Z' : 'X';
    t[3] = pe < 0 ? '-' : '+';
    auto m = static_cast<qint64>(milesimas);
    for (int i = 3 + kDigitos; i > 3; --i) {
        t[i] = static_cast<char>('0' + m % 10);
        m /= 10;
    }
    t[kLongitudTrama - 1] = '\r';
    return true;
}

QByteArray rxtxUDP::Trama(bool e, bool n, bool z, float pe) {
    char t[kLongitudTrama];
    return componer(t, e, n, z, pe) ? QByteArray(t, kLongitudTrama) : QByteArray();
}

std::optional<rxtxUDP::Lectura> rxtxUDP::LeerTrama(const QByteArray& d) {
    if (d.size() != kLongitudTrama || d[kLongitudTrama - 1] != '\r') return std::nullopt;
    const auto bandera = [](char c, char si) -> std::optional<bool> {
        if (c == si) return true;
        if (c == 'X') return false;
        return std::nullopt;
    };
    const auto e = bandera(d[0], 'E');
    const auto n = bandera(d[1], 'N');
    const auto z = bandera(d[2], 'Z');
    if (!e || !n || !z || (d[3] != '+' && d[3] != '-')) return std::nullopt;
    qint64 milesimas = 0;
    for (int i = 4; i < 4 + kDigitos; ++i) {
        if (d[i] < '0' || d[i] > '9') return std::nullopt;
        milesimas = milesimas * 10 + (d[i] - '0');
    }
    Lectura l;
    l.estable = *e;
    l.negativo = *n;
    l.cero = *z;
    l.peso = milesimas == 0 ? 0.0f : static_cast<float>((d[3] == '-' ? -milesimas : milesimas) / 1000.0);
    return l;
}

// ---- starting and stopping -----------------------------------------------------------------

void rxtxUDP::IniciarRx(int16_t Numero, int32_t Port) {
    Terminar();
    m_modo = Modo::Recepcion;
    m_numero = Numero;
    m_puerto = Port;
    m_socket = new QUdpSocket();
    connect(m_socket, &QUdpSocket::readyRead, this, &rxtxUDP::leerDatagramas);
    // SO_REUSEADDR: another receiving platform of this machine on the same port does not make
    // the bind fail, and broadcasts reach every one of them. (The sending end binds no fixed
    // port at all, see prepararEnvio.)
    if (puertoValido(Port, 0))
        m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), static_cast<quint16>(Port),
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
    m_vigilancia.start(kIntervaloVigilancia, [this] { vigilancia(); }, true);
}

void rxtxUDP::IniciarTx(const QString& Host, int32_t Port) {
    Terminar();
    m_modo = Modo::Envio;
    m_host = Host.trimmed();
    m_puerto = Port;
    m_socket = new QUdpSocket();
    // datagrams that reach a sending end (its own broadcasts, say) are read and dropped
    connect(m_socket, &QUdpSocket::readyRead, this, &rxtxUDP::leerDatagramas);
    if (m_destino.setAddress(m_host))
        prepararEnvio();
    else
        resolver();
}

void rxtxUDP::Terminar() {
    m_vigilancia.stop();
    if (m_consulta >= 0) QHostInfo::abortHostLookup(m_consulta);
    m_consulta = -1;
    cerrarSocket();
    m_destino.clear();
    m_modo = Modo::Parado;
}

void rxtxUDP::cerrarSocket() {
    if (!m_socket) return;
    QUdpSocket* s = std::exchange(m_socket, nullptr);
    m_protocoloEnlazado = QAbstractSocket::UnknownNetworkLayerProtocol;
    s->disconnect(this);
    s->close();
    if (m_leyendo)
        s->deleteLater(); // it is the sender of the signal being handled
    else
        delete s;
}

quint16 rxtxUDP::PuertoLocal() const {
    return m_socket && m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : 0;
}

// ---- sending -------------------------------------------------------------------------------

void rxtxUDP::resolver() {
    if (m_consulta >= 0 || m_host.isEmpty()) return;
    // looked up in the background: the user-interface thread never waits for a name server
    m_consulta = QHostInfo::lookupHost(m_host, this, [this](const QHostInfo& info) {
        m_consulta = -1;
        if (m_modo != Modo::Envio) return;
        const QList<QHostAddress> direcciones = info.addresses();
        for (const QHostAddress& a : direcciones) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                m_destino = a;
                break;
            }
        }
        if (m_destino.isNull() && !direcciones.isEmpty()) m_destino = direcciones.first();
        if (!m_destino.isNull()) prepararEnvio();
    });
}

// The sending socket takes any free local port of the target's protocol. A fixed port (the
// target's, as a receiving end uses) would clash with a receiving platform of this machine on
// that port and could take the datagrams meant for it.
bool rxtxUDP::prepararEnvio() {
    if (!m_socket || m_destino.isNull()) return false;
    const auto protocolo = m_destino.protocol() == QAbstractSocket::IPv6Protocol ? QAbstractSocket::IPv6Protocol
                                                                                 : QAbstractSocket::IPv4Protocol;
    if (m_socket->state() == QAbstractSocket::BoundState && m_protocoloEnlazado == protocolo) return true;
    m_socket->close();
    m_protocoloEnlazado = QAbstractSocket::UnknownNetworkLayerProtocol;
    if (!m_socket->bind(cualquiera(protocolo), 0)) return false;
    m_protocoloEnlazado = protocolo;
    return true;
}

bool rxtxUDP::Enviar(bool e, bool n, bool z, float pe) {
    if (m_modo != Modo::Envio || !puertoValido(m_puerto, 1)) return false;
    char trama[kLongitudTrama];
    if (!componer(trama, e, n, z, pe))
        return false; // a wrong number is worse than none: the far end sees silence
    if (m_destino.isNull()) {
        resolver(); // not resolved (yet): asked again, and this weight is not sent
        return false;
    }
    if (!prepararEnvio()) return false;
    return m_socket->writeDatagram(trama, kLongitudTrama, m_destino, static_cast<quint16>(m_puerto)) ==
           kLongitudTrama;
}

// ---- receiving -----------------------------------------------------------------------------

void rxtxUDP::leerDatagramas() {
    const std::weak_ptr<int> vida = m_vida;
    m_leyendo = true;
    leerPendientes();
    if (!vida.expired()) m_leyendo = false;
}

// Each datagram is one reading on its own: there is no buffer that collects a frame across
// datagrams, and the owner may end or destroy the link from inside any report.
void rxtxUDP::leerPendientes() {
    const std::weak_ptr<int> vida = m_vida;
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // one byte more than a frame: a longer datagram is told by its size and the rest dropped
        const qint64 tamano = m_socket->pendingDatagramSize();
        QByteArray d(kLongitudTrama + 1, '\0');
        const qint64 leido = m_socket->readDatagram(d.data(), d.size());
        if (m_modo != Modo::Recepcion) continue;
        d.truncate(leido < 0 ? 0 : leido);
        if (tamano != leido) d.clear();

        m_vigilancia.start(kIntervaloVigilancia, [this] { vigilancia(); }, true);
        const std::optional<Lectura> l = LeerTrama(d);
        const int16_t numero = m_numero;
        if (AmoIndicador* amo = m_amo.get())
            amo->RefresError(numero, l ? CodigoResultado::Correcto : CodigoResultado::RespuestaInvalida);
        if (vida.expired() || m_modo != Modo::Recepcion) return;
        if (!l) continue;
        if (AmoIndicador* amo = m_amo.get()) amo->RefresVisor(l->estable, l->negativo, l->cero, l->peso, numero);
        if (vida.expired() || m_modo != Modo::Recepcion) return;
    }
}

void rxtxUDP::vigilancia() {
    if (m_modo != Modo::Recepcion) return;
    const bool enlazado = m_socket && m_socket->state() == QAbstractSocket::BoundState;
    if (AmoIndicador* amo = m_amo.get())
        amo->RefresError(m_numero, enlazado ? CodigoResultado::SinRespuesta : CodigoResultado::CanalNoDisponible);
}
