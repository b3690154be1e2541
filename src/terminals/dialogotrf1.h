#pragma once
// The unattended dialogue of a card terminal (TRF1, and the VN1 with its own display and keypad):
// it watches the platform's weight and state, prompts on the display, hands the card to the
// platform as the vehicle code, asks the missing reference data on the keypad, answers the
// permission questions of the automatic start and follows the operation to its end.
//
// One step runs after each recognised poll answer. The driver is reached through
// TerminalDialogo and the platform through AmoTerminal, so the dialogue runs with no line.
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class AmoTerminal;
class clsAcepto;
struct CfgIndicador;

// What the dialogue asks of its terminal's driver.
class TerminalDialogo {
public:
    virtual ~TerminalDialogo() = default;
    // Two lines and the keypad mode (0 none, 1 open, 2 closed); nothing sent when unchanged.
    virtual void MostrarVisor(const QString& linea1, const QString& linea2, int16_t modo) = 0;
    virtual void IndicarActividad(bool activo) = 0;
    virtual void ResetTarjeta() = 0;
    virtual void ResetTeclado(bool forzar) = 0;
    // The card text of the last card-reader answer; empty with no card.
    virtual QString TextoTarjeta() const = 0;
    // Whether that text was read since the last failed poll (a terminal polling only its keypad
    // keeps the text it read before, and a failed poll empties it without reading).
    virtual bool TarjetaLeida() const = 0;
    virtual clsAcepto& Acepto() = 0;
};

class DialogoTRF1 {
public:
    enum EstadoDialogo : int16_t {
        Reposo = 0,
        Insuficiente = 1,
        EsperaTarjeta = 2,
        TarjetaAnticipada = 3,
        Error = 4,
        Interrumpido = 5,
        Validando = 6,
        Registrando = 7,
        Completado = 8,
        Teclado = 10,
        DatosInvalidos = 11,
        EnUso = 12,
    };
    // Message kinds of state 4.
    static constexpr int16_t MensajeDatos = 1;
    static constexpr int16_t MensajeInestable = 2;
    static constexpr int16_t MensajePapel = 3;
    // Cancel origins.
    static constexpr int16_t CanceladoFuera = 1;
    static constexpr int16_t CanceladoTeclado = 2;
    static constexpr qint64 kPlazoMs = 5000;

    DialogoTRF1(TerminalDialogo& terminal, trebuc::Clock* clock = nullptr);
    virtual ~DialogoTRF1() = default;
    DialogoTRF1(const DialogoTRF1&) = delete;
    DialogoTRF1& operator=(const DialogoTRF1&) = delete;

    // At activation: the terminal's settings, state and message kind 0.
    void Activar(const CfgIndicador& cfg);

    // One step after a recognised poll answer: the platform's reading is copied first.
    void Paso(AmoTerminal& plataforma);

    // The platform's events.
    void PermisoParaVerificar(int16_t acc, int16_t& ok);
    void PermisoManiobra(int16_t acc, int16_t& ok);
    void Progreso(int16_t id, const QString& msg);

    // The driver ended a display sequence.
    void FinSecuenciaVisor() { m_origenCancelacion = 0; }

    // The kinds of asignar not already known, only reference kinds 1 to 10; Empty when none is
    // left (nothing to ask).
    static trebuc::Variant DatosPorPedir(const std::optional<QStringList>& asignar,
                                         const trebuc::Variant& conocidos);
    // Text n of group "WifTRF1".
    static QString Texto(int16_t numero);
    // Text 4 with the weight when stable, text 3 when not.
    static QString LineaPeso(float peso, bool estable);

    int16_t Estado() const { return m_estado; }
    void setEstado(int16_t e) { m_estado = e; }
    int16_t Mensaje() const { return m_mensaje; }
    int16_t OrigenCancelacion() const { return m_origenCancelacion; }
    float PesoPlataforma() const { return m_peso; }
    bool EstaPlataforma() const { return m_esta; }

protected:
    // The keypad transition of state 10 and the display of the state reached: a terminal with
    // another keypad or display replaces them.
    virtual void transicionTeclado(AmoTerminal& plataforma);
    virtual void mostrar();
    // The activity indication after each step.
    virtual void actividad();

    void nuevoPlazo() { m_plazo = m_clock->nowMs() + kPlazoMs; }
    bool vencido() const { return m_clock->nowMs() >= m_plazo; }
    bool hayTarjeta() const { return !m_terminal.TextoTarjeta().isEmpty(); }
    void aEstado(int16_t e) { m_estado = e; }

    TerminalDialogo& m_terminal;
    trebuc::Clock* m_clock;
    int16_t m_estado = 0;
    int16_t m_mensaje = 0;
    int16_t m_origenCancelacion = 0;
    qint64 m_plazo = 0;
    float m_peso = 0.0f;
    bool m_esta = false;

    std::optional<QStringList> m_asignar;
    int16_t m_desatendido = 0;
    QString m_reposo1, m_reposo2;

private:
    void transicion(AmoTerminal& plataforma);
    void tarjetaPresentada(AmoTerminal& plataforma);
    // The driver left the keyed entry (card taken out, vehicle gone): the request is withdrawn,
    // so that the platform is released, and the dialogue goes on in e once it rests.
    void abandonarEntrada(AmoTerminal& plataforma, int16_t e);
};
