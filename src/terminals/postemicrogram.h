#pragma once
// What the two Microgram posts (the MBP-1 self-service post and the DSF-1 dosing post) share on
// their line: the continuous poll and its record, and the commands (display, ticket line, reset,
// print check, dose, keypad, outputs), one at a time. A command asked for while another runs
// waits with its newest data, one pending flag per kind, and is sent when the line is free, in
// the post's order. A command goes at most four times; then its owner (the printer, or the
// manoeuvre adapter for outputs) is told the result, with the line already free, so that it may
// ask for the next command from inside that call.
//
// What differs between the posts comes through the hooks below.
#include "compat/trebuc/clock.h"
#include "compat/trebuc/variant.h"
#include "devices/controladorimpresora.h"
#include "devices/drivers/destinoorden.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/duenovivo.h"
#include "devices/impresionenindicador.h"
#include "devices/terminalenindicador.h"
#include "terminals/tramaposte.h"

#include <array>

class PosteMicrogram : public IndicadorEnLinea, public ImpresionEnIndicador, public TerminalEnIndicador {
public:
    // Command letters.
    static constexpr char16_t OrdenDisplay = u'1';
    static constexpr char16_t OrdenRenglon = u'2';
    static constexpr char16_t OrdenReset = u'3';
    static constexpr char16_t OrdenConfirmacion = u'4';
    static constexpr char16_t OrdenDosis = u'5';
    static constexpr char16_t OrdenTeclado = u'7';
    static constexpr char16_t OrdenSalidas = u'8';
    static constexpr int16_t kEnvios = 4; // sends of one command at most

    explicit PosteMicrogram(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);

    // ---- ControladorIndicador ------------------------------------------------------------
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    bool Zombi() const override { return IndicadorEnLinea::Zombi() && m_enCurso == 0; }

    // ---- ImpresionEnIndicador ------------------------------------------------------------
    void ImprimLin(int16_t can, const QString& s, ControladorImpresora* amo) override;
    void ConfirmarImpresion(ControladorImpresora* amo) override;
    trebuc::Variant Recocinado(const trebuc::Variant& otr) override { return otr; }

    // ---- TerminalEnIndicador -------------------------------------------------------------
    int16_t Num() const override { return static_cast<int16_t>(m_nb + 1); }
    trebuc::Variant Peso() const override;
    trebuc::Variant Tarjeta() const override;

    // Both lines fitted to 20 characters; sent only when they differ from the lines shown.
    void MostrarLineas(const QString& linea1, const QString& linea2);

    // ---- state ---------------------------------------------------------------------------
    // The running code of the command on the line (the post's own numbering); 0 none.
    int16_t OrdenEnCurso() const { return m_enCurso ? codigoEnCurso(m_enCurso) : int16_t(0); }
    bool Pendiente(char16_t letra) const;
    // The last print check reported the ticket not printed.
    bool ImpresionFallida() const { return m_impresionFallida; }
    bool LecturaValida() const { return m_lecturaValida; }
    bool Estable() const { return m_estable; }

protected:
    struct Sondeo {
        QString trama;
        int16_t espera;
    };

    // ---- hooks ---------------------------------------------------------------------------
    // The running code of a command letter; 0 when the post has no such command.
    virtual int16_t codigoEnCurso(char16_t letra) const = 0;
    // The order in which pending commands are served, as letters.
    virtual QString ordenPendientes() const = 0;
    // The poll question to queue after an answer (or at the start).
    virtual Sondeo siguienteSondeo() { return Sondeo{m_sondeo, m_cfg.TimeOut}; }
    // Whether the long record (with the dosing post's data field) is read.
    virtual bool admiteRegistroLargo() const { return false; }
    // The data field of a good reading, and its loss after a failed poll.
    virtual void leerCampo(const TramaPoste::DatosPoste& datos) { m_tarjeta = datos.tarjeta; }
    virtual void borrarCampo() { m_tarjeta.clear(); }
    // The post's own logic after a good reading while an owner is set.
    virtual void LogicaPuesto() {}

    // ---- requests (each post offers its own by name) -------------------------------------
    void pedirDisplay(const QString& linea1, const QString& linea2);
    void pedirReset();
    void pedirSalidas(int16_t msk, ClienteCanal* amo);
    void pedirDosis(double peso, int16_t tolva);
    void pedirTeclado(bool habilitar);

    QString m_sondeo; // the "0" poll, built at activation
    QString m_tarjeta;
    float m_peso = 0.0f; // the terminal's weight: 0 when the reading was negative
    bool m_estable = false;
    bool m_lecturaValida = false;

private:
    template <typename T> using Dueno = DuenoVivo<T>;

    void pedir(char16_t letra);
    void enviar(char16_t letra);
    QString datosDe(char16_t letra) const;
    // -1 when the command went again; otherwise its outcome.
    int16_t comprobarRespuesta(const QString& rx, int16_t res);
    void terminarOrden(char16_t letra, int16_t resultado, const QString& rx);
    void servirPendiente();
    void abandonarOrdenes();
    void preguntarSondeo();
    void lecturaFallida(int16_t res);

    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_sinLinea;

    char16_t m_enCurso = 0;
    QString m_ultimaTrama;
    int16_t m_reintentos = 0;
    std::array<bool, 10> m_pendiente{}; // by letter - '0'

    QString m_renglon;
    QString m_display1, m_display2;
    QString m_mostrada1, m_mostrada2;
    int16_t m_salidas = 0;
    double m_dosis = 0.0;
    int16_t m_tolva = 0;
    bool m_teclado = false;
    bool m_tecladoPedido = false; // whether the keypad was ever switched
    // polls failed since the last good one: the post may have lost what it was shown
    bool m_sinRespuesta = false;

    // The printer of each ticket command still to go, and the one of the command on the line:
    // an answer goes to whoever asked its question, and a check nobody asked for reaches nobody.
    Dueno<ControladorImpresora> m_duenoRenglon;
    Dueno<ControladorImpresora> m_duenoConfirmacion;
    Dueno<ControladorImpresora> m_duenoEnCurso;
    DestinoOrden m_maniobra;
    bool m_impresionFallida = false;
};
