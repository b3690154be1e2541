#pragma once
// What an unattended terminal's driver calls on its platform (the owner it was given with
// ElAmo; terminals look for it with dynamic_cast on that owner). Each request goes on to the
// operating screen with the platform's number.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

class AmoTerminal {
public:
    virtual ~AmoTerminal() = default;
    // The platform's EstadoPlataforma.
    virtual int32_t Estado() const = 0;
    // The weight published after the last complete cycle of readings, and whether every
    // reading of it was stable.
    virtual float Peso() const = 0;
    virtual bool Esta() const = 0;
    // Operate vehicle code tar; a Boolean. msk comes back as the list of reference kinds the
    // vehicle's record already holds. A refusal puts the platform in its error state for a while.
    virtual trebuc::Variant ControlExterno(const QString& tar, trebuc::Variant& msk) = 0;
    // Put code Cod in the reference field of kind t (TipoReferencia).
    virtual void ForzarReferente(int16_t t, int32_t Cod) = 0;
    // Whether Cod is a known code of reference kind t.
    virtual bool DatoValido(int16_t t, const QString& Cod) = 0;
    // Whether the reference of kind t must be entered.
    virtual bool Obligatorio(int16_t t) = 0;
    // The outside escape of the operating screen.
    virtual void Escape() = 0;
    // Begin the exit operation at once.
    virtual bool ManiobraSalida() = 0;
    // Set the load-order phase f of vehicle id; a Boolean.
    virtual trebuc::Variant FaseOrdenCarga(const QString& id, int16_t f) = 0;
};
