#pragma once
// Epelsa BCN-060 and CYBER C/CN-10: asked with one configured character ("$" by default),
// they answer STX, a status character, eight weight characters and CR. Eight minus signs
// mean the indicator shows no number.
#include "devices/drivers/indicadorsimple.h"

class epel_BC060 final : public IndicadorSimple {
public:
    using IndicadorSimple::IndicadorSimple;

    static QByteArray Solicitud(const QString& caracteresProtocolo);
    static std::optional<Lectura> Trama(const QByteArray& rx);

protected:
    PeticionSondeo Peticion() const override;
    std::optional<Lectura> Leer(const QByteArray& rx) override { return Trama(rx); }
    bool EscribeMonitor() const override { return true; }
};
