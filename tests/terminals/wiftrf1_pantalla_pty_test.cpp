// The TRF1 beside a simulated S400 under the real operating screen: the S400 weighs, the
// terminal reads the card and runs the dialogue, the screen starts the card's vehicle by itself
// and both tickets print on the terminal. The same card weighs the vehicle in, then out.
#include "pantallaterminalpty.h"
#include "peer/simulatedtrf1.h"
#include "terminals/dialogotrf1.h"
#include "terminals/wiftrf1.h"

namespace {

class WifTRF1PantallaPty : public PantallaTerminalPty {
protected:
    void SetUp() override {
        PantallaTerminalPty::SetUp();
        if (HasFatalFailure()) return;
        CfgIndicador& c = terminal(1, 17, 1);
        c.CaracteresProtocolo = QStringLiteral("1");
        c.CortadorPapel = 2;
        junto(QStringLiteral("19200,N,8,1"));
        simulado.state().delayMs = 5;
    }
    bool muestra(const QString& l1, const char* l2) {
        return PantallaTerminalPty::muestra(simulado.state().displays, lineas(l1.toLatin1(), l2));
    }
    QString vistas() { return enTexto(simulado.state().displays); }
    bool impreso(qsizetype desde, const char* texto) {
        const QList<QByteArray>& p = simulado.state().printed;
        for (qsizetype i = desde; i < p.size(); ++i)
            if (p.at(i).contains(texto)) return true;
        return false;
    }
    // The vehicle on the platform, its card read, its weighing done; then it drives off.
    void pasada(qint32 kg, int cortes) {
        SimulatedTRF1::State& s = simulado.state();
        pesar(kg);
        ASSERT_TRUE(muestra(DialogoTRF1::LineaPeso(kg, true), "APROXIME TARJETA")) << qPrintable(vistas());
        const qsizetype impresas = s.printed.size();
        s.card = "0042";
        ASSERT_TRUE(muestra(QStringLiteral("PROCESO COMPLETO"), "DESPEJE PLATAFMA")) << qPrintable(vistas());
        EXPECT_TRUE(s.displays.contains(lineas(DialogoTRF1::LineaPeso(kg, true).toLatin1(), "VALIDANDO DATOS")))
            << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return s.cuts == cortes; })) << "the ticket ends with its cut";
        EXPECT_TRUE(impreso(impresas, "TICKET"));
        EXPECT_TRUE(impreso(impresas, "MATRICULA 1234-BCD"));
        s.card.clear(); // the driver takes the card and drives off
        pesar(0);
        ASSERT_TRUE(muestra(QStringLiteral("BASCULA"), "LIBRE")) << qPrintable(vistas());
        ASSERT_TRUE(hasta([&] { return n().PlataformaEnOperacion < 0; }));
    }

    SimulatedTRF1 simulado;
};

TEST_F(WifTRF1PantallaPty, TheSameCardWeighsItsVehicleInAndOut) {
    pesar(0);
    pty2.peer().setScript(simulado.script());
    pty2.peer().start();
    pantalla();
    ASSERT_NE(dynamic_cast<WifTRF1*>(reserva.ObjetoIndicador(1).get()), nullptr);
    ASSERT_TRUE(muestra(QStringLiteral("BASCULA"), "LIBRE")) << qPrintable(vistas());

    pasada(14000, 1);
    if (HasFatalFailure()) return;
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TRANSITO WHERE MATRIC = '1234BCD' AND PES_ENT = 14000"), 1);
    pasada(30000, 2);
    if (HasFatalFailure()) return;
    pesadaUnica(14000, 30000);
    sinMensajesSalvoPerfil();
}

} // namespace
