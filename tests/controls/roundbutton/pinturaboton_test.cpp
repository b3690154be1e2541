#include "controls/roundbutton/colorreal.h"
#include "controls/roundbutton/pinturaboton.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <optional>

using namespace zumbel;

namespace {

// Keeps every drawing operation in order.
struct Grabadora : LienzoBoton {
    struct Linea {
        int indice;
        double y;
        QRgb color;
    };
    QList<Linea> bandas;
    std::optional<ContornoBoton> contorno;
    QRgb colorContorno = 0;
    int anchoContorno = 0;
    int contornos = 0;

    void Banda(int indice, double y, QRgb color) override { bandas.append({indice, y, color}); }
    void Contorno(const ContornoBoton& c, QRgb color, int ancho) override {
        contorno = c;
        colorContorno = color;
        anchoContorno = ancho;
        ++contornos;
    }
    // Grey level of band i (the bands tested here are drawn in greys).
    int gris(int indice) const {
        for (const Linea& l : bandas)
            if (l.indice == indice) return qRed(l.color);
        return -1;
    }
};

// A 100 x 57 pixel face (1500 x 855 twips) in mid grey.
PinturaBoton cara() {
    PinturaBoton p;
    p.Width = 1500;
    p.Height = 855;
    p.backColor = 0x808080;
    return p;
}

} // namespace

TEST(PinturaBoton, FaceOf855TwipsDraws87BandsShadedAtTopAndBottomOnly) {
    Grabadora g;
    const auto r = cara().PintarBoton(false, false, g);
    ASSERT_TRUE(r.dibujado);
    EXPECT_FALSE(r.captionAtenuado);
    ASSERT_EQ(g.bandas.size(), 87); // n = 86 (85.5 rounds to even)
    EXPECT_EQ(g.bandas.first().indice, 0);
    EXPECT_EQ(g.bandas.last().indice, 86);
    EXPECT_DOUBLE_EQ(g.bandas.last().y, 57.0); // band n at the full height in pixels
    // Light 45 on 128: from 173, each step of -45/17.2 rounds to -3. The running colour moves
    // after bands 0..17 (n f = 17.2) and after bands 69..86 ((1 - f) n = 68.8); flat between.
    const struct {
        int banda, gris;
    } esperado[] = {{0, 173}, {1, 170}, {17, 122}, {18, 119}, {40, 119}, {69, 119}, {70, 116}, {86, 68}};
    for (const auto& e : esperado)
        EXPECT_EQ(g.gris(e.banda), e.gris) << "band " << e.banda;
}

TEST(PinturaBoton, PressedFaceRunsBottomUpWithTheLightEndAtTheBottom) {
    Grabadora g;
    cara().PintarBoton(false, true, g);
    ASSERT_EQ(g.bandas.size(), 87);
    EXPECT_EQ(g.bandas.first().indice, 86);
    EXPECT_EQ(g.bandas.last().indice, 0);
    EXPECT_EQ(g.gris(86), 173);
    EXPECT_EQ(g.gris(69), 122);
    EXPECT_EQ(g.gris(68), 119);
    EXPECT_EQ(g.gris(18), 119);
    EXPECT_EQ(g.gris(0), 68);
}

TEST(PinturaBoton, LitFaceAddsHalfTheLightToTheBase) {
    for (const bool porEncendido : {false, true}) {
        PinturaBoton p = cara();
        p.Encendido = porEncendido;
        Grabadora g;
        p.PintarBoton(!porEncendido, false, g);
        EXPECT_EQ(g.gris(0), 128 + 22 + 45); // Light \ 2 truncates
        EXPECT_EQ(g.gris(18), 195 - 54);
    }
}

TEST(PinturaBoton, RoundnessZeroOrBelowIsOnePercent) {
    for (const int roundness : {0, -30}) {
        PinturaBoton p = cara();
        p.Roundness3D = roundness;
        Grabadora g;
        p.PintarBoton(false, false, g);
        ASSERT_EQ(g.bandas.size(), 87);
        EXPECT_EQ(g.gris(0), 173);
        // One step of -45 / 0.86 from the light colour; the dark colour is never reached.
        for (int i = 1; i <= 86; ++i)
            ASSERT_EQ(g.gris(i), 121) << "band " << i;
    }
}

TEST(PinturaBoton, ZonesOverlapAbove50PercentAndTheTopZoneWins) {
    PinturaBoton p = cara();
    p.backColor = 0x282828; // 40: light 190, dark 0
    p.Light = 150;
    p.Roundness3D = 80; // n f = 68.8: the top zone runs to band 68, the bottom one from band 18
    Grabadora g;
    p.PintarBoton(false, false, g);
    // s1 = -150 / 68.8 rounds to -2 a band, s2 = -40 / 68.8 to -1.
    EXPECT_EQ(g.gris(0), 190);
    EXPECT_EQ(g.gris(19), 190 - 2 * 19); // in both zones: the top one's step
    EXPECT_EQ(g.gris(69), 190 - 2 * 69);
    EXPECT_EQ(g.gris(70), 190 - 2 * 69 - 1);
}

TEST(PinturaBoton, ChannelsAbove255AreDrawnAs255UntilTheyFallBelow) {
    PinturaBoton p = cara();
    p.backColor = 0x0000FA; // red 250: light red 295
    Grabadora g;
    p.PintarBoton(false, false, g);
    const auto rojo = [&](int i) { return qRed(g.bandas.at(i).color); };
    EXPECT_EQ(rojo(0), 255);
    EXPECT_EQ(rojo(13), 255); // 295 - 39 = 256
    EXPECT_EQ(rojo(14), 253);
    EXPECT_EQ(qGreen(g.bandas.at(0).color), 45);
    EXPECT_EQ(qGreen(g.bandas.at(30).color), 0); // negative steps stop at 0
}

TEST(PinturaBoton, DisabledFaceShadesFromBaseToDarkAndDimsTheCaption) {
    PinturaBoton p = cara();
    p.backColor = 0x605040; // R 64, G 80, B 96
    p.Enabled = false;
    Grabadora g;
    const auto r = p.PintarBoton(false, false, g);
    ASSERT_TRUE(r.captionAtenuado);
    EXPECT_EQ(r.colorCaption, ColorVB(0x655545)); // dark (19, 35, 51) + 50 per channel
    EXPECT_EQ(g.bandas.at(0).color, qRgb(64, 80, 96));
    // Top zone towards the dark colour, and no movement in the bottom zone (s2 is 0).
    EXPECT_EQ(g.bandas.at(40).color, g.bandas.at(86).color);
    EXPECT_LT(qRed(g.bandas.at(40).color), 64);

    p.backColor = 0x101010; // the dark colour stops at 0: caption 50
    EXPECT_EQ(p.PintarBoton(false, false, g).colorCaption, ColorVB(0x323232));
}

TEST(PinturaBoton, BorderOffsetsFollowTheBorderWidth) {
    const struct {
        int ancho;
        bool dibuja;
        ContornoBoton contorno;
    } casos[] = {
        {0, false, {}},
        {1, true, {0, 0, 98, 55, 9, 9}}, // from (0, 0); radius 20 * 27 / 4 = 135 twips
        {2, true, {1, 1, 98, 55, 9, 9}}, // from (1, 1); two pixels inside right and bottom
        {5, true, {1, 1, 98, 55, 9, 9}},
    };
    for (const auto& c : casos) {
        PinturaBoton p = cara();
        p.BorderWidth = c.ancho;
        p.BorderColor = 0x8000000F;
        Grabadora g;
        p.PintarBoton(false, false, g);
        ASSERT_EQ(g.contornos, c.dibuja ? 1 : 0) << "width " << c.ancho;
        if (!c.dibuja) continue;
        EXPECT_EQ(*g.contorno, c.contorno) << "width " << c.ancho;
        EXPECT_EQ(g.anchoContorno, c.ancho);
        const QColor cara = QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
        EXPECT_EQ(g.colorContorno, cara.rgb()); // a system colour code is looked up
    }
}

TEST(PinturaBoton, LargeCornerSizeGivesAPill) {
    PinturaBoton p = cara();
    p.RoundSize = 200;
    Grabadora g;
    p.PintarBoton(false, false, g);
    ASSERT_TRUE(g.contorno);
    EXPECT_EQ(g.contorno->a, 27); // clamped to half of 825 - 15 twips
    EXPECT_EQ(g.contorno->b, 27);
}

TEST(PinturaBoton, TinyFacesAreNotDrawn) {
    const struct {
        double ancho, alto;
        bool dibuja;
    } casos[] = {{1500, 5, false}, {1500, 4, false}, {1500, 6, true},
                 {1, 855, false},  {2, 855, true},   {0, 0, false}};
    for (const auto& c : casos) {
        PinturaBoton p = cara();
        p.Width = c.ancho;
        p.Height = c.alto;
        Grabadora g;
        EXPECT_EQ(p.PintarBoton(false, false, g).dibujado, c.dibuja) << c.ancho << " x " << c.alto;
        EXPECT_EQ(g.bandas.isEmpty(), !c.dibuja);
    }
}

TEST(PinturaBoton, AbsurdValuesDrawWithoutOverflow) {
    PinturaBoton p = cara();
    p.Light = std::numeric_limits<qint32>::max();
    p.RoundSize = std::numeric_limits<qint32>::min();
    p.Roundness3D = std::numeric_limits<qint32>::max();
    Grabadora g;
    EXPECT_TRUE(p.PintarBoton(true, true, g).dibujado);
    EXPECT_EQ(g.bandas.size(), 87);
}

TEST(PinturaBoton, OutlineRunsCounterClockwiseAroundTheCorners) {
    const ContornoBoton c{1, 1, 98, 55, 9, 9};
    const QPainterPath camino = c.Camino();
    const QRectF caja = camino.boundingRect();
    EXPECT_EQ(caja, QRectF(1, 1, 97, 54));
    EXPECT_EQ(QPointF(camino.elementAt(0)), QPointF(1, 10));
    EXPECT_EQ(camino.currentPosition(), QPointF(1, 10));
    EXPECT_TRUE(camino.contains(QPointF(50, 28)));
    EXPECT_FALSE(camino.contains(QPointF(2, 2))); // the corner is cut
}

TEST(ColocacionBoton, PlacesCaptionAndPictureByAlignment) {
    using P = ColocacionBoton::Posiciones;
    const struct {
        bool horz, picture, caption, pulsado;
        P esperado;
    } casos[] = {
        // side by side, centred as a group with 50 twips between
        {true, true, true, false, {715, 330, 185, 187}},
        {true, true, false, false, {1040, 330, 510, 187}},
        {true, false, true, false, {450, 330, 0, 0}},
        // stacked: caption 1.5 heights above the bottom, picture centred above it
        {false, true, true, false, {450, 562.5, 510, 41}},
        {false, true, false, false, {750, 562.5, 510, 187}},
        {false, false, true, false, {450, 330, 0, 0}},
        // pressed: one horizontal pixel right and down, for all four
        {true, true, true, true, {730, 345, 200, 202}},
        {false, false, true, true, {465, 345, 15, 15}},
    };
    for (const auto& c : casos) {
        ColocacionBoton b;
        b.Width = 1500;
        b.Height = 855;
        b.HorzAlignment = c.horz;
        b.Pulsado = c.pulsado;
        b.conCaption = c.caption;
        b.captionWidth = c.caption ? 600 : 0;
        b.captionHeight = 195;
        b.conPicture = c.picture;
        b.pictureWidth = b.pictureHeight = c.picture ? 480 : 0;
        const P p = b.ColocarContenido();
        EXPECT_EQ(p, c.esperado) << "horz " << c.horz << " picture " << c.picture << " caption " << c.caption
                                 << " pressed " << c.pulsado << ": got " << p.captionLeft << ", "
                                 << p.captionTop << ", " << p.pictureLeft << ", " << p.pictureTop;
    }
}

TEST(ColocacionBoton, HalvingTruncatesTowardZero) {
    ColocacionBoton b;
    b.Width = 300;
    b.Height = 100;
    b.conCaption = true;
    b.captionWidth = 601;  // half(-301) = -150
    b.captionHeight = 105; // half(-5) = -2
    const auto p = b.ColocarContenido();
    EXPECT_EQ(p.captionLeft, -150);
    EXPECT_EQ(p.captionTop, -2);
}

TEST(ColorReal, SystemCodesBecomeTheirPaletteColour) {
    const QPalette pal = QGuiApplication::palette();
    const auto vb = [](const QColor& c) { return RGBVB(c.red(), c.green(), c.blue()); };
    EXPECT_EQ(ColorReal(0x8000000F), vb(pal.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(ColorReal(0x80000012), vb(pal.color(QPalette::Active, QPalette::ButtonText)));
    EXPECT_EQ(ColorReal(0x80000005), vb(pal.color(QPalette::Active, QPalette::Base)));
    EXPECT_EQ(ColorReal(0x80000019), 0u); // no such system colour
    EXPECT_EQ(ColorReal(0x800000FF), 0u);
    // Not system codes: RGB values and -1 stay as they are.
    EXPECT_EQ(ColorReal(0x00123456), 0x00123456u);
    EXPECT_EQ(ColorReal(0xFFFFFFFF), 0xFFFFFFFFu);
}
