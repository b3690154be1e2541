/*
 * Checks the functions that turn a count typed as text into a run of six-digit numbers and judge
 * whether that text is acceptable. They judge independently: "9" is listed in full yet refused,
 * and an empty text passes the digit check but gives no numbers. The cases share no state.
 */
#include "dialogs/cuentaentradas.h"

#include <gtest/gtest.h>

using namespace CuentaEntradas;

namespace {

TEST(CuentaEntradasTest, TheCountListsTheNumbersFromTheTransitsOwn) {
    EXPECT_EQ(Numeros(41, "3"), (QStringList{"000041", "000042", "000043"}));
    EXPECT_EQ(Numeros(41, "1"), QStringList{"000041"});
    EXPECT_EQ(Numeros(41, "8").size(), 8);
    EXPECT_EQ(Numeros(41, "8").last(), QStringLiteral("000048"));
    EXPECT_EQ(Numeros(41, "9").size(), 9) << "listed, though it cannot be accepted";
    EXPECT_TRUE(Numeros(41, "0").isEmpty());
    EXPECT_TRUE(Numeros(41, "").isEmpty());
    EXPECT_EQ(Numeros(999999, "3"), (QStringList{"999999", "000000", "000001"})) << "round the wrap";
    EXPECT_EQ(Numeros(0, "2"), (QStringList{"000000", "000001"}));
}

// The gap is the count less one, worked out for refused counts too: "08" gives 7, "12" gives 11,
// and an empty text counts as 0 and gives -1.
TEST(CuentaEntradasTest, OnlyCountsFromOneToEightAreAccepted) {
    struct Caso {
        const char* cuan;
        bool valida;
        int16_t gap;
    };
    const Caso casos[] = {
        {"1", true, 0},   {"3", true, 2},  {"8", true, 7},    {"08", true, 7},
        {"0", false, -1}, {"9", false, 8}, {"12", false, 11}, {"", false, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuan);
        EXPECT_EQ(Valida(c.cuan), c.valida);
        EXPECT_EQ(Gap(c.cuan), c.gap);
    }
}

TEST(CuentaEntradasTest, TheBoxTakesDigitsOnly) {
    EXPECT_TRUE(SoloDigitos("0123456789"));
    EXPECT_TRUE(SoloDigitos(""));
    for (const char* t : {"-1", "1a", " 1", "1.5", "+2"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(SoloDigitos(t));
    }
}

} // namespace
