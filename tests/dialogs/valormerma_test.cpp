/*
 * Checks values held as whole tenths: how they are shown, how typed text is read back into them,
 * and which characters the box lets in. It also checks where a window of a given size goes on a
 * screen. The decimal separator is handed to each call, so nothing here depends on the locale.
 */
#include "dialogs/valormerma.h"

#include <gtest/gtest.h>
#include <optional>

using namespace ValorMerma;

namespace {

TEST(ValorMermaTest, TenthsShownWithOneDecimal) {
    EXPECT_EQ(Texto(25, '.'), QStringLiteral("2.5"));
    EXPECT_EQ(Texto(25, ','), QStringLiteral("2,5"));
    EXPECT_EQ(Texto(0, '.'), QStringLiteral("0.0"));
    EXPECT_EQ(Texto(5, '.'), QStringLiteral("0.5"));
    EXPECT_EQ(Texto(123, '.'), QStringLiteral("12.3"));
    EXPECT_EQ(Texto(999, ','), QStringLiteral("99,9"));
    // The whole part of -1 tenth is 0, so the minus sign would be lost if the text came from
    // printing -1 / 10 alone.
    EXPECT_EQ(Texto(-1, '.'), QStringLiteral("-0.1")); // the setting's "none yet"
}

TEST(ValorMermaTest, ReadingTheBox) {
    struct Caso {
        const char* texto;
        char separador;
        std::optional<int16_t> valor; // nothing: refused
    };
    // A second decimal passes only when it is zero: "12.30" gives 123, while "12.34" is refused,
    // not rounded. "99.95" is refused as well.
    const Caso casos[] = {
        {"12.3", '.', 123},
        {"0", '.', 0},
        {"99.9", '.', 999},
        {"2.5", '.', 25},
        {"12.30", '.', 123},
        {".5", '.', 5},
        {"5.", '.', 50},
        {"007", '.', 70},
        {"12,3", ',', 123},
        {"0,0", ',', 0},
        {"12.34", '.', {}},
        {"100", '.', {}},
        {"99.95", '.', {}},
        {"1000", '.', {}},
        {"", '.', {}},
        {".", '.', {}},
        {"1.2.3", '.', {}},
        {"-1", '.', {}},
        {"-0.1", '.', {}},
        {"1a", '.', {}},
        {"12.3", ',', {}},
        {" 5", '.', {}},
        {"99999999999999999999", '.', {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " with " + c.separador);
        // No accepted row yields 4321, so a write on refusal shows.
        int16_t X = 4321;
        EXPECT_EQ(Validar(QString::fromLatin1(c.texto), QChar::fromLatin1(c.separador), X),
                  c.valor.has_value());
        EXPECT_EQ(X, c.valor.value_or(4321)) << "X is written only for a valid value";
    }
}

TEST(ValorMermaTest, OnlyDigitsAndTheSeparatorGetIntoTheBox) {
    EXPECT_TRUE(Permitido("12.3", '.'));
    EXPECT_TRUE(Permitido("12,3", ','));
    EXPECT_TRUE(Permitido("", '.'));
    for (const char* t : {"-1", "1e3", "12,3", "1 2", "+"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(Permitido(t, '.'));
    }
    EXPECT_FALSE(Permitido("12.3", ','));
}

TEST(ValorMermaTest, TheWindowStandsAtTheRightEdgeAboveTheBasePanel) {
    // QRect::right() is 1023 here, so a position built on it would fall one pixel short of 834.
    const QPoint p = Sitio(QRect(0, 0, 1024, 768), QSize(190, 64), 100);
    EXPECT_EQ(p.x() + 190, 1024);
    EXPECT_EQ(p.y() + 64, 668);
    // a screen that does not start at the origin
    EXPECT_EQ(Sitio(QRect(1024, 0, 800, 600), QSize(190, 64), 0), QPoint(1024 + 800 - 190, 600 - 64));
}

} // namespace
