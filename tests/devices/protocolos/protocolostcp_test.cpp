// Drivers on a line through a serial-port server, over real TCP connections on 127.0.0.1 with
// the server simulated in the same process. Real time, generous limits.
#include "banco.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/registroprotocolos.h"
#include "devices/fabricadispositivos.h"
#include "devices/mermaenindicador.h"
#include "peer/peermodels.h"
#include "peer/tcppeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/waitfor.h"

namespace {

constexpr int kLimiteMs = 15000;
const QByteArray kSaludo = "2,9600,N,8,1\r\n";

class ProtocolosTcp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tcp.isListening());
        CanalesPorDefecto();
        CfgCanal& c = CfgCanales()[2];
        c.UsoCanal = 3; // IP232
        c.Parametros = QStringLiteral("9600,N,8,1");
        c.HostRemoto = QStringLiteral("127.0.0.1");
        c.PortRemoto = QString::number(tcp.port());
        c.CanalRemoto = 2;
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        RegistrarDriversProtocolo();
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        driver.reset();
        reserva.reset();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }
    // The server accepts its port after `aceptaEn` ms and then is the device of that model.
    void arrancar(int16_t modelo, int16_t direccion, const char* par, int aceptaEn) {
        PeerScript guion = PeerModels::script(QString::fromLatin1(par)).value();
        guion.frames.clear(); // a device behind a server that speaks only when asked
        guion.rules.prepend(PeerRule{kSaludo, {}, "OK\r\n", {}, aceptaEn, 0, 1});
        tcp.peer().setScript(guion);
        CfgIndicador r;
        r.Modelo = modelo;
        r.Canal = 2;
        r.Direccion = direccion;
        r.TimeOut = 300;
        CfgIndicadores().assign(1, r);
        driver = reserva->ObtenerIndicador(0);
        driver->ElAmo(&amo);
        driver->FreeRun(true);
    }

    TcpPeer tcp;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::shared_ptr<ControladorIndicador> driver;
    AmoGrabador amo;
};

// While the server has not accepted, the line answers every listen 23; the driver says so and
// keeps listening, and reads the indicator once the line is up.
TEST_F(ProtocolosTcp, Sc1KeepsListeningWhileTheLineIsStillConnecting) {
    arrancar(19, 3, "sc1", 1500);
    const QString lectura = visor(true, false, false, 12.5f);
    ASSERT_TRUE(waitFor([&] { return amo.informes.count(lectura) >= 3; }, kLimiteMs))
        << qPrintable(amo.informes.join(", "));
    ASSERT_FALSE(amo.informes.isEmpty());
    EXPECT_EQ(amo.informes.first(), QStringLiteral("error 23"));
    EXPECT_TRUE(tcp.peer().receivedBytes().contains("S03n\r"));
}

// The pause between characters is the serial line's: through a server the deduction still goes.
TEST_F(ProtocolosTcp, Cm4DeductionGoesThroughTheServer) {
    arrancar(11, 1, "cm4", 0);
    ASSERT_TRUE(waitFor([&] { return amo.informes.contains(visor(true, false, false, 12345)); }, kLimiteMs))
        << qPrintable(amo.informes.join(", "));
    dynamic_cast<MermaEnIndicador*>(driver.get())->Mermar(-25);
    const QByteArray merma = QByteArray("\x01N\x02" "025\x03");
    ASSERT_TRUE(waitFor([&] { return tcp.peer().receivedBytes().contains(merma); }, kLimiteMs));
}

} // namespace
