// The miscellaneous options deck as a state machine: which card moves where, and when it stops.
#include "setup/mazovarios.h"

#include <gtest/gtest.h>

namespace {

using P = MazoVarios::Punto;

// Ticks until the timer stops (at most limite); how many it took.
int hastaParar(MazoVarios& m, int limite = 100) {
    int tics = 0;
    while (m.Corriendo() && tics < limite) {
        m.Tic();
        ++tics;
    }
    return tics;
}

TEST(MazoVariosTest, CardsRestInACascade) {
    const MazoVarios m = MazoVarios::Diseno();
    EXPECT_EQ(m.Casa(0), (P{360, 2460}));
    EXPECT_EQ(m.Casa(5), (P{660, 960}));
    for (int i = 0; i < MazoVarios::kTarjetas; ++i) {
        EXPECT_EQ(m.Posicion(i), m.Casa(i)) << i;
        EXPECT_EQ(m.EstadoTarjeta(i), MazoVarios::EnCasa) << i;
    }
    EXPECT_FALSE(m.Corriendo());
}

TEST(MazoVariosTest, ACardReachesTheFrontInTenTicks) {
    MazoVarios m = MazoVarios::Diseno();
    m.ClicTitulo(0);
    ASSERT_TRUE(m.Corriendo());
    m.Tic();
    EXPECT_EQ(m.Posicion(0), (P{360, 2460 + 240})); // 240 twips a tick
    for (int t = 2; t <= 9; ++t)
        m.Tic();
    EXPECT_EQ(m.EstadoTarjeta(0), MazoVarios::AlFrente);
    m.Tic();
    EXPECT_EQ(m.Posicion(0), (P{360, 4860}));
    EXPECT_EQ(m.EstadoTarjeta(0), MazoVarios::Delante);
    // the others were sent home and settle there
    EXPECT_TRUE(m.Corriendo());
    m.Tic();
    EXPECT_FALSE(m.Corriendo());
    for (int i = 1; i < MazoVarios::kTarjetas; ++i)
        EXPECT_EQ(m.Posicion(i), m.Casa(i)) << i;
}

TEST(MazoVariosTest, AnotherCardSwapsWithTheOneInFrontInTheSameTicks) {
    MazoVarios m = MazoVarios::Diseno();
    m.ClicTitulo(0);
    hastaParar(m);
    m.ClicTitulo(4);
    for (int t = 1; t <= 10; ++t)
        m.Tic();
    EXPECT_EQ(m.EstadoTarjeta(4), MazoVarios::Delante);
    EXPECT_EQ(m.Posicion(4), (P{360, 4860}));
    EXPECT_EQ(m.EstadoTarjeta(0), MazoVarios::EnCasa);
    EXPECT_EQ(m.Posicion(0), m.Casa(0));
    EXPECT_EQ(hastaParar(m), 1);
}

TEST(MazoVariosTest, TitleClicksByState) {
    MazoVarios m = MazoVarios::Diseno();
    m.ClicTitulo(2);
    hastaParar(m);
    m.ClicTitulo(4);
    m.Tic();
    m.ClicTitulo(4); // moving to the front: ignored
    m.ClicTitulo(2); // moving home: ignored
    EXPECT_EQ(m.EstadoTarjeta(4), MazoVarios::AlFrente);
    EXPECT_EQ(m.EstadoTarjeta(2), MazoVarios::ACasa);
    hastaParar(m);
    EXPECT_EQ(m.EstadoTarjeta(4), MazoVarios::Delante);
    EXPECT_EQ(m.Posicion(2), m.Casa(2));
    m.ClicTitulo(4); // in front: goes home alone
    EXPECT_EQ(m.EstadoTarjeta(4), MazoVarios::ACasa);
    EXPECT_EQ(m.EstadoTarjeta(2), MazoVarios::EnCasa);
    EXPECT_EQ(hastaParar(m), 11);
    EXPECT_EQ(m.Posicion(4), m.Casa(4));
    EXPECT_EQ(m.EstadoTarjeta(4), MazoVarios::EnCasa);
    m.ClicTitulo(9);
    EXPECT_FALSE(m.Corriendo());
}

} // namespace
