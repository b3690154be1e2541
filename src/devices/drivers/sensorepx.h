#pragma once
// The Sensocar REP/xxx remote display and any display that takes a configurable text: the
// record's MascaraProtocolo holds a number format, "|" and a mask of literal text with the
// tokens PESOn (the formatted weight right-aligned in n characters, n 1 to 9), "+" (the sign),
// STX, ETX, CR and LF.
#include "devices/drivers/displaydriver.h"

class SensoRepX final : public DisplayDriver {
public:
    using DisplayDriver::DisplayDriver;

    // The weight frame. A mask without PESOn gives an empty frame (nothing is sent); a weight
    // whose text is longer than its n characters, or that is not a number, gives the error
    // frame rather than a cut number. A MascaraProtocolo without "|" is all mask, shown with the
    // program's weight format; an empty one is the program's weight format and "+PESO7CR".
    static QString Trama(float Peso, const QString& mascaraProtocolo);
    // "ERROR" CR LF.
    static QString Error();

protected:
    QString TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const override;
    QString TramaError() const override { return Error(); }
};
