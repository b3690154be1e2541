// The VN1, the platform's only indicator, under the real operating screen on a real database
// file: a product code refused on its keypad, then the card taken out or the vehicle driven off.
// The screen lets the platform go by itself, nothing is stored, and the next card weighs its
// vehicle unattended, its ticket printed on the terminal.
#include "vn1pantallapty.h"

namespace {

class VN1AbandonoPty : public VN1PantallaPty {
protected:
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
