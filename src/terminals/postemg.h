#pragma once
// The driver of the Microgram MBP-1 self-service post (model 5): a card reader, a display of two
// lines of 20 characters, a ticket printer, relay outputs and a weighing block of its own. Beside
// its platform it runs an unattended weighing: prompts on the display, the card handed to the
// platform as a vehicle code, the operation followed through the platform's events.
//
// The station logic is a plain function of state, reading and clock (EstacionPoste), so that it
// can be tried with no line; the driver applies what it returns.
#include "compat/trebuc/clock.h"
#include "devices/eventosplataforma.h"
#include "devices/salidasenindicador.h"
#include "terminals/postemicrogram.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace EstacionPoste {

constexpr qint64 kPlazoMs = 3000;

// Message kinds of the error state.
constexpr int16_t MensajeDatos = 1;
constexpr int16_t MensajeInestable = 2;

// Texts of group "PosteMg".
constexpr int16_t TxtInsuficiente = 2;
constexpr int16_t TxtInestable = 3;
constexpr int16_t TxtEstable = 4;
constexpr int16_t TxtTarjeta = 5;
constexpr int16_t TxtError = 7;
constexpr int16_t TxtInterrumpido = 8;
constexpr int16_t TxtValidando = 9;
constexpr int16_t TxtRegistrando = 10;
constexpr int16_t TxtNoValidos = 11;
constexpr int16_t TxtDemasiadoInestable = 12;
constexpr int16_t TxtSinPapel = 13;
constexpr int16_t TxtCompletado = 14;
constexpr int16_t TxtDespeje = 15;

QString Texto(int16_t numero);
// "PESO INESTABLE" or "PESO ESTABLE" by the reading.
QString TextoPeso(bool estable);
// Blank-padded or cut to one display line.
QString Ajustada(const QString& s);

// Whether the deadline set at inicio has passed at ahora (elapsed time, so no wrap trouble).
inline bool Vencido(qint64 inicio, qint64 ahora) {
    return ahora - inicio >= kPlazoMs;
}

struct Estado {
    int16_t estado = 0;
    int16_t mensaje = 0;
    qint64 plazo = 0; // when the running deadline was set
};

struct Lectura {
    float peso = 0.0f;
    bool estable = false;
    QString tarjeta;
    qint64 ahora = 0;
};

struct Umbrales {
    float minimo = 150.0f;
    float detectar = 20.0f;
};

// What a transition asks of the driver besides the new state.
struct Paso {
    Estado nuevo;
    bool consultar = false; // hand the card to the platform; its answer decides (Consultado)
    bool confirmar = false; // ask the post whether the ticket printed, with no owner
};

Paso Transicion(const Estado& e, const Lectura& l, const Umbrales& u, bool impresionFallida);
// The state after the platform answered the card: the answer alone decides.
Estado Consultado(bool aceptada, qint64 ahora);
// One step on a good reading with the general thresholds; when the card is to be handed over,
// the platform amo (when it is one) is asked and its answer sets e.
Paso Avanzar(Estado& e, const Lectura& l, bool impresionFallida, AmoIndicador* amo);
// The answer to PermisoParaVerificar: granted in state 6 when the station is left unattended;
// otherwise refused with the error shown. Other states leave ok as it comes.
void PermisoParaVerificar(Estado& e, int16_t desatendido, int16_t& ok, qint64 ahora);
// The state an operation step leads to; nothing when the step changes nothing.
std::optional<Estado> Progreso(const Estado& e, int16_t id, const QString& msg, qint64 ahora);

struct Pantalla {
    bool resetTarjeta = false;
    std::optional<std::pair<QString, QString>> lineas; // nothing: leave the display as it is
};
// The display action of a state; reposo holds the two rest lines.
Pantalla Mostrar(const Estado& e, bool estable, const QString& reposo1, const QString& reposo2);

} // namespace EstacionPoste

class PosteMg : public PosteMicrogram, public SalidasEnIndicador, public EventosPlataforma {
public:
    explicit PosteMg(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~PosteMg() override;

    // The sound made when a driver goes; the program sets it (no widgets here).
    static void setPitido(std::function<void()> pitido);

    void WhoAmI(int16_t nb, bool vivo) override;

    // ---- SalidasEnIndicador --------------------------------------------------------------
    void EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) override;

    // ---- TerminalEnIndicador -------------------------------------------------------------
    trebuc::Variant Tarjeta() const override;
    void ResetTarjeta() override;

    // ---- EventosPlataforma ---------------------------------------------------------------
    void AmoForm_Progreso(int16_t id, const QString& msg) override;
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override;
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) override;

    const EstacionPoste::Estado& Estacion() const { return m_estacion; }

protected:
    int16_t codigoEnCurso(char16_t letra) const override;
    QString ordenPendientes() const override { return QStringLiteral("31248"); }
    void LogicaPuesto() override;

private:
    trebuc::Clock* m_reloj;
    EstacionPoste::Estado m_estacion;
};
