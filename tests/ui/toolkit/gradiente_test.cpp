/*
 * Checks how a gradient's line colours are worked out and how they reach a widget. The first cases
 * build a Gradiente from a mode, a grade and a depth and ask lines() for the colours of a surface
 * given only by its size and back colour. The last ones use widgets: the palette for a system
 * colour, then a panel whose pixels and stored picture are read back after painting.
 */
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/gradiente.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Red goes in the lowest byte, then green, then blue, so rgb(100, 120, 140) is 0x8C7864. Each part
// must be 0 to 255, as nothing is masked here.
quint32 rgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

Gradiente make(int modo, int grado, int profundidad) {
    Gradiente g;
    g.setModo(modo);
    g.setGrado(static_cast<int16_t>(grado));
    g.setProfundidad(static_cast<int16_t>(profundidad));
    return g;
}

TEST(GradienteTest, LighterTopBandOverEighteenPercent) {
    const quint32 back = rgb(100, 120, 140);
    const auto lines = make(2, 50, 18).lines(3000, 4500, back);
    ASSERT_EQ(lines.colours.size(), 301);
    EXPECT_EQ(lines.h10, 300);
    EXPECT_EQ(lines.w10, 450);
    EXPECT_EQ(lines.colours[0], rgb(150, 170, 190));
    EXPECT_EQ(lines.colours[27], rgb(125, 145, 165));
    EXPECT_EQ(lines.colours[53], rgb(101, 121, 141));
    for (int i = 1; i < 54; ++i) EXPECT_LE(lines.colours[i] & 0xFF, lines.colours[i - 1] & 0xFF) << "line " << i;
    for (int i = 54; i <= 300; ++i) ASSERT_EQ(lines.colours[i], back) << "line " << i;
}

TEST(GradienteTest, EachModeShadesItsBands) {
    // 1000 units: 101 lines, bands of 10 lines; the bottom line has taken nine steps of the
    // bottom band (lines 91 to 99), so it shows nine tenths of the bottom offset.
    struct Case {
        int modo, top, bottom;
    };
    // Modes 0 to 8 read as top + 3 * bottom, with 0 plain, 1 darker and 2 lighter: 5 is 2 + 3 * 1,
    // a lighter top and a darker bottom. The values 9 and -1 shade nothing.
    const Case cases[] = {{0, 0, 0},   {1, -40, 0},   {2, 40, 0},    {3, 0, -36}, {4, -40, -36},
                          {5, 40, -36}, {6, 0, 36},   {7, -40, 36},  {8, 40, 36}, {9, 0, 0},   {-1, 0, 0}};
    for (const Case& c : cases) {
        const auto lines = make(c.modo, 40, 10).lines(1000, 1000, rgb(100, 100, 100));
        ASSERT_EQ(lines.colours.size(), 101);
        const int b = 100;
        EXPECT_EQ(lines.colours.first(), rgb(b + c.top, b + c.top, b + c.top)) << "modo " << c.modo;
        EXPECT_EQ(lines.colours[50], rgb(b, b, b)) << "modo " << c.modo;
        EXPECT_EQ(lines.colours.last(), rgb(b + c.bottom, b + c.bottom, b + c.bottom)) << "modo " << c.modo;
    }
}

TEST(GradienteTest, ZeroDepthCountsAsOnePercent) {
    const auto lines = make(2, 30, 0).lines(3000, 3000, rgb(10, 10, 10));
    EXPECT_EQ(lines.colours[0], rgb(40, 40, 40));
    EXPECT_EQ(lines.colours[1], rgb(30, 30, 30));
    EXPECT_EQ(lines.colours[2], rgb(20, 20, 20));
    EXPECT_EQ(lines.colours[3], rgb(10, 10, 10));
}

TEST(GradienteTest, OverlappingBandsLetTheTopWin) {
    // 80 % of 10 lines: lines 0..7 step towards the back colour, later lines away from it.
    const auto lines = make(5, 40, 80).lines(100, 100, rgb(100, 100, 100));
    ASSERT_EQ(lines.colours.size(), 11);
    EXPECT_EQ(lines.colours[0], rgb(140, 140, 140));
    EXPECT_EQ(lines.colours[8], rgb(100, 100, 100));
    EXPECT_EQ(lines.colours[9], rgb(95, 95, 95));
    EXPECT_EQ(lines.colours[10], rgb(90, 90, 90));
}

TEST(GradienteTest, VariantsStayWithinAByte) {
    const auto light = make(2, 50, 10).lines(1000, 1000, rgb(230, 10, 100));
    // Each channel is limited by itself: 230 + 50 stops at 255 while the others take the full 50.
    EXPECT_EQ(light.colours[0], rgb(255, 60, 150));
    const auto dark = make(1, 50, 10).lines(1000, 1000, rgb(230, 10, 100));
    EXPECT_EQ(dark.colours[0], rgb(180, 0, 50));
    EXPECT_EQ(dark.colours[50], rgb(230, 10, 100));
}

TEST(GradienteTest, SettingsAreKeptInRange) {
    Gradiente g;
    EXPECT_EQ(g.Grado(), 0);
    EXPECT_EQ(g.Profundidad(), 0);
    EXPECT_EQ(g.modo(), 0);
    g.setGrado(300);
    g.setProfundidad(200);
    EXPECT_EQ(g.Grado(), 255);
    EXPECT_EQ(g.Profundidad(), 100);
    g.setGrado(-4);
    g.setProfundidad(-1);
    EXPECT_EQ(g.Grado(), 0);
    EXPECT_EQ(g.Profundidad(), 0);
    g.setModo(42);
    EXPECT_EQ(g.modo(), 42);
}

TEST(GradienteTest, SmallSurfacesAreNotPainted) {
    struct Case {
        double height, width;
        int lines;
    };
    // A tenth of the height is rounded, halves going to the even number: 5 gives 0 and no lines,
    // 25 gives 2 and so 3 lines, 35 gives 4 and so 5. A width that rounds to 0 gives none either.
    const Case cases[] = {{5, 1000, 0}, {1, 1000, 0}, {1000, 1.4, 0}, {6, 1000, 2}, {25, 1000, 3}, {35, 1000, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(make(2, 50, 18).lines(c.height, c.width, 0).colours.size(), c.lines) << c.height << " x " << c.width;
}

TEST(GradienteTest, SystemColourIsTheBase) {
    QWidget probe;
    const quint32 buttonFace = ColorVB::rgb(0x8000000F);
    EXPECT_EQ(buttonFace, ColorVB::fromQColor(probe.palette().color(QPalette::Button)));
    EXPECT_EQ(make(0, 50, 18).lines(100, 100, 0x8000000F).colours[0], buttonFace);
}

TEST(GradienteTest, PaintingStaysOnTheSurface) {
    QWidget panel;
    panel.resize(60, 200); // 3000 twips high
    ColorVB::setBackColor(&panel, rgb(100, 120, 140));
    make(2, 50, 18).PintarGradiente(&panel);

    const QImage shown = panel.grab().toImage();
    EXPECT_EQ(shown.pixel(30, 0), QColor(150, 170, 190).rgb());
    EXPECT_EQ(shown.pixel(30, 199), QColor(100, 120, 140).rgb());
    EXPECT_EQ(shown.pixel(59, 10), shown.pixel(0, 10));
    const int r18 = qRed(shown.pixel(30, 18)); // line 27 of 300: halfway down the band
    EXPECT_NEAR(r18, 125, 1);
    EXPECT_EQ(ColorVB::backColor(&panel), rgb(100, 120, 140)) << "the back colour is kept";

    // A new back colour drops the old drawing; painting again follows it.
    ColorVB::setBackColor(&panel, rgb(0, 0, 0));
    EXPECT_TRUE(ColorVB::picture(&panel).isNull());
    make(2, 50, 18).PintarGradiente(&panel);
    EXPECT_EQ(panel.grab().toImage().pixel(30, 0), QColor(50, 50, 50).rgb());
}

TEST(GradienteTest, EmptySurfaceKeepsItsLook) {
    QWidget panel;
    panel.resize(60, 0);
    ColorVB::setBackColor(&panel, rgb(1, 2, 3));
    make(2, 50, 18).PintarGradiente(&panel);
    // No height means no lines, so no picture is put on the panel.
    EXPECT_TRUE(ColorVB::picture(&panel).isNull());
}

} // namespace
