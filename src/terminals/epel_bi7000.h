#pragma once
// The driver of the Epelsa BI-7000 terminal: card reader, a display of two lines of 20
// characters, a ticket printer and a weighing of its own, polled on its line as one of its
// platform's indicators. It runs the self-service post's station dialogue.
//
// Every exchange is on the line's continuous queue. A cycle addresses the terminal with one
// byte; the terminal answers with the same byte when it has nothing to say, and the driver then
// sends the next waiting request (display, print line, end of ticket; each at most four times
// until ACK) or asks for the weight. A frame of the terminal (card read, print result, weight)
// is acknowledged with ACK.
#include "compat/trebuc/clock.h"
#include "devices/controladorimpresora.h"
#include "devices/drivers/indicadorenlinea.h"
#include "devices/duenovivo.h"
#include "devices/eventosplataforma.h"
#include "devices/impresionenindicador.h"
#include "devices/terminalenindicador.h"
#include "terminals/postemg.h"

#include <array>

class epel_BI7000 final : public IndicadorEnLinea,
                          public ImpresionEnIndicador,
                          public TerminalEnIndicador,
                          public EventosPlataforma {
public:
    // Link states.
    enum Enlace : int16_t { Parada = 0, Direccionado = 1, PesoPedido = 2, Acusado = 4, Peticion = 5 };
    // Requests, in the order they are served.
    enum Tipo : int16_t { Visor = 0, Renglon = 1, FinTicket = 2, Ninguna = -1 };
    static constexpr int16_t kEnvios = 4;

    explicit epel_BI7000(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~epel_BI7000() override;

    // ---- ControladorIndicador ------------------------------------------------------------
    void WhoAmI(int16_t nb, bool vivo) override;
    void FreeRun(bool start) override;
    void Respuesta1(const QString&, int16_t) override {}
    void Respuesta2(const QString& rx, int16_t res) override;
    bool Zombi() const override { return m_terminado && m_enlace == Parada; }

    // ---- ImpresionEnIndicador ------------------------------------------------------------
    void ImprimLin(int16_t can, const QString& s, ControladorImpresora* amo) override;
    void ConfirmarImpresion(ControladorImpresora* amo) override;
    trebuc::Variant Recocinado(const trebuc::Variant& otr) override;

    // ---- TerminalEnIndicador -------------------------------------------------------------
    int16_t Num() const override { return static_cast<int16_t>(m_nb + 1); }
    trebuc::Variant Peso() const override;
    trebuc::Variant Tarjeta() const override { return trebuc::Variant(m_tarjeta); }

    // ---- EventosPlataforma ---------------------------------------------------------------
    void AmoForm_Progreso(int16_t id, const QString& msg) override;
    void AmoForm_PermisoParaVerificar(int16_t acc, int16_t& ok) override;
    void AmoForm_PermisoManiobra(int16_t acc, datManiobra& dat, int16_t& ok) override;

    // Both lines fitted to 20 characters; asked for only when they differ from the lines shown.
    void Display(const QString& dsp1, const QString& dsp2);

    Enlace EstadoEnlace() const { return m_enlace; }
    // 0 none, 1 waiting, 2 in flight.
    int16_t Pendiente(Tipo t) const { return m_pendiente[size_t(t)]; }
    bool ImpresionFallida() const { return m_impresionFallida; }
    const EstacionPoste::Estado& Estacion() const { return m_estacion; }

private:
    void preguntarDireccion(bool cerrar);
    void finCiclo();
    // Each returns true when it asked the line again (the cycle goes on).
    bool direccionContestada(const QString& rx, int16_t& error);
    bool pesoContestado(const QString& rx, int16_t& error, bool& lectura);
    bool peticionContestada(const QString& rx, int16_t res, int16_t& error);
    void acusar();
    void sinLineaQueConteste();
    void finPeticion(int16_t codigo);
    void finConfirmacion(int16_t codigo);
    // Owners of requests that can no longer be sent hear it now.
    void abandonarPeticiones(int16_t codigo);
    void LogicaPuesto();

    trebuc::Clock* m_reloj;
    trebuc::ClockTimer m_sinLinea;
    Enlace m_enlace = Parada;
    bool m_parar = false;
    QString m_sondeoPeso;
    QString m_direccion;

    std::array<QString, 3> m_tramas;
    std::array<int16_t, 3> m_pendiente{};
    Tipo m_enCurso = Ninguna;
    QString m_tramaEnCurso;
    int16_t m_reintentos = 0;

    // Each answer goes to whoever asked its question: the printer of the line on its way, the
    // printer of the end of ticket still to go, and the one whose end of ticket the terminal took
    // and whose print result is due. A print result nobody waits for is dropped.
    DuenoVivo<ControladorImpresora> m_duenoRenglon;
    DuenoVivo<ControladorImpresora> m_duenoFin;
    DuenoVivo<ControladorImpresora> m_duenoResultado;
    bool m_esperaResultado = false;
    QString m_mostrada1, m_mostrada2;
    // exchanges failed since the last weight read: the terminal may have lost its display
    bool m_sinRespuesta = false;
    bool m_impresionFallida = false;

    QString m_tarjeta;
    LecturaPeso m_lectura;
    float m_peso = 0.0f;
    bool m_estable = false;
    bool m_lecturaValida = false;
    EstacionPoste::Estado m_estacion;
};
