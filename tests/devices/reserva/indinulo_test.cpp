// The null driver accepts every call, opens nothing and never finishes a platform's cycle.
#include "devices/indinulo.h"

#include <gtest/gtest.h>

namespace {

// Keeps each call as one line of text: "visor 000 0 6" is the three flags, the weight and the
// indicator number.
struct Dueno : AmoIndicador {
    QStringList llamadas;
    void RefresError(int16_t ni, int16_t res) override {
        llamadas << QStringLiteral("error %1 %2").arg(ni).arg(res);
    }
    void RefresVisor(bool e, bool n, bool z, float p, int16_t ni) override {
        llamadas << QStringLiteral("visor %1%2%3 %4 %5").arg(e).arg(n).arg(z).arg(p).arg(ni);
    }
};

// FreeRun must not change the answer of Zombi, and the number given at activation has to survive
// the deactivation.
TEST(IndiNulo, FinishedOnlyAfterItsDeactivation) {
    IndiNulo d;
    EXPECT_FALSE(d.Zombi());
    d.WhoAmI(4, true);
    d.FreeRun(true);
    EXPECT_FALSE(d.Zombi());
    EXPECT_EQ(d.ResultOpn(), 0);
    d.WhoAmI(4, false);
    EXPECT_TRUE(d.Zombi());
    EXPECT_EQ(d.Numero(), 4);
}

// The first kind of answer calls nobody. The second first reports result 0 and then a zero weight,
// in that order, both with the number from WhoAmI.
TEST(IndiNulo, AnAnswerReportsAValidExchangeAndAZeroReading) {
    IndiNulo d;
    Dueno dueno;
    d.WhoAmI(6, true);
    d.ElAmo(&dueno);
    d.FreeRun(true);
    d.Respuesta1(QStringLiteral("x"), 6);
    EXPECT_TRUE(dueno.llamadas.isEmpty());
    d.Respuesta2(QStringLiteral("x"), 6);
    EXPECT_EQ(dueno.llamadas, QStringList({"error 6 0", "visor 000 0 6"}));
}

TEST(IndiNulo, AnOwnerThatIsGoneIsNotCalled) {
    IndiNulo d;
    {
        Dueno dueno;
        // The block ends the owner while the driver still knows it, which is the situation under
        // test.
        d.ElAmo(&dueno);
    }
    d.Respuesta2(QString(), 0); // must not touch the destroyed owner
    // Setting no owner at all must be accepted as well; getting to the end without a crash is the
    // whole check.
    d.ElAmo(nullptr);
    d.Respuesta2(QString(), 0);
    SUCCEED();
}

} // namespace
