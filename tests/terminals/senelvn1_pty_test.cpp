// A whole unattended weighing on a pseudo-terminal: the simulated VN1 is the platform's only
// indicator (its weight is the platform's), the entry ticket prints on it, and an owner stands
// in for the operating screen: it takes the card, answers the data calls and plays the
// automatic start. Real time: every wait has a generous limit.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/amoplataforma.h"
#include "devices/canal.h"
#include "devices/catalogomodelos.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "peer/simulatedvn1.h"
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
#include "terminals/senelvn1.h"

#include <gtest/gtest.h>

namespace {

using trebuc::Variant;

constexpr int kLimiteMs = 30000;
constexpr int kPuerto = 43;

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

QByteArray pantalla(const QString& texto) {
    return texto.toLatin1().leftJustified(32, ' ');
}

class SenelVN1PtyTest : public ::testing::Test {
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
        CfgIndicador& vn1 = CfgIndicadores()[0];
        vn1.Modelo = 29;
        CatalogoModelos::DefectosIndicador(vn1);
        vn1.Canal = 0;
        // with the model's TmOut_2 of 0 a command would have one character time to answer
        vn1.TimeOut = 2000;
        vn1.TmOut_2 = 3000;
        vn1.AsignarCodigos = QStringList{"3", "5"};
        vn1.Desatendido = 1;
        General().NombreAuxSingular[1] = QStringLiteral("OBRA");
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
        carpeta.write(QStringLiteral("ENTRADA.MSK"), QByteArray("PESADA $01XXXX\r\n"));
        FabricaDispositivos::Restablecer();
        RegistrarTerminales();
        impresora::Registrar();
        reserva = std::make_unique<ReservaDispositivos>();
        vn1Simulado.state().delayMs = 5;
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
    void pesar(qint32 kg) { vn1Simulado.state().weight = kg; }
    // Waits for the terminal to show the text, the platform's timer running meanwhile.
    bool muestra(const QString& texto) {
        const QByteArray esperado = pantalla(texto);
        return waitFor(
            [&] {
                plataforma->Tic();
                const auto& d = vn1Simulado.state().displays;
                return !d.isEmpty() && d.last() == esperado;
            },
            kLimiteMs);
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : vn1Simulado.state().displays)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }

    ConfigGeneral general;
    RecordingMessages mensajes; // the printer without a profile is told once
    TempFolder carpeta;
    QString carpetaAnterior;
    PtyPeer pty;
    SimulatedVN1 vn1Simulado;
    PantallaPrueba pantallaPrueba;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::unique_ptr<Plataforma> plataforma;
};

TEST_F(SenelVN1PtyTest, AnUnattendedEntryWeighedByTheTerminalItself) {
    pty.peer().setScript(vn1Simulado.script());
    pty.peer().start();
    plataforma = std::make_unique<Plataforma>(reserva.get());
    plataforma->WhoAmI(&pantallaPrueba, 0, true);

    ASSERT_TRUE(muestra("PONER VEHICULOEN LA PLATAFORMA")) << qPrintable(vistas());
    pesar(60);
    ASSERT_TRUE(muestra("P. INSUFICIENTE")) << qPrintable(vistas());
    EXPECT_TRUE(waitFor([&] { return vn1Simulado.state().active; }, kLimiteMs)) << "L1";
    pesar(1520);
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + "APROXIME TARJETA")) << qPrintable(vistas());
    EXPECT_EQ(plataforma->Peso(), 1520.0f) << "the terminal's weight is the platform's";

    // the product comes with the vehicle: only kind 5 is keyed
    vn1Simulado.state().card = "0042";
    ASSERT_TRUE(muestra("OBRA")) << qPrintable(vistas());
    EXPECT_TRUE(vn1Simulado.state().keypadOn);
    vn1Simulado.state().keyField = "42";
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + "VALIDANDO DATOS")) << qPrintable(vistas());
    EXPECT_EQ(pantallaPrueba.peticiones,
              (QStringList{"ControlExterno 0042 0", "DatoValido 5 42", "ForzarReferente 5 42"}));

    int16_t ok = 0;
    plataforma->ElAmo_PermisoParaVerificar(1, ok, 0);
    ASSERT_EQ(ok, 2);
    datManiobra dat;
    ok = 0;
    plataforma->ElAmo_PermisoManiobra(1, dat, ok, 0);
    ASSERT_EQ(ok, 2);
    plataforma->ElAmo_Progreso(0, FaseProgreso::Inicio, QString());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + "REGISTRO PESADA")) << qPrintable(vistas());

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
    ASSERT_FALSE(vn1Simulado.state().printed.isEmpty());
    EXPECT_TRUE(vn1Simulado.state().printed.first().contains("000007"))
        << vn1Simulado.state().printed.first().constData();
    EXPECT_EQ(vn1Simulado.state().confirmations, 1);

    plataforma->ElAmo_Progreso(0, FaseProgreso::Registrado, QString());
    ASSERT_TRUE(muestra("PROCESO COMPLETODESPEJE PLATAFMA")) << qPrintable(vistas());
    pesar(0);
    plataforma->ElAmo_Progreso(0, FaseProgreso::Terminada, QString());
    ASSERT_TRUE(muestra("PLATAFMA. EN USOESPERE...")) << qPrintable(vistas());
    ASSERT_TRUE(muestra("PONER VEHICULOEN LA PLATAFORMA")) << qPrintable(vistas());
    EXPECT_TRUE(waitFor([&] { return !vn1Simulado.state().active; }, kLimiteMs)) << "L0";
}

} // namespace
