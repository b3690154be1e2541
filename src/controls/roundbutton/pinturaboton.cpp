/*
 * Turns a button's properties into drawing calls and positions without touching a widget.
 * PintarBoton shades the face as a stack of bands sent to the given canvas, then has
 * TrazarContorno convert the border from twips to pixels; Camino can turn that outline into a
 * path. ColocarContenido works on its own and only returns where caption and picture go. Nothing
 * is kept between calls, but system colours follow the current palette.
 */
#include "controls/roundbutton/pinturaboton.h"

#include "compat/trebuc/vbconv.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zumbel {

namespace {

using trebuc::Vb::roundHalfEven;

// A rounded whole number kept inside the range of int, so absurd property values never
// overflow when they turn into pixels.
int aEntero(double v) {
    v = roundHalfEven(v);
    // Written as a negated test so that NaN, which fails the comparison, also ends here and never
    // reaches the cast.
    if (!(v >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Channels carried unclamped while shading; clamped only when drawn.
struct Canales {
    qint64 r = 0, g = 0, b = 0;

    static Canales de(ColorVB c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }
    Canales mas(qint64 v) const { return {r + v, g + v, b + v}; }
    Canales sinNegativos() const {
        return {std::max<qint64>(r, 0), std::max<qint64>(g, 0), std::max<qint64>(b, 0)};
    }
    QRgb rgb() const {
        const auto c = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, 255)); };
        return qRgb(c(r), c(g), c(b));
    }
};

// One shading step of a channel: rounded to a whole number, never below 0.
qint64 paso(qint64 canal, double s) {
    // The next step starts from the rounded value, so fractions are not carried along: from 200
    // with s = -4.5 come 196, 192, 188, ties going to the even number.
    const double v = roundHalfEven(static_cast<double>(canal) + s);
    if (v <= 0) return 0;
    if (v >= 9.0e18) return static_cast<qint64>(9.0e18);
    return static_cast<qint64>(v);
}

} // namespace

QPainterPath ContornoBoton::Camino() const {
    // Counter-clockwise from the top of the left side, one quarter arc at each corner.
    const qreal l = L, t = T, r = R, bo = B, ra = a, rb = b;
    QPainterPath p;
    p.moveTo(l, t + rb);
    p.lineTo(l, bo - rb);
    // Each rectangle holds the whole corner ellipse, hence the doubled radii; Qt counts angles
    // counter-clockwise from three o'clock, so 180 plus 90 runs from left to bottom.
    p.arcTo(QRectF(l, bo - 2 * rb, 2 * ra, 2 * rb), 180, 90);
    p.lineTo(l + ra, bo);
    p.lineTo(r - ra, bo);
    p.arcTo(QRectF(r - 2 * ra, bo - 2 * rb, 2 * ra, 2 * rb), 270, 90);
    p.lineTo(r, bo - rb);
    p.lineTo(r, t + rb);
    p.arcTo(QRectF(r - 2 * ra, t, 2 * ra, 2 * rb), 0, 90);
    p.lineTo(r - ra, t);
    p.lineTo(l + ra, t);
    p.arcTo(QRectF(l, t, 2 * ra, 2 * rb), 90, 90);
    p.lineTo(l, t + rb);
    return p;
}

PinturaBoton::Resultado PinturaBoton::PintarBoton(bool iluminado, bool hundido, LienzoBoton& lienzo) const {
    Resultado res;
    const int n = aEntero(Height / 10);
    const int H = aEntero(Height);
    const int W = aEntero(Width);
    // At 5 twips of height n is still 0 (0.5 rounds to even), and n is a divisor further down.
    if (H < 2 || W < 2 || n <= 0) return res;
    res.dibujado = true;

    Canales base = Canales::de(ColorReal(backColor));
    if (iluminado || Encendido) base = base.mas(Light / 2);
    Canales claro = base.mas(Light).sinNegativos();
    Canales oscuro = base.mas(-static_cast<qint64>(Light)).sinNegativos();
    // Disabled, the light and base colours each move one shade down, so the second ramp has a step
    // of 0 and only the top of the face is graded.
    if (!Enabled) {
        claro = base;
        base = oscuro;
        const Canales texto = oscuro.mas(50);
        res.captionAtenuado = true;
        res.colorCaption = RGBVB(texto.r, texto.g, texto.b);
    }

    double f = Roundness3D / 100.0;
    if (f <= 0) f = 0.01;
    // The number of bands in each ramp. Height 450 gives n = 45, and Roundness3D 20 makes this 9;
    // with Light 45 a base channel of 100 goes from 145 to 100 in steps of 5.
    const double zona = n * f;
    const double s1r = (base.r - claro.r) / zona, s1g = (base.g - claro.g) / zona,
                 s1b = (base.b - claro.b) / zona;
    const double s2r = (oscuro.r - base.r) / zona, s2g = (oscuro.g - base.g) / zona,
                 s2b = (oscuro.b - base.b) / zona;

    const double pixelesAlto = Height / twipsPixelY;
    Canales c = claro;
    for (int k = 0; k <= n; ++k) {
        // Sunken, the bands are drawn from the bottom up while the colour still starts light. The
        // ramp is chosen by position i, not by drawing order k.
        const int i = hundido ? n - k : k;
        lienzo.Banda(i, i * pixelesAlto / n, c.rgb());
        if (zona > i)
            c = {paso(c.r, s1r), paso(c.g, s1g), paso(c.b, s1b)};
        else if ((1 - f) * n < i)
            c = {paso(c.r, s2r), paso(c.g, s2g), paso(c.b, s2b)};
    }

    if (BorderWidth > 0) {
        // RoundSize 20 gives 135 twips, 9 pixels at 15 twips each; double keeps large sizes from
        // overflowing.
        const float radio = static_cast<float>(static_cast<double>(RoundSize) * 27 / 4);
        const ColorVB borde = ColorReal(BorderColor);
        const float x2 = static_cast<float>(Width - 2 * twipsPixelX);
        const float y2 = static_cast<float>(Height - 2 * twipsPixelY);
        const ContornoBoton contorno =
            BorderWidth > 1
                ? TrazarContorno(twipsPixelX, twipsPixelY, x2, y2, radio, twipsPixelX, twipsPixelY)
                : TrazarContorno(0, 0, x2, y2, radio, twipsPixelX, twipsPixelY);
        lienzo.Contorno(contorno, Canales::de(borde).rgb(), BorderWidth);
    }
    return res;
}

ContornoBoton PinturaBoton::TrazarContorno(float x1, float y1, float x2, float y2, float radio,
                                           float twipsPixelX, float twipsPixelY) {
    // The radius is cut to half of a side that is too short for two arcs: 200 twips turn 135 into
    // 100.
    if (x2 - x1 < 2 * radio) radio = (x2 - x1) / 2;
    if (y2 - y1 < 2 * radio) radio = (y2 - y1) / 2;
    ContornoBoton c;
    c.L = aEntero(x1 / twipsPixelX);
    c.T = aEntero(y1 / twipsPixelY);
    c.R = aEntero(x2 / twipsPixelX);
    c.B = aEntero(y2 / twipsPixelY);
    c.a = aEntero(radio / twipsPixelX);
    c.b = aEntero(radio / twipsPixelY);
    return c;
}

ColocacionBoton::Posiciones ColocacionBoton::ColocarContenido() const {
    // Rounds first, then halves towards zero: 345 gives 172 and -345 gives -172, so content wider
    // than the button starts left of it.
    const auto half = [](double v) { return std::trunc(roundHalfEven(v) / 2); };
    Posiciones p;
    if (!conPicture) {
        p.captionLeft = half(Width - captionWidth);
        p.captionTop = half(Height - captionHeight);
    } else if (HorzAlignment) {
        // Side by side, centred as a group with 50 twips between them.
        p.pictureLeft =
            conCaption ? half(Width - pictureWidth - captionWidth - 50) : half(Width - pictureWidth);
        p.pictureTop = half(Height - pictureHeight);
        // With Width 1500, a picture of 480 and a caption of 600, pictureLeft is 185 and the
        // caption starts at 715, which leaves 185 on the right too.
        p.captionLeft = pictureWidth + p.pictureLeft + 50;
        p.captionTop = half(Height - captionHeight);
    } else {
        // Stacked: the caption near the bottom, the picture centred in the space above it.
        p.captionLeft = half(Width - captionWidth);
        p.captionTop = Height - 1.5 * captionHeight;
        p.pictureLeft = half(Width - pictureWidth);
        p.pictureTop = conCaption ? half(p.captionTop - pictureHeight) : half(Height - pictureHeight);
    }
    if (Pulsado) {
        p.captionLeft += twipsPixelX;
        p.captionTop += twipsPixelX;
        p.pictureLeft += twipsPixelX;
        p.pictureTop += twipsPixelX;
    }
    return p;
}

} // namespace zumbel
