/*
 * Checks the display texts for weights, prices and amounts. A mask is built from the number of
 * decimals in the configuration, then the value is formatted with it and with the regional
 * separators. Both the configuration and the separators are global, so the fixture sets them
 * before each test and puts them back afterwards.
 */
#include "compat/trebuc/variant.h"
#include "compat/trebuc/vbformat.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

class FormatoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        // Decimal separator first, thousands separator second.
        trebuc::Vb::setSeparadores('.', ',');
        General().DecimalesPeso = 0;
        General().DecimalesPrecio = 3;
        General().DecimalesImporte = 2;
    }
    void TearDown() override {
        ConfiguracionPorDefecto();
        trebuc::Vb::setSeparadores('.', ',');
    }
};

TEST(MascaraDecimales, ZerosForTheDecimals) {
    EXPECT_EQ(MascaraDecimales(0), "#,###,##0");
    // A negative number of decimals counts as none.
    EXPECT_EQ(MascaraDecimales(-3), "#,###,##0");
    EXPECT_EQ(MascaraDecimales(1), "#,###,##0.0");
    EXPECT_EQ(MascaraDecimales(2), "#,###,##0.00");
}

TEST_F(FormatoTest, EachKindWithItsDecimals) {
    EXPECT_EQ(MascaraPeso(), "#,###,##0");
    // The mask follows the configuration at the moment of the call. The rows below rely on this 1
    // for their weight column.
    General().DecimalesPeso = 1;
    EXPECT_EQ(MascaraPeso(), "#,###,##0.0");

    // Each value is shown with 1, 3 and 2 decimals. -1520.25 as a weight rounds its half away from
    // zero to -1,520.3. True counts as -1. What is not a number gives a bare "0" without decimals,
    // unlike an unset value, which is formatted as a zero.
    const struct {
        Variant valor;
        const char* peso;
        const char* precio;
        const char* importe;
    } casos[] = {
        {Variant(int32_t(1234567)), "1,234,567.0", "1,234,567.000", "1,234,567.00"},
        {Variant(-1520.25), "-1,520.3", "-1,520.250", "-1,520.25"},
        {Variant(0.125), "0.1", "0.125", "0.13"}, // halves away from zero
        {Variant(-0.125), "-0.1", "-0.125", "-0.13"},
        {Variant(int16_t(0)), "0.0", "0.000", "0.00"},
        {Variant(" 1500.5 "), "1,500.5", "1,500.500", "1,500.50"}, // numeric text
        {Variant(true), "-1.0", "-1.000", "-1.00"},
        {Variant(), "0.0", "0.000", "0.00"}, // not set counts as 0
        {Variant::null(), "0", "0", "0"},    // no value is no number
        {Variant("12 kg"), "0", "0", "0"},
        {Variant(QDateTime(QDate(2026, 1, 15), QTime(8, 0))), "0", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.peso);
        EXPECT_EQ(FormatoPeso(c.valor), c.peso);
        EXPECT_EQ(FormatoPrecio(c.valor), c.precio);
        EXPECT_EQ(FormatoImporte(c.valor), c.importe);
    }
}

TEST_F(FormatoTest, RegionalSeparators) {
    // The separators change both ways: they are used in the output and for reading numeric text,
    // so "1234,5" is one thousand two hundred thirty-four and a half.
    trebuc::Vb::setSeparadores(',', '.');
    General().DecimalesPeso = 2;
    EXPECT_EQ(FormatoPeso(Variant(1234567.891)), "1.234.567,89");
    EXPECT_EQ(FormatoPeso(Variant("1234,5")), "1.234,50");
}

// The value decides, not its text: 0.0001 is shown as "0.000" although it rounds to nothing, while
// a real zero, an unset value and text that is no number give an empty string.
TEST_F(FormatoTest, PriceNotZero) {
    EXPECT_EQ(FormatoPrecioNoCero(Variant(2.5)), "2.500");
    EXPECT_EQ(FormatoPrecioNoCero(Variant(0.0001)), "0.000"); // not 0, however it shows
    EXPECT_EQ(FormatoPrecioNoCero(Variant()), "");
    EXPECT_EQ(FormatoPrecioNoCero(Variant(0.0)), "");
    EXPECT_EQ(FormatoPrecioNoCero(Variant("0,00")), "");
    EXPECT_EQ(FormatoPrecioNoCero(Variant::null()), "");
    EXPECT_EQ(FormatoPrecioNoCero(Variant("abc")), "");
}

} // namespace
