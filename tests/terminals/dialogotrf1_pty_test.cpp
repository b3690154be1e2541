// A whole unattended weighing on pseudo-terminals: a real platform sums a simulated S400 (the
// weight) and the simulated TRF1 (the dialogue), the entry ticket prints on the terminal's
// printer, and an owner stands in for the operating screen: it takes the card, answers the
// data calls and plays the automatic start.
#include "devices/drivers/registrosimples.h"
#include "peer/simpleindicators.h"
#include "peer/simulatedtrf1.h"
#include "plataformapty.h"
#include "startup/procedimientos.h"
#include "terminals/dialogotrf1.h"
#include "terminals/wiftrf1.h"

namespace {

QByteArray pantalla(const QString& l1, const QString& l2) {
    return l1.toLatin1().leftJustified(20, ' ') + l2.toLatin1().leftJustified(20, ' ');
}

class DialogoTRF1PtyTest : public PlataformaPtyTest {
protected:
    void SetUp() override {
        PlataformaPtyTest::SetUp();
        // serial ports 41 and 42: the S400 and the TRF1
        for (int16_t n = 0; n < 2; ++n)
            lineaPty(n, static_cast<int16_t>(41 + n), pty[n]);
        indicador(0, 12, 0);
        CfgIndicador& trf1 = terminal(1, 17, 1);
        trf1.CaracteresProtocolo = QStringLiteral("1");
        trf1.AsignarCodigos = QStringList{"3", "5"};
        trf1.DisplayReposo1 = QStringLiteral("BASCULA");
        trf1.DisplayReposo2 = QStringLiteral("LIBRE");
        CfgImpresoras()[0].Indicador = 1; // the ticket printer is the terminal's
        CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({0, 1});
        pantallaPrueba.conocido = 3; // the vehicle brings its product
        RegistrarDriversSimples();
        trf1Simulado.state().delayMs = 5;
    }
    void pesar(qint32 kg) {
        pty[0].peer().stop();
        pty[0].peer().setScript(SimpleIndicators::script(QStringLiteral("S400"), kg, true));
        pty[0].peer().start();
    }
    bool muestra(const QString& l1, const QString& l2) {
        return PlataformaPtyTest::muestra(trf1Simulado.state().displays, pantalla(l1, l2));
    }
    QString vistas() { return enTexto(trf1Simulado.state().displays); }

    PtyPeer pty[2];
    SimulatedTRF1 trf1Simulado;
};

TEST_F(DialogoTRF1PtyTest, AnUnattendedEntryFromCardToTicketAsTheTerminalShowsIt) {
    pesar(0);
    pty[1].peer().setScript(trf1Simulado.script());
    pty[1].peer().start();
    activar();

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
    ASSERT_TRUE(arranqueAutomatico());
    ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(1520, true), "REGISTRO PESADA")) << qPrintable(vistas());

    // 6: the ticket on the terminal's printer
    ASSERT_TRUE(imprimirEntrada());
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
