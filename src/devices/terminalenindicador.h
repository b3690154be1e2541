#pragma once
// Optional group of an indicator driver whose device is an unattended terminal (card reader,
// keypad, display): the vehicle editor reads a card or a tare through it. Callers look for it
// with dynamic_cast on the driver.
#include "compat/trebuc/variant.h"

#include <cstdint>

class TerminalEnIndicador {
public:
    virtual ~TerminalEnIndicador() = default;
    // The indicator number + 1.
    virtual int16_t Num() const = 0;
    // The weight of the last valid reading (Single); Null until there is one.
    virtual trebuc::Variant Peso() const = 0;
    // The card text of the last valid reading ("" when no card is presented); Null until there
    // is one.
    virtual trebuc::Variant Tarjeta() const = 0;
    // Forget the card read. A terminal without it (the dosing post) keeps this, which does
    // nothing, so callers need not ask.
    virtual void ResetTarjeta() {}
    // Empty the keypad buffer and reset the keypad; forzar does it even with an empty buffer.
    // Terminals that keep no keypad buffer do nothing.
    virtual void ResetTeclado(bool /*forzar*/) {}
};
