// A whole unattended weighing on a pseudo-terminal: the simulated VN1 is the platform's only
// indicator (its weight is the platform's), the entry ticket prints on it, and an owner stands
// in for the operating screen: it takes the card, answers the data calls and plays the
// automatic start.
#include "peer/simulatedvn1.h"
#include "plataformapty.h"
#include "terminals/dialogotrf1.h"
#include "terminals/senelvn1.h"

namespace {

QByteArray pantalla(const QString& texto) {
    return texto.toLatin1().leftJustified(32, ' ');
}

class SenelVN1PtyTest : public PlataformaPtyTest {
protected:
    void SetUp() override {
        PlataformaPtyTest::SetUp();
        lineaPty(0, kPuerto, pty);
        CfgIndicador& vn1 = terminal(0, 29, 0);
        vn1.AsignarCodigos = QStringList{"3", "5"};
        General().NombreAuxSingular[1] = QStringLiteral("OBRA");
        pantallaPrueba.conocido = 3; // the vehicle brings its product
        vn1Simulado.state().delayMs = 5;
    }
    void pesar(qint32 kg) { vn1Simulado.state().weight = kg; }
    bool muestra(const QString& texto) {
        return PlataformaPtyTest::muestra(vn1Simulado.state().displays, pantalla(texto));
    }
    QString vistas() { return enTexto(vn1Simulado.state().displays); }

    static constexpr int16_t kPuerto = 43;
    PtyPeer pty;
    SimulatedVN1 vn1Simulado;
};

TEST_F(SenelVN1PtyTest, AnUnattendedEntryWeighedByTheTerminalItself) {
    pty.peer().setScript(vn1Simulado.script());
    pty.peer().start();
    activar();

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

    ASSERT_TRUE(arranqueAutomatico());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true) + "REGISTRO PESADA")) << qPrintable(vistas());

    ASSERT_TRUE(imprimirEntrada());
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
