#pragma once
// The SHS 5312 remote display: an 18-byte frame made from a template with three fields, L (the
// under-minimum and stable lamps), V (decimals, minus and zero marks) and P (six characters of
// weight, right-aligned).
#include "devices/drivers/displaydriver.h"

class Shs5312 final : public DisplayDriver {
public:
    using DisplayDriver::DisplayDriver;

    // SOH ETX "V" NUL ETX HT STX "#L" NUL "#V" "#P" ETX CR.
    static QString Plantilla();
    // The weight frame from the template. A weight whose digits do not fit the six characters,
    // or that is not a number, gives the error frame: the display shows dashes, not a cut number.
    static QString Trama(const QString& plantilla, bool Esta, bool Nega, bool Zero, float Peso,
                         int16_t decimales, float pesoMinimo);
    static QString Error(const QString& plantilla);

    const QString& PlantillaActiva() const { return m_plantilla; }

protected:
    void Activado() override { m_plantilla = Plantilla(); }
    QString TramaPeso(bool Esta, bool Nega, bool Zero, float Peso) const override;
    QString TramaError() const override { return Error(m_plantilla); }

private:
    QString m_plantilla;
};
