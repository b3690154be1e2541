// The press and hold that starts a drag, on the virtual clock.
#include "setup/pulsacionarrastre.h"
#include "support/virtualclock.h"

#include <gtest/gtest.h>

using ReglasArrastre::Clase;
using ReglasArrastre::Pieza;
using Estado = PulsacionArrastre::Estado;

namespace {

class PulsacionArrastreTest : public ::testing::Test {
protected:
    PulsacionArrastreTest() : pulsacion(&reloj) {
        pulsacion.alEmpezar = [this](const Pieza& p) { empezadas.append(p); };
    }
    // Declared before pulsacion because pulsacion takes its address: members are built in this
    // order and destroyed in reverse, so the clock outlives the press.
    VirtualClock reloj;
    PulsacionArrastre pulsacion;
    QList<Pieza> empezadas;
    const Pieza impresora{Clase::Impresora, 2};
};

TEST_F(PulsacionArrastreTest, HeldStillFor300MsTheDragStarts) {
    pulsacion.Preparar(impresora, {1000, 1000});
    reloj.advance(299);
    EXPECT_EQ(pulsacion.estado(), Estado::Pendiente);
    EXPECT_TRUE(empezadas.isEmpty());
    // 299 + 1 ms: the wait is over at exactly 300.
    reloj.advance(1);
    EXPECT_EQ(pulsacion.estado(), Estado::Arrastrando);
    EXPECT_EQ(empezadas, QList<Pieza>{impresora});
    // once dragging, the pointer goes where it likes
    pulsacion.Vigilar({5000, 5000});
    EXPECT_EQ(pulsacion.Soltar(), impresora);
    EXPECT_EQ(pulsacion.estado(), Estado::Reposo);
    EXPECT_EQ(pulsacion.Soltar(), std::nullopt);
}

// The limit applies to each axis on its own and includes 40. From (1000, 1000) to (1040, 960) is
// over 56 twips in a straight line and the press still holds; 41 on one axis ends it.
TEST_F(PulsacionArrastreTest, AMoveBeyond40TwipsForgetsThePress) {
    struct Caso {
        QPointF desde, a;
        bool sigue;
    };
    // the press point counts in whole twips
    for (const Caso& c : {Caso{{1000, 1000}, {1040, 960}, true}, Caso{{1000, 1000}, {1041, 1000}, false},
                          Caso{{1000, 1000}, {1000, 959}, false}, Caso{{1000, 1000}, {960, 1040}, true},
                          Caso{{1000.4, 999.6}, {1040, 960}, true}}) {
        pulsacion.Preparar(impresora, c.desde);
        pulsacion.Vigilar(c.a);
        reloj.advance(300);
        EXPECT_EQ(pulsacion.estado() == Estado::Arrastrando, c.sigue) << c.a.x() << "," << c.a.y();
        pulsacion.Cancelar();
    }
    // One start for each of the three cases with sigue true.
    EXPECT_EQ(empezadas.size(), 3);
}

TEST_F(PulsacionArrastreTest, AReleaseOrANewPressBeforeTheTime) {
    pulsacion.Preparar(impresora, {1000, 1000});
    reloj.advance(200);
    pulsacion.Cancelar();
    EXPECT_EQ(pulsacion.Soltar(), std::nullopt) << "a release before the time drops nothing";
    reloj.advance(500);
    EXPECT_TRUE(empezadas.isEmpty());

    const Pieza plataforma{Clase::Plataforma, 0};
    pulsacion.Preparar(impresora, {1000, 1000});
    reloj.advance(200);
    pulsacion.Preparar(plataforma, {3000, 5000});
    // 400 ms after the first press but 200 after the second, so a first wait left running would
    // have fired by now.
    reloj.advance(200);
    EXPECT_TRUE(empezadas.isEmpty()) << "the new press starts its own wait";
    // 30 twips from the second press point on each axis, but over 2000 from the first, so the
    // point must be replaced along with the wait.
    pulsacion.Vigilar({3030, 5030});
    reloj.advance(100);
    EXPECT_EQ(empezadas, QList<Pieza>{plataforma});
}

} // namespace
