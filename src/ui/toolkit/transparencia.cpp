/*
 * Builds pixel regions and sets them as widget masks, by two routes that both end in applyRegion.
 * For forms, RecortarVentana passes the screen's scale to RegionDeFormas, which reads the
 * controls' geometry, turns it into parts with shapeParts and unites them with regionOf. For
 * pictures, RegionDeImagen grabs what a widget shows and unites the runs found by imageRuns. The
 * geometry steps in between work on plain values, without touching a widget.
 */
#include "ui/toolkit/transparencia.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/linecontrol.h"
#include "ui/toolkit/shapecontrol.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

using trebuc::Vb::roundHalfEven;

namespace Transparencia {

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int whole(double v) { return static_cast<int>(roundHalfEven(v)); }

} // namespace

QList<RegionPart> shapeParts(const QList<ShapeGeometry>& formas, const QList<LineSpec>& lineas, double twipsX,
                             double twipsY) {
    QList<RegionPart> parts;
    for (const ShapeGeometry& f : formas) {
        const double half = f.BorderWidth / 2.0;
        double x1 = roundHalfEven(f.Left - half), y1 = roundHalfEven(f.Top - half);
        double x2 = roundHalfEven(f.Left + f.Width + half), y2 = roundHalfEven(f.Top + f.Height + half);
        const double cw = roundHalfEven(f.Width / 4), ch = roundHalfEven(f.Height / 4);
        // The square kinds trim the longer side equally at both ends. With no border and 15 twips
        // per pixel, a 600 x 300 square at the origin loses 150 left and right, giving pixels 10
        // to 30 by 0 to 20.
        if (f.Shape == ShapeControl::Square || f.Shape == ShapeControl::Circle || f.Shape == ShapeControl::RoundedSquare) {
            if (f.Height > f.Width) {
                const double d = roundHalfEven((f.Height - f.Width) / 2);
                y1 += d;
                y2 -= d;
            } else {
                const double d = roundHalfEven((f.Width - f.Height) / 2);
                x1 += d;
                x2 -= d;
            }
        }
        RegionPart part;
        const int px1 = whole(x1 / twipsX), py1 = whole(y1 / twipsY);
        const int px2 = whole(x2 / twipsX), py2 = whole(y2 / twipsY);
        part.rect = QRect(px1, py1, px2 - px1, py2 - py1);
        switch (f.Shape) {
        case ShapeControl::Rectangle:
        case ShapeControl::Square: part.kind = RegionPart::Rectangle; break;
        case ShapeControl::Oval:
        case ShapeControl::Circle: part.kind = RegionPart::Ellipse; break;
        case ShapeControl::RoundedRectangle:
        case ShapeControl::RoundedSquare:
            part.kind = RegionPart::RoundRect;
            // One corner size serves both directions, a quarter of the shorter side: for 600 x 300
            // at 15 twips per pixel, 75 twips or 5 pixels.
            part.corner = f.Height > f.Width ? whole(cw / twipsX) : whole(ch / twipsY);
            break;
        // This continues the loop over the shapes, so an unknown kind adds no part.
        default: continue;
        }
        parts << part;
    }
    if (!lineas.isEmpty()) {
        // Lines drawn end to start make one outline: a start equal to the previous end is not
        // repeated.
        RegionPart part;
        part.kind = RegionPart::Polygon;
        for (int i = 0; i < lineas.size(); ++i) {
            const LineSpec& l = lineas[i];
            const double sx = l.X1 / twipsX, sy = l.Y1 / twipsY;
            // The first test must stay first: last() needs a polygon that already has a point.
            if (i == 0 || !(sx == part.points.last().x() && sy == part.points.last().y()))
                part.points << QPoint(whole(sx), whole(sy));
            part.points << QPoint(whole(l.X2 / twipsX), whole(l.Y2 / twipsY));
        }
        parts << part;
    }
    return parts;
}

QRegion roundRectRegion(const QRect& rect, int cornerW, int cornerH) {
    // A rectangle with negative width or height is turned the right way round before its rows are
    // walked.
    const QRect r = rect.normalized();
    if (r.isEmpty()) return {};
    // The corner sizes are full diameters, held between 0 and the rectangle's own size and then
    // halved to radii. If either is 0, the result is the plain rectangle.
    const double rx = std::min(double(std::max(cornerW, 0)), double(r.width())) / 2;
    const double ry = std::min(double(std::max(cornerH, 0)), double(r.height())) / 2;
    if (rx <= 0 || ry <= 0) return QRegion(r);
    // Row by row: the corner ellipse cuts the ends of the rows in the top and bottom bands.
    QRegion region;
    // Consecutive rows with the same inset are gathered into one rectangle. The inset -1 means
    // that no run is open yet, so the first flush adds nothing.
    int runTop = r.top(), runInset = -1;
    auto flush = [&](int endRow) {
        if (runInset >= 0 && endRow > runTop && r.width() - 2 * runInset > 0)
            region += QRect(r.left() + runInset, runTop, r.width() - 2 * runInset, endRow - runTop);
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Each row is measured at its centre. With an 8 x 8 corner the radii are 4: the first row
        // lies 3.5 from the ellipse's centre line and is cut by 2 pixels at each end, the second
        // by 1, the next two by 0.
        const double centre = y + 0.5;
        double dy = 0;
        if (centre < r.top() + ry) dy = r.top() + ry - centre;
        else if (centre > r.top() + r.height() - ry) dy = centre - (r.top() + r.height() - ry);
        const double t = dy / ry;
        const int inset = dy > 0 ? static_cast<int>(std::lround(rx - rx * std::sqrt(std::max(0.0, 1 - t * t)))) : 0;
        if (inset != runInset) {
            flush(y);
            runTop = y;
            runInset = inset;
        }
    }
    // The loop flushes only on a change of inset, so the last run is still open here.
    flush(r.top() + r.height());
    return region;
}

QRegion regionOf(const QList<RegionPart>& parts) {
    QRegion region;
    for (const RegionPart& p : parts) {
        switch (p.kind) {
        case RegionPart::Rectangle:
            if (!p.rect.isEmpty()) region += p.rect;
            break;
        case RegionPart::Ellipse:
            if (!p.rect.isEmpty()) region += QRegion(p.rect, QRegion::Ellipse);
            break;
        case RegionPart::RoundRect: region += roundRectRegion(p.rect, p.corner, p.corner); break;
        case RegionPart::Polygon:
            // Fewer than three points enclose nothing, so a single line adds nothing. Where the
            // outline crosses itself, areas enclosed an even number of times stay out.
            if (p.points.size() >= 3) region += QRegion(p.points, Qt::OddEvenFill);
            break;
        }
    }
    return region;
}

QList<QRect> imageRuns(const QImage& image, int width, int height, bool desplazada) {
    QList<QRect> runs;
    // Only the colour is compared; the top byte is masked off below.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // A pixel outside the picture reads as no colour at all, unlike any background.
    auto pixel = [&img](int x, int y) -> qint64 {
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return -1;
        return qint64(img.pixel(x, y) & 0xFFFFFF);
    };
    // For an empty picture the background is -1 too, so there are no runs. For any other, the part
    // of the requested area beyond the picture counts as foreground.
    const qint64 background = pixel(0, 0);
    const int shift = desplazada ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && pixel(x, y) == background) ++x;
            if (x >= width) break;
            // In a row whose pixels 2 and 3 alone differ from the background, x0 is 2 and x stops
            // at 4, giving a run 2 wide.
            const int x0 = x;
            while (x < width && pixel(x, y) != background) ++x;
            runs << QRect(x0 + shift, y + shift, x - x0, 1);
        }
    }
    return runs;
}

ShapeGeometry geometryOf(const ShapeControl& shape) {
    return ShapeGeometry{shape.Left(), shape.Top(), shape.Width(), shape.Height(), shape.BorderWidth(), shape.Shape()};
}

LineSpec geometryOf(const LineControl& line) { return LineSpec{line.X1(), line.Y1(), line.X2(), line.Y2()}; }

void applyRegion(QWidget* window, const QRegion& region) {
    if (!window) return;
    // An empty mask would mean "no mask"; one pixel outside the window leaves nothing inside.
    window->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    window->update();
}

QRegion RegionDeImagen(QWidget* imagen, bool desplazada) {
    if (!imagen) return {};
    const QRect inner = imagen->contentsRect();
    QImage shown = imagen->grab(inner).toImage();
    // On a high-density screen the grab has more pixels than the widget has units; scaling back
    // makes one image pixel match one unit of the mask.
    if (shown.size() != inner.size()) shown = shown.scaled(inner.size());
    QRegion region;
    for (const QRect& run : imageRuns(shown, inner.width(), inner.height(), desplazada)) region += run;
    return region;
}

void RecortarImagen(QWidget* imagen) {
    if (!imagen) return;
    applyRegion(imagen, RegionDeImagen(imagen, false));
}

void RecortarContenedor(QLabel* imagen) {
    if (!imagen) return;
    QWidget* container = imagen->parentWidget();
    if (!container) return;
    const QPixmap picture = imagen->pixmap();
    // A label takes the pixmap itself; other containers get the picture through ColorVB.
    if (auto* box = qobject_cast<QLabel*>(container)) box->setPixmap(picture);
    else ColorVB::setPicture(container, picture.toImage());
    applyRegion(container, RegionDeImagen(imagen, true));
}

void RegionDeFormas(QWidget* ventana, double twipsX, double twipsY, const QList<ShapeControl*>& formas,
                    const QList<LineControl*>& lineas) {
    // Null entries are skipped. If nothing is left in either list, the region is empty and
    // applyRegion hides the whole window.
    QList<ShapeGeometry> shapes;
    for (const ShapeControl* s : formas)
        if (s) shapes << geometryOf(*s);
    QList<LineSpec> lines;
    for (const LineControl* l : lineas)
        if (l) lines << geometryOf(*l);
    applyRegion(ventana, regionOf(shapeParts(shapes, lines, twipsX, twipsY)));
}

void RecortarVentana(QWidget* ventana, const QList<ShapeControl*>& formas, const QList<LineControl*>& lineas) {
    if (!ventana) return;
    try {
        // The mask is set only once the complete region is computed, so an exception on the way
        // leaves the former one in place.
        RegionDeFormas(ventana, roundHalfEven(Utilidades::TwipsPixelX()), roundHalfEven(Utilidades::TwipsPixelY()),
                       formas, lineas);
    } catch (...) {
        // The window keeps its shape.
    }
}

} // namespace Transparencia
