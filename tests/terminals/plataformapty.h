#pragma once
// A real platform with its terminals on pseudo-terminals, for the whole unattended weighings of
// the terminal tests: platform 0 sums the indicators the test installs, its entry ticket prints
// on a line printer hung from one of them, and an owner stands in for the operating screen: it
// takes the card, answers the data calls and, on the test's word, plays the automatic start.
// Real time: every wait has a generous limit.
#include "compat/ports/portmap.h"
#include "compat/trebuc/vbformat.h"
#include "devices/amoplataforma.h"
#include "devices/canalcomunicacion.h"
#include "devices/catalogomodelos.h"
#include "devices/eventosplataforma.h"
#include "devices/fabricadispositivos.h"
#include "devices/plataforma.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "printing/impresora.h"
#include "startup/catalogotextos.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/configplataformas.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "terminals/registroterminales.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The operating screen as a terminal meets it through the platform: it records each call.
class PantallaTerminalPrueba : public AmoPlataforma {
public:
    void RefresError(int16_t, int16_t, int16_t) override {}
    void RefresPlataforma(bool, bool, bool, float, int16_t) override {}
    void AvisoUDP(bool, int16_t) override {}
    bool ControlExterno(const QString& id, trebuc::Variant& msk, int16_t p) override {
        peticiones << QStringLiteral("ControlExterno %1 %2").arg(id).arg(p);
        if (conocido) msk = trebuc::Variant(trebuc::VariantList{trebuc::Variant(*conocido)});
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

    // The reference kind the card's vehicle brings with it (none when unset).
    std::optional<int16_t> conocido;
    QStringList peticiones;
};

class PlataformaPtyTest : public ::testing::Test {
protected:
    static constexpr int kLimiteMs = 30000;

    void SetUp() override {
        general = General();
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        General().PesoDetectar = 20;
        Literal::Catalogo().CargarTextosBase();
        setVersionServicioParaPruebas(0);
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        CanalesPorDefecto();
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        CfgIndicadores().clear();
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 0; // the ticket printer is a terminal's
        CfgManiobras().clear();
        CfgRepetidores().clear();
        CfgPlataformas().assign(1, CfgPlataforma{});
        CfgPlataforma& p = CfgPlataformas()[0];
        p.UsadaPara = 7;
        p.SumaPesos = ListaIndicadores::lista({0});
        p.ImprTicket[1][1] = trebuc::Variant(int16_t(0));
        p.MaskTicket[1][1] = QStringLiteral("ENTRADA");
        carpetaAnterior = CarpetaPrograma();
        setCarpetaPrograma(carpeta.path());
        mascaraEntrada("PESADA $01XXXX\r\n");
        FabricaDispositivos::Restablecer();
        RegistrarTerminales();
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
        CanalesPorDefecto();
        DispositivosPorDefecto();
        setVersionServicioParaPruebas(-1);
        General() = general;
        setCarpetaPrograma(carpetaAnterior);
    }

    // Line n on the pseudo-terminal pty, as serial port puerto.
    static void lineaPty(int16_t n, int16_t puerto, const PtyPeer& pty,
                         const QString& parametros = QStringLiteral("19200,N,8,1")) {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(puerto, pty.devicePath());
        CfgCanales()[static_cast<size_t>(n)].UsoCanal = 1;
        CfgCanales()[static_cast<size_t>(n)].Puerto = puerto;
        CfgCanales()[static_cast<size_t>(n)].Parametros = parametros;
    }
    // Indicator n of the model with the model's settings, on line canal.
    static CfgIndicador& indicador(int16_t n, int16_t modelo, int16_t canal) {
        if (CfgIndicadores().size() <= static_cast<size_t>(n))
            CfgIndicadores().resize(static_cast<size_t>(n) + 1);
        CfgIndicador& c = CfgIndicadores()[static_cast<size_t>(n)];
        c = CfgIndicador{};
        c.Modelo = modelo;
        CatalogoModelos::DefectosIndicador(c);
        c.Canal = canal;
        return c;
    }
    // As indicador, left unattended; with a model's TmOut_2 of 0 a command would have one
    // character time to answer.
    static CfgIndicador& terminal(int16_t n, int16_t modelo, int16_t canal) {
        CfgIndicador& c = indicador(n, modelo, canal);
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        c.Desatendido = 1;
        return c;
    }
    void mascaraEntrada(const QByteArray& texto) const {
        carpeta.write(QStringLiteral("ENTRADA.MSK"), texto);
    }

    // Platform 0 activated with the stand-in screen as its owner.
    void activar() {
        plataforma = std::make_unique<Plataforma>(reserva.get());
        plataforma->WhoAmI(&pantallaPrueba, 0, true);
    }
    // Waits for a terminal's last display to be esperado, the platform's timer running meanwhile.
    bool muestra(const QList<QByteArray>& vistas, const QByteArray& esperado) {
        return waitFor(
            [&] {
                plataforma->Tic();
                return !vistas.isEmpty() && vistas.last() == esperado;
            },
            kLimiteMs);
    }
    static QString enTexto(const QList<QByteArray>& vistas) {
        QStringList l;
        for (const QByteArray& d : vistas)
            l << QString::fromLatin1(d);
        return l.join(u'|');
    }
    // The screen's automatic start of the card's request: both permissions granted, then step 1.
    bool arranqueAutomatico() {
        int16_t verificar = 0;
        plataforma->ElAmo_PermisoParaVerificar(1, verificar, 0);
        datManiobra dat;
        int16_t maniobra = 0;
        plataforma->ElAmo_PermisoManiobra(1, dat, maniobra, 0);
        EXPECT_EQ(verificar, RespuestaPermiso::Concedido);
        EXPECT_EQ(maniobra, RespuestaPermiso::Concedido);
        plataforma->ElAmo_Progreso(0, FaseProgreso::Inicio, QString());
        return verificar == RespuestaPermiso::Concedido && maniobra == RespuestaPermiso::Concedido;
    }
    // The entry ticket of weighing number 7, waited for until it ends one way or the other.
    bool imprimirEntrada() {
        trebuc::VariantList campos(94, trebuc::Variant());
        campos[1] = trebuc::Variant(int32_t(7));
        if (!plataforma->TicketEntrada(campos, 1)) return false;
        return waitFor(
            [&] {
                plataforma->Tic();
                return plataforma->ResultImp() != FaseImpresion::ImprimiendoEntrada;
            },
            kLimiteMs);
    }

    ConfigGeneral general;
    RecordingMessages mensajes; // the printer without a profile is told once
    TempFolder carpeta;
    QString carpetaAnterior;
    PantallaTerminalPrueba pantallaPrueba;
    std::unique_ptr<ReservaDispositivos> reserva;
    std::unique_ptr<Plataforma> plataforma;
};
