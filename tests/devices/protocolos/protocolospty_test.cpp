// Each driver on a real serial line through a pseudo-terminal, against its simulated indicator
// in the same process. Real time: every wait has a generous limit and ends as soon as it can.
#include "banco.h"
#include "compat/ports/portmap.h"
#include "devices/drivers/registroprotocolos.h"
#include "devices/fabricadispositivos.h"
#include "pares.h"
#include "peer/peermodels.h"
#include "peer/protocolpeers.h"
#include "peer/ptypeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/waitfor.h"

namespace {

// Only a key into PortMap: the tests map it to the pseudo-terminal, so it need not exist on the
// machine.
constexpr int kPuerto = 11;
constexpr int kLimiteMs = 20000;

class ProtocolosPty : public ::testing::TestWithParam<ParModelo> {
protected:
    void SetUp() override {
        // If this fails, the test body is skipped but TearDown still runs, with driver and reserva
        // still null.
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        // The mapping and the channel settings must be in place before arrancar asks for the
        // indicator, since that is when they are put to use.
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[3].UsoCanal = GetParam().usoCanal;
        CfgCanales()[3].Puerto = kPuerto;
        CfgCanales()[3].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        RegistrarDriversProtocolo();
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        // The driver holds the address of amo, which is declared after it and would be destroyed
        // first. Letting go of driver and reserva here, while the other members still exist,
        // avoids that order; the global tables are restored afterwards for the next test.
        driver.reset();
        reserva.reset();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }
    // The order matters: the record must be in the table before the indicator is obtained from it,
    // and amo must be the owner before FreeRun, or the first reports would not reach it. The peer
    // starts before the driver asks anything.
    void arrancar(const PeerScript& guion) {
        pty.peer().setScript(guion);
        CfgIndicadores().assign(1, RegistroPar(GetParam(), 3, 300));
        driver = reserva->ObtenerIndicador(0);
        driver->ElAmo(&amo);
        pty.peer().start();
        driver->FreeRun(true);
    }
    // Counts only reports whose whole text matches: stable, not negative, not zero, and the exact
    // weight of the pair.
    int lecturasBuenas() const {
        return static_cast<int>(amo.informes.count(visor(true, false, false, GetParam().peso)));
    }

    PtyPeer pty;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::shared_ptr<ControladorIndicador> driver;
    AmoGrabador amo;
};

TEST_P(ProtocolosPty, ReadsItsIndicator) {
    arrancar(PeerModels::script(QString::fromLatin1(GetParam().par)).value());
    // Checked first so that a line that did not open fails at once, without waiting out the long
    // limit.
    ASSERT_EQ(driver->ResultOpn(), 0);
    ASSERT_TRUE(waitFor([&] { return lecturasBuenas() >= 3; }, kLimiteMs)) << qPrintable(amo.informes.join(", "));
    for (const float p : amo.pesos) EXPECT_EQ(p, GetParam().peso);
}

TEST_P(ProtocolosPty, RandomAndCutFramesGiveNoFalseWeight) {
    arrancar(garbledPeer(PeerModels::script(QString::fromLatin1(GetParam().par)).value(), 7));
    ASSERT_TRUE(waitFor([&] { return lecturasBuenas() >= 3; }, kLimiteMs)) << qPrintable(amo.informes.join(", "));
    // Zero is accepted besides the true weight; the loop below then requires such a report to be
    // the unstable zero, "--z 0", and nothing else.
    for (int i = 0; i < amo.pesos.size(); ++i) EXPECT_TRUE(amo.pesos[i] == GetParam().peso || amo.pesos[i] == 0.0f);
    for (const QString& i : amo.informes)
        if (i.startsWith(QLatin1String("visor")) && !i.endsWith(QString::number(GetParam().peso))) {
            EXPECT_EQ(i, visor(false, true, false, 0)) << qPrintable(i);
        }
    // it ends as it should once the platform lets it go
    reserva->LiberarIndicador(0);
    // The test's own shared pointer keeps the driver alive after its release, so its state can
    // still be asked for while it finishes.
    ASSERT_TRUE(waitFor([&] { return driver->Zombi(); }, kLimiteMs));
}

// The name of the row becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pares, ProtocolosPty, ::testing::ValuesIn(kParesModelo),
                         [](const ::testing::TestParamInfo<ParModelo>& i) { return std::string(i.param.nombre); });

} // namespace
