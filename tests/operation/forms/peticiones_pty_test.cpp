// A whole entry asked for by the data that come from outside the keyboard: a simulated S400
// on a pseudo-terminal feeds platform 0, a terminal keys the customer in through the platform,
// the touch picker's last choice completes the data and the platform registers at once.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "operation/forms/areadatos.h"
#include "pantallaprueba.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "startup/configcanales.h"
#include "support/waitfor.h"

namespace {

constexpr int kLimiteMs = 20000;
constexpr int kPuerto = 41;

class PeticionesPty : public PantallaPrueba {
protected:
    void SetUp() override {
        PantallaPrueba::SetUp();
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        General().Plataformas = QList<double>{0};
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgPlataformas().resize(1);
        CfgIndicadores().assign(1, CfgIndicador{});
        CfgIndicador& r = CfgIndicadores()[0];
        r.Modelo = 12; // S400
        CatalogoModelos::DefectosIndicador(r);
        r.Canal = 0;
        FabricaDispositivos::Restablecer();
        RegistrarDriversSimples();
    }
    void TearDown() override {
        if (op) {
            op->close();
            op.reset();
        }
        EXPECT_TRUE(hasta([this] {
            reserva.RecogerDispositivosZombi();
            return !reserva.HayDispositivosVivos();
        })) << "the indicator and its line end";
        PantallaPrueba::TearDown();
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        CanalesPorDefecto();
    }
    // The indicator reads w from now on.
    void pesar(qint32 w) {
        pty.peer().stop();
        pty.peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), w, true));
        pty.peer().start();
    }
    // Virtual time moves in small steps while the bytes travel, until done() holds.
    bool hasta(const std::function<bool()>& done) {
        return waitFor(
            [&] {
                clock.advance(20);
                return done();
            },
            kLimiteMs);
    }

    PtyPeer pty{&clock};
};

TEST_F(PeticionesPty, AnEntryRegistersItselfOnceTheTerminalAndThePickerCompleteItsData) {
    General().UsoRemolque = false;
    General().UsoProveedor = General().UsoProducto = General().UsoTransportista = 0;
    for (size_t i = 1; i <= 6; ++i)
        General().UsoAuxiliar[i] = 0;
    CfgPlataformas()[0].RegistrarYa = true;
    CfgPlataformas()[0].UsadaPara = 6;
    {
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (37, 'ACME')");
        db.Close();
    }
    pesar(0);
    pantalla();
    Plataforma* pl = op->ObjetoPlataforma(0);
    ASSERT_NE(pl, nullptr);
    ASSERT_TRUE(hasta([&] { return pl->PesoVigente() && pl->Esta(); }));

    n().PedirPlataforma(0);
    n().Pantalla.setTexto(Campo::Matri, QStringLiteral("1234BCD"));
    AmoTerminal& terminal = *pl;
    ASSERT_TRUE(terminal.DatoValido(1, "37"));
    terminal.ForzarReferente(1, 37);
    EXPECT_EQ(n().OperacionEnCurso, 0) << "a keyed code alone registers nothing";
    op->TomaReferente(QString());
    ASSERT_EQ(n().OperacionEnCurso, TipoOperacion::EntradaTara);

    pesar(14000);
    ASSERT_TRUE(hasta([&] { return n().FaseOperacion == FaseOperacion::EsperandoDespeje; }))
        << "phase " << n().FaseOperacion;
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND CODCLI = 37 AND PES_ENT = 14000"),
        1);
    pesar(0);
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(mensajes.count(), 0) << qPrintable(mensajes.last().texto);
}

} // namespace
