#pragma once
// One end of the UDP weight link between stations. A sending end puts every published weight of
// its platform in one 13-byte datagram; a receiving end reports each datagram to its owner as a
// reading of one more indicator, and reports 6 every second while none arrives.
//
// The frame: "E"/"X" stable, "N"/"X" negative, "Z"/"X" at zero, "+"/"-" sign, the absolute
// weight in thousandths as eight digits (halves away from zero), CR. Received datagrams are
// taken only when they are exactly such a frame; anything else is an invalid answer (7).
#include "compat/trebuc/clock.h"
#include "devices/amoindicador.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QUdpSocket;

class rxtxUDP : public QObject {
    Q_OBJECT
public:
    static constexpr int kLongitudTrama = 13;
    static constexpr int kIntervaloVigilancia = 1000;
    // The eight digits of thousandths: weights from here on cannot be sent.
    static constexpr double kPesoMaximo = 100000.0;

    struct Lectura {
        bool estable = false;
        bool negativo = false;
        bool cero = false;
        float peso = 0;
        bool operator==(const Lectura&) const = default;
    };

    // Without a clock, Clock::current().
    explicit rxtxUDP(trebuc::Clock* clock = nullptr, QObject* parent = nullptr);
    ~rxtxUDP() override;
    rxtxUDP(const rxtxUDP&) = delete;
    rxtxUDP& operator=(const rxtxUDP&) = delete;

    // The platform that gets RefresError and RefresVisor in receive mode.
    void ElAmo(AmoIndicador* obj) { m_amo.set(obj); }
    // Receive on local port Port (0 takes any free port: PuertoLocal tells which) and report as
    // indicator Numero. A port that cannot be bound is reported as 14 every second.
    void IniciarRx(int16_t Numero, int32_t Port);
    // Send to Host (an address, a host name or 255.255.255.255) on port Port.
    void IniciarTx(const QString& Host, int32_t Port);
    // One frame; true when the socket took it without error. False, and nothing sent, for a
    // weight the frame cannot carry, a host not (yet) resolved or a link that does not send.
    bool Enviar(bool e, bool n, bool z, float pe);
    // Stops the watchdog and closes the socket; the link reports nothing more.
    void Terminar();

    // The frame of a reading; empty when the weight is not a number or its absolute value is
    // kPesoMaximo or more (rounded to thousandths).
    static QByteArray Trama(bool e, bool n, bool z, float pe);
    // The reading of a datagram that is exactly one frame; nothing otherwise.
    static std::optional<Lectura> LeerTrama(const QByteArray& datagrama);

    bool ModoEnvio() const { return m_modo == Modo::Envio; }
    bool Recibiendo() const { return m_modo == Modo::Recepcion; }
    int16_t Numero() const { return m_numero; }
    // The local port the socket is bound to; 0 when it is not bound.
    quint16 PuertoLocal() const;

private:
    enum class Modo { Parado, Recepcion, Envio };

    static bool componer(char (&t)[kLongitudTrama], bool e, bool n, bool z, float pe);

    void leerDatagramas();
    void leerPendientes();
    void vigilancia();
    void resolver();
    bool prepararEnvio();
    void cerrarSocket();

    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_vigilancia;
    QUdpSocket* m_socket = nullptr; // no parent: it is deleted here, later while it is signalling
    ReferenciaAmo m_amo;
    Modo m_modo = Modo::Parado;
    int16_t m_numero = 0;
    QString m_host;
    int32_t m_puerto = 0;
    QHostAddress m_destino; // null until the host is resolved
    // What the sending socket is bound for, kept here: asking the socket copies an address per frame.
    QAbstractSocket::NetworkLayerProtocol m_protocoloEnlazado = QAbstractSocket::UnknownNetworkLayerProtocol;
    bool m_leyendo = false; // inside leerDatagramas, whose socket must outlive the call
    int m_consulta = -1;    // the host lookup under way
    std::shared_ptr<int> m_vida = std::make_shared<int>(0);
};
