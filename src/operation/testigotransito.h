#pragma once
// The transit token as the operation core keeps it, with no widget: where it stands (twips, on
// the screen's panel area), the plate it carries, and the measures of the screen it flies over.
// The core moves it; the form draws it when told.
#include <QString>
#include <functional>

struct TestigoTransito {
    static constexpr float kPasoVuelo = 480;     // twips the token goes left per flight tick
    static constexpr float kAcercamiento = 0.2f; // share of the way down to its target per tick

    float left = 0, top = 0;
    float ancho = 1500, alto = 600;
    QString matricula; // the plate shown on it (lbMatSal)

    // Set by the form when it lays the screen out (twips).
    float AltoPanel = 1560;       // height of a platform panel
    float IzquierdaDisplay = 120; // the weight display inside a panel
    float AnchoDisplay = 2160;
    float AnchoContenedor = 15360; // the area the token moves on
    float AltoContenedor = 10200;
    float ArribaBase = 10200; // top of the base panel below the platform panels

    std::function<void()> Observador; // the form redraws the token
    void avisar() const {
        if (Observador) Observador();
    }
};
