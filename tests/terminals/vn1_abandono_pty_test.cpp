// The VN1, the platform's only indicator, under the real operating screen on a real database
// file: a product code refused on its keypad, then the card taken out or the vehicle driven off.
// The screen lets the platform go by itself, nothing is stored, and the next card weighs its
// vehicle unattended, its ticket printed on the terminal.
#include "operation/forms/pantallapty.h"
#include "peer/simulatedvn1.h"
#include "printing/impresora.h"
#include "startup/configplataformas.h"
#include "startup/procedimientos.h"
#include "terminals/dialogotrf1.h"
#include "terminals/registroterminales.h"
#include "terminals/senelvn1.h"

namespace {

class VN1AbandonoPty : public PantallaPty {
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
    void hastaElTeclado() {
        vn1.state().weight = 1520;
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + DialogoTRF1::Texto(5)))
            << qPrintable(vistas());
        vn1.state().card = "0042";
        ASSERT_TRUE(muestra(NombreTipoReferencia(3).toString())) << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return vn1.state().keypadOn; }));
        vn1.state().keyField = "99"; // no such product
        ASSERT_TRUE(muestra(QStringLiteral("ERRORDATOS NO VALIDOS"))) << qPrintable(vistas());
        EXPECT_EQ(n().PlataformaEnOperacion, 0);
        EXPECT_NE(n().PeticionExterna, 0);
    }
    bool libre() {
        return hasta([&] {
            return n().PlataformaEnOperacion < 0 && n().PeticionExterna == 0 && n().OperacionEnCurso == 0;
        });
    }

    SimulatedVN1 vn1;
};

TEST_F(VN1AbandonoPty, ARefusedCodeThenTheDriverLeavingFreesTheStationForTheNextCard) {
    pty.peer().setScript(vn1.script());
    pty.peer().start();
    pantalla();
    ASSERT_NE(dynamic_cast<SenelVN1*>(reserva.ObjetoIndicador(0).get()), nullptr);
    ASSERT_TRUE(muestra(QStringLiteral("BASCULA LIBRE"))) << qPrintable(vistas());
    mensajes.clear();

    for (const bool seVaElVehiculo : {false, true}) {
        SCOPED_TRACE(seVaElVehiculo ? "vehicle driven off" : "card taken out");
        hastaElTeclado();
        if (seVaElVehiculo)
            vn1.state().weight = 0;
        else
            vn1.state().card.clear();
        ASSERT_TRUE(libre());
        vn1.state().card.clear();
        vn1.state().weight = 0;
        ASSERT_TRUE(muestra(QStringLiteral("BASCULA LIBRE"))) << qPrintable(vistas());
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 0);
        EXPECT_EQ(nivel(), 0);
    }

    // the next driver keys a good code and weighs in
    hastaElTeclado();
    vn1.state().card.clear();
    ASSERT_TRUE(libre());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + DialogoTRF1::Texto(5))) << qPrintable(vistas());
    vn1.state().card = "0042";
    ASSERT_TRUE(muestra(NombreTipoReferencia(3).toString())) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return vn1.state().keypadOn; }));
    vn1.state().keyField = "7";
    ASSERT_TRUE(muestra(QStringLiteral("PROCESO COMPLETODESPEJE PLATAFMA"))) << qPrintable(vistas());
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 1520 AND CODPRD = 7"),
        1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO"), 1);
    EXPECT_GE(vn1.state().printed.size(), 2) << "the ticket on the terminal";
    vn1.state().weight = 0;
    ASSERT_TRUE(muestra(QStringLiteral("BASCULA LIBRE"))) << qPrintable(vistas());
    ASSERT_TRUE(libre());
    EXPECT_EQ(nivel(), 0);
    for (const RecordingMessages::Message& m : mensajes.messages())
        ADD_FAILURE() << qPrintable(m.texto);
}

} // namespace
