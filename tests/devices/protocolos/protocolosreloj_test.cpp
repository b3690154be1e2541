// Each driver on the real serial line over a simulated port, on virtual time: its simulated
// indicator is read, and on a bad line (cut replies, random bytes, silences) no reading ever
// carries a weight the indicator did not send.
#include "banco.h"
#include "devices/canal.h"
#include "devices/drivers/registroprotocolos.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "pares.h"
#include "peer/peermodels.h"
#include "peer/protocolpeers.h"
#include "peer/simulatedpeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/virtualserialport.h"

namespace {

// Time moves only when a test calls advance, so results do not depend on the speed of the machine,
// and half a minute of traffic takes no real waiting.
class ProtocolosReloj : public ::testing::TestWithParam<ParModelo> {
protected:
    void SetUp() override {
        reloj.install();
        CanalesPorDefecto();
        CfgCanales()[2].UsoCanal = GetParam().usoCanal;
        CfgCanales()[2].Puerto = 4;
        CfgCanales()[2].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // The table has rows with line use 0 and others with use 1, so both are registered with
        // the same simulated port. The function captures this fixture, which is why TearDown has
        // to reset the factory before the fixture goes.
        for (int16_t uso : {int16_t(0), int16_t(1)})
            FabricaCanales::Registrar(uso, [this](int16_t n) {
                auto p = std::make_unique<VirtualSerialPort>(&reloj);
                // Bytes take time to pass, as on a real line: ten characters need 10 ms of virtual
                // time, which counts against the 300 time-out.
                p->setMsPerByte(1);
                p->attach(&par);
                // The line takes ownership of the port, while the clock and the peer stay with the
                // fixture and must outlive it.
                auto l = std::make_unique<canal>(std::move(p), &reloj);
                l->setCanalUso(n);
                l->Cargar();
                return l;
            });
        RegistrarDriversProtocolo();
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        if (driver) driver->WhoAmI(0, false);
        driver.reset();
        reserva.reset();
        FabricaDispositivos::Restablecer();
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }
    void arrancar(const PeerScript& guion) {
        par.setScript(guion);
        CfgIndicadores().assign(1, RegistroPar(GetParam(), 2, 300));
        driver = reserva->ObtenerIndicador(0);
        driver->ElAmo(&amo);
        par.start();
        driver->FreeRun(true);
    }
    int lecturasBuenas() const { return static_cast<int>(amo.informes.count(visor(true, false, false, GetParam().peso))); }

    // Declared first so that it is destroyed last: par and the ports keep its address.
    VirtualClock reloj;
    SimulatedPeer par{&reloj};
    std::unique_ptr<ReservaDispositivos> reserva;
    std::shared_ptr<ControladorIndicador> driver;
    AmoGrabador amo;
};

TEST_P(ProtocolosReloj, ReadsItsIndicator) {
    arrancar(PeerModels::script(QString::fromLatin1(GetParam().par)).value());
    reloj.advance(3000);
    EXPECT_GE(lecturasBuenas(), 5);
    const QString esperada = visor(true, false, false, GetParam().peso);
    // On a clean line even the first reading must be right: there is no allowance for zeros or
    // unstable readings at the start.
    for (const QString& i : amo.informes)
        if (i.startsWith(QLatin1String("visor"))) {
            EXPECT_EQ(i, esperada);
        }
    // the last exchanges all went well
    ASSERT_GE(amo.informes.size(), 4);
    // Looks at the end of the list because an error while starting up would be tolerated; by then,
    // the exchanges must give "error 0" and the reading, twice over.
    EXPECT_EQ(amo.informes.mid(amo.informes.size() - 4),
              QStringList({QStringLiteral("error 0"), esperada, QStringLiteral("error 0"), esperada}));
}

TEST_P(ProtocolosReloj, ABadLineNeverGivesAFalseWeight) {
    // The three seeds share one fixture, so from the second round on the previous driver must be
    // taken down before another is created. In the first round there is none yet.
    for (quint32 semilla : {1u, 2u, 3u}) {
        amo.limpiar();
        if (driver) {
            driver->WhoAmI(0, false);
            // Gives the stopped driver virtual time to end what it had under way; without it
            // nothing would move, and the release and collection below would find it unfinished.
            reloj.advance(2000);
            driver.reset();
            reserva->LiberarIndicador(0);
            reserva->RecogerDispositivosZombi();
        }
        par.stop();
        arrancar(garbledPeer(PeerModels::script(QString::fromLatin1(GetParam().par)).value(), semilla));
        reloj.advance(30000);
        // Far fewer readings than the time would allow are asked for, since many replies arrive
        // damaged; three show that the driver recovers.
        EXPECT_GE(lecturasBuenas(), 3) << semilla;
        for (int i = 0; i < amo.pesos.size(); ++i) {
            const float p = amo.pesos[i];
            EXPECT_TRUE(p == GetParam().peso || p == 0.0f) << "weight " << p << " seed " << semilla;
        }
        for (const QString& i : amo.informes)
            if (i.startsWith(QLatin1String("visor")) && !i.endsWith(QString::number(GetParam().peso))) {
                // A report without the true weight may only be the unstable zero, so a wrong
                // weight cannot pass under other flags.
                EXPECT_EQ(i, visor(false, true, false, 0)) << qPrintable(i);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Pares, ProtocolosReloj, ::testing::ValuesIn(kParesModelo),
                         [](const ::testing::TestParamInfo<ParModelo>& i) { return std::string(i.param.nombre); });

} // namespace
