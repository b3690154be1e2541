/*
 * Computes a vertical gradient as a list of colours and paints it row by row into an image that
 * becomes the surface's picture. PintarGradiente measures the surface in twips and hands size and
 * back colour to lines(), which needs no widget, then maps the resulting lines onto pixel rows.
 * The mode picks which end is lighter or darker, the grade by how much, and the depth how far the
 * bands reach.
 */
#include "ui/toolkit/gradiente.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "ui/toolkit/colorvb.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>

using trebuc::Vb::roundHalfEven;

namespace {

using Channels = std::array<double, 3>; // red, green, blue

Channels channels(quint32 c) {
    return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}

int channelByte(double v) { return static_cast<int>(std::clamp(roundHalfEven(v), 0.0, 255.0)); }

quint32 pack(const Channels& c) {
    return quint32(channelByte(c[0])) | (quint32(channelByte(c[1])) << 8) | (quint32(channelByte(c[2])) << 16);
}

// Offsets of the top and bottom variants for each mode.
void offsets(int32_t modo, double g, double& s, double& e) {
    // s shifts the first line and e aims the last, by g on all three channels; 0 keeps that end at
    // the back colour. A mode outside 1 to 8 gives a flat surface.
    switch (modo) {
    case 1: s = -g; e = 0; break;
    case 2: s = g; e = 0; break;
    case 3: s = 0; e = -g; break;
    case 4: s = -g; e = -g; break;
    case 5: s = g; e = -g; break;
    case 6: s = 0; e = g; break;
    case 7: s = -g; e = g; break;
    case 8: s = g; e = g; break;
    default: s = 0; e = 0; break;
    }
}

} // namespace

void Gradiente::setGrado(int16_t X) { m_grado = std::clamp<int32_t>(X, 0, 255); }

void Gradiente::setProfundidad(int16_t X) { m_profundidad = std::clamp<int32_t>(X, 0, 100); }

Gradiente::Lines Gradiente::lines(double scaleHeight, double scaleWidth, quint32 backColor) const {
    Lines out;
    // Half-even rounding turns a height of 5 into 0 tenths, hence no lines, while 6 gives 1.
    const double h10 = roundHalfEven(scaleHeight / 10);
    const double w10 = roundHalfEven(scaleWidth / 10);
    const double H = roundHalfEven(scaleHeight);
    const double W = roundHalfEven(scaleWidth);
    // A zero width scale cannot be set on a surface either.
    if (H < 2 || W < 2 || h10 == 0 || w10 == 0) return out;
    out.h10 = static_cast<int>(h10);
    out.w10 = static_cast<int>(w10);

    const Channels b = channels(ColorVB::rgb(backColor));
    double s = 0, e = 0;
    offsets(m_modo, m_grado, s, e);
    Channels c1, c2;
    for (int k = 0; k < 3; ++k) {
        // Clamped before the steps are derived, so 250 + 40 ramps from 255 and still arrives at
        // the back colour.
        c1[k] = channelByte(b[k] + s);
        c2[k] = channelByte(b[k] + e);
    }
    double f = m_profundidad / 100.0;
    // A depth of 0 would make the band 0, and the steps below divide by it.
    if (f <= 0) f = 0.01;
    const double band = h10 * f;
    Channels d1, d2;
    for (int k = 0; k < 3; ++k) {
        d1[k] = (b[k] - c1[k]) * (1 / band);
        d2[k] = (c2[k] - b[k]) * (1 / band);
    }

    Channels c = c1;
    for (int i = 0; i <= out.h10; ++i) {
        out.colours << pack(c);
        if (band > i) {
            for (int k = 0; k < 3; ++k) c[k] += d1[k];
        } else if ((1 - f) * h10 < i) {
            for (int k = 0; k < 3; ++k) c[k] += d2[k];
        }
    }
    return out;
}

void Gradiente::PintarGradiente(QWidget* Pic) const {
    if (!Pic) return;
    // The surface's scale is twips over its inner area; a line is one pixel high, drawn at the
    // nearest pixel row to each tenth of the height, so a later line covers an earlier one.
    const QRect inner = Pic->contentsRect();
    const quint32 back = ColorVB::backColor(Pic);
    const Lines plan = lines(inner.height() * double(Utilidades::TwipsPixelY()),
                             inner.width() * double(Utilidades::TwipsPixelX()), back);
    if (plan.colours.isEmpty()) return;

    QImage image(Pic->size(), QImage::Format_RGB32);
    image.fill(ColorVB::toQColor(back));
    for (int i = 0; i <= plan.h10; ++i) {
        const int row = inner.top() + static_cast<int>(std::lround(double(i) * inner.height() / plan.h10));
        if (row < inner.top() || row > inner.bottom()) continue;
        const QRgb colour = ColorVB::toQColor(plan.colours[i]).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::fill(line + inner.left(), line + inner.left() + inner.width(), colour);
    }
    ColorVB::setPicture(Pic, image);
}
