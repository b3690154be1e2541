#pragma once
// What the four remote-display drivers share: the copy of the display's record, its line taken
// from the pool while the driver lives, and every frame sent as a send-only question on the
// line's continuous queue, closed again in Respuesta2. Each kind only says how its weight and
// error frames look.
//
// A display only needs the newest frame. The driver keeps one question of its own on the line
// at a time and holds the newest frame back until that one is answered, so a slow line or one
// that does not open (each question then waits out the line's pause) never piles up frames
// that would show stale weights for minutes once it works again.
#include "devices/amoindicador.h"
#include "devices/controladorrepetidor.h"
#include "startup/cfgdispositivo.h"

#include <QString>
#include <cstdint>

class ReservaDispositivos;

class DisplayDriver : public ControladorRepetidor {
public:
    // Frames that may come in while the question on the line stays unanswered before the driver
    // takes it as lost and puts its newest frame on the line again. A line answers even a
    // failed send within its pause, so this is reached only when a question went unanswered.
    static constexpr int kMaximoSinRespuesta = 100;

    explicit DisplayDriver(ReservaDispositivos& reserva);
    // Gives the line back, when it got one.
    ~DisplayDriver() override;
    DisplayDriver(const DisplayDriver&) = delete;
    DisplayDriver& operator=(const DisplayDriver&) = delete;

    void WhoAmI(int16_t i, bool vivo) override;
    void ElAmo(AmoIndicador* f) override { m_amo.set(f); }
    // 14 when the pool gave no line for the display's line number.
    int16_t ResultOpn() const override;
    void RefrescoVisor(bool Esta, bool Nega, bool Zero, float Peso) override;
    void IndicacionError(int16_t X) override;
    void Respuesta2(const QString& rx, int16_t res) override;
    bool Zombi() const override { return m_terminado; }

    int16_t Numero() const { return m_numero; }
    const CfgRepetidor& Cfg() const { return m_cfg; }
    CanalComunicacion* Linea() const { return m_linea; }

protected:
    // Called once the record is copied and the line taken.
    virtual void Activado() {}
    // The frames; an empty frame sends nothing.
    virtual QString TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const = 0;
    virtual QString TramaError() const = 0;

private:
    void enviar(const QString& trama);
    void soltarLinea();

    ReservaDispositivos& m_reserva;
    ReferenciaAmo m_amo;
    CanalComunicacion* m_linea = nullptr;
    int16_t m_canal = -1; // the line number m_linea was taken under
    bool m_terminado = false;
    CfgRepetidor m_cfg;
    int16_t m_numero = -1;

    bool m_enLinea = false;   // a question of ours waits for its answer
    QString m_siguiente;      // the newest frame, held back meanwhile
    int m_sinRespuesta = 0;   // frames that came in since that question was queued
};
