// The IE-152 driver on a real serial port: a pseudo-terminal with the simulated indicator on
// its far side. Real time: every wait has a generous limit and ends as soon as it can.
#include "compat/ports/portmap.h"
#include "devices/drivers/ie152.h"
#include "devices/drivers/registroie152.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "grabadores.h"
#include "peer/ptypeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPuerto = 11;
constexpr int kLimiteMs = 30000;

class Ie152PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 0;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Direccion = 0;
        // a pseudo-terminal keeps its own character format: the device's 7 bits and odd parity
        // are not accepted there (the escape keeps the frames within 7 bits anyway)
        CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        RegistrarIE152();
        DispositivosPorDefecto();
        CfgIndicador c;
        c.Modelo = 1;
        c.Canal = 0;
        c.Direccion = 5;
        // The line listens only once its question has left, and drops what comes before: the
        // indicator answers well after that, and the waits allow for a busy machine.
        c.TimeOut = 3000;
        c.TmOut_2 = 5000;
        CfgIndicadores()[0] = c;
        indicador.state().delayMs = 250;
        indicador.state().stored = {"000001 12000 04000 08000", "000002 31500 11500 20000"};
        pty.peer().setScript(indicador.script());
        pty.peer().start();
    }
    void TearDown() override {
        driver.reset();
        if (reserva.ObjetoIndicador(0)) {
            reserva.LiberarIndicador(0);
            waitFor(
                [this] {
                    reserva.RecogerDispositivosZombi();
                    return !reserva.ObjetoIndicador(0);
                },
                kLimiteMs);
        }
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }
    ie152* obtener() {
        driver = reserva.ObtenerIndicador(0);
        auto* d = dynamic_cast<ie152*>(driver.get());
        if (d) d->ElAmo(&amo);
        return d;
    }

    PtyPeer pty;
    SimulatedIE152 indicador;
    ReservaDispositivos reserva;
    AmoGrabador amo;
    ImpresoraGrabadora impresora1;
    DestinoGrabador destino;
    std::shared_ptr<ControladorIndicador> driver;
};

TEST_F(Ie152PtyTest, ReadsTheWeightThroughTheAcknowledgedExchange) {
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ResultOpn(), 0);
    d->FreeRun(true);
    ASSERT_TRUE(waitFor([&] { return amo.lecturas.size() >= 3; }, kLimiteMs));
    EXPECT_FLOAT_EQ(amo.lecturas[0].peso, 10.0f);
    EXPECT_TRUE(amo.lecturas[0].e);
    EXPECT_EQ(amo.errores.first(), 0);
    const QByteArray oido = pty.peer().receivedBytes();
    const auto primera = SimulatedIE152::parse(oido.left(13));
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->command, 48);
    EXPECT_EQ(primera->destination, 5);
    const auto acuse = SimulatedIE152::parse(oido.mid(13, 13));
    ASSERT_TRUE(acuse);
    EXPECT_EQ(acuse->command, 6);
    EXPECT_EQ(acuse->sequence, (primera->sequence + 1) % 256);
}

TEST_F(Ie152PtyTest, PrintsALineAndDownloadsTheStoredWeighings) {
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->ImprimLin(0, QStringLiteral("NIÑO"), &impresora1);
    ASSERT_TRUE(waitFor([&] { return !impresora1.respuestas.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(impresora1.respuestas.first(), 0);
    EXPECT_EQ(indicador.state().printed, QList<QByteArray>{"03NI\\209O"});

    d->RecuPesadas(&destino);
    ASSERT_TRUE(waitFor([&] { return destino.pesadas.size() >= 3 || destino.codigos.contains(6); }, kLimiteMs));
    EXPECT_EQ(destino.pesadas, (QStringList{QStringLiteral("000001 12000 04000 08000"),
                                            QStringLiteral("000002 31500 11500 20000"), QString()}));
    EXPECT_EQ(destino.codigos, (QList<int16_t>{0, 0, 0}));
}

} // namespace
