#pragma once
// What a ticket printer object calls on the owner of a ticket (the platform) when it ends.
#include <cstdint>
#include <memory>

class AmoImpresora {
public:
    AmoImpresora() = default;
    AmoImpresora(const AmoImpresora&) {}
    AmoImpresora& operator=(const AmoImpresora&) { return *this; }
    virtual ~AmoImpresora() = default;

    // res 0 when the ticket printed, otherwise the CodigoResultado of the failure.
    virtual void TicketYaImpreso(int16_t res) = 0;

    // Expires when this owner is destroyed, so a printer never reports to an owner that is gone.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
