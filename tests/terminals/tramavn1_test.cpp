// The VN1's frames on bytes alone.
#include "terminals/tramavn1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks TramaVN1 on plain text: addresses, commands, their answers, poll readings and print data.
// A frame is the address, one letter, optional data after a blank, and a closing CR, with no
// checksum. Direccion yields the address text, which ComponerTrama puts in front and both answer
// readers expect back. A reading that fails at any field is refused whole rather than returned in
// part.
QString t(const char* s) {
    return QString::fromLatin1(s);
}

// 17 is 0x11 and 26 is 0x1A, so they share addresses with 1 and 10. Setting 0 goes out as "S1"
// too.
TEST(TramaVN1Test, AddressIsTheLastHexDigitOfTheSetting) {
    const struct {
        int16_t direccion;
        const char* s;
    } casos[] = {{0, "S1"}, {1, "S1"}, {9, "S9"}, {10, "SA"}, {15, "SF"}, {17, "S1"}, {26, "SA"}};
    for (const auto& c : casos)
        EXPECT_EQ(TramaVN1::Direccion(c.direccion), t(c.s)) << c.direccion;
    EXPECT_EQ(TramaVN1::ComponerTrama(t("S1"), u'Q'), t("S1Q\r"));
    EXPECT_EQ(TramaVN1::ComponerTrama(t("SA"), u'C', t("R")), t("SAC R\r"));
}

// OK may stand anywhere after the letter, with or without a blank, so "xOKx" passes; without the
// CR even a good text fails.
TEST(TramaVN1Test, CommandAnswersNeedAddressLetterCrAndOk) {
    const struct {
        char letra;
        const char* rx;
        bool valida;
    } casos[] = {
        {'B', "S1B OK\r", true},  {'B', "S1BOK\r", true},   {'B', "S1B  \r", false},   {'B', "S1B OK", false},
        {'B', "S2B OK\r", false}, {'B', "S1D OK\r", false}, {'C', "S1C xOKx\r", true}, {'T', "S1T\r", false},
        {'L', "", false},         {'L', "S1\r", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TramaVN1::RespuestaValida(t("S1"), QChar(c.letra), t(c.rx)), c.valida) << c.rx;
}

// The three flags have fixed places: E for stable, Z for zero, N for negative, X for unset. Blanks
// at either end are dropped, but between fields a single one separates. After the weight come
// optional fields, T: for the keypad and R: for the card, and another prefix refuses the answer.
// The card stays text, so "0042" keeps its zeros.
TEST(TramaVN1Test, PollAnswersGiveFlagsWeightCardAndKeypad) {
    struct Caso {
        const char* rx;
        bool valida;
        bool estable, cero, negativo;
        float peso;
        const char* tarjeta;
        const char* teclado;
    } casos[] = {
        {"S1Q EXX 1500 R:0042\r", true, true, false, false, 1500, "0042", ""},
        {"S1Q XXN -20\r", true, false, false, true, -20, "", ""},
        {"S1Q EZX 0 T:42 R:7\r", true, true, true, false, 0, "7", "42"},
        {"S1Q  EXX 12.5 T:?  \r", true, true, false, false, 12.5f, "", "?"},
        {"S1Q EXX 1500 P:1\r", false, false, false, false, 0, "", ""},
        {"S1Q EXX 1500  R:1\r", false, false, false, false, 0, "", ""}, // two blanks: an empty field
        {"S1Q AXX 1500\r", false, false, false, false, 0, "", ""},
        {"S1Q EX 1500\r", false, false, false, false, 0, "", ""},
        {"S1Q EXX\r", false, false, false, false, 0, "", ""},
        {"S1Q EXX 15a0\r", false, false, false, false, 0, "", ""},
        {"S1Q EXX 1e60\r", false, false, false, false, 0, "", ""},
        {"S1Q EXX 999999999999999999999999999999999999999999\r", false, false, false, false, 0, "",
         ""}, // beyond a Single
        {"S1Q EXX 1500", false, false, false, false, 0, "", ""},
        {"S2Q EXX 1500\r", false, false, false, false, 0, "", ""},
        {"S1B EXX 1500\r", false, false, false, false, 0, "", ""},
    };
    for (const Caso& c : casos) {
        const auto l = TramaVN1::AnalizarLectura(t("S1"), t(c.rx));
        ASSERT_EQ(l.has_value(), c.valida) << c.rx;
        if (!l) continue;
        EXPECT_EQ(l->estable, c.estable) << c.rx;
        EXPECT_EQ(l->cero, c.cero) << c.rx;
        EXPECT_EQ(l->negativo, c.negativo) << c.rx;
        EXPECT_EQ(l->peso, c.peso) << c.rx;
        EXPECT_EQ(l->tarjeta, t(c.tarjeta)) << c.rx;
        EXPECT_EQ(l->teclado, t(c.teclado)) << c.rx;
    }
}

// DatosLinea puts a blank after the size digit. A line that brings its digit is fitted to 24
// characters with it, leaving 23 for text; one without gets "0" and a full 24. Bits writes eight
// digits, highest first: 5 = 4 + 1 gives 00000101.
TEST(TramaVN1Test, PrintLinesAndOutputBits) {
    EXPECT_EQ(TramaVN1::DatosLinea(TramaVN1::AjustarLinea(t("3TOTAL"))), t("3 TOTAL") + QString(18, u' '));
    EXPECT_EQ(TramaVN1::DatosLinea(TramaVN1::AjustarLinea(t("ABC"))), t("0 ABC") + QString(21, u' '));
    EXPECT_EQ(TramaVN1::DatosLinea(TramaVN1::AjustarLinea(QString())), QString());
    EXPECT_EQ(TramaVN1::AjustarLinea(t("1") + QString(40, u'x')).size(), 24);
    EXPECT_EQ(TramaVN1::Bits(5), t("00000101"));
    EXPECT_EQ(TramaVN1::Bits(0xA5), t("10100101"));
    EXPECT_EQ(TramaVN1::Ajustada(QString(40, u'x')).size(), 32);
}

} // namespace
