#pragma once
// The driver of the Fidens-Wifols TRF1 unattended terminal (model 17): card reader, keypad, a
// display of two lines of 20 characters, a ticket printer with an optional cutter, relay outputs
// and an activity light. It is one of its platform's indicators with no weighing of its own: a
// recognised poll answer reports a neutral reading (stable, at zero, 0).
//
// Polls ("TDT" card reader, "KT0" keypad while data are keyed, with a card read every few polls)
// go 300 ms after each answer, never two at once; commands go between them, one at a time, the
// newest data of each kind waiting while another runs, each sent at most four times. After
// failed polls the terminal may have restarted: the next lines, keypad mode and light go again
// whatever was sent before.
//
// Pauses (section PausasWifols of the main INI file) give the terminal time before some commands
// and before each card-reader poll. A pause never blocks: the frame waits on a timer, and the
// driver sends nothing else to the terminal meanwhile.
#include "devices/duenovivo.h"
#include "compat/trebuc/clock.h"
#include "compat/trebuc/temporizador.h"
#include "devices/controladorimpresora.h"
#include "devices/drivers/destinoorden.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/eventosplataforma.h"
#include "devices/impresionenindicador.h"
#include "devices/salidasenindicador.h"
#include "devices/terminalenindicador.h"
#include "terminals/clsacepto.h"
#include "terminals/dialogotrf1.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class WifTRF1 final : public IndicadorEnLinea,
                      public ImpresionEnIndicador,
                      public SalidasEnIndicador,
                      public TerminalEnIndicador,
                      public EventosPlataforma,
                      public TerminalDialogo {
public:
    // The running command while its answer is awaited.
    enum Orden : int16_t {
        Ninguna = 0,
        Renglon = 1,      // "PIN", "PIG", "PIS" or "PA1"
        Linea1 = 2,       // "LV1"
        Linea2 = 3,       // "LV2"
        ResetLector = 4,  // "TBT"
        Papel = 5,        // "PDP"
        FinPapel = 6,     // "PF1" / "PF0"
        Salidas = 7,      // "RM" and a digit
        Actividad = 8,    // "LEA" / "LEB"
        Borrado = 9,      // "LB3"
        ModoTeclado = 10, // "K0F" / "KXX"
        ResetTeclas = 11, // "KI0"
    };
    struct Pausas {
        int Linea = 0;   // before each print line and paper advance
        int Papel = 0;   // before the paper check
        int Flush = 0;   // before the paper end
        int Display = 0; // before each display line, clear and activity command
        int Lectura = 0; // before each card-reader poll
    };
    static constexpr int kIntervaloSondeo = 300;
    // While data are keyed, every this many polls one reads the card (the others the keypad).
    static constexpr int kCadaLector = 4;
    static constexpr int16_t kEnvios = 4;
    static constexpr const char* kSeccionPausas = "PausasWifols";

    explicit WifTRF1(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~WifTRF1() override;

    // ---- ControladorIndicador ------------------------------------------------------------
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    bool Zombi() const override { return IndicadorEnLinea::Zombi() && m_enCurso == Ninguna && !EnPausa(); }

    // ---- ImpresionEnIndicador ------------------------------------------------------------
    void ImprimLin(int16_t can, const QString& s, ControladorImpresora* amo) override;
    void ConfirmarImpresion(ControladorImpresora* amo) override;
    trebuc::Variant Recocinado(const trebuc::Variant& otr) override { return otr; }

    // ---- SalidasEnIndicador --------------------------------------------------------------
    void EnvioOrdenManiobra(int16_t msk, ClienteCanal* amo) override;

    // ---- TerminalEnIndicador -------------------------------------------------------------
    int16_t Num() const override { return static_cast<int16_t>(m_nb + 1); }
    trebuc::Variant Peso() const override;
    trebuc::Variant Tarjeta() const override;
    void ResetTarjeta() override;
    void ResetTeclado(bool forzar = false) override;

    // ---- EventosPlataforma: the dialogue answers them --------------------------------------
    void AmoForm_Progreso(int16_t id, const QString& msg) override { m_dialogo.Progreso(id, msg); }
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override { m_dialogo.PermisoParaVerificar(acc, ok); }
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra&, int16_t& ok) override {
        m_dialogo.PermisoManiobra(acc, ok);
    }

    // ---- what the dialogue uses ----------------------------------------------------------
    // Both lines fitted to 20 characters and the keypad mode (0 none, 1, 2); nothing when equal
    // to the last request.
    void MostrarVisor(const QString& linea1, const QString& linea2, int16_t modo) override;
    void BorrarVisor();
    void IndicarActividad(bool activo) override;
    clsAcepto& Acepto() override { return m_acepto; }
    QString TextoTarjeta() const override { return m_tarjeta; }
    bool TarjetaLeida() const override { return m_tarjetaLeida; }
    DialogoTRF1& Dialogo() { return m_dialogo; }
    int16_t EstadoDialogo() const { return m_dialogo.Estado(); }
    void setEstadoDialogo(int16_t e) { m_dialogo.setEstado(e); }
    // The platform's weight and stability, copied after each recognised answer.
    float PesoPlataforma() const { return m_dialogo.PesoPlataforma(); }
    bool EstaPlataforma() const { return m_dialogo.EstaPlataforma(); }

    // ---- state ---------------------------------------------------------------------------
    Orden OrdenEnCurso() const { return m_enCurso; }
    const Pausas& PausasActuales() const { return m_pausas; }
    QChar Direccion() const { return m_direccion; }
    bool EnPausa() const { return m_pausa.isActive() || !m_enEspera.empty(); }

private:
    enum Pendiente {
        PResetLector,
        PResetTeclado,
        PDisplay,
        PBorrado,
        PImpresion, // the oldest waiting printer request: a line or a paper check
        PSalidas,
        PActividad,
        NPendientes
    };

    template <typename T> using Dueno = DuenoVivo<T>;

    void leerPausas();
    void guardarPausas();

    bool libre() const { return m_enCurso == Ninguna && !EnPausa(); }
    void pedir(Pendiente p);
    void servir(Pendiente p);
    // The command goes to the line after its pause, the running command held meanwhile.
    void enviar(Orden orden, const QString& letras, const QString& datos, int16_t espera, int pausa);
    // Runs accion after ms, or at once when ms is 0 or less and nothing waits (later anyway
    // with diferir); behind any pause already under way.
    void pausar(int ms, std::function<void()> accion, bool diferir = false);
    void finPausa();
    // -1 when the command went again; otherwise its outcome.
    int16_t comprobar(const QString& patron, const QString& rx, int16_t res, bool conEstado = true);
    void terminar(); // running command 0, exchange closed
    void finDisplay();
    void finConfirmacion(int16_t res);
    void servirPendiente();

    void tic();
    void sondearLector();
    void sondearTeclado();

    trebuc::Clock* m_clock;
    Temporizador m_sondeo;
    trebuc::ClockTimer m_pausa;
    struct Espera {
        int ms;
        std::function<void()> accion;
    };
    std::deque<Espera> m_enEspera;
    bool m_sondeoAplazado = false;
    Pausas m_pausas;
    QChar m_direccion = QChar(1);
    QString m_tramaLector;

    Orden m_enCurso = Ninguna;
    QString m_ultimaTrama;
    int16_t m_reintentos = 0;
    bool m_pendientes[NPendientes] = {};

    // Each printer's requests wait in order with their printer, and the answer of the one on
    // the line goes to its own printer: two printers on one terminal never hear each other's.
    struct PeticionImpresora {
        Dueno<ControladorImpresora> dueno;
        bool confirmar = false;
        QString renglon;
    };
    void pedirImpresion(ControladorImpresora* amo, bool confirmar, const QString& renglon);
    std::deque<PeticionImpresora> m_impresion;
    Dueno<ControladorImpresora> m_impresoraEnCurso;
    QString m_renglon; // the line on the line
    QString m_visor1, m_visor2;
    int16_t m_modo = 0;
    bool m_visorPedido = false; // whether the lines asked for are taken as shown
    bool m_visorFallido = false; // a command of the display sequence under way failed
    DestinoOrden m_maniobra;
    QString m_digitoSalidas;
    bool m_actividad = false;
    bool m_actividadSabida = true; // whether the terminal holds m_actividad
    // polls failed since the last good one: the terminal may have lost what it was shown
    bool m_sinRespuesta = false;
    int m_sondeosTeclado = 0;

    bool m_leido = false;
    QString m_tarjeta;
    bool m_tarjetaLeida = false;
    clsAcepto m_acepto;
    DialogoTRF1 m_dialogo;
};
