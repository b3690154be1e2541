#pragma once
// The line through a serial-port server (kinds IP485 and IP232): the devices hang from a serial
// port of a server on the network, reached over one TCP connection. It serves the two question
// queues as the serial line does. With a remote port (CanalRemoto 1 or more) the server is
// first told which of its ports to use and with which settings, and must accept with "OK".
// Time comes from a trebuc::Clock.
#include "compat/ports/tcptransport.h"
#include "compat/trebuc/clock.h"
#include "devices/lineaconcolas.h"

#include <memory>

class CliCom : public LineaConColas, private ports::TcpTransport::Listener {
public:
    enum EstadoLinea : int16_t {
        SinConexion = 0,
        Conectando = 1, // connection requested, or the server's acceptance awaited
        Libre = 2,
        Preparada = 3,
        Transmitiendo = 4,
        Recibiendo = 5,
        Pausa = 6,
    };

    // Pause after a question that could not be sent, before it is answered 23.
    static constexpr int PausaFallo = 500;
    // How long the server has to accept the port and its settings.
    static constexpr int TiempoSaludo = 5000;
    // Each buffer keeps at most this many characters (the newest).
    static constexpr qsizetype MaximoRecepcion = 32768;

    // Without a transport, the one TcpTransport::create() makes; without a clock, Clock::current().
    explicit CliCom(std::unique_ptr<ports::TcpTransport> socket = nullptr, trebuc::Clock* clock = nullptr);
    ~CliCom() override;
    CliCom(const CliCom&) = delete;
    CliCom& operator=(const CliCom&) = delete;

    // Load: connects to the server of line CanalUso. Unload: closes the connection.
    void Cargar();
    void Descargar();

    int16_t ResultOpn() const override { return m_resultOpn; }
    int16_t CanalUso() const override { return m_canalUso; }
    // Takes the server, its port and the remote port from the record of line c; does not connect.
    void setCanalUso(int16_t c) override;

    // The pause between characters is not kept: the server paces its own serial port.
    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                   ClienteCanal* f) override;
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;

    EstadoLinea Estado() const { return m_estado; }
    int16_t TiempoCaracter() const { return m_tiempoCaracter; }
    using CanalComunicacion::TiempoCaracter;
    int16_t CanalRemoto() const { return m_cfg.CanalRemoto; }
    QString HostRemoto() const { return m_cfg.HostRemoto; }
    quint16 PortRemoto() const { return m_portRemoto; }

    // The line that tells the server its port and settings: "2,9600,N,8,1" CR LF.
    static QString LineaSaludo(int16_t canalRemoto, const QString& parametros);
    // A server's TCP port from its text; 0 when it is no port (1 to 65535).
    static quint16 PuertoServidor(const QString& texto);

private:
    void tcpConnected() override;
    void tcpDataArrived() override;
    void tcpSendComplete() override;
    void tcpLost() override;

    void preguntar(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f);
    void conectar();
    void cerrarConexion();
    void lista();
    void finSaludo();
    bool enReposo() const override;
    bool preparada() const override;
    void ponerPreparada() override;
    void abandonarIntercambio() override;
    void servir(int q) override;
    int enviar(const QString& s);
    void ticReloj();
    void finEnvio(int16_t codigo);
    int armarRecepcion(int16_t espera, int16_t longitud);
    qsizetype longitudCompleta(const PreguntaCanal& p) const;
    void responder(const QString& rx, int16_t res);
    bool conectado() const;

    std::unique_ptr<ports::TcpTransport> m_socket;
    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_clk;
    trebuc::ClockTimer m_timSock;

    int16_t m_resultOpn = -1;
    int16_t m_canalUso = 0;
    CfgCanal m_cfg;
    quint16 m_portRemoto = 0;
    EstadoLinea m_estado = SinConexion;
    int16_t m_tiempoCaracter = 10;
    QString m_bruto;      // received and not yet taken
    QString m_respuesta;  // taken for the reply now awaited
    int16_t m_longitudArmada = 0;
    int16_t m_minimo = 0; // raw characters needed before a chunk is taken; 0 none is taken
};
