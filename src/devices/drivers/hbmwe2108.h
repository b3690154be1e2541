#pragma once
// HBM WE2108: a command sequence rather than one question. An empty command (";") wakes the
// indicator, "COF8;" sets its output format, and from then on "MSV?;" reads the measured
// value: three bytes of weight, a status byte, CR LF. A failed step starts the sequence again.
#include "devices/drivers/indicadorsimple.h"

class HBMWE2108 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static const QByteArray& Vacio();   // ";"
    static const QByteArray& Formato(); // "COF8;"
    static const QByteArray& Medida();  // "MSV?;"

    void FreeRun(bool start) override;
    void Respuesta2(const QString& rx, int16_t res) override;

    // 0 after ";", 1 after "COF8;", 2 reading with "MSV?;".
    int16_t Paso() const { return m_paso; }

    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }

private:
    void preguntarPaso();
    void reiniciar(int16_t res);

    int16_t m_paso = 0;
};
