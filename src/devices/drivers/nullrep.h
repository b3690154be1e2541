#pragma once
// A plain-text remote display: the weight as "#,##0kg" in eight characters, then CR LF.
#include "devices/drivers/displaydriver.h"

class NullRep final : public DisplayDriver {
public:
    using DisplayDriver::DisplayDriver;

    // Ten bytes for every weight that fits the eight characters; a longer one, or one that is
    // not a number, gives the error frame rather than a cut number.
    static QString Trama(float Peso);
    // "ERROR" CR LF.
    static QString Error();

protected:
    QString TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const override;
    QString TramaError() const override { return Error(); }
};
