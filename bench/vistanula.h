/*
 * Stands in for VistaOperativa with no state of its own: notifications are dropped, and the two
 * methods that return a value answer false at once, so no call waits for a window or an operator.
 */
#pragma once
// The operating screen's view in benchmarks: every hook does nothing, so only the core is timed.
#include "operation/puertosoperativa.h"

class VistaNula : public VistaOperativa {
public:
    void RefrescarPaneles() override {}
    void AnimarPaneles() override {}
    void ParpadearPeso() override {}
    void ParpadearAlarmas() override {}
    void ParpadearDespeje() override {}
    void VueloTestigo() override {}
    void ColorPesoVivo(bool) override {}
    void OcultarDespeje(int16_t) override {}
    void PlataformaSeleccionada(int16_t) override {}
    void PlataformaLiberada(int16_t, bool) override {}
    void EnfocarCampo(int16_t) override {}
    // Stays false even after VueloTestigo, since no call here records anything.
    bool TestigoVisible() const override { return false; }
    void DescargarTeclado() override {}
    void RefrescarTransitos() override {}
    void RefrescarBotonera() override {}
    void EnfocarPrimeroVacio() override {}
    void HabilitarBotonera(bool) override {}
    void DisponerDatos() override {}
    void EnfocarPrimero() override {}
    // Returns without touching the arguments taken by non-const reference, so the caller's table
    // and int16_t keep their values.
    bool EditarMedias(TablaMedias&, int16_t&, int32_t, const trebuc::Variant&, int32_t) override {
        return false;
    }
};
