#pragma once
// A caller a driver answers later, held without keeping it alive: once it is gone the driver
// finds nobody to call. T gives lifetime(), a weak handle that expires with it.
#include <memory>

template <typename T> class DuenoVivo {
public:
    void set(T* p) {
        m_p = p;
        m_vida = p ? p->lifetime() : std::weak_ptr<void>();
    }
    // The caller, or nullptr when none is set or it is gone.
    T* get() const { return m_p && !m_vida.expired() ? m_p : nullptr; }
    // The caller taken out: the hold is cleared.
    T* tomar() {
        T* p = get();
        set(nullptr);
        return p;
    }

private:
    T* m_p = nullptr;
    std::weak_ptr<void> m_vida;
};
