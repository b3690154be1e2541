#pragma once
// The wait loop's question about open windows, answered from the application's visible
// top-level widgets. Installed for its lifetime; the previous answer comes back after.
#include "startup/ventanasabiertas.h"

class VentanasPantalla : public VentanasAbiertas {
public:
    VentanasPantalla();
    ~VentanasPantalla() override;
    VentanasPantalla(const VentanasPantalla&) = delete;
    VentanasPantalla& operator=(const VentanasPantalla&) = delete;

    bool HayVentanasAbiertas() const override;

private:
    VentanasAbiertas* m_anterior;
};
