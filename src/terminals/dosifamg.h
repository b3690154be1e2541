#pragma once
// The driver of the Microgram DSF-1 dosing post (model 8): the self-service post's card reader,
// display and ticket printer, plus a keypad with two function keys and a dosing output that
// fills a vehicle on the platform from a hopper. Besides the unattended weighing it runs two
// dosing modes chosen by the product of the requested operation: 1, the entry opens a load
// order served elsewhere and the exit closes it; 2, entry, dosing at the post and exit with the
// vehicle standing on the platform.
//
// As for the self-service post, the station logic is a plain function of state, reading and
// clock (EstacionDosifica); the driver applies what it returns.
#include "devices/eventosplataforma.h"
#include "terminals/postemg.h"
#include "terminals/postemicrogram.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace EstacionDosifica {

using EstacionPoste::Estado;

// Texts of group "PosteMg" only this post shows.
constexpr int16_t TxtSilo = 16;
constexpr int16_t TxtTara = 17;
constexpr int16_t TxtMarcha = 18;
constexpr int16_t TxtDosificando = 19;
constexpr int16_t TxtSuspendido = 20;

// The data of the last operation request, as the platform handed them.
struct Pedido {
    bool transito = false; // an exit: the vehicle has a transit open
    QString vehiculo;      // IDVehiculo as text
    double pesoEntrada = 0.0;
    int16_t modo = 0;
    double neto = 0.0; // net weight to load
    int16_t tolva = 0;
    double cola = 0.0; // still falling once the output closes
};

struct Lectura {
    float peso = 0.0f;
    bool estable = false;
    QString tarjeta;
    int32_t numero = 0;
    bool tecla1 = false;
    bool tecla2 = false;
    int16_t dosificando = 0;
    qint64 ahora = 0;
};

// What a transition asks of the driver besides the new state.
struct Paso {
    enum class Llamada {
        Ninguna,
        Consultar, // hand the card to the platform; its answer decides (Consultado)
        Salida,    // begin the exit; its answer decides (Consultado)
        Escape,    // tell the platform not to wait for the vehicle
        Dosificar, // send the dose below
        Confirmar, // ask the post whether the ticket printed, with no owner
    };
    Estado nuevo;
    Llamada llamada = Llamada::Ninguna;
    bool resetPoste = false;
    std::optional<bool> teclado;
    std::optional<double> neto; // a new net weight typed at the post
    double dosis = 0.0;
    int16_t tolva = 0;
};

// The transition of the current state on a good reading. The reset of the post's data that
// follows in some states is ResetEn's; the display is Mostrar's.
Paso Transicion(const Estado& e, const Lectura& l, const EstacionPoste::Umbrales& u, const Pedido& d,
                bool impresionFallida);
// The state after the platform answered the card or the exit: the answer alone decides.
Estado Consultado(bool aceptada, int16_t siAceptada, qint64 ahora);
// States that forget whatever the post holds on every reading.
bool ResetEn(int16_t estado);

// What an operation step asks of the driver.
struct Avance {
    std::optional<Estado> nuevo; // nothing: the state stays
    std::optional<int16_t> fase; // the load order's phase to set
    bool faseAntes = false;      // the phase goes before the new state
    bool teclado = false;        // switch the keypad on
};
// d: the copy of the request's data; nothing counts as mode 0.
Avance Progreso(const Estado& e, const std::optional<Pedido>& d, int16_t id, const QString& msg,
                qint64 ahora);

// The copy of a request, and the answer to its PermisoManiobra.
Pedido Copiar(const datManiobra& dat, int16_t& ok);

// The hopper line: hopper number, and the net weight fitted right in 8.
QString TextoSilo(const Pedido& d);

// The display lines of a state; nothing: leave the display as it is.
std::optional<std::pair<QString, QString>> Mostrar(const Estado& e, bool estable, const Pedido& d,
                                                   const QString& reposo1, const QString& reposo2);

} // namespace EstacionDosifica

class DosifaMg : public PosteMicrogram, public EventosPlataforma {
public:
    explicit DosifaMg(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~DosifaMg() override;

    void WhoAmI(int16_t nb, bool vivo) override;

    // ---- the post's own commands ---------------------------------------------------------
    void Dosificar(double peso, int16_t tolva) { pedirDosis(peso, tolva); }
    void HabilitarTeclado(bool hab) { pedirTeclado(hab); }
    // Forgets what the post holds (card, number, keys, dosing digit) and tells it so; nothing
    // when it holds nothing.
    void ResetDatosPoste();

    // ---- EventosPlataforma ---------------------------------------------------------------
    void AmoForm_Progreso(int16_t id, const QString& msg) override;
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override;
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) override;

    const EstacionPoste::Estado& Estacion() const { return m_estacion; }
    const std::optional<EstacionDosifica::Pedido>& DatosPedido() const { return m_pedido; }

protected:
    int16_t codigoEnCurso(char16_t letra) const override;
    QString ordenPendientes() const override { return QStringLiteral("312457"); }
    Sondeo siguienteSondeo() override;
    bool admiteRegistroLargo() const override { return true; }
    void leerCampo(const TramaPoste::DatosPoste& datos) override {
        m_datos = datos;
        m_tarjeta = datos.tarjeta;
    }
    void borrarCampo() override;
    void LogicaPuesto() override;

private:
    void fase(int16_t f);

    trebuc::Clock* m_reloj;
    EstacionPoste::Estado m_estacion;
    TramaPoste::DatosPoste m_datos;
    std::optional<EstacionDosifica::Pedido> m_pedido;
    QString m_sondeo6;
    bool m_alterna = false;
};
