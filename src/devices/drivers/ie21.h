#pragma once
// Microgram IE-21 and Dataprocess K-21: asked with STX, the address digit, ENQ and ETX, they
// answer STX, the address and ten hexadecimal characters (least significant first): a raw
// count in internal divisions, status bits, and the display division with its power of ten.
#include "devices/drivers/indicadorsimple.h"

class ie21 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    // Internal counts per display division: 3 for the IE-21, 10 for the K-21.
    int16_t DivisionesInternas() const { return m_divisiones; }
    void setDivisionesInternas(int16_t d) override;

    static QByteArray Solicitud(int16_t direccion);
    // The value of one hexadecimal character as the indicator writes it ("a" reads as "A").
    static int ValorHexa(char c);
    static std::optional<Lectura> Trama(const QByteArray& rx, int16_t direccion, int16_t divisiones);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override;

private:
    int16_t m_divisiones = 1;
};
