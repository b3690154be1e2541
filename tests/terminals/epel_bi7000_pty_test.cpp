// A whole unattended weighing on a pseudo-terminal: the simulated BI-7000 is the platform's only
// indicator (its weight is the platform's), made by the pool in place of another terminal, the entry
// ticket prints on it recooked, and an owner stands in for the operating screen: it takes the
// card and plays the automatic start. Real time: every wait has a generous limit.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/amoplataforma.h"
#include "devices/canal.h"
#include "devices/catalogomodelos.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "peer/simulatedbi7000.h"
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
#include "terminals/epel_bi7000.h"
#include "terminals/registroterminales.h"

#include <gtest/gtest.h>

namespace {

using trebuc::Variant;

constexpr int kLimiteMs = 30000;
constexpr int kPuerto = 44;

// The operating screen as the terminal meets it through the platform.
class PantallaPrueba : public AmoPlataforma {
public:
    void RefresError(int16_t, int16_t, int16_t) override {}
    void RefresPlataforma(bool, bool, bool, float, int16_t) override {}
    void AvisoUDP(bool, int16_t) override {}
    bool ControlExterno(const QString& id, Variant&, int16_t p) override {
        peticiones << QStringLiteral("ControlExterno %1 %2").arg(id).arg(p);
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

QByteArray pantalla(const char* l1, const char* l2) {
    return QByteArray(l1).leftJustified(20, ' ') + QByteArray(l2).leftJustified(20, ' ');
}

class EpelBI7000PtyTest : public ::testing::Test {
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
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CfgCanales()[0].UsoCanal = 1;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Parametros = QStringLiteral("19200,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgIndicadores().assign(1, CfgIndicador{});
        CfgIndicador& t = CfgIndicadores()[0];
        t.Modelo = 17;
        CatalogoModelos::DefectosIndicador(t);
        t.Canal = 0;
        t.Direccion = 1;
        t.TimeOut = 2000;
        t.TmOut_2 = 3000;
        t.Desatendido = 1;
        t.DisplayReposo1 = QStringLiteral("BASCULA");
        t.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 0; // the ticket printer is the terminal's
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataforma& p = CfgPlataformas()[0];
        p.UsadaPara = 7;
        p.SumaPesos = ListaIndicadores::lista({0});
        p.ImprTicket[1][1] = Variant(int16_t(0));
        p.MaskTicket[1][1] = QStringLiteral("ENTRADA");
        carpetaAnterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
        carpeta.write(QStringLiteral("ENTRADA.MSK"), QByteArray("TITULO\r\n1PESADA $01XXXX\r\n"));
        FabricaDispositivos::Restablecer();
        RegistrarTerminales();
        // no model makes the terminal (its own model keeps the null driver); here the pool makes
        // it for a model whose printer is a terminal's, so that its tickets are recooked
        FabricaDispositivos::RegistrarIndicador(
            CatalogoModelos::ClaseControlador(17),
            [](ReservaDispositivos& r) { return std::make_unique<epel_BI7000>(r); });
        impresora::Registrar();
        reserva = std::make_unique<ReservaDispositivos>();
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
    // Waits for the terminal to show the lines, the platform's timer running meanwhile.
    bool muestra(const QByteArray& esperado) {
        return waitFor(
            [&] {
                plataforma->Tic();
                const auto& d = simulado.state().displays;
                return !d.isEmpty() && d.last() == esperado;
            },
            kLimiteMs);
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : simulado.state().displays)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }

    ConfigGeneral general;
    RecordingMessages mensajes;
    TempFolder carpeta;
    QString carpetaAnterior;
    PtyPeer pty;
    SimulatedBI7000 simulado;
    PantallaPrueba pantallaPrueba;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::unique_ptr<Plataforma> plataforma;
};

TEST_F(EpelBI7000PtyTest, ACardStartsAWeighingPrintedOnTheTerminal) {
    pty.peer().setScript(simulado.script());
    pty.peer().start();
    plataforma = std::make_unique<Plataforma>(reserva.get());
    plataforma->WhoAmI(&pantallaPrueba, 0, true);
    ASSERT_NE(dynamic_cast<epel_BI7000*>(reserva->ObjetoIndicador(0).get()), nullptr);

    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE"))) << qPrintable(vistas());
    simulado.state().weight = 1520;
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "APROXIME TARJETA"))) << qPrintable(vistas());
    EXPECT_EQ(plataforma->Peso(), 1520.0f) << "the terminal's weight is the platform's";
    simulado.presentCard("0042");
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "VALIDANDO DATOS"))) << qPrintable(vistas());
    EXPECT_EQ(pantallaPrueba.peticiones, QStringList{"ControlExterno 0042 0"});

    int16_t ok = 0;
    plataforma->ElAmo_PermisoParaVerificar(1, ok, 0);
    ASSERT_EQ(ok, 2);
    datManiobra dat;
    ok = 0;
    plataforma->ElAmo_PermisoManiobra(1, dat, ok, 0);
    ASSERT_EQ(ok, 2);
    plataforma->ElAmo_Progreso(0, FaseProgreso::Inicio, QString());
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "REGISTRANDO PESADA"))) << qPrintable(vistas());

    trebuc::VariantList campos(94, Variant());
    campos[1] = Variant(int32_t(7));
    ASSERT_TRUE(plataforma->TicketEntrada(campos, 1));
    ASSERT_TRUE(waitFor(
        [&] {
            plataforma->Tic();
            return plataforma->ResultImp() != FaseImpresion::ImprimiendoEntrada;
        },
        kLimiteMs));
    EXPECT_EQ(plataforma->ResultImp(), FaseImpresion::Impreso) << "the \"B\" result ends the ticket";
    ASSERT_FALSE(simulado.state().printed.isEmpty());
    EXPECT_EQ(simulado.state().printed.first(), QByteArray("10TITULO").leftJustified(23, ' '))
        << "recooked: attribute, count, text of 21";
    ASSERT_GE(simulado.state().printed.size(), 2);
    EXPECT_TRUE(simulado.state().printed.at(1).startsWith("10PESADA 000007"))
        << simulado.state().printed.at(1).constData();
    EXPECT_EQ(simulado.state().tickets, 1);

    plataforma->ElAmo_Progreso(0, FaseProgreso::Registrado, QString());
    ASSERT_TRUE(muestra(pantalla("PROCESO COMPLETADO", "DESPEJE PLATAFORMA"))) << qPrintable(vistas());
    simulado.state().weight = 0;
    plataforma->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE"))) << qPrintable(vistas());
}

} // namespace
