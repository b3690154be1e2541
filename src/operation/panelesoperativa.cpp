/*
 * Computes where panels and trucks go and decides whether a new weight or alarm changes what a
 * panel shows. Nothing here notifies the observer: the bool results tell the caller whether to.
 * Panels are searched by platform, while the previous marks are kept per platform.
 */
#include "operation/panelesoperativa.h"

#include <cmath>

namespace MovimientoPaneles {

bool Acercar(float& left, float& top, float x, float y) {
    if (std::fabs(x - left) <= kTwipsPorPixel && std::fabs(y - top) <= kTwipsPorPixel) return false;
    left += kPaso * (x - left);
    top += kPaso * (y - top);
    return true;
}

float CamionLlegando(float left) {
    return left + 0.1f * (kCamionEnPanel - left);
}

float CamionSaliendo(float left, int16_t sentido, bool salida) {
    const float s = salida ? -30.0f : 30.0f;
    // This is 420 + 1.2 * (left - 420) plus the push of 30. The push gets a truck standing at 420
    // moving: 450, then 486.
    return 1.2f * left + s * static_cast<float>(sentido) - 84.0f;
}

} // namespace MovimientoPaneles

int16_t PanelesOperativa::PanelDe(int16_t p) const {
    if (p < 0) return -1;
    for (int16_t i = 0; i < kPaneles; ++i)
        if (Paneles[static_cast<size_t>(i)].plataforma == p) return i;
    return -1;
}

int16_t PanelesOperativa::PanelLibre() const {
    for (int16_t i = 0; i < kPaneles; ++i)
        if (Paneles[static_cast<size_t>(i)].plataforma < 0) return i;
    return -1;
}

void PanelesOperativa::Destino(int16_t i, int16_t enOperacion, bool animado, float& x, float& y) const {
    const int16_t ptf = Paneles[static_cast<size_t>(i)].plataforma;
    const bool saliente = i == PanelSaliente;
    // While animated, the outgoing panel stays at the operating place so its truck can drive off
    // there.
    if ((saliente && animado) || (!saliente && ptf >= 0 && ptf == enOperacion)) {
        x = IzquierdaOperacion;
        // Homes are used while no platform is in operation; otherwise the other panels are parked.
        y = ArribaOperacion;
    } else if (ptf >= 0 && (saliente || enOperacion < 0)) {
        x = IzquierdaPanel[static_cast<size_t>(ptf)];
        y = ArribaPanel[static_cast<size_t>(ptf)];
    } else {
        x = IzquierdaAparcado;
        y = ArribaAparcado;
    }
}

bool PanelesOperativa::PonerPeso(int16_t i, const QString& texto, bool e, bool z) {
    Panel& pn = Paneles[static_cast<size_t>(i)];
    // The panel must show a platform, as its number indexes the previous marks.
    const auto p = static_cast<size_t>(pn.plataforma);
    bool cambio = false;
    if (pn.peso != texto) {
        pn.peso = texto;
        cambio = true;
    }
    const bool redibujar = pn.redibujar;
    pn.redibujar = false;
    // Unchanged marks are left alone unless redibujar forces them, as after a failed exchange.
    if (e != EstableAnterior[p] || z != CeroAnterior[p] || redibujar) {
        if (pn.estable != e || pn.cero != z) cambio = true;
        pn.estable = e;
        pn.cero = z;
    }
    EstableAnterior[p] = e;
    CeroAnterior[p] = z;
    return cambio;
}

bool PanelesOperativa::PonerAlarma(int16_t i, bool alarma) {
    Panel& pn = Paneles[static_cast<size_t>(i)];
    if (pn.alarma == alarma) return false;
    pn.alarma = alarma;
    return true;
}
