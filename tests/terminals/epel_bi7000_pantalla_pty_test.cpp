// The BI-7000 as the platform's only indicator under the real operating screen: the simulated
// terminal gives the weight and the card, the screen starts the card's vehicle by itself and
// both tickets print on the terminal, recooked. No model makes this driver: here the pool makes
// it for a terminal model whose tickets are recooked. The same card weighs in, then out.
#include "pantallaterminalpty.h"
#include "peer/simulatedbi7000.h"
#include "terminals/epel_bi7000.h"

namespace {

class EpelBI7000PantallaPty : public PantallaTerminalPty {
protected:
    void SetUp() override {
        PantallaTerminalPty::SetUp();
        if (HasFatalFailure()) return;
        terminal(0, 17, 0);
        FabricaDispositivos::RegistrarIndicador(
            CatalogoModelos::ClaseControlador(17),
            [](ReservaDispositivos& r) { return std::make_unique<epel_BI7000>(r); });
    }
    bool muestra(const char* l1, const char* l2) {
        return PantallaTerminalPty::muestra(simulado.state().displays, lineas(l1, l2));
    }
    QString vistas() { return enTexto(simulado.state().displays); }
    // Each ticket line as the terminal got it: attribute, count and 21 characters.
    static QByteArray linea(const char* texto) { return QByteArray("10") + QByteArray(texto).leftJustified(21, ' '); }

    SimulatedBI7000 simulado;
};

TEST_F(EpelBI7000PantallaPty, TheSameCardWeighsItsVehicleInAndOut) {
    SimulatedBI7000::State& s = simulado.state();
    pty.peer().setScript(simulado.script());
    pty.peer().start();
    pantalla();
    ASSERT_NE(dynamic_cast<epel_BI7000*>(reserva.ObjetoIndicador(0).get()), nullptr);
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());

    // in
    s.weight = 14000;
    ASSERT_TRUE(muestra("PESO ESTABLE", "APROXIME TARJETA")) << qPrintable(vistas());
    simulado.presentCard("0042");
    ASSERT_TRUE(muestra("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")) << qPrintable(vistas());
    EXPECT_EQ(nivel(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);
    ASSERT_TRUE(hasta([&] { return s.tickets == 1; }));
    EXPECT_EQ(s.printed.value(0), linea("TICKET"));
    EXPECT_TRUE(s.printed.value(1).startsWith("10MATRICULA 1234-BCD")) << s.printed.value(1).constData();
    s.weight = 0;
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));

    // out, loaded
    const qsizetype impresasEntrada = s.printed.size();
    s.weight = 30000;
    ASSERT_TRUE(muestra("PESO ESTABLE", "APROXIME TARJETA")) << qPrintable(vistas());
    simulado.presentCard("0042");
    ASSERT_TRUE(muestra("PROCESO COMPLETADO", "DESPEJE PLATAFORMA")) << qPrintable(vistas());
    pesadaUnica(14000, 30000);
    ASSERT_TRUE(hasta([&] { return s.tickets == 2; })) << "the exit ticket prints on the terminal too";
    ASSERT_GE(s.printed.size(), impresasEntrada + 2);
    EXPECT_EQ(s.printed.at(impresasEntrada), linea("TICKET"));
    EXPECT_TRUE(s.printed.at(impresasEntrada + 1).startsWith("10MATRICULA 1234-BCD"))
        << s.printed.at(impresasEntrada + 1).constData();
    s.weight = 0;
    ASSERT_TRUE(muestra("BASCULA", "LIBRE")) << qPrintable(vistas());
    ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    EXPECT_EQ(s.badFrames, 0);
    sinMensajesSalvoPerfil();
}

} // namespace
