// The TRF1 switched off for half a minute under the real operating screen, at rest and in the
// middle of the keyed entry: switched on again it starts blank with its keypad closed, and the
// driver shows it what it showed before and lets the next card weigh its vehicle.
#include "trf1pantallapty.h"

namespace {

class TRF1ApagadoPty : public TRF1PantallaPty {
protected:
    // Off for 30 s of the program's time, then on as after a restart.
    void apagar30s() {
        trf1.power(false);
        const qint64 hastaMs = clock.nowMs() + 30000;
        ASSERT_TRUE(waitForAdvancing(
            clock, 50, [&] { return clock.nowMs() >= hastaMs; }, 4 * kLimiteMs));
        const int vistasAntes = static_cast<int>(trf1.state().displays.size());
        trf1.power(true);
        ASSERT_EQ(trf1.state().line1 + trf1.state().line2, QByteArray()) << "blank after the restart";
        ASSERT_EQ(trf1.state().keypadMode, 0);
        EXPECT_EQ(trf1.state().displays.size(), vistasAntes) << "nothing reached it while off";
    }
};

TEST_F(TRF1ApagadoPty, SwitchedOffAtRestItShowsItsRestLinesAndReadsTheNextCard) {
    arrancar();
    apagar30s();
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    hastaElTeclado(1520);
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_EQ(nivel(), 0);
}

TEST_F(TRF1ApagadoPty, SwitchedOffWhileKeyingItAsksAgainWithItsKeypadOpen) {
    arrancar();
    hastaElTeclado(1520);
    apagar30s();
    ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return trf1.state().keypadMode == 1; })) << "K0F again";
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM PESADA"), 0);
    EXPECT_EQ(nivel(), 0);
}

} // namespace

namespace {

// A terminal whose supply drops and returns every second: whatever it missed while off, once it
// stays on it shows the lines and keypad mode of the dialogue's state, and weighs the card.
class TRF1IntermitentePty : public TRF1ApagadoPty {
protected:
    // Until done holds, the terminal is switched off and on each second of the program's time.
    bool intermitente(qint64 ms, const std::function<bool()>& done) {
        const qint64 fin = clock.nowMs() + ms;
        qint64 siguiente = clock.nowMs() + 1000;
        const bool hecho = hasta([&] {
            if (clock.nowMs() >= siguiente) {
                trf1.power(!trf1.state().on);
                siguiente += 1000;
            }
            // it ends as switched on, each time after a second off (never a restart between polls)
            return clock.nowMs() >= fin && trf1.state().on && done();
        });
        return hecho;
    }
};

TEST_F(TRF1IntermitentePty, ATerminalDroppingEverySecondIsShownItsLinesOnceItStaysOn) {
    arrancar();
    ASSERT_TRUE(intermitente(10000, [] { return true; }));
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());

    // the vehicle drives on and the card is read while the terminal drops
    pesar(1520);
    WifTRF1& t = *dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get());
    ASSERT_TRUE(intermitente(5000, [&] { return t.EstadoDialogo() == DialogoTRF1::EsperaTarjeta; }));
    trf1.state().card = "0042";
    ASSERT_TRUE(intermitente(5000, [&] { return n().PlataformaEnOperacion == 0; }));
    ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return trf1.state().keypadMode == 1; })) << "K0F again";
    entradaCompleta(1520);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_EQ(nivel(), 0);
}

} // namespace
