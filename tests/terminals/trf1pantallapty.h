#pragma once
// The TRF1 terminal beside the S400 of platform 0 under the real operating screen, on a real
// database file: the S400 on one pseudo-terminal gives the weight, the simulated TRF1 on another
// takes the card and the keyed product and prints the tickets. The vehicle 0042 has no tare and
// is not in transit, so its card asks for an entry; product 7 exists, 99 does not.
#include "operation/forms/pantallapty.h"
#include "peer/simulatedtrf1.h"
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "startup/procedimientos.h"
#include "terminals/dialogotrf1.h"
#include "terminals/registroterminales.h"
#include "terminals/wiftrf1.h"

constexpr int kPuertoTRF1 = 42;

class TRF1PantallaPty : public PantallaPty {
protected:
    void SetUp() override {
        PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ptyTRF1.isOpen()) << qPrintable(ptyTRF1.errorString());
        General().PesoDetectar = 20;
        General().UsoRemolque = false;
        General().UsoProveedor = General().UsoTransportista = 0;
        General().UsoProducto = 1; // used, never obligatory
        for (size_t i = 1; i <= 6; ++i)
            General().UsoAuxiliar[i] = 0;
        General().TicketEntrada = 1;
        General().TicketSalida = 1;
        General().TipoSalida = 1;
        ports::PortMap::setSerialDevice(kPuertoTRF1, ptyTRF1.devicePath());
        CfgCanales()[1].UsoCanal = 1;
        CfgCanales()[1].Puerto = kPuertoTRF1;
        CfgCanales()[1].Parametros = QStringLiteral("19200,N,8,1");
        CfgIndicadores().resize(2);
        CfgIndicador& c = CfgIndicadores()[1];
        c = CfgIndicador{};
        c.Modelo = 17;
        CatalogoModelos::DefectosIndicador(c);
        c.Canal = 1;
        c.TimeOut = 2000; // virtual time runs ahead of the bytes
        c.TmOut_2 = 3000;
        c.AsignarCodigos = QStringList{"3"};
        c.Desatendido = 3;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 1; // the tickets print on the terminal
        CfgPlataforma& p = CfgPlataformas()[0];
        p.SumaPesos = ListaIndicadores::lista({0, 1});
        for (size_t tipo = 1; tipo <= 2; ++tipo)
            for (size_t k = 1; k <= 2; ++k) {
                p.ImprTicket[tipo][k] = trebuc::Variant(int16_t(0));
                p.MaskTicket[tipo][k] = QStringLiteral("TICKET");
            }
        dir.write(QStringLiteral("TICKET.MSK"), QByteArray("TICKET\r\nMATRICULA $03XXXXXXXXXXX\r\n"));
        RegistrarTerminales();
        impresora::Registrar();
        trf1.state().delayMs = 5;
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0042', '1234BCD', '1234-BCD')");
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (7, 'GRAVA')");
        db.Close();
    }

    // The screen started with an empty platform and the terminal at rest.
    void arrancar() {
        pesar(0);
        ptyTRF1.peer().setScript(trf1.script());
        ptyTRF1.peer().start();
        pantalla();
        ASSERT_NE(dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get()), nullptr);
        ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        // the terminal's printer has no profile, which the screen tells once
        mensajes.clear();
    }
    // Waits for the terminal to show the two lines.
    bool muestra(const QString& l1, const QString& l2) {
        const QByteArray esperado =
            l1.toLatin1().leftJustified(20, ' ') + l2.toLatin1().leftJustified(20, ' ');
        return hasta([&] {
            const SimulatedTRF1::State& s = trf1.state();
            return s.line1 + s.line2 == esperado;
        });
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : trf1.state().displays)
            l << QString::fromLatin1(d).trimmed();
        return l.join(u'|');
    }
    static QString producto() { return NombreTipoReferencia(3).toString(); }
    // Vehicle on, card presented: the terminal asks for the product with its keypad open.
    void hastaElTeclado(qint32 kg) {
        pesar(kg);
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(static_cast<float>(kg), true), "APROXIME TARJETA"))
            << qPrintable(vistas());
        trf1.state().card = "0042";
        ASSERT_TRUE(muestra(producto(), "")) << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return trf1.state().keypadMode == 1; })) << "K0F";
        EXPECT_EQ(n().PlataformaEnOperacion, 0);
    }
    // Nothing is held for the terminal: no platform, no request, no operation.
    bool libre() {
        return hasta([&] {
            return n().PlataformaEnOperacion < 0 && n().PeticionExterna == 0 && n().OperacionEnCurso == 0;
        });
    }
    // The product keyed, the entry weighed and its ticket printed on the terminal, unattended.
    void entradaCompleta(qint32 kg) {
        const qsizetype impresas = trf1.state().printed.size();
        trf1.state().keys = "7\r";
        ASSERT_TRUE(muestra("PROCESO COMPLETO", "DESPEJE PLATAFMA")) << qPrintable(vistas());
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = %1 "
                                  "AND CODPRD = 7")
                       .arg(kg)),
            1);
        ASSERT_TRUE(hasta([&] { return trf1.state().printed.size() >= impresas + 2; }));
        EXPECT_EQ(trf1.state().printed.at(impresas), QByteArray("PINTICKET").leftJustified(27, ' '));
        EXPECT_TRUE(trf1.state().printed.at(impresas + 1).startsWith("PINMATRICULA 1234-BCD"))
            << trf1.state().printed.at(impresas + 1).constData();
        pesar(0);
        ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        ASSERT_TRUE(libre());
    }

    PtyPeer ptyTRF1{&clock};
    SimulatedTRF1 trf1;
};
