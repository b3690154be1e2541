#pragma once
// The platform selected on the installation diagram. The diagram draws no cable from a platform
// to its devices: while a platform is selected its devices blink instead, hidden and shown every
// 500 ms on the injected clock, and deselecting shows them all again.
#include "compat/trebuc/clock.h"

#include <QList>
#include <cstdint>
#include <functional>

// The devices a platform uses, as pictures of the diagram.
struct EquipoPlataforma {
    QList<int16_t> indicadores; // summed
    QList<int16_t> impresoras;  // line printers of its tickets
    QList<int16_t> maniobras;   // its manoeuvre system
    QList<int16_t> repetidores;
    bool impresoraWindows = false; // a ticket goes to a Windows printer
    bool operator==(const EquipoPlataforma&) const = default;
};
// Numbers that name no record are left out, so the window never reaches a missing picture.
EquipoPlataforma EquipoDePlataforma(int16_t p);

class SeleccionPlataforma {
public:
    static constexpr qint64 kParpadeoMs = 500;

    explicit SeleccionPlataforma(trebuc::Clock* clock = nullptr);

    // Shows (true) or hides the devices of the selected platform.
    std::function<void(const EquipoPlataforma&, bool mostrar)> mostrar;

    // Selects p (deselecting the one before); a platform outside the table does nothing.
    void Seleccionar(int16_t p);
    void Deseleccionar();
    int16_t Elegida() const { return m_elegida; }
    bool Parpadeando() const { return m_timer.isActive(); }

private:
    void Parpadeo(bool activo);
    void Mostrar(bool si);

    int16_t m_elegida = -1;
    bool m_parpadeo = false; // what the next tick does: show (true) or hide
    trebuc::ClockTimer m_timer;
};
