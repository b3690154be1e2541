#pragma once
// The DIBAL RD-3 remote display: five bytes, 0xFF, the decimals + 1 and the weight's last six
// digits in packed BCD, lowest pair first. It shows no flags and has no sign.
#include "devices/drivers/displaydriver.h"

class DibalRD3 final : public DisplayDriver {
public:
    using DisplayDriver::DisplayDriver;

    // The weight frame with that many decimals. A weight below zero, which the display cannot
    // show, and one that is not a number give the error frame.
    static QString Trama(float Peso, int16_t decimales);
    static QString Error();

protected:
    QString TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const override;
    QString TramaError() const override { return Error(); }
};
