/*
 * Checks the rules that govern the operation screen's fields: which keys and texts the price,
 * shrinkage and discount boxes accept, what a focused discount selects, how a trailer plate is
 * normalised, where the data rows go and how direct entry is set up. The rules read the shared
 * settings object returned by General(), so a test first changes the settings it needs and then
 * calls the rule. The fixture loads the default configuration before each test and again after it,
 * which keeps one test's settings out of the next.
 */
#include "operation/reglascampos.h"
#include "startup/general.h"

#include <gtest/gtest.h>

using namespace ReglasCampos;

namespace {

class ReglasCamposTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfiguracionPorDefecto();
        // The key tests type a comma as the separator, so it is fixed here and does not depend on
        // the default configuration.
        General().SeparadorDecimal = ",";
    }
    void TearDown() override { ConfiguracionPorDefecto(); }
};

TEST_F(ReglasCamposTest, ThePriceTakesTheSeparatorOnlyWithDecimals) {
    General().DecimalesPrecio = 0;
    EXPECT_EQ(FiltroPrecio(','), 0);
    EXPECT_EQ(FiltroPrecio('5'), '5');
    EXPECT_EQ(FiltroPrecio('a'), 0);
    EXPECT_EQ(FiltroPrecio(8), 8); // backspace
    EXPECT_FALSE(TextoAdmitido("12,5", FiltroPrecio));
    General().DecimalesPrecio = 2;
    EXPECT_EQ(FiltroPrecio(','), ',');
    EXPECT_TRUE(TextoAdmitido("12,5", FiltroPrecio));
    EXPECT_FALSE(TextoAdmitido("12x", FiltroPrecio));
}

TEST_F(ReglasCamposTest, TheShrinkageTakesTheSeparatorUnlessDecimalsAreZero) {
    General().DecimalesPrecio = 0;
    EXPECT_EQ(FiltroMerma(','), 0);
    General().DecimalesPrecio = 2;
    EXPECT_EQ(FiltroMerma(','), ',');
}

TEST_F(ReglasCamposTest, TheDiscountTakesABlankAlwaysAndOnePercentSign) {
    General().DecimalesPrecio = 0;
    // Each case is a key, the text already in the box and whether the key passes. The second % is
    // refused because "10%" already holds one, and the comma because the price has no decimals
    // here.
    struct Caso {
        int tecla;
        const char* texto;
        bool pasa;
    } casos[] = {{' ', "10 %", true}, {'%', "10", true}, {'%', "10%", false},
                 {'5', " %", true},   {',', "1", false}, {'x', "", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroDescuento(c.tecla, c.texto) != 0, c.pasa) << char(c.tecla) << " in " << c.texto;
    EXPECT_TRUE(DescuentoAdmitido("10 %"));
    EXPECT_FALSE(DescuentoAdmitido("10%%"));
}

TEST_F(ReglasCamposTest, TheDiscountSelectsItsNumberOnFocus) {
    struct Caso {
        const char* texto;
        int largo;
    } casos[] = {{" %", 0}, {"%", 0}, {"12,5 %", 4}, {"10%", 2}, {"25", 2}, {"", 0}};
    for (const Caso& c : casos) {
        // The selection covers the number alone, without the blank or the sign: "12,5 %" gives 4
        // characters, while " %" has no number and gives 0.
        const Seleccion s = SeleccionDescuento(QString::fromUtf8(c.texto));
        EXPECT_EQ(s.inicio, 0) << c.texto;
        EXPECT_EQ(s.largo, c.largo) << c.texto;
    }
}

TEST_F(ReglasCamposTest, TheTrailerIsNormalisedOrRefused) {
    General().MascaraMatriculas = QStringList{"NXXXAAA"};
    General().SeparadorMatriculas = "-";
    // The plate is passed by reference and rewritten only when it fits the mask; a refused one
    // keeps its text, and an empty one is accepted.
    QString t = "1234ABC";
    EXPECT_TRUE(ComprobarRemolque(t));
    EXPECT_EQ(t, "1234-ABC");
    t = "ZZ";
    EXPECT_FALSE(ComprobarRemolque(t));
    EXPECT_EQ(t, "ZZ");
    t.clear();
    EXPECT_TRUE(ComprobarRemolque(t));
}

constexpr std::array<int, kFilas> kAltos{30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 40, 60, 20};

TEST_F(ReglasCamposTest, WithNothingInUseOnlyTheBottomRowShows) {
    ConfigGeneral& g = General();
    g.UsoMatricula = g.UsoCliente = g.UsoProveedor = g.UsoProducto = g.UsoTransportista = 0;
    g.UsoAuxiliar.fill(0);
    g.Rendimiento = g.Valorar = 0;
    for (int botonera : {50, 200}) {
        const Disposicion d = DisponerDatos(kAltos, 100, botonera, false);
        for (int f = 0; f < FilaFondo; ++f)
            EXPECT_FALSE(d.visible[f]) << f;
        // The bottom row sits at the given top or 16 below the button bar, whichever is lower on
        // the screen: a bar of 50 gives max(100, 66) = 100, one of 200 gives 216, with the line at
        // 243 and the height at 244.
        const int fondo = std::max(100, botonera + 16);
        EXPECT_TRUE(d.visible[FilaFondo]);
        EXPECT_EQ(d.top[FilaFondo], fondo);
        EXPECT_EQ(d.linea, fondo + 20 + 7);
        EXPECT_EQ(d.alto, fondo + 20 + 8);
    }
}

TEST_F(ReglasCamposTest, RowsCloseUpAndNegativeWordsHide) {
    ConfigGeneral& g = General();
    g.UsoCliente = 0;
    g.UsoProveedor = 7;
    g.UsoProducto = -1;
    g.UsoAuxiliar.fill(0);
    const Disposicion d = DisponerDatos(kAltos, 10, 0, false);
    EXPECT_EQ(d.top[FilaMatricula], 10);
    EXPECT_FALSE(d.visible[FilaCliente]);
    EXPECT_EQ(d.top[FilaProveedor], 40); // the customer's place
    EXPECT_FALSE(d.visible[FilaProducto]);
    EXPECT_EQ(d.top[FilaTransportista], 70);
}

TEST_F(ReglasCamposTest, ShrinkageAndValuationRowsOnAnExitOnly) {
    General().Rendimiento = 1;
    General().Valorar = 7;
    const Disposicion entrada = DisponerDatos(kAltos, 0, 0, false);
    EXPECT_FALSE(entrada.visible[FilaMerma]);
    EXPECT_FALSE(entrada.visible[FilaValor]);
    const Disposicion salida = DisponerDatos(kAltos, 0, 0, true);
    EXPECT_TRUE(salida.visible[FilaMerma]);
    EXPECT_TRUE(salida.visible[FilaValor]);
    EXPECT_EQ(salida.top[FilaValor], salida.top[FilaMerma] + 40);
    EXPECT_TRUE(salida.precioBloqueado);
    // Bit 32 of Valorar unlocks the price; 7 does not contain it.
    General().Valorar = 7 | 32;
    EXPECT_FALSE(DisponerDatos(kAltos, 0, 0, true).precioBloqueado);
}

TEST_F(ReglasCamposTest, DirectEntryTakesItsLengthAndAlignment) {
    General().UsoDirecto[2] = {1, 12, std::nullopt};
    EntradaDirecta e;
    // Bit 64 of the word turns direct entry on, so 7 is refused.
    EXPECT_FALSE(AjustarEntradaDirecta(2, 7, e));
    ASSERT_TRUE(AjustarEntradaDirecta(2, 7 | 64, e));
    EXPECT_EQ(e.maximo, 12);
    EXPECT_EQ(e.ceros, 13);
    EXPECT_EQ(e.alineacion, 1);
    // a length of 0 or less leaves the box without a limit
    General().UsoDirecto[2].Longitud = 0;
    ASSERT_TRUE(AjustarEntradaDirecta(2, 64, e));
    EXPECT_EQ(e.maximo, 0);
}

} // namespace
