/*
 * Hook calls append one entry to llamadas, the method's name followed by its arguments with spaces
 * between, so a test can compare a whole sequence with a string list. Two hooks also answer the
 * core: TestigoVisible returns testigo and EditarMedias runs editor. Nothing here empties
 * llamadas, so a test that looks at a single step has to clear it first.
 */
#pragma once
// The operating screen's view in tests: every hook the core calls recorded by name, with its
// arguments, in order.
#include "operation/puertosoperativa.h"

#include <QStringList>
#include <functional>

class VistaPrueba : public VistaOperativa {
public:
    void RefrescarPaneles() override { llamadas << QStringLiteral("RefrescarPaneles"); }
    void AnimarPaneles() override { llamadas << QStringLiteral("AnimarPaneles"); }
    void ParpadearPeso() override { llamadas << QStringLiteral("ParpadearPeso"); }
    void ParpadearAlarmas() override { llamadas << QStringLiteral("ParpadearAlarmas"); }
    void ParpadearDespeje() override { llamadas << QStringLiteral("ParpadearDespeje"); }
    void VueloTestigo() override { llamadas << QStringLiteral("VueloTestigo"); }
    // arg() writes a bool as a number, so the entry reads "ColorPesoVivo 1" or "ColorPesoVivo 0".
    void ColorPesoVivo(bool X) override { llamadas << QStringLiteral("ColorPesoVivo %1").arg(X); }
    void OcultarDespeje(int16_t ptf) override { llamadas << QStringLiteral("OcultarDespeje %1").arg(ptf); }
    void PlataformaSeleccionada(int16_t ptf) override {
        llamadas << QStringLiteral("PlataformaSeleccionada %1").arg(ptf);
    }
    void PlataformaLiberada(int16_t ptf, bool abortada) override {
        llamadas << QStringLiteral("PlataformaLiberada %1 %2").arg(ptf).arg(abortada);
    }
    void EnfocarCampo(int16_t ix) override { llamadas << QStringLiteral("EnfocarCampo %1").arg(ix); }
    // Leaves no entry in llamadas: it is a const query, and how often the core asks does not
    // disturb the recorded order.
    bool TestigoVisible() const override { return testigo; }
    void DescargarTeclado() override { llamadas << QStringLiteral("DescargarTeclado"); }
    void RefrescarTransitos() override { llamadas << QStringLiteral("RefrescarTransitos"); }
    void RefrescarBotonera() override { llamadas << QStringLiteral("RefrescarBotonera"); }
    void EnfocarPrimeroVacio() override { llamadas << QStringLiteral("EnfocarPrimeroVacio"); }
    void HabilitarBotonera(bool X) override { llamadas << QStringLiteral("HabilitarBotonera %1").arg(X); }
    void DisponerDatos() override { llamadas << QStringLiteral("DisponerDatos"); }
    void EnfocarPrimero() override { llamadas << QStringLiteral("EnfocarPrimero"); }

    // The shares editor answers with editor (cancelled when none is set).
    bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const trebuc::Variant& pc,
                      int32_t neto) override {
        // Recorded before editor runs, so the entry holds the ix the core passed and not the one
        // editor may put in its place.
        llamadas
            << QStringLiteral("EditarMedias %1 %2 %3 %4").arg(ix).arg(falta).arg(pc.toDouble()).arg(neto);
        return editor && editor(tabla, ix);
    }

    QStringList llamadas;
    bool testigo = false; // the transit token is shown
    std::function<bool(TablaMedias& tabla, int16_t& ix)> editor;
};
