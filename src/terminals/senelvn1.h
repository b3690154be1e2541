#pragma once
// The driver of the Senel VN1 unattended terminal (model 29): card reader, keypad, a display of
// 32 characters, a ticket printer, outputs and an activity light, and a weighing of its own:
// each poll answer carries a weight with its flags, reported as a real indicator reading.
//
// One poll ("Q") goes 300 ms after each answer; commands wait in a first-in first-out queue
// while another runs, each sent at most four times. It runs the TRF1 dialogue with its own
// display, keypad and activity commands.
#include "compat/trebuc/clock.h"
#include "compat/trebuc/temporizador.h"
#include "devices/controladorimpresora.h"
#include "devices/drivers/destinoorden.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/duenovivo.h"
#include "devices/eventosplataforma.h"
#include "devices/impresionenindicador.h"
#include "devices/salidasenindicador.h"
#include "devices/terminalenindicador.h"
#include "terminals/clsacepto.h"
#include "terminals/dialogotrf1.h"

#include <deque>

class SenelVN1;

// The TRF1 dialogue with the VN1's keypad: a prompt command in place of the keypad mode, and
// the keypad field of each poll answer in place of keyed texts.
class DialogoVN1 final : public DialogoTRF1 {
public:
    DialogoVN1(SenelVN1& vn1, trebuc::Clock* clock);

private:
    void transicionTeclado(AmoTerminal& plataforma) override;
    void mostrar() override;
    SenelVN1& m_vn1;
};

class SenelVN1 final : public IndicadorEnLinea,
                       public ImpresionEnIndicador,
                       public SalidasEnIndicador,
                       public TerminalEnIndicador,
                       public EventosPlataforma,
                       public TerminalDialogo {
public:
    // The running command while its answer is awaited.
    enum Orden : int16_t {
        Ninguna = 0,
        Renglon = 1, // "B"
        Display = 2, // "D" with a text
        ResetLector = 4,
        Papel = 5,     // "A"
        FinPapel = 6,  // "F"
        Salidas = 7,   // "S"
        Actividad = 8, // "L"
        Borrado = 9,   // "D" alone
        Teclado = 10,  // "T" / "X"
        ResetTeclas = 11,
    };
    static constexpr int kIntervaloSondeo = 300;
    static constexpr int16_t kEnvios = 4;

    explicit SenelVN1(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~SenelVN1() override;

    // ---- ControladorIndicador ------------------------------------------------------------
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    bool Zombi() const override { return IndicadorEnLinea::Zombi() && m_enCurso == Ninguna; }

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
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override {
        m_dialogo.PermisoParaVerificar(acc, ok);
    }
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra&, int16_t& ok) override {
        m_dialogo.PermisoManiobra(acc, ok);
    }

    // ---- what the dialogue uses ----------------------------------------------------------
    // The two lines joined into one text of 32 characters; the keypad mode has no meaning here.
    void MostrarVisor(const QString& linea1, const QString& linea2, int16_t modo) override;
    void MostrarTexto(const QString& texto);
    void BorrarVisor();
    // The keypad prompt on ("T") or off ("X"), sharing the display's stored text.
    void ActivarTeclado(bool activo, const QString& texto);
    void IndicarActividad(bool activo) override;
    clsAcepto& Acepto() override { return m_acepto; }
    QString TextoTarjeta() const override { return m_tarjeta; }
    bool TarjetaLeida() const override { return m_leido; }
    // The "T:" field of the last poll answer.
    QString CampoTeclado() const { return m_teclado; }
    void VaciarCampoTeclado() { m_teclado.clear(); }
    DialogoTRF1& Dialogo() { return m_dialogo; }

    Orden OrdenEnCurso() const { return m_enCurso; }
    int Encoladas() const { return static_cast<int>(m_cola.size()); }
    QString Direccion() const { return m_direccion; }

private:
    struct Entrada {
        QChar letra;
        QString datos;
        // the printer a line or a paper check answers to: each printer hears only its own
        DuenoVivo<ControladorImpresora> impresora;
        bool propia = false; // the outputs sent again after a restart: nobody waits for them
    };

    // Sent at once when the line is free, else queued.
    void pedir(QChar letra, const QString& datos, ControladorImpresora* impresora = nullptr);
    void pedir(Entrada e);
    void enviar(const Entrada& e);
    // -1 when the command went again; otherwise its outcome.
    int16_t comprobar(QChar letra, const QString& rx, int16_t res);
    void terminar();
    void siguiente();
    void finConfirmacion(int16_t res);

    void tic();

    trebuc::Clock* m_clock;
    Temporizador m_sondeo;
    trebuc::ClockTimer m_diferido;
    QString m_direccion = QStringLiteral("S1");
    QString m_tramaSondeo;

    Orden m_enCurso = Ninguna;
    QString m_ultimaTrama;
    QString m_datosEnCurso;
    int16_t m_reintentos = 0;
    std::deque<Entrada> m_cola;

    DuenoVivo<ControladorImpresora> m_impresora; // the printer of the command on the line
    bool m_salidasPropias = false;                // the outputs on the line are the restart's
    DestinoOrden m_maniobra;
    DestinoOrden m_maniobraRepetida;
    int16_t m_ultimaOrden = 0; // the last order the terminal took
    QString m_visor;           // the 32 characters last asked for
    bool m_actividad = false;
    bool m_actividadSabida = true; // whether the terminal holds m_actividad
    // polls failed since the last good one: the terminal may have lost what it was shown
    bool m_sinRespuesta = false;

    bool m_leido = false;
    QString m_tarjeta;
    QString m_teclado;
    clsAcepto m_acepto;
    DialogoVN1 m_dialogo;
};
