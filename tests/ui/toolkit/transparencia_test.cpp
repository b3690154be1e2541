/*
 * Checks how windows and picture boxes are cut to a shape. Shapes and lines measured in twips
 * become pixel RegionPart pieces in shapeParts, and regionOf joins them into one QRegion. For
 * pictures, imageRuns gives the horizontal runs of pixels that differ from the background, and
 * RegionDeImagen gives a box's region. The Recortar functions put such an outline on a widget as
 * its mask. The earlier tests work on plain values, the later ones on real widgets, with 15 twips
 * to the pixel.
 */
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/linecontrol.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace Transparencia;

namespace {

// True when no pixel of the widget's rectangle is left visible by its mask.
bool nothingShows(const QWidget& w) { return !w.mask().isEmpty() && w.mask().intersected(w.rect()).isEmpty(); }

TEST(ShapeRegionTest, RoundedRectangleCorners) {
    // 1200 x 600 twips at 15 twips per pixel: corner ellipse 600 / 4 = 150 twips = 10 pixels.
    const auto parts = shapeParts({ShapeGeometry{300, 150, 1200, 600, 1, ShapeControl::RoundedRectangle}}, {}, 15, 15);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].kind, RegionPart::RoundRect);
    EXPECT_EQ(parts[0].corner, 10);
    EXPECT_EQ(parts[0].rect, QRect(20, 10, 80, 40));

    const QRegion region = regionOf(parts);
    EXPECT_FALSE(region.contains(QPoint(20, 10)));  // cut corner
    EXPECT_FALSE(region.contains(QPoint(99, 49)));
    EXPECT_TRUE(region.contains(QPoint(24, 14)));   // inside the corner's arc
    EXPECT_TRUE(region.contains(QPoint(20, 30)));   // left edge between the corners
    EXPECT_TRUE(region.contains(QPoint(60, 10)));   // top edge
    EXPECT_FALSE(region.contains(QPoint(100, 30))); // right edge excluded
    EXPECT_EQ(region.boundingRect(), QRect(20, 10, 80, 40));
}

// 900 x 300 twips are 60 x 20 pixels: a square kind takes the shorter side, 20, and starts at (60
// - 20) / 2 = 20 along the longer one. A rounded square's corner is a quarter of its side, 20 / 4
// = 5.
TEST(ShapeRegionTest, SquareKindsAreCentred) {
    struct Case {
        int kind;
        double width, height;
        RegionPart::Kind part;
        QRect rect;
        int corner;
    };
    const Case cases[] = {
        {ShapeControl::Square, 900, 300, RegionPart::Rectangle, QRect(20, 0, 20, 20), 0},
        {ShapeControl::Circle, 900, 300, RegionPart::Ellipse, QRect(20, 0, 20, 20), 0},
        {ShapeControl::RoundedSquare, 900, 300, RegionPart::RoundRect, QRect(20, 0, 20, 20), 5},
        {ShapeControl::Square, 300, 900, RegionPart::Rectangle, QRect(0, 20, 20, 20), 0},
        {ShapeControl::RoundedSquare, 300, 900, RegionPart::RoundRect, QRect(0, 20, 20, 20), 5},
        {ShapeControl::Rectangle, 900, 300, RegionPart::Rectangle, QRect(0, 0, 60, 20), 0},
        {ShapeControl::Oval, 900, 300, RegionPart::Ellipse, QRect(0, 0, 60, 20), 0},
    };
    for (const Case& c : cases) {
        const auto parts = shapeParts({ShapeGeometry{0, 0, c.width, c.height, 0, c.kind}}, {}, 15, 15);
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0].kind, c.part) << "kind " << c.kind;
        EXPECT_EQ(parts[0].rect, c.rect) << "kind " << c.kind << " " << c.width << "x" << c.height;
        EXPECT_EQ(parts[0].corner, c.corner) << "kind " << c.kind;
    }
    // A kind outside those above yields no part rather than a default rectangle.
    EXPECT_TRUE(shapeParts({ShapeGeometry{0, 0, 900, 300, 0, 6}}, {}, 15, 15).isEmpty());
}

TEST(ShapeRegionTest, LinesHeadToTailMakeOnePolygon) {
    const QList<LineSpec> triangle{{150, 150, 1500, 150}, {1500, 150, 750, 1200}, {750, 1200, 150, 150}};
    const auto parts = shapeParts({}, triangle, 15, 15);
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].kind, RegionPart::Polygon);
    // Three joined lines give one starting point and three ends; the last repeats the first,
    // closing the polygon.
    EXPECT_EQ(parts[0].points, QPolygon({QPoint(10, 10), QPoint(100, 10), QPoint(50, 80), QPoint(10, 10)}));
    const QRegion region = regionOf(parts);
    EXPECT_TRUE(region.contains(QPoint(50, 30)));
    EXPECT_FALSE(region.contains(QPoint(15, 70)));

    // A start off the last end adds both points; so does an end that was not on a whole pixel.
    struct Case {
        QList<LineSpec> lines;
        int points;
    };
    // In the second row 157 / 15 is about 10.47, not a whole pixel, so neither following line
    // counts as joined and each of the three adds both its points, 3 * 2 = 6.
    const Case cases[] = {
        {{{0, 0, 150, 0}, {300, 300, 0, 300}}, 4},
        {{{0, 0, 157, 0}, {157, 0, 157, 300}, {157, 300, 0, 0}}, 6},
        {{{0, 0, 150, 0}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(shapeParts({}, c.lines, 15, 15)[0].points.size(), c.points);
}

TEST(ShapeRegionTest, ShapesAndLinesAreJoined) {
    const auto parts = shapeParts({ShapeGeometry{0, 0, 150, 150, 0, ShapeControl::Rectangle},
                                   ShapeGeometry{1500, 0, 300, 300, 0, ShapeControl::Circle}},
                                  {{0, 600, 600, 600}, {600, 600, 0, 1200}, {0, 1200, 0, 600}}, 15, 15);
    const QRegion region = regionOf(parts);
    EXPECT_TRUE(region.contains(QPoint(5, 5)));
    EXPECT_TRUE(region.contains(QPoint(110, 10)));
    EXPECT_TRUE(region.contains(QPoint(5, 45)));
    // This point lies between the square, the circle and the triangle: joining adds their areas
    // and does not fill the space between them.
    EXPECT_FALSE(region.contains(QPoint(50, 20)));
    EXPECT_TRUE(regionOf(shapeParts({}, {}, 15, 15)).isEmpty());
}

TEST(ImageRegionTest, RunsOfForegroundPixels) {
    QImage one(8, 4, QImage::Format_RGB32);
    one.fill(Qt::white);
    EXPECT_TRUE(imageRuns(one, 8, 4, false).isEmpty());

    // A figure with a hole of the background colour in it.
    QImage figure = one;
    for (int x = 1; x <= 5; ++x) figure.setPixel(x, 1, qRgb(0, 0, 0));
    // Putting the background colour back at x = 3 splits the row into two runs, 1 to 2 and 4 to 5.
    figure.setPixel(3, 1, qRgb(255, 255, 255));
    figure.setPixel(7, 2, qRgb(255, 0, 0));
    EXPECT_EQ(imageRuns(figure, 8, 4, false), (QList<QRect>{QRect(1, 1, 2, 1), QRect(4, 1, 2, 1), QRect(7, 2, 1, 1)}));
    // With the last argument true each run moves one pixel right and one down.
    EXPECT_EQ(imageRuns(figure, 8, 4, true), (QList<QRect>{QRect(2, 2, 2, 1), QRect(5, 2, 2, 1), QRect(8, 3, 1, 1)}));
    // Only the first width x height pixels are read.
    EXPECT_EQ(imageRuns(figure, 4, 2, false), (QList<QRect>{QRect(1, 1, 2, 1)}));
}

// A picture 20 x 10: white, with a black 5 x 5 square at (3, 2).
QPixmap squarePicture() {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The unnamed painter is destroyed when this statement ends, so it has let go of the image
    // before fromImage reads it.
    QPainter(&img).fillRect(QRect(3, 2, 5, 5), Qt::black);
    return QPixmap::fromImage(img);
}

TEST(ImageRegionTest, PictureShapesItsBoxAndContainer) {
    QWidget form;
    form.resize(100, 100);
    auto* box = new QLabel(&form);
    box->setGeometry(0, 0, 20, 10);
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    box->setPixmap(squarePicture());
    form.show();

    EXPECT_EQ(RegionDeImagen(box, false), QRegion(3, 2, 5, 5));
    RecortarImagen(box);
    EXPECT_EQ(box->mask(), QRegion(3, 2, 5, 5));

    RecortarContenedor(box);
    // The container takes the picture's region moved by one pixel each way: (3, 2) becomes (4, 3).
    EXPECT_EQ(form.mask(), QRegion(4, 3, 5, 5));
    // QImage comparison also looks at the pixel format, so the expected picture is first converted
    // to the format of the stored one.
    EXPECT_EQ(ColorVB::picture(&form), squarePicture().toImage().convertToFormat(ColorVB::picture(&form).format()));
}

TEST(ImageRegionTest, OneColourPictureLeavesNothing) {
    QWidget form;
    form.resize(100, 100);
    auto* box = new QLabel(&form);
    box->setGeometry(0, 0, 20, 10);
    QImage plain(20, 10, QImage::Format_RGB32);
    plain.fill(Qt::blue);
    box->setPixmap(QPixmap::fromImage(plain));
    EXPECT_TRUE(RegionDeImagen(box, false).isEmpty());
    RecortarImagen(box);
    // Qt reports an empty region for a widget that has no mask, so an empty mask cannot stand for
    // hidden; nothingShows looks for a mask that exists but lies wholly outside the widget.
    EXPECT_TRUE(nothingShows(*box));
}

TEST(WindowRegionTest, FormTakesTheOutlineOfItsShapes) {
    QWidget form;
    form.resize(200, 120);
    auto* round = new ShapeControl(&form);
    round->setShape(ShapeControl::RoundedRectangle);
    round->setBounds(300, 150, 1200, 600);
    auto* side = new LineControl(&form);
    auto* back = new LineControl(&form);
    auto* top = new LineControl(&form);
    side->setPoints(1500, 150, 2250, 900);
    back->setPoints(2250, 900, 1500, 900);
    top->setPoints(1500, 900, 1500, 150);
    form.show();

    // The lines are passed in drawing order, each starting where the one before ended, so they
    // form one triangle with corners at pixels (100, 10), (150, 60) and (100, 60).
    RecortarVentana(&form, {round}, {side, back, top});
    const QRegion mask = form.mask();
    EXPECT_TRUE(mask.contains(QPoint(60, 30)));    // the rounded rectangle
    EXPECT_FALSE(mask.contains(QPoint(20, 10)));   // its cut corner
    EXPECT_TRUE(mask.contains(QPoint(130, 50)));   // the triangle
    EXPECT_FALSE(mask.contains(QPoint(140, 20)));
    EXPECT_FALSE(mask.contains(QPoint(150, 5)));

    // Nothing given: the window disappears.
    RecortarVentana(&form, {}, {});
    EXPECT_TRUE(nothingShows(form));
}

TEST(WindowRegionTest, ShapeControlsReadInTwips) {
    QWidget form;
    auto* shape = new ShapeControl(&form);
    shape->setBorderWidth(2);
    shape->setBounds(300, 150, 1200, 600);
    // setBounds takes twips but the widget sits in pixels, 300 / 15 = 20; geometryOf returns the
    // twips. The border width of 2 comes back unconverted and does not enlarge the rectangle.
    EXPECT_EQ(shape->geometry(), QRect(20, 10, 80, 40));
    const ShapeGeometry geom = geometryOf(*shape);
    EXPECT_EQ(geom.Left, 300);
    EXPECT_EQ(geom.Top, 150);
    EXPECT_EQ(geom.Width, 1200);
    EXPECT_EQ(geom.Height, 600);
    EXPECT_EQ(geom.BorderWidth, 2);
}

} // namespace
