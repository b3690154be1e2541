// The VN1 as the platform's only indicator under the real operating screen: the simulated
// terminal weighs and reads the card, the screen starts the card's vehicle by itself and both
// tickets print on the terminal. The same card weighs the vehicle in, then out.
#include "pantallaterminalpty.h"
#include "peer/simulatedvn1.h"
#include "terminals/dialogotrf1.h"
#include "terminals/senelvn1.h"

namespace {

class SenelVN1PantallaPty : public PantallaTerminalPty {
protected:
    void SetUp() override {
        PantallaTerminalPty::SetUp();
        if (HasFatalFailure()) return;
        // the model's own rest texts, which its one display shows joined
        CfgIndicador& c = terminal(0, 29, 0);
        c.DisplayReposo1 = QStringLiteral("PONER VEHICULO");
        c.DisplayReposo2 = QStringLiteral("EN LA PLATAFORMA");
        simulado.state().delayMs = 5;
    }
    bool muestra(const QString& texto) {
        return PantallaTerminalPty::muestra(simulado.state().displays, texto.toLatin1().leftJustified(32, ' '));
    }
    QString vistas() { return enTexto(simulado.state().displays); }
    // The vehicle on the platform, its card read, its weighing done; then it drives off.
    void pasada(qint32 kg, int confirmaciones) {
        SimulatedVN1::State& s = simulado.state();
        s.weight = kg;
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(kg, true) + "APROXIME TARJETA")) << qPrintable(vistas());
        const qsizetype impresas = s.printed.size();
        s.card = "0042";
        ASSERT_TRUE(muestra(QStringLiteral("PROCESO COMPLETODESPEJE PLATAFMA"))) << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return s.confirmations == confirmaciones; })) << "the ticket is confirmed";
        QByteArray ticket;
        for (qsizetype i = impresas; i < s.printed.size(); ++i)
            ticket += s.printed.at(i) + '|';
        EXPECT_TRUE(ticket.contains("TICKET")) << ticket.constData();
        EXPECT_TRUE(ticket.contains("MATRICULA 1234-BCD")) << ticket.constData();
        s.card.clear(); // the driver takes the card and drives off
        s.weight = 0;
        ASSERT_TRUE(muestra(QStringLiteral("PONER VEHICULOEN LA PLATAFORMA"))) << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    }

    SimulatedVN1 simulado;
};

TEST_F(SenelVN1PantallaPty, TheSameCardWeighsItsVehicleInAndOut) {
    pty.peer().setScript(simulado.script());
    pty.peer().start();
    pantalla();
    ASSERT_NE(dynamic_cast<SenelVN1*>(reserva.ObjetoIndicador(0).get()), nullptr);
    ASSERT_TRUE(muestra(QStringLiteral("PONER VEHICULOEN LA PLATAFORMA"))) << qPrintable(vistas());

    pasada(14000, 1);
    if (HasFatalFailure()) return;
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);
    pasada(30000, 2);
    if (HasFatalFailure()) return;
    pesadaUnica(14000, 30000);
    sinMensajesSalvoPerfil();
}

} // namespace
