// The VN1 switching the platform's lights and barrier under the real operating screen: switched
// off and on again it comes back with its relays off, and the driver gives it back the outputs
// of the platform's state, which the platform does not send again while its state stays.
#include "devices/clsmanio.h"
#include "vn1pantallapty.h"

namespace {

class VN1ReinicioPty : public VN1PantallaPty {
protected:
    void SetUp() override {
        VN1PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        CfgManiobras().assign(1, CfgManiobra{});
        CfgManiobras()[0].Indicador = 0;
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SalidaManiobra = 0;
        p.EstadosManiobra = QList<int32_t>{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
        FabricaDispositivos::RegistrarManiobra(
            [](ReservaDispositivos& r) { return std::make_unique<clsManio>(r); });
    }
    // Off for 10 s of the program's time, then on as after a restart.
    void apagar10s() {
        vn1.power(false);
        const qint64 hastaMs = clock.nowMs() + 10000;
        ASSERT_TRUE(hasta([&] { return clock.nowMs() >= hastaMs; }));
        vn1.power(true);
        ASSERT_EQ(vn1.state().relays, 0);
    }
};

TEST_F(VN1ReinicioPty, SwitchedOffAndOnItGetsBackTheOutputsOfThePlatformsState) {
    arrancar();
    ASSERT_TRUE(hasta([&] { return vn1.state().relays == 0x11; })) << "at rest";
    apagar10s();
    ASSERT_TRUE(hasta([&] { return vn1.state().relays == 0x11; })) << "at rest again";
    ASSERT_TRUE(muestra(QStringLiteral("BASCULA LIBRE"))) << qPrintable(vistas());

    // a weighing: the outputs follow the platform, and end where they began
    vn1.state().weight = 1520;
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + DialogoTRF1::Texto(5))) << qPrintable(vistas());
    vn1.state().card = "0042";
    ASSERT_TRUE(hasta([&] { return vn1.state().keypadOn; }));
    vn1.state().keyField = "7";
    ASSERT_TRUE(muestra(QStringLiteral("PROCESO COMPLETODESPEJE PLATAFMA"))) << qPrintable(vistas());
    EXPECT_TRUE(vn1.state().outputs.contains(0x44)) << "the vehicle told to leave";
    vn1.state().card.clear();
    vn1.state().weight = 0;
    ASSERT_TRUE(libre());
    ASSERT_TRUE(hasta([&] { return vn1.state().relays == 0x11; }));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE PES_ENT = 1520"), 1);
    EXPECT_EQ(nivel(), 0);
}

} // namespace
