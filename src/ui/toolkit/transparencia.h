#pragma once
// Windows of other shapes than a rectangle. A window's outline comes from a picture (every
// pixel that differs from the top-left one belongs to it) or from the shape and line controls
// drawn on a form (each shape adds its rectangle, square, oval, circle or rounded rectangle,
// the lines add one polygon through their end points). Regions are in pixels from the
// window's top-left corner. Where the platform cannot shape a top-level window it stays
// rectangular.
#include <QImage>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QRegion>

class QLabel;
class QWidget;
class LineControl;
class ShapeControl;

namespace Transparencia {

// A shape control's geometry, in the form's scale.
struct ShapeGeometry {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    int BorderWidth = 0;
    int Shape = 0;
};
// A line control's end points, in the form's scale.
struct LineSpec {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
// One piece of a window region, in pixels.
struct RegionPart {
    enum Kind { Rectangle, Ellipse, RoundRect, Polygon };
    Kind kind = Rectangle;
    QRect rect;         // rectangle, ellipse and rounded rectangle (right and bottom excluded)
    int corner = 0;     // width and height of the rounded rectangle's corner ellipse
    QPolygon points;    // polygon
};

// The pieces that the shapes and the lines make, scale divided by twipsX and twipsY.
QList<RegionPart> shapeParts(const QList<ShapeGeometry>& formas, const QList<LineSpec>& lineas, double twipsX,
                             double twipsY);
// The union of the pieces.
QRegion regionOf(const QList<RegionPart>& parts);
// A rectangle with corners cut by an ellipse cornerW x cornerH.
QRegion roundRectRegion(const QRect& rect, int cornerW, int cornerH);
// The runs of pixels unlike pixel (0, 0) in the first width x height pixels of image, one
// rectangle per run and row; desplazada moves them one pixel right and down.
QList<QRect> imageRuns(const QImage& image, int width, int height, bool desplazada);

ShapeGeometry geometryOf(const ShapeControl& shape);
LineSpec geometryOf(const LineControl& line);

// Gives a window its region and redraws it. An empty region leaves nothing of the window to see.
void applyRegion(QWidget* window, const QRegion& region);

// The region of the non-background pixels shown by imagen.
QRegion RegionDeImagen(QWidget* imagen, bool desplazada);
// Gives imagen's own window the region of its picture.
void RecortarImagen(QWidget* imagen);
// Copies imagen's picture to its container and gives the container the picture's region,
// one pixel right and down.
void RecortarContenedor(QLabel* imagen);
// Gives ventana the union of the shapes of formas and of the polygon of lineas, the form's
// scale divided by twipsX and twipsY.
void RegionDeFormas(QWidget* ventana, double twipsX, double twipsY, const QList<ShapeControl*>& formas,
                    const QList<LineControl*>& lineas);
// The entry of the forms: RegionDeFormas with the screen's twips per pixel. Never fails; on any
// error the window keeps its shape.
void RecortarVentana(QWidget* ventana, const QList<ShapeControl*>& formas, const QList<LineControl*>& lineas);

} // namespace Transparencia
