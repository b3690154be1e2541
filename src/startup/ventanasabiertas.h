#pragma once
// What the main wait loop asks of the windows: whether any of the program's windows is open.
// The windows' library registers its answer at start; with none registered no window is open.
class VentanasAbiertas {
public:
    virtual ~VentanasAbiertas() = default;
    virtual bool HayVentanasAbiertas() const = 0;

    static VentanasAbiertas* instancia();
    static void setInstancia(VentanasAbiertas* ventanas);
};
