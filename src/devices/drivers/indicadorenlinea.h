#pragma once
// What the protocol drivers share of the indicator driver contract: the copy of the
// indicator's record, its number, the owner, the line taken from the pool (and given back when
// the driver ends), the polling state and the finished flag, and the two reports to the owner.
// Each driver adds its own dialogue on top.
#include "devices/controladorindicador.h"
#include "devices/drivers/tramas.h"
#include "startup/cfgindicador.h"

#include <cstdint>

class ReservaDispositivos;

class IndicadorEnLinea : public ControladorIndicador {
public:
    enum EstadoSondeo : int16_t { Parado = 0, Sondeando = 1, Parando = 2 };

    explicit IndicadorEnLinea(ReservaDispositivos& reserva) : m_reserva(reserva) {}
    ~IndicadorEnLinea() override;
    IndicadorEnLinea(const IndicadorEnLinea&) = delete;
    IndicadorEnLinea& operator=(const IndicadorEnLinea&) = delete;

    void ElAmo(AmoIndicador* f) override { m_amo.set(f); }
    // The line's opening state; 14 (not available) when the pool gave no line.
    int16_t ResultOpn() const override;
    bool Zombi() const override { return m_terminado && m_estado == Parado; }

    int16_t Numero() const { return m_nb; }
    EstadoSondeo Estado() const { return m_estado; }
    const CfgIndicador& Configuracion() const { return m_cfg; }

protected:
    // Activation: the record of indicator nb, no owner, and the line of its Canal.
    void activar(int16_t nb);
    // Deactivation: finished, and the polling stops at the next answer.
    void desactivar();
    // Stopping as the contract says: a running driver stops at its next answer.
    void pedirParada() {
        if (m_estado == Sondeando) m_estado = Parando;
    }
    // An answer that came while stopping: the exchange is closed and the polling has stopped.
    void terminarParada();
    // After an answer: a finished driver takes its questions off the line; true when finished.
    bool retirarseSiTerminado();
    // Whether FreeRun(true) may start polling: idle, alive and with a line to ask on.
    bool puedeArrancar() const { return m_estado == Parado && !m_terminado && m_linea; }

    void informarError(int16_t res);
    // RefresError 0, then the reading.
    void informarLectura(const LecturaPeso& lectura);

    CanalComunicacion* linea() const { return m_linea; }

    ReservaDispositivos& m_reserva;
    CfgIndicador m_cfg;
    int16_t m_nb = 0;
    ReferenciaAmo m_amo;
    EstadoSondeo m_estado = Parado;
    bool m_terminado = false;

private:
    void soltarLinea();

    CanalComunicacion* m_linea = nullptr;
    int16_t m_canalTomado = -1;
};
