// The download end to end: the IE-152 driver on a pseudo-terminal with the simulated indicator
// on its far side, its memory filled with lines in the indicator's layout. Real time: every
// wait has a generous limit and ends as soon as it can.
#include "compat/ports/portmap.h"
#include "descargaprueba.h"
#include "devices/drivers/registroie152.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "dialogs/descargapesadas.h"
#include "peer/ptypeer.h"
#include "peer/simulatedie152.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "support/recordingmessages.h"
#include "support/waitfor.h"

namespace {

// An arbitrary number that ties the channel to the pseudo-terminal: SetUp maps it to the device
// path and puts the same number in channel 0.
constexpr int kPuerto = 12;
constexpr int kLimiteMs = 30000;

// Indicator 0 uses channel 0, the channel uses port 12, and the port leads to the simulated
// indicator. These settings are global, so TearDown has to put them back.
class DescargaPtyTest : public CarpetaDescarga {
protected:
    void SetUp() override {
        // The base goes first, so that the change of clock below is the one that stays in force.
        CarpetaDescarga::SetUp();
        // the line and the driver run on real time here
        trebuc::Clock::setCurrent(nullptr);
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 0;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Direccion = 0;
        // a pseudo-terminal keeps its own character format
        CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        RegistrarIE152();
        DispositivosPorDefecto();
        CfgIndicador c;
        c.Modelo = 1;
        c.Canal = 0;
        c.Direccion = 5;
        c.TimeOut = 3000;
        c.TmOut_2 = 5000;
        // Slot for customer, supplier, product and carrier in that order, -1 for none. The first
        // stored line has slots 0012 0000 0034 0000, which gives customer 12 and product 34.
        c.AsignarCodigos = QStringList{"0", "-1", "2", "-1"};
        CfgIndicadores()[0] = c;
        PlataformasPorDefecto(false);
        indicador.state().delayMs = 50;
        indicador.state().stored = {
            "0000410101260800010126081512345678  0012000000340000T0000900000024500",
            "0000420101260900010126093000AB123   0013000000350000 0002800000011000",
            "0000430201261000020126103055ZZ999   0014000000360000T0001000000020000",
        };
        // The script and the stored lines are in place before the peer starts to answer.
        pty.peer().setScript(indicador.script());
        pty.peer().start();
    }
    void TearDown() override {
        // Destroying the download gives its driver back, but the driver ends in its own time. The
        // wait collects ended drivers until the indicator's object is gone; the factory, channel
        // and port settings beneath it are taken away after that.
        descarga.reset();
        waitFor(
            [this] {
                reserva.RecogerDispositivosZombi();
                return !reserva.ObjetoIndicador(0);
            },
            kLimiteMs);
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        DispositivosPorDefecto();
        CanalesPorDefecto();
        PlataformasPorDefecto(false);
        CarpetaDescarga::TearDown();
    }
    // Created at the first call, so that it finds the configuration already set, and declared last
    // so that it goes before the pool and the messages it uses.
    DescargaPesadas& d() {
        if (!descarga) descarga = std::make_unique<DescargaPesadas>(reserva);
        return *descarga;
    }

    PtyPeer pty;
    SimulatedIE152 indicador;
    ReservaDispositivos reserva;
    RecordingMessages mensajes;
    std::unique_ptr<DescargaPesadas> descarga;
};

TEST_F(DescargaPtyTest, FetchesAndStoresTheIndicatorsWeighings) {
    d().numerar = false;
    d().Traer();
    // A message also ends the wait, so a failure shows its text at once instead of running out the
    // thirty seconds.
    ASSERT_TRUE(waitFor([&] { return d().EstadoDescarga() == 5 || mensajes.count() > 0; }, kLimiteMs));
    ASSERT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
    EXPECT_EQ(d().LasPesadas().count(QStringLiteral("\r\n")), 3);
    // The indicator is given back when the reading ends, before anything is stored.
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
    d().AlSistema();
    EXPECT_EQ(mensajes.count(), 0);

    dao::Recordset rs = db.OpenRecordset("SELECT * FROM PESADA ORDER BY NUMPES", dao::dbOpenSnapshot);
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(rs.Value("NUMPES").toLong())
                     .arg(rs.Value("NUMBAS").toLong())
                     .arg(rs.Value("MATRIC").toString())
                     .arg(rs.Value("CODCLI").toLong())
                     .arg(rs.Value("CODPRD").toLong())
                     .arg(rs.Value("PES_ENT").toDouble())
                     .arg(rs.Value("PES_SAL").toDouble())
                     .arg(rs.Value("FCH_SAL").toDate().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // Weights are stored as thousandths: 00009000 becomes 9 and 00024500 becomes 24.5. The numbers
    // are the lines' own because numerar is off.
    EXPECT_EQ(filas, (QStringList{"41 1 12345678 12 34 9 24.5 01/01/2026 08:15",
                                  "42 1 00AB123 13 35 28 11 01/01/2026 09:30",
                                  "43 1 55ZZ999 14 36 10 20 02/01/2026 10:30"}));
    EXPECT_EQ(d().EstadoDescarga(), 0);
}

TEST_F(DescargaPtyTest, ErasesTheIndicatorsMemory) {
    // The answer is queued first, because Borrar asks its question during the call.
    mensajes.answer(RespuestaMensaje::Aceptar);
    d().Borrar();
    // The question itself is message one, so a second message means an error and ends the wait
    // early.
    ASSERT_TRUE(
        waitFor([&] { return (d().EstadoDescarga() == 0 && !d().TieneIndicador()) || mensajes.count() > 1; },
                kLimiteMs));
    EXPECT_EQ(mensajes.count(), 1);
    EXPECT_TRUE(indicador.state().stored.isEmpty());
    EXPECT_EQ(indicador.state().erasures, 1);
    EXPECT_EQ(reserva.UsosIndicador(0), 0);
}

} // namespace
