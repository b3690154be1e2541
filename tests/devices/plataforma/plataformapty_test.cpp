// End to end on pseudo-terminals: two simulated indicators summed by one platform, which feeds a
// remote display on a third line and a UDP receiver on 127.0.0.1. Real time: every wait has a
// generous limit and ends as soon as it can.
#include "banco.h"
#include "compat/ports/portmap.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbformat.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/dibalrd3.h"
#include "devices/drivers/registrorepetidores.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/rxtxudp.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "support/waitfor.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

constexpr int kLimiteMs = 15000;
constexpr int kPuertoPrimero = 31; // serial ports 31, 32, 33 map to the three terminals

class PlataformaEnPty : public ::testing::Test {
protected:
    void SetUp() override {
        // The general configuration is global: this copy is what TearDown restores.
        general = General();
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        setVersionServicioParaPruebas(0);
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        CanalesPorDefecto();
        for (int16_t n = 0; n < 3; ++n) {
            ASSERT_TRUE(pty[n].isOpen()) << qPrintable(pty[n].errorString());
            ports::PortMap::setSerialDevice(kPuertoPrimero + n, pty[n].devicePath());
            CfgCanales()[n].UsoCanal = 1;
            CfgCanales()[n].Puerto = kPuertoPrimero + n;
            CfgCanales()[n].Parametros = QStringLiteral("9600,N,8,1");
        }
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgIndicadores().assign(2, CfgIndicador{});
        for (int16_t n = 0; n < 2; ++n) {
            CfgIndicador& r = CfgIndicadores()[n];
            r.Modelo = 12; // S400
            // The defaults depend on the model, so Modelo is set first; Canal comes afterwards so
            // that they cannot overwrite it.
            CatalogoModelos::DefectosIndicador(r);
            r.Canal = n;
        }
        CfgRepetidores().assign(1, CfgRepetidor{});
        CfgRepetidores()[0].Tipo = QStringLiteral("DIBAL RD-3");
        CfgRepetidores()[0].Canal = 2;
        CfgManiobras().clear();
        CfgImpresoras().clear();
        // Port 0 lets the system choose a free one, so the destination below can be written only
        // after this bind.
        ASSERT_TRUE(receptor.bind(QHostAddress::LocalHost, 0));
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataforma& p = CfgPlataformas()[0];
        p.UsadaPara = 7;
        p.SumaPesos = ListaIndicadores::lista({0, 1});
        p.Repetidores = QStringList{"0"};
        p.DestinoTxUDP = QStringLiteral("127.0.0.1:%1").arg(receptor.localPort());
        // The factory is reset before registering the real drivers, so that none registered
        // earlier by another fixture takes their place.
        FabricaDispositivos::Restablecer();
        RegistrarDriversSimples();
        RegistrarRepetidores();
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        // The platform goes first because it works on a raw pointer to the pool and gives its
        // devices back when destroyed. The pool follows, and only then the factory, channel source
        // and port map it relied on.
        plataforma.reset();
        reserva->RecogerDispositivosZombi();
        reserva.reset();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        setVersionServicioParaPruebas(-1);
        General() = general;
    }

    ConfigGeneral general;
    PtyPeer pty[3];
    QUdpSocket receptor;
    AmoBanco amo;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::unique_ptr<Plataforma> plataforma;
};

TEST_F(PlataformaEnPty, TheDisplayAndTheUdpFrameCarryTheSumOfBothIndicators) {
    pty[0].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), 12340, true));
    pty[1].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), 2000, true));
    pty[0].peer().start();
    pty[1].peer().start();
    plataforma = std::make_unique<Plataforma>(reserva.get());
    plataforma->WhoAmI(&amo, 0, true);

    // 12340 + 2000 = 14340. The expected frames come from the same builders the drivers offer, so
    // this test checks that the sum reaches both destinations, not the frame format.
    const QByteArray visor = trebuc::Cp1252::encode(DibalRD3::Trama(14340, 0));
    const QByteArray udp = rxtxUDP::Trama(true, false, false, 14340);
    QList<QByteArray> datagramas;
    const bool llego = waitFor(
        [&] {
            // Each pass drains the socket and keeps what came before, so frames sent ahead of the
            // expected one do no harm and the two destinations may be reached at different
            // moments.
            while (receptor.hasPendingDatagrams())
                datagramas << receptor.receiveDatagram().data();
            return datagramas.contains(udp) && pty[2].peer().receivedBytes().contains(visor);
        },
        kLimiteMs);
    ASSERT_TRUE(llego) << qPrintable(amo.eventos.join(QLatin1Char('|')));
    EXPECT_TRUE(amo.pesos().contains(QStringLiteral("P 1 0 0 14340 0")));
    EXPECT_TRUE(plataforma->PesoVigente());

    // one indicator falls silent: the sum is no longer offered as current
    pty[1].peer().stop();
    // The script is emptied too, leaving the peer nothing to answer with. Indicator 0 keeps
    // reporting, which must not be enough to keep the sum current.
    pty[1].peer().setScript(PeerScript{});
    EXPECT_TRUE(waitFor([&] { return !plataforma->PesoVigente(); }, kLimiteMs));

    // let go: every device is given back and ends
    plataforma->WhoAmI(&amo, 0, false);
    EXPECT_TRUE(waitFor(
        [&] {
            // Collection is repeated on each pass because a device may still be finishing its work
            // on the line when it is given back, and it can be removed only once it has ended.
            reserva->RecogerDispositivosZombi();
            return !reserva->HayDispositivosVivos();
        },
        kLimiteMs));
}

} // namespace
