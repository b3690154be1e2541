// A whole unattended weighing on pseudo-terminals: a real platform sums a simulated S400 (the
// weight) and the simulated TRF1 (the dialogue), the entry ticket prints on the terminal's
// printer, and an owner stands in for the operating screen: it takes the card, answers the
// data calls and plays the automatic start. Real time: every wait has a generous limit.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/amoplataforma.h"
#include "devices/canal.h"
#include "devices/catalogomodelos.h"
#include "devices/drivers/registrosimples.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "peer/simpleindicators.h"
#include "peer/simulatedtrf1.h"
#include "printing/impresora.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/procedimientos.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "terminals/dialogotrf1.h"
#include "terminals/registroterminales.h"
#include "terminals/wiftrf1.h"

#include <gtest/gtest.h>

namespace {

using trebuc::Variant;

constexpr int kLimiteMs = 30000;
constexpr int kPuertoPrimero = 41; // serial ports 41 and 42: the S400 and the TRF1

// The operating screen as the terminal meets it through the platform.
class PantallaPrueba : public AmoPlataforma {
public:
    void RefresError(int16_t, int16_t, int16_t) override {}
    void RefresPlataforma(bool, bool, bool, float, int16_t) override {}
    void AvisoUDP(bool, int16_t) override {}
    bool ControlExterno(const QString& id, Variant& msk, int16_t p) override {
        peticiones << QStringLiteral("ControlExterno %1 %2").arg(id).arg(p);
        msk = Variant(trebuc::VariantList{Variant(int16_t(3))}); // the vehicle brings its product
        return true;
    }
    void ForzarReferente(int16_t t, int32_t Cod) override {
        peticiones << QStringLiteral("ForzarReferente %1 %2").arg(t).arg(Cod);
    }
    bool DatoValido(int16_t t, const QString& Cod) override {
        peticiones << QStringLiteral("DatoValido %1 %2").arg(t).arg(Cod);
        return true;
    }
    bool Obligatorio(int16_t) override { return false; }
    void Escape() override { peticiones << QStringLiteral("Escape"); }
    bool ManiobraSalida() override { return false; }
    bool FaseOrdenCarga(const QString&, int16_t) override { return false; }
    QStringList peticiones;
};

QByteArray pantalla(const QString& l1, const QString& l2) {
    return l1.toLatin1().leftJustified(20, ' ') + l2.toLatin1().leftJustified(20, ' ');
}

class DialogoTRF1PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        general = General();
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        Literal::Catalogo().CargarTextosBase();
        setVersionServicioParaPruebas(0);
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        CanalesPorDefecto();
        for (int16_t n = 0; n < 2; ++n) {
            ASSERT_TRUE(pty[n].isOpen()) << qPrintable(pty[n].errorString());
            ports::PortMap::setSerialDevice(kPuertoPrimero + n, pty[n].devicePath());
            CfgCanales()[n].UsoCanal = 1;
            CfgCanales()[n].Puerto = kPuertoPrimero + n;
            CfgCanales()[n].Parametros = QStringLiteral("19200,N,8,1");
        }
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgIndicadores().assign(2, CfgIndicador{});
        CfgIndicador& s400 = CfgIndicadores()[0];
        s400.Modelo = 12;
        CatalogoModelos::DefectosIndicador(s400);
        s400.Canal = 0;
        CfgIndicador& trf1 = CfgIndicadores()[1];
        trf1.Modelo = 17;
        CatalogoModelos::DefectosIndicador(trf1);
        trf1.Canal = 1;
        trf1.TimeOut = 2000;
        trf1.TmOut_2 = 3000;
        trf1.CaracteresProtocolo = QStringLiteral("1");
        trf1.AsignarCodigos = QStringList{"3", "5"};
        trf1.Desatendido = 1;
        trf1.DisplayReposo1 = QStringLiteral("BASCULA");
        trf1.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 1; // the ticket printer is the terminal's
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataforma& p = CfgPlataformas()[0];
        p.UsadaPara = 7;
        p.SumaPesos = ListaIndicadores::lista({0, 1});
        p.ImprTicket[1][1] = Variant(int16_t(0));
        p.MaskTicket[1][1] = QStringLiteral("ENTRADA");
        carpetaAnterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
        carpeta.write(QStringLiteral("ENTRADA.MSK"), QByteArray("PESADA $01XXXX\r\n"));
        FabricaDispositivos::Restablecer();
        RegistrarDriversSimples();
        RegistrarTerminales();
        impresora::Registrar();
        reserva = std::make_unique<ReservaDispositivos>();
        trf1Simulado.state().delayMs = 5;
    }
    void TearDown() override {
        plataforma.reset();
        if (reserva) {
            waitFor(
                [&] {
                    reserva->RecogerDispositivosZombi();
                    return !reserva->HayDispositivosVivos();
                },
                kLimiteMs);
            reserva.reset();
        }
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        setVersionServicioParaPruebas(-1);
        General() = general;
        setCarpetaPrograma(carpetaAnterior);
    }
    void pesar(qint32 kg) {
        pty[0].peer().stop();
        pty[0].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), kg, true));
        pty[0].peer().start();
    }
    // Waits for the terminal to show the two lines, the platform's timer running meanwhile.
    bool muestra(const QString& l1, const QString& l2) {
        const QByteArray esperado = pantalla(l1, l2);
        return waitFor(
            [&] {
                plataforma->Tic();
                const auto& d = trf1Simulado.state().displays;
                return !d.isEmpty() && d.last() == esperado;
            },
            kLimiteMs);
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : trf1Simulado.state().displays)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }

    ConfigGeneral general;
    RecordingMessages mensajes; // the printer without a profile is told once
    TempFolder carpeta;
    QString carpetaAnterior;
    PtyPeer pty[2];
    SimulatedTRF1 trf1Simulado;
    PantallaPrueba pantallaPrueba;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::unique_ptr<Plataforma> plataforma;
};

TEST_F(DialogoTRF1PtyTest, AnUnattendedEntryFromCardToTicketAsTheTerminalShowsIt) {
    pesar(0);
    pty[1].peer().setScript(trf1Simulado.script());
    pty[1].peer().start();
    plataforma = std::make_unique<Plataforma>(reserva.get());
    plataforma->WhoAmI(&pantallaPrueba, 0, true);

    // 1, 2: idle, a vehicle on the platform, then its whole weight
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    EXPECT_FALSE(trf1Simulado.state().active);
    pesar(60);
    ASSERT_TRUE(muestra("P. INSUFICIENTE", "")) << qPrintable(vistas());
    EXPECT_TRUE(waitFor([&] { return trf1Simulado.state().active; }, kLimiteMs)) << "LEA";
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "APROXIME TARJETA")) << qPrintable(vistas());

    // 3, 4: the card; the product comes with the vehicle, so only kind 5 is keyed
    trf1Simulado.state().card = "0042";
    ASSERT_TRUE(muestra(NombreTipoReferencia(5).toString(), "")) << qPrintable(vistas());
    ASSERT_TRUE(waitFor([&] { return trf1Simulado.state().keypadMode == 1; }, kLimiteMs));
    trf1Simulado.state().keys = "42\r";
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "VALIDANDO DATOS")) << qPrintable(vistas());
    EXPECT_EQ(pantallaPrueba.peticiones,
              (QStringList{"ControlExterno 0042 0", "DatoValido 5 42", "ForzarReferente 5 42"}));

    // 5: the screen's automatic start
    int16_t ok = 0;
    plataforma->ElAmo_PermisoParaVerificar(1, ok, 0);
    ASSERT_EQ(ok, 2);
    datManiobra dat;
    ok = 0;
    plataforma->ElAmo_PermisoManiobra(1, dat, ok, 0);
    ASSERT_EQ(ok, 2);
    plataforma->ElAmo_Progreso(0, FaseProgreso::Inicio, QString());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "REGISTRO PESADA")) << qPrintable(vistas());

    // 6: the ticket on the terminal's printer
    trebuc::VariantList campos(94, Variant());
    campos[1] = Variant(int32_t(7));
    ASSERT_TRUE(plataforma->TicketEntrada(campos, 1));
    ASSERT_TRUE(waitFor(
        [&] {
            plataforma->Tic();
            return plataforma->ResultImp() != FaseImpresion::ImprimiendoEntrada;
        },
        kLimiteMs));
    EXPECT_EQ(plataforma->ResultImp(), FaseImpresion::Impreso);
    ASSERT_FALSE(trf1Simulado.state().printed.isEmpty());
    EXPECT_TRUE(trf1Simulado.state().printed.first().contains("000007"))
        << trf1Simulado.state().printed.first().constData();

    // 7: recorded
    plataforma->ElAmo_Progreso(0, FaseProgreso::Registrado, QString());
    ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());

    // 8: the vehicle leaves; the platform ends its operation, then rests
    pesar(0);
    plataforma->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_TRUE(muestra("PLATAFMA. EN USO", "ESPERE...")) << qPrintable(vistas());
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    EXPECT_TRUE(waitFor([&] { return !trf1Simulado.state().active; }, kLimiteMs)) << "LEB";
}

} // namespace
