#pragma once
// What an indicator driver calls on its owner: normally the platform, or a dialog that takes the
// driver over for a while (the download of stored weighings).
#include <cstdint>
#include <memory>

class AmoIndicador {
public:
    AmoIndicador() = default;
    AmoIndicador(const AmoIndicador&) {}
    AmoIndicador& operator=(const AmoIndicador&) { return *this; }
    virtual ~AmoIndicador() = default;

    // The CodigoResultado of the last exchange of indicator ni; 0 when it was valid.
    virtual void RefresError(int16_t ni, int16_t res) = 0;
    // One reading of indicator ni: stable, negative, at zero, and the weight in the display unit.
    // A driver without a valid weight reports negative with weight 0.
    virtual void RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) = 0;

    // Expires when this owner is destroyed: a driver outlives its owner until the pool reaps it.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

// A driver's hold on its owner: calls nothing once the owner is gone.
class ReferenciaAmo {
public:
    void set(AmoIndicador* amo) {
        m_amo = amo;
        m_vida = amo ? amo->lifetime() : std::weak_ptr<void>();
    }
    // The owner, or nullptr when none is set or it is gone.
    AmoIndicador* get() const { return m_amo && !m_vida.expired() ? m_amo : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    AmoIndicador* operator->() const { return get(); }

private:
    AmoIndicador* m_amo = nullptr;
    std::weak_ptr<void> m_vida;
};
