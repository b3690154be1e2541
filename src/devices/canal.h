#pragma once
// The serial line (kinds RS485 and RS232): serves its two question queues one exchange at a
// time on a serial port, collects each reply by fixed length, terminator or time-out, and
// answers the question's owner with a result code. Time comes from a trebuc::Clock.
#include "compat/ports/serialtransport.h"
#include "compat/trebuc/clock.h"
#include "devices/lineaconcolas.h"

#include <memory>

class canal : public LineaConColas, private ports::SerialTransport::Listener {
public:
    enum EstadoLinea : int16_t { Libre = 0, Preparada = 2, Transmitiendo = 3, Recibiendo = 4, Pausa = 5 };

    // Pause after a question that could not be sent, before it is answered 23.
    static constexpr int PausaFallo = 500;
    // The reception buffer keeps at most this many characters (the newest).
    static constexpr qsizetype MaximoRecepcion = 32768;

    // Without a port, the one SerialTransport::create() makes; without a clock, Clock::current().
    explicit canal(std::unique_ptr<ports::SerialTransport> puerto = nullptr, trebuc::Clock* clock = nullptr);
    ~canal() override;
    canal(const canal&) = delete;
    canal& operator=(const canal&) = delete;

    // Load: opens the line with the record of line CanalUso. Unload: closes the port.
    void Cargar();
    void Descargar();

    int16_t ResultOpn() const override { return m_resultOpn; }
    int16_t CanalUso() const override { return m_canalUso; }
    void setCanalUso(int16_t c) override { m_canalUso = c; }

    using CanalComunicacion::Pregunta1;
    void Pregunta1(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                   ClienteCanal* f) override;
    void Pregunta2(const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) override;

    // Resets the line (queued questions dropped unanswered) and opens its port again.
    void Abrir();
    // Closes the port; queues and state stay.
    void cerrar();

    EstadoLinea Estado() const { return m_estado; }
    int16_t TiempoCaracter() const { return m_tiempoCaracter; }
    qsizetype TamanoRecepcion() const { return m_recepcion.size(); }
    using CanalComunicacion::TiempoCaracter;

protected:
    // The steps a kind of serial line takes its own way; these are the serial line's.
    // Arms the reception for the question just sent: 0 armed, -1 no reply awaited, else the
    // inner code of the refusal.
    virtual int armarPara(const PreguntaCanal& p);
    // The length of the complete reply in the reception buffer, or -1 while it is not complete.
    virtual qsizetype longitudCompleta(const QString& recepcion, const PreguntaCanal& p);
    // Characters arrived with no question being served (or the port closed).
    virtual void sinPregunta();
    int armarRecepcion(int16_t espera, int16_t longitud);
    ports::SerialTransport& puerto() { return *m_puerto; }

private:
    void serialDataArrived() override;
    void serialOutputEmpty() override;
    void serialPortLost() override;

    void preguntar(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                   ClienteCanal* f);
    void abrirLinea();
    void cerrarPuerto();
    bool enReposo() const override;
    bool preparada() const override;
    void ponerPreparada() override;
    void abandonarIntercambio() override;
    void servir(int q) override;
    int enviar(const QString& s, int16_t pausa);
    void escribir(const QString& s);
    void ticReloj();
    void finEnvio(int16_t codigo);
    void responder(const QString& rx, int16_t res);
    bool quedanCaracteres() const;

    std::unique_ptr<ports::SerialTransport> m_puerto;
    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_clk;

    int16_t m_resultOpn = -1;
    int16_t m_canalUso = 0;
    EstadoLinea m_estado = Libre;
    int16_t m_tiempoCaracter = 10;
    int16_t m_longitudArmada = 0;
    QString m_textoEnvio; // the text going out character by character
    qsizetype m_posicion = 0; // characters of it already written
    int16_t m_pausaCaracter = 0;
    QString m_recepcion;
    QString m_ultimoTexto; // the last text written, and its bytes
    QByteArray m_ultimosBytes;
};
