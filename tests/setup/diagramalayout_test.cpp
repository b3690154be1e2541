/*
 * Checks where the installation diagram puts its pictures, which cable pieces it shows and what
 * captions it writes. A test fills the shared configuration tables, calls Redibujar and reads the
 * returned Diagrama, in which a device without a place is marked as parked. Redibujar also writes
 * to the tables, since it can change a printer's type. The last test goes the other way, from a
 * point on the drawing to its zone.
 */
#include "instalacionprueba.h"
#include "setup/diagramalayout.h"
#include "startup/configplataformas.h"

using namespace DiagramaLayout;

namespace {

class DiagramaLayoutTest : public InstalacionVaciaTest {
protected:
    void SetUp() override {
        InstalacionVaciaTest::SetUp();
        // Every line starts as kind 0, the RS485 bus, so a test states just the lines that differ.
        for (CfgCanal& c : CfgCanales())
            c.UsoCanal = 0;
    }
};

void esperaEn(const Imagen& im, double x, double y) {
    // A parked picture has coordinates too, so the flag is checked before the position.
    EXPECT_FALSE(im.aparcada);
    EXPECT_EQ(im.x, x);
    EXPECT_EQ(im.y, y);
}

TEST_F(DiagramaLayoutTest, IndicatorOnABusHostsItsDevicesAbove) {
    CfgIndicadores() = {indicador(0)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 0)};
    CfgManiobras() = {en<CfgManiobra>(0, false, 0)};
    const Diagrama d = Redibujar();
    esperaEn(d.indicadores[0], 1940, 570);
    EXPECT_EQ(d.indicadores[0].xEtiqueta, 1850);
    EXPECT_EQ(d.indicadores[0].yEtiqueta, 630);
    esperaEn(d.impresoras[0], 2060, 210);
    esperaEn(d.maniobras[0], 2570, 210);
    const Linea& l = d.lineas[0];
    // Three devices share the line, yet one segment and one link are shown: the printer and the
    // manoeuvre hang from the indicator and take no place of their own on the bus.
    EXPECT_EQ(l.tramo, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(l.enlace, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_FALSE(l.cableRecto);
}

TEST_F(DiagramaLayoutTest, PointToPointLineUsesTheStraightCable) {
    CfgCanales()[1].UsoCanal = 1;
    CfgImpresoras() = {en<CfgImpresora>(1)};
    const Diagrama d = Redibujar();
    // The sum comes to 1650.
    esperaEn(d.impresoras[0], 3260, 1080 + 1080 - 480 + 60 - 90);
    EXPECT_TRUE(d.lineas[1].cableRecto);
    // The straight cable replaces the bus, so none of the four segments may be shown as well.
    EXPECT_EQ(d.lineas[1].tramo, (std::array<bool, 4>{}));
}

TEST_F(DiagramaLayoutTest, PlatformsOnTheGridOrParked) {
    CfgIndicadores() = {indicador(0)};
    CfgPlataformas().assign(6, CfgPlataforma{});
    for (CfgPlataforma& p : CfgPlataformas())
        p.SumaPesos = ListaIndicadores::lista({0});
    // A platform without a list of indicators is parked even though it exists. Platform 6 is
    // parked for another reason: the table ends at index 5.
    CfgPlataformas()[2].SumaPesos = ListaIndicadores::sinValor();
    const Diagrama d = Redibujar();
    esperaEn(d.plataformas[5], 3840, 5400);
    EXPECT_EQ(d.plataformas[5].x + kLado, 4320) << "the right half";
    EXPECT_TRUE(d.plataformas[2].aparcada);
    EXPECT_TRUE(d.plataformas[6].aparcada);
    EXPECT_EQ(d.plataformas[6].x, 7560);
}

TEST_F(DiagramaLayoutTest, WithoutIndicatorsAllEightAreParkedLowestOnTop) {
    General().IndicadorPreferido = 4;
    const Diagrama d = Redibujar();
    for (int n = 0; n < 8; ++n) {
        EXPECT_TRUE(d.indicadores[n].aparcada);
        EXPECT_EQ(d.indicadores[n].x, 7800);
        // All eight lie on the same spot, so the falling z alone decides which one is seen: number
        // 0 is on top.
        EXPECT_EQ(d.indicadores[n].y, 3750);
        EXPECT_EQ(d.indicadores[n].modelo, 4) << "parked pictures show the preferred model";
        if (n > 0) {
            EXPECT_GT(d.indicadores[n - 1].z, d.indicadores[n].z);
        }
    }
}

TEST_F(DiagramaLayoutTest, CaptionsAndPrinterPictures) {
    struct Caso {
        int16_t uso, puerto;
        const char* rotulo;
        const char* clave;
    };
    // The port number stands in the caption for kinds 0 and 1 alone, with & before it. Ports count
    // from 1 here, whereas RotuloLPT below takes an index from 0.
    for (const Caso& c :
         {Caso{1, 1, "COM&1 (RS232)", "rs"}, Caso{0, 12, "COM&12 (RS485)", "rs"}, Caso{2, 1, "(IP485)", "ip"},
          Caso{5, 1, "(DDE)", "DDE"}, Caso{4, 1, "(SYS)", "sys"}}) {
        EXPECT_EQ(RotuloCanal(c.uso, c.puerto), c.rotulo);
        EXPECT_EQ(ClaveCanal(c.uso), c.clave);
    }
    EXPECT_EQ(RotuloLPT(0), "LPT1");
    EXPECT_EQ(RotuloLPT(1), "LPT2");

    CfgIndicadores() = {indicador(0, 8)};
    CfgImpresoras() = {en<CfgImpresora>(0, false, 0), en<CfgImpresora>(1, true)};
    // The second printer hangs from a parallel port and has no host, so the redraw turns its type
    // into "Genérica" in the table itself.
    CfgImpresoras()[1].Tipo = "Térmica";
    const Diagrama d = Redibujar();
    EXPECT_TRUE(d.impresoras[0].terminal) << "hosted on model 8";
    EXPECT_FALSE(d.impresoras[1].terminal);
    EXPECT_EQ(CfgImpresoras()[1].Tipo, "Genérica");
    esperaEn(d.impresoras[1], 1800 - 120, 5160 - 90);
}

TEST_F(DiagramaLayoutTest, ZoneOfAPoint) {
    struct Caso {
        double x, y;
        ZonaDiagrama zona;
    };
    for (const Caso& c : {Caso{1000, 6300, {Zona::Paralelo, 2}}, Caso{7500, 100, {Zona::Paleta, 0}},
                          Caso{7440, 100, {Zona::Linea, 0}}, Caso{3000, 5000, {Zona::Plataformas, 0}},
                          Caso{1000, 1215, {Zona::Linea, 0}}, Caso{1000, 1216, {Zona::Linea, 1}},
                          Caso{1000, 5055, {Zona::Paralelo, 0}}, Caso{1000, 5056, {Zona::Paralelo, 1}}})
        EXPECT_EQ(ZonaDelPunto(c.x, c.y), c.zona) << c.x << "," << c.y;
}

} // namespace
