#pragma once
// One weighing platform in operation. Activated by the operating screen, it takes its indicator
// drivers, remote displays and manoeuvre adapter from the device pool, and optionally a UDP
// link (receiving: one more indicator; sending: every published weight). It sums one reading
// of each indicator per cycle and publishes the sum (after the operator's deduction) to its
// displays, the UDP link and its owner; it latches indicator errors past the error tolerance,
// and keeps the platform state, sending the manoeuvre order of each state.
//
// A weight is current only while no summed indicator is in error: any failed exchange starts a
// new cycle, so the next publication holds only readings taken after it, and PesoVigente is
// false until then. The error counters are kept per indicator, so one indicator's good answers
// do not hide another's failures.
//
// It also prints the entry and exit tickets on its four printer positions and follows their
// outcome (ResultImp), passes the operating screen's steps and permission questions on to the
// unattended terminals among its drivers, and their requests on to the screen.
//
// Owners must not destroy a platform from inside one of its calls to them.
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"
#include "devices/amoimpresora.h"
#include "devices/amoindicador.h"
#include "devices/amoplataforma.h"
#include "devices/amoterminal.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/datmaniobra.h"
#include "devices/controladormaniobra.h"
#include "devices/controladorrepetidor.h"
#include "startup/cfgplataforma.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EventosPlataforma;
class ReservaDispositivos;
class rxtxUDP;

// EstadoPlataforma.
namespace EstadoPlataforma {
constexpr int32_t SinActivar = 0;
constexpr int32_t Reposo = 1;
constexpr int32_t Activa = 2;
constexpr int32_t Registro = 3;
constexpr int32_t Despeje = 4;
constexpr int32_t Despues = 5; // timed
constexpr int32_t Error = 6;   // timed
} // namespace EstadoPlataforma

// FaseProgreso: the steps of an operation the operating screen announces.
namespace FaseProgreso {
constexpr int16_t Inicio = 1;
constexpr int16_t Ticket = 2;
constexpr int16_t Registrado = 3;
constexpr int16_t Terminada = 4;
constexpr int16_t SinEstabilidad = 5;
constexpr int16_t SinTicket = 6;
constexpr int16_t Cancelada = 7;
} // namespace FaseProgreso

// FaseImpresion: the platform's ResultImp.
namespace FaseImpresion {
constexpr int16_t Impreso = 0; // printed, or nothing pending
constexpr int16_t ImprimiendoEntrada = 1;
constexpr int16_t ImprimiendoSalida = 2;
constexpr int16_t FalloEntrada = 3;
constexpr int16_t FalloSalida = 4;
} // namespace FaseImpresion

class Plataforma final : public AmoIndicador, public AmoImpresora, public AmoTerminal {
public:
    static constexpr int kPlazoEstado = 5000; // ms of the after-state and the error state
    static constexpr int kSaltosUDP = 40;     // published weights not sent after a failed send
    static constexpr int kBits = 29;          // readings come under indicator numbers 0 to 28

    // Devices come from reserva (ReservaDispositivos::actual() when nullptr); time from clock
    // (Clock::current() when nullptr).
    explicit Plataforma(ReservaDispositivos* reserva = nullptr, trebuc::Clock* clock = nullptr);
    // Deactivates the platform when it is still active.
    ~Plataforma() override;
    Plataforma(const Plataforma&) = delete;
    Plataforma& operator=(const Plataforma&) = delete;

    // The last published weight and its flags (every reading stable; some negative; some at
    // zero), the latched error code and the consecutive errors counted.
    float Peso() const override { return m_peso; }
    bool Esta() const override { return m_esta; }
    bool Nega() const { return m_nega; }
    bool Zero() const { return m_zero; }
    int16_t cdEr() const { return m_cdEr; }
    int16_t errCnt() const { return m_errCnt; }
    // True when Peso came from a complete cycle and no summed indicator has failed since: only
    // such a weight may be recorded.
    bool PesoVigente() const { return m_vigente; }

    // vivo: activates the platform as platform n for owner amo; otherwise deactivates it. A
    // number beyond the platform table does nothing.
    void WhoAmI(AmoPlataforma* amo, int16_t n, bool vivo);
    // The operating screen's main timer: reports devices whose line did not open (once each)
    // and ends the timed states.
    void Tic();
    // The operator selects (true) or releases (false) the platform.
    void Activa(bool X);
    void RefresError(int16_t ni, int16_t res) override;
    void RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) override;
    int32_t Estado() const override { return m_estado; }

    // ---- tickets: kind 1 entry, 2 exit; printer tob 1 or 2 ------------------------------------
    // Hands the ticket's field values X to entry (exit) printer tob and returns true; ResultImp
    // then follows the print. Without a printer there: a message, false, and ResultImp reads as
    // that kind's failure, so no later step takes the ticket as printed.
    bool TicketEntrada(const trebuc::VariantList& X, int16_t tob);
    bool TicketSalida(const trebuc::VariantList& X, int16_t tob);
    // The printer's end of the ticket: res 0 printed. Ignored unless a ticket is printing.
    void TicketYaImpreso(int16_t res) override;
    int16_t ResultImp() const { return m_resultImp; }
    // The printer object of a position (nullptr when none) and its mask text.
    ControladorImpresora* ObjetoImpresora(int16_t tipo, int16_t tob) const;
    QString MascaraImpresora(int16_t tipo, int16_t tob) const;

    // ---- the terminals' requests, passed on to the owner ---------------------------------------
    trebuc::Variant ControlExterno(const QString& tar, trebuc::Variant& msk) override;
    void ForzarReferente(int16_t t, int32_t Cod) override;
    bool DatoValido(int16_t t, const QString& Cod) override;
    bool Obligatorio(int16_t t) override;
    void Escape() override;
    bool ManiobraSalida() override;
    trebuc::Variant FaseOrdenCarga(const QString& id, int16_t f) override;

    // Deduction units: a write of X adds X, a write of 0 clears them.
    int16_t MermaActiva() const { return m_mermaActiva; }
    void MermaActiva(int16_t X);
    // Passes X to every driver of the platform that takes a deduction; the others are skipped.
    void Mermar(int16_t X);

    // ---- the operating screen's events ---------------------------------------------------------
    // Progreso(ptf, id, msg): when ptf is this platform, moves the state and passes the step on
    // to the terminals.
    void ElAmo_Progreso(int16_t ptf, int16_t id, const QString& msg);
    // The permission questions of an outside request of platform ptf: only that platform's
    // terminals answer them, through ok.
    // Whether a terminal among its indicators takes part in the permission questions.
    bool ConTerminales() const { return !terminales().empty(); }
    void ElAmo_PermisoParaVerificar(int16_t acc, int16_t& ok, int16_t ptf);
    void ElAmo_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok, int16_t ptf);

    int16_t Numero() const { return m_numero; }
    bool Activada() const { return m_activa; }
    // The indicator number the receiving UDP link reports under.
    int16_t NumeroIndicadorUDP() const { return m_numeroUDP; }
    const rxtxUDP* EnlaceUDP() const { return m_udp.get(); }
    int16_t SaltosUDP() const { return m_saltosUDP; }
    const CfgPlataforma& Cfg() const { return m_cfg; }

private:
    struct ImpresoraTicket {
        std::shared_ptr<ControladorImpresora> objeto;
        QString mascara;
        bool abierta = false; // its opening has been settled (never cleared)
    };
    // [kind 1, 2][printer 1, 2]; index 0 unused
    ImpresoraTicket& posicion(int16_t tipo, int16_t tob) {
        return m_impresoras[static_cast<size_t>(tipo - 1)][static_cast<size_t>(tob - 1)];
    }
    void activarImpresoras();
    void desactivarImpresoras();
    void comprobarImpresoras();
    bool ticket(int16_t tipo, const trebuc::VariantList& X, int16_t tob);
    // The terminals among the drivers, each once, in list order.
    std::vector<std::shared_ptr<ControladorIndicador>> terminales() const;

    void CambiarEstado(int32_t e);
    void NuevaRondaPesos();
    void publicar();
    void recalcularErrores();
    int32_t orden(int32_t estado) const;
    void mensajeApertura(int32_t texto, const QString& canal, const QString& dispositivo, int16_t res);
    void desactivar();
    // Still this activation of a platform that still exists, after a call out.
    bool sigue(const std::weak_ptr<void>& vida, quint64 activacion) const;
    // A template, not a std::function: the call is made for every reading.
    template <class F> void avisarAmo(F&& fn) {
        if (m_amo && !m_vidaAmo.expired()) fn(*m_amo);
    }

    ReservaDispositivos* m_reserva;
    trebuc::Clock* m_clock;

    float m_peso = 0;
    bool m_esta = false, m_nega = false, m_zero = false;
    int16_t m_cdEr = 0;
    int16_t m_errCnt = 0;
    bool m_vigente = false;

    AmoPlataforma* m_amo = nullptr;
    std::weak_ptr<void> m_vidaAmo;
    int32_t m_estado = EstadoPlataforma::SinActivar;
    int16_t m_numero = -1;
    bool m_activa = false;
    quint64 m_activacion = 0; // counts activations and deactivations
    CfgPlataforma m_cfg;

    uint32_t m_mascaraEsperada = 0;
    uint32_t m_mascaraPendiente = 0;
    float m_suma = 0;
    bool m_noEstable = false, m_negativo = false, m_cero = false;
    std::array<uint32_t, kBits> m_bit{};
    std::array<int16_t, kBits> m_cuentaErrores{}; // consecutive errors of each indicator
    std::array<int16_t, kBits> m_codigoErrores{}; // latched code of each indicator, 0 none
    int16_t m_ultimoError = -1;                   // the indicator whose code cdEr shows

    qint64 m_plazoEstado = 0;

    std::array<std::shared_ptr<ControladorIndicador>, 8> m_indicadores;
    std::array<std::shared_ptr<ControladorRepetidor>, 8> m_repetidores;
    // deleted later: the link may be reporting to the platform when it is let go
    struct BorrarLuego {
        void operator()(rxtxUDP* p) const;
    };
    std::unique_ptr<rxtxUDP, BorrarLuego> m_udp;
    std::shared_ptr<ControladorManiobra> m_maniobra;
    std::vector<int16_t> m_indicadoresTomados; // as taken from the pool, in list order
    std::vector<int16_t> m_repetidoresTomados;
    std::vector<int16_t> m_listaRepetidores;   // Repetidores as numbers, in list order
    std::array<bool, 8> m_indicadorAbierto{};
    std::array<bool, 8> m_repetidorAbierto{};
    bool m_enTic = false;

    std::array<std::array<ImpresoraTicket, 2>, 2> m_impresoras;
    int16_t m_resultImp = FaseImpresion::Impreso;

    int16_t m_mermaActiva = 0;
    bool m_envioUDP = false;
    int16_t m_saltosUDP = 0;
    int16_t m_numeroUDP = 0;
};
