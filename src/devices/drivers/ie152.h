#pragma once
// The driver of the Microgram IE-152 (model codes 1 and 2) and the Dataprocess KAIROS-2 (21):
// framed, addressed and numbered exchanges (ProtocoloIE152) on one line, shared by the weight
// polling, the ticket lines for the indicator's printer and the download and erasure of the
// weighings it keeps in its memory. They share one dialogue step, so a one-shot exchange starts
// only when no other is under way, and a ticket line that comes during the polling waits until
// the polling exchange has ended.
//
// Two variants of the weight exchange:
//  - acknowledged (NwProto false): request 48; the answer is the indicator's acknowledgement
//    and its weight frame (43 characters); the driver reports and acknowledges; a weight frame
//    that repeats the last sequence number is acknowledged again and not reported;
//  - answer per question (NwProto true): request 59, answered by the weight frame alone.
#include "devices/duenovivo.h"
#include "compat/trebuc/clock.h"
#include "devices/controladorimpresora.h"
#include "devices/controladorindicador.h"
#include "devices/drivers/protocoloie152.h"
#include "devices/impresionenindicador.h"
#include "devices/memoriadepesadas.h"
#include "startup/cfgindicador.h"

#include <memory>

class ReservaDispositivos;

class ie152 final : public ControladorIndicador, public ImpresionEnIndicador, public MemoriaDePesadas {
public:
    enum Paso : int16_t {
        SinIntercambio = 0,
        PesoPedido = 1,       // request 48 sent, 43 characters awaited
        Escuchando = 2,       // listening for a frame after an incomplete answer
        AcuseEnviado = 3,     // a weight frame acknowledged
        Drenando = 4,         // listening before the exchange ends
        AcuseDrenando = 5,    // a frame acknowledged while draining
        LineaEnviada = 6,     // print line sent
        PesadasPedidas = 7,   // download request sent
        EscuchandoPesada = 8, // listening for a stored weighing
        AcusePesada = 9,      // a stored weighing acknowledged
        AcuseFin = 10,        // the end of the download acknowledged
        BorradoPedido = 11,   // erase request sent
        PesoPreguntado = 12,  // request 59 sent
    };
    enum Sondeo : int16_t { Inactivo = 0, EnMarcha = 1, Parando = 2 };

    static constexpr int16_t kEsperaDrenaje = 2000;    // silence that ends a draining exchange
    static constexpr int16_t kEnviosOrden = 4;         // sendings of a one-shot command at most
    static constexpr int16_t kPausaFinDescarga = 20;   // quiet after a download, before the next question
    static constexpr int16_t kLargoRespuestaPeso = 43; // acknowledgement and weight frame

    // The driver takes its line from the pool and gives it back as it is destroyed. Without a
    // clock, Clock::current().
    explicit ie152(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    ~ie152() override;
    ie152(const ie152&) = delete;
    ie152& operator=(const ie152&) = delete;

    // ---- ControladorIndicador ------------------------------------------------------------
    // Set by the pool before activation.
    void setNwProto(bool nuevo) override { m_nwProto = nuevo; }
    bool NwProto() const { return m_nwProto; }
    void WhoAmI(int16_t nb, bool vivo) override;
    // The indicator number counted from 1.
    int16_t Num() const { return static_cast<int16_t>(m_nb + 1); }
    void FreeRun(bool start) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    void ElAmo(AmoIndicador* f) override { m_amo.set(f); }
    // The line's state; 14 when the record names no usable line.
    int16_t ResultOpn() const override;
    bool Zombi() const override;

    // ---- ImpresionEnIndicador ------------------------------------------------------------
    void ImprimLin(int16_t can, const QString& s, ControladorImpresora* amo) override;
    void ConfirmarImpresion(ControladorImpresora* amo) override;
    trebuc::Variant Recocinado(const trebuc::Variant& otr) override { return otr; }

    // ---- MemoriaDePesadas ----------------------------------------------------------------
    void RecuPesadas(DestinoPesadas* amo) override;
    void BorrarPesadas(DestinoPesadas* amo) override;

    // ---- state, for the installation screens and the tests -------------------------------
    Paso PasoDialogo() const { return m_paso; }
    Sondeo EstadoSondeo() const { return m_sondeo; }
    // 3 thermal printer (and the IE-152 itself), 1 another printer, 0 none.
    int16_t SelectorImpresora() const { return m_selector; }
    const ProtocoloIE152& Protocolo() const { return m_protocolo; }
    // The sequence number of the last frame sent; the next one takes the number after it.
    void setSecuencia(int secuencia) { m_protocolo.setSecuencia(secuencia); }

private:
    template <typename T> using Dueno = DuenoVivo<T>;

    // the weight polling
    void enviarSondeo(bool cerrar);
    void respuestaPeso(const QString& rx, int16_t res);
    void escuchado(const QString& rx, int16_t res);
    void preguntado(const QString& rx, int16_t res);
    bool informarPeso(const QString& datos);
    bool informarError(int16_t res);
    void terminarIntercambio();
    void escuchar();
    void drenar();
    void acusarSondeo(Paso siguiente);

    // the one-shot exchanges
    void enviarLinea();
    void respuestaLinea(const QString& rx, int16_t res);
    void finLinea(int16_t codigo);
    void respuestaDescarga(const QString& rx, int16_t res);
    void tramaPesada(const QString& f);
    void escucharPesada();
    void acusarOrden(Paso siguiente);
    void cortarDescarga(int16_t codigo);
    void finDescarga();
    void respuestaBorrado(const QString& rx, int16_t res);
    void finBorrado(int16_t codigo);
    bool repetirOrden(int16_t largo, const trebuc::Variant& fin);
    void alQuedarLibre();

    // Queues a new question, after the quiet that follows a download.
    void preguntar(int cola, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e);
    void calcularSelector();

    ReservaDispositivos& m_reserva;
    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_aplazada;
    qint64 m_silencioHasta = 0;

    bool m_nwProto = false;
    CfgIndicador m_cfg;
    int16_t m_nb = 0;
    ReferenciaAmo m_amo;
    CanalComunicacion* m_linea = nullptr;
    int16_t m_canalObtenido = -1;
    Sondeo m_sondeo = Inactivo;
    bool m_terminado = false;

    Paso m_paso = SinIntercambio;
    ProtocoloIE152 m_protocolo;
    int16_t m_reintentos = 0;
    QString m_ultimaTrama;

    Dueno<ControladorImpresora> m_duenoImpresion;
    Dueno<DestinoPesadas> m_duenoDescarga;
    Dueno<DestinoPesadas> m_duenoBorrado;
    bool m_impresionPendiente = false;
    QString m_lineaPendiente;
    int16_t m_selector = 0;
};
