#pragma once
// The VN1, the platform's only indicator, under the real operating screen on a real database
// file: it weighs, reads the card, takes the product on its keypad and prints both tickets. The
// vehicle 0042 has no tare and is not in transit, so its card asks for an entry; product 7
// exists.
#include "operation/forms/pantallapty.h"
#include "peer/simulatedvn1.h"
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "startup/procedimientos.h"
#include "terminals/dialogotrf1.h"
#include "terminals/registroterminales.h"
#include "terminals/senelvn1.h"

class VN1PantallaPty : public PantallaPty {
protected:
    void SetUp() override {
        PantallaPty::SetUp();
        if (HasFatalFailure()) return;
        General().PesoDetectar = 20;
        General().UsoRemolque = false;
        General().UsoProveedor = General().UsoTransportista = 0;
        General().UsoProducto = 1;
        for (size_t i = 1; i <= 6; ++i)
            General().UsoAuxiliar[i] = 0;
        General().TicketEntrada = 1;
        CfgIndicador& c = CfgIndicadores()[0];
        c = CfgIndicador{};
        c.Modelo = 29;
        CatalogoModelos::DefectosIndicador(c);
        c.Canal = 0;
        c.TimeOut = 2000; // virtual time runs ahead of the bytes
        c.TmOut_2 = 3000;
        c.AsignarCodigos = QStringList{"3"};
        c.Desatendido = 3;
        c.DisplayReposo1 = QStringLiteral("BASCULA");
        c.DisplayReposo2 = QStringLiteral(" LIBRE");
        CfgImpresoras().assign(1, CfgImpresora{});
        CfgImpresoras()[0].Indicador = 0;
        CfgPlataforma& p = CfgPlataformas()[0];
        for (size_t tipo = 1; tipo <= 2; ++tipo)
            for (size_t k = 1; k <= 2; ++k) {
                p.ImprTicket[tipo][k] = trebuc::Variant(int16_t(0));
                p.MaskTicket[tipo][k] = QStringLiteral("TICKET");
            }
        dir.write(QStringLiteral("TICKET.MSK"), QByteArray("TICKET\r\nMATRICULA $03XXXXXXXXXXX\r\n"));
        RegistrarTerminales();
        impresora::Registrar();
        vn1.state().delayMs = 5;
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI) VALUES ('0042', '1234BCD', '1234-BCD')");
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (7, 'GRAVA')");
        db.Close();
    }
    bool muestra(const QString& texto) {
        const QByteArray esperado = texto.toLatin1().leftJustified(32, ' ');
        return hasta([&] { return vn1.state().display == esperado; });
    }
    QString vistas() {
        QStringList l;
        for (const QByteArray& d : vn1.state().displays)
            l << QString::fromLatin1(d).trimmed();
        return l.join(u'|');
    }
    // The screen started with the terminal at rest on an empty platform.
    void arrancar() {
        pty.peer().setScript(vn1.script());
        pty.peer().start();
        pantalla();
        ASSERT_NE(dynamic_cast<SenelVN1*>(reserva.ObjetoIndicador(0).get()), nullptr);
        ASSERT_TRUE(muestra(QStringLiteral("BASCULA LIBRE"))) << qPrintable(vistas());
        mensajes.clear(); // the terminal's printer has no profile, which the screen tells once
    }
    bool libre() {
        return hasta([&] {
            return n().PlataformaEnOperacion < 0 && n().PeticionExterna == 0 && n().OperacionEnCurso == 0;
        });
    }

    SimulatedVN1 vn1;
};
