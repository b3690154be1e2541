// The eleven drivers on real serial lines: pseudo-terminals with a simulated indicator at the
// far end, through the pool as the program uses them. Real time: every wait has a generous
// limit and ends as soon as it can.
#include "compat/ports/portmap.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "driverfixture.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/recordingmonitor.h"
#include "support/waitfor.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kPuerto = 11;
constexpr int kLimiteMs = 15000;
constexpr int kRuidoMs = 3000;

struct Modelo {
    const char* clase;
    int16_t codigo;
    const char* nombre = nullptr; // for a second model of the same class
};

std::string nombreDe(const Modelo& m) { return m.nombre ? m.nombre : m.clase; }

void PrintTo(const Modelo& m, std::ostream* os) {
    *os << nombreDe(m);
}

class DriverEnPty : public ::testing::TestWithParam<Modelo> {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Puerto = kPuerto;
        // the model's own line settings: parity and 7 data bits mean nothing on a pseudo-terminal
        CfgCanales()[0].Parametros = CatalogoModelos::ParametrosModelo(GetParam().codigo);
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgIndicadores().assign(8, CfgIndicador{});
        CfgIndicador& r = CfgIndicadores()[0];
        r.Modelo = GetParam().codigo;
        CatalogoModelos::DefectosIndicador(r);
        r.Canal = 0;
        RegistrarDriversSimples();
        pool = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        if (driver) {
            driver->ElAmo(nullptr);
            driver.reset();
            pool->LiberarIndicador(0);
        }
        pool.reset();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
    }
    // The simulated device: the class's, or the one named for a second model of the class.
    QString dispositivo() const { return QString::fromStdString(nombreDe(GetParam())); }
    void poll(const PeerScript& script) {
        pty.peer().setScript(script);
        pty.peer().start();
        driver = pool->ObtenerIndicador(0);
        ASSERT_NE(driver, nullptr);
        ASSERT_EQ(driver->ResultOpn(), 0);
        driver->ElAmo(&owner);
        driver->FreeRun(true);
    }
    bool leido(const QString& lectura) {
        return waitFor([&] { return owner.readings.contains(lectura); }, kLimiteMs);
    }

    PtyPeer pty;
    RecordingAmo owner;
    std::unique_ptr<ReservaDispositivos> pool;
    std::shared_ptr<ControladorIndicador> driver;
};

TEST_P(DriverEnPty, ReportsTheWeightTheIndicatorShows) {
    poll(SimpleIndicators::script(dispositivo(), 12340, true));
    ASSERT_TRUE(leido(QStringLiteral("V 1 0 0 12340 0"))) << qPrintable(owner.events.join(QLatin1Char('|')));
    // before it was stable it was the same weight, moving
    for (const QString& l : owner.readings)
        EXPECT_TRUE(l.endsWith(QStringLiteral(" 12340 0"))) << qPrintable(l);

    // let go by its last user, it ends after its next answer and gives the port back
    pool->LiberarIndicador(0);
    std::weak_ptr<ControladorIndicador> vigia = driver;
    driver.reset();
    ASSERT_TRUE(waitFor(
        [&] {
            pool->RecogerDispositivosZombi();
            return vigia.expired();
        },
        kLimiteMs));
    EXPECT_EQ(pool->UsosCanal(0), 0);
    EXPECT_EQ(pool->ObjetoCanal(0), nullptr);
}

TEST_P(DriverEnPty, FaultyFramesGiveNoWeightAndTheDriverRecovers) {
    RecordingMonitor monitor;
    CfgIndicadores()[0].TimeOut = 150; // a short wait, so that more faulty replies come in the time
    poll(SimpleIndicators::noise(dispositivo(), 7));
    runFor(kRuidoMs);
    // the faulty frames did reach the driver as complete replies
    const auto respuestasCompletas =
        std::count_if(monitor.writes.begin(), monitor.writes.end(), [](const auto& w) {
            return w.color == TrafficMonitor::Cian && w.text.endsWith(QStringLiteral("(res:0)"));
        });
    EXPECT_GE(respuestasCompletas, 3);
    // nothing read from a faulty frame; the DLT-30 tells its silence as no weight
    for (const QString& l : owner.readings)
        EXPECT_EQ(l, QStringLiteral("V 0 1 0 0 0")) << "from a faulty frame";

    pty.peer().setScript(SimpleIndicators::script(dispositivo(), 12340, true));
    pty.peer().start();
    EXPECT_TRUE(leido(QStringLiteral("V 1 0 0 12340 0"))) << "the driver stopped polling";
}

INSTANTIATE_TEST_SUITE_P(Simples, DriverEnPty,
                         ::testing::Values(Modelo{"S400", 12}, Modelo{"RafelsDLT30", 16}, Modelo{"VD310", 13},
                                           Modelo{"GI511P", 28}, Modelo{"Arpege", 24},
                                           Modelo{"RafelsBCP1", 4}, Modelo{"D410", 23},
                                           Modelo{"SSC20Digi", 22}, Modelo{"epel_BC060", 6},
                                           Modelo{"HBMWE2108", 7}, Modelo{"ie21", 0},
                                           Modelo{"ie21", 20, "ie21_K21"}),
                         [](const auto& info) { return nombreDe(info.param); });

} // namespace
