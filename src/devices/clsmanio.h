#pragma once
// The manoeuvre adapter: sends a platform's output mask (one per platform state) to where the
// traffic lights and barriers are wired: the relay outputs of an indicator or terminal (its
// driver's SalidasEnIndicador group), a line, or a parallel port.
//
// One order is in progress at a time. An order that comes while the previous one waits for its
// answer is kept (only the newest) and sent when that answer arrives, so the outputs always end
// up showing the platform's latest state. An answer that never comes counts as a failure after
// kEsperaRespuesta, so a silent device can neither block the orders nor keep the adapter alive.
#include "compat/ports/portparale.h"
#include "compat/trebuc/clock.h"
#include "devices/controladorindicador.h"
#include "devices/controladormaniobra.h"
#include "startup/cfgdispositivo.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class ReservaDispositivos;

class clsManio final : public ControladorManiobra {
public:
    static constexpr int kEsperaRespuesta = 10000;

    // Without a clock, Clock::current().
    explicit clsManio(ReservaDispositivos& reserva, trebuc::Clock* clock = nullptr);
    // Closes the port, or gives the hosting indicator or the line back to the pool.
    ~clsManio() override;
    clsManio(const clsManio&) = delete;
    clsManio& operator=(const clsManio&) = delete;

    void WhoAmI(int16_t i, bool vivo) override;
    void Respuesta1(const QString& rx, int16_t res) override;
    // 14 when the output path could not be had: no line from the pool, no driver, a parallel
    // port that did not open.
    int16_t ResultOpn() const override;
    int16_t ResultOrden() const override { return m_estadoOrden; }
    // Finished, with no order in progress or waiting.
    bool Zombi() const override;
    void EnvioOrdenManiobra(int16_t msk) override;

    // What a line or a parallel port receives for order msk. A line gets STX, the mask as one
    // byte (its low 8 bits: one bit per output) and ETX; a parallel port gets the mask byte
    // alone, which its eight data lines then hold.
    static QString TramaLinea(int16_t msk);
    static QByteArray BytesParalelo(int16_t msk);

    const CfgManiobra& Cfg() const { return m_cfg; }
    // The order kept for when the one in progress is answered.
    std::optional<int16_t> OrdenEnEspera() const { return m_enEspera; }

private:
    enum class Via { Ninguna, Paralelo, Linea, Indicador };

    void enviar(int16_t msk);
    void fin(int16_t res);

    ReservaDispositivos& m_reserva;
    trebuc::Clock* m_clock;
    trebuc::ClockTimer m_plazo;
    CfgManiobra m_cfg;
    Via m_via = Via::Ninguna;
    CanalComunicacion* m_linea = nullptr;
    int16_t m_canalUso = -1;                          // the line number m_linea was taken under
    std::shared_ptr<ControladorIndicador> m_indicador;
    int16_t m_numeroIndicador = -1;                   // the number m_indicador was taken under
    std::unique_ptr<PortParale> m_paralelo;
    int16_t m_estadoOrden = Terminada;
    std::optional<int16_t> m_enEspera;
    bool m_terminado = false;
};
