#pragma once
// What a platform calls on its owner, the operating screen: every published weight, every
// exchange result of its indicators and the outcome of each UDP send.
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

    // Expires when this owner is destroyed, so a platform never calls an owner that is gone.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
