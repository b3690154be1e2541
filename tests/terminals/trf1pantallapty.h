#pragma once
// The TRF1 terminal beside the S400 of platform 0 under the real operating screen, on a real
// database file: the S400 on one pseudo-terminal gives the weight, the simulated TRF1 on another
// takes the card and the keyed product and prints the tickets. The vehicle 0042 has no tare and
// is not in transit, so its card asks for an entry; product 7 exists, 99 does not.
#include "pantallaterminalpty.h"
#include "peer/simulatedtrf1.h"
#include "startup/procedimientos.h"
#include "terminals/dialogotrf1.h"
#include "terminals/wiftrf1.h"

class TRF1PantallaPty : public PantallaTerminalPty {
protected:
    void SetUp() override {
        PantallaTerminalPty::SetUp();
        if (HasFatalFailure()) return;
        General().UsoProducto = 1; // used, never obligatory
        CfgIndicador& c = terminal(1, 17, 1);
        c.AsignarCodigos = QStringList{"3"};
        junto(QStringLiteral("19200,N,8,1"));
        trf1.state().delayMs = 5;
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Execute("INSERT INTO PRODUC (CODPRD, NOMPRD) VALUES (7, 'GRAVA')");
        db.Close();
    }

    // The screen started with an empty platform and the terminal at rest.
    void arrancar() {
        pesar(0);
        pty2.peer().setScript(trf1.script());
        pty2.peer().start();
        pantalla();
        ASSERT_NE(dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get()), nullptr);
        ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
        // the terminal's printer has no profile, which the screen tells once
        mensajes.clear();
    }
    // Waits for the terminal to show the two lines.
    bool muestra(const QString& l1, const QString& l2) {
        const QByteArray esperado = lineas(l1.toLatin1(), l2.toLatin1());
        return hasta([&] {
            const SimulatedTRF1::State& s = trf1.state();
            return s.line1 + s.line2 == esperado;
        });
    }
    QString vistas() { return enTexto(trf1.state().displays); }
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

    SimulatedTRF1 trf1;
};
