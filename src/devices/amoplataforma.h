#pragma once
// What a platform calls on its owner, the operating screen: every published weight, every
// exchange result of its indicators and the outcome of each UDP send; and the requests of the
// unattended terminals on the platform, which reach the screen only this way.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>
#include <memory>

class AmoPlataforma {
public:
    AmoPlataforma() = default;
    AmoPlataforma(const AmoPlataforma&) {}
    AmoPlataforma& operator=(const AmoPlataforma&) { return *this; }
    virtual ~AmoPlataforma() = default;

    // Result res of the last exchange of indicator ni of platform p (0 = correct).
    virtual void RefresError(int16_t p, int16_t ni, int16_t res) = 0;
    // Platform p published a weight: stable, negative, at zero, the weight.
    virtual void RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) = 0;
    // Outcome of a UDP send of platform Num's weight.
    virtual void AvisoUDP(bool ok, int16_t Num) = 0;

    // A terminal of platform ptfQueLoPide asks to operate vehicle code id; true when the request
    // is taken. msk comes back as the list of reference kinds the vehicle already holds.
    virtual bool ControlExterno(const QString& id, trebuc::Variant& msk, int16_t ptfQueLoPide) = 0;
    // Put code Cod in the reference field of kind t.
    virtual void ForzarReferente(int16_t t, int32_t Cod) = 0;
    // Whether Cod is a known code of reference kind t.
    virtual bool DatoValido(int16_t t, const QString& Cod) = 0;
    // Whether the reference of kind t must be entered for the current operation.
    virtual bool Obligatorio(int16_t t) = 0;
    // The outside escape.
    virtual void Escape() = 0;
    // Begin the exit operation at once; true when begun.
    virtual bool ManiobraSalida() = 0;
    // Set the load-order phase f of vehicle id; true when a vehicle was changed.
    virtual bool FaseOrdenCarga(const QString& id, int16_t f) = 0;

    // Expires when this owner is destroyed, so a platform never calls an owner that is gone.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
