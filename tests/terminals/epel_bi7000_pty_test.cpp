// A whole unattended weighing on a pseudo-terminal: the simulated BI-7000 is the platform's only
// indicator (its weight is the platform's), made by the pool in place of another terminal, the
// entry ticket prints on it recooked, and an owner stands in for the operating screen: it takes
// the card and plays the automatic start.
#include "pantallaposte.h"
#include "peer/simulatedbi7000.h"
#include "plataformapty.h"
#include "terminals/epel_bi7000.h"

namespace {

class EpelBI7000PtyTest : public PlataformaPtyTest {
protected:
    void SetUp() override {
        PlataformaPtyTest::SetUp();
        lineaPty(0, kPuerto, pty);
        CfgIndicador& t = terminal(0, 17, 0);
        t.Direccion = 1;
        t.DisplayReposo1 = QStringLiteral("BASCULA");
        t.DisplayReposo2 = QStringLiteral("LIBRE");
        mascaraEntrada("TITULO\r\n1PESADA $01XXXX\r\n");
        // no model makes the terminal (its own model keeps the null driver); here the pool makes
        // it for a model whose printer is a terminal's, so that its tickets are recooked
        FabricaDispositivos::RegistrarIndicador(
            CatalogoModelos::ClaseControlador(17),
            [](ReservaDispositivos& r) { return std::make_unique<epel_BI7000>(r); });
    }
    bool muestra(const QByteArray& esperado) {
        return PlataformaPtyTest::muestra(simulado.state().displays, esperado);
    }
    QString vistas() { return enTexto(simulado.state().displays); }

    static constexpr int16_t kPuerto = 44;
    PtyPeer pty;
    SimulatedBI7000 simulado;
};

TEST_F(EpelBI7000PtyTest, ACardStartsAWeighingPrintedOnTheTerminal) {
    pty.peer().setScript(simulado.script());
    pty.peer().start();
    activar();
    ASSERT_NE(dynamic_cast<epel_BI7000*>(reserva->ObjetoIndicador(0).get()), nullptr);

    ASSERT_TRUE(muestra(pantalla("BASCULA", "LIBRE"))) << qPrintable(vistas());
    simulado.state().weight = 1520;
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "APROXIME TARJETA"))) << qPrintable(vistas());
    EXPECT_EQ(plataforma->Peso(), 1520.0f) << "the terminal's weight is the platform's";
    simulado.presentCard("0042");
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "VALIDANDO DATOS"))) << qPrintable(vistas());
    EXPECT_EQ(pantallaPrueba.peticiones, QStringList{"ControlExterno 0042 0"});

    ASSERT_TRUE(arranqueAutomatico());
    ASSERT_TRUE(muestra(pantalla("PESO ESTABLE", "REGISTRANDO PESADA"))) << qPrintable(vistas());

    ASSERT_TRUE(imprimirEntrada());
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
