// Tickets end to end on real serial lines: pseudo-terminals with the printer, or an indicator
// that prints, at the far end. Real time: every wait has a generous limit and ends as soon as
// it can.
#include "compat/ports/portmap.h"
#include "devices/drivers/registroie152.h"
#include "devices/fabricadispositivos.h"
#include "fixture.h"
#include "peer/ptypeer.h"
#include "peer/simulatedie152.h"
#include "printing/mascaraticket.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/waitfor.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// SetUp maps this port number to the pseudo-terminal and also gives it to channel 0, so opening
// the channel's port leads to the peer.
constexpr int kPuerto = 11;
constexpr int kLimiteMs = 30000;

// The 94 values of one exit weighing.
trebuc::VariantList Pesada() {
    trebuc::VariantList b;
    // Each place first holds its own index as text, "V00" to "V93", so a mask that takes a wrong
    // field prints which one it took. Places 25 to 93 keep that text.
    for (int i = 0; i < 94; ++i) b << Variant(QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0')));
    const auto texto = [](const char* utf8) { return Variant(QString::fromUtf8(utf8)); };
    const QDate dia(2026, 12, 17);
    b[0] = Variant(int16_t(1));
    b[1] = Variant(int32_t(57));
    b[2] = Variant(QDateTime(dia, QTime(9, 15, 27)));
    b[3] = texto("1234ÑBC");
    b[4] = Variant(QDateTime(dia, QTime(8, 30, 0)));
    b[5] = Variant(QDateTime(dia, QTime(9, 15, 27)));
    b[6] = Variant(int32_t(12));
    b[7] = texto("Áridos del Sur, S.L.");
    b[8] = Variant(int32_t(3));
    b[9] = texto("Canteras Peña");
    b[10] = Variant(int32_t(7));
    b[11] = texto("Grava 6/12");
    b[12] = Variant(int32_t(4));
    b[13] = texto("Transportes Ruiz");
    b[14] = texto("Cantera Norte");
    b[15] = texto("Obra Avenida");
    // The figures agree with each other: 41250 - 15120 = 26130, and 26130 x 0.0125 = 326.625,
    // which rounds to the 326.63 below.
    b[16] = Variant(int32_t(15120));
    b[17] = Variant(int32_t(41250));
    b[18] = Variant(int32_t(26130));
    b[19] = Variant(int32_t(0));
    b[20] = Variant(int32_t(26130));
    b[21] = Variant(0.0125);
    b[22] = Variant(0.0125);
    b[23] = Variant(326.63);
    b[24] = Variant(326.63);
    return b;
}

// Puts channel 0 of the configuration on a pseudo-terminal. The peer is not started here: a test
// starts it, after giving it a script if it needs one, and then asks for the printer.
class TicketEnPty : public ImpresoraTest {
protected:
    void SetUp() override {
        ImpresoraTest::SetUp();
        // A fatal failure in SetUp skips the test body, so no ticket is sent to a terminal that
        // did not open.
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        // a serial line of kind RS485 (the fixture's test line has kind 1)
        CfgCanales()[0].UsoCanal = 0;
        CfgCanales()[0].Puerto = kPuerto;
        CfgCanales()[0].Parametros = QStringLiteral("9600,N,8,1");
    }
    void TearDown() override {
        ImpresoraTest::TearDown();
        // The map is set through static calls, so a path left in it would outlive this fixture and
        // its terminal.
        ports::PortMap::clearSerialDevices();
    }

    PtyPeer pty;
};

} // namespace

TEST_F(TicketEnPty, BuiltInMaskReachesALinePrinterByteForByte) {
    QFile golden(QStringLiteral(MIRVEX_SOURCE_DIR "/tests/printing/impresora/golden/ticket_linea.prn"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray esperado = golden.readAll();

    pty.peer().start();
    auto p = impresoraLinea();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] { return p->ResultOpn() == 0; }, kLimiteMs));
    AmoPrueba a;
    p->InicioTicket(&a, trebuc::Cp1252::decode(MascaraTicketDefecto()), Pesada());
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    // The ticket's result can come before its last bytes reach the far end, hence this wait on the
    // byte count. If it runs out, the comparison below fails and the file keeps what did arrive.
    waitFor([&] { return pty.peer().receivedBytes().size() >= esperado.size(); }, kLimiteMs);
    const QByteArray recibido = pty.peer().receivedBytes();
    if (recibido != esperado) {
        QFile fuera(QStringLiteral(MIRVEX_BUILD_DIR "/ticket_linea.prn"));
        if (fuera.open(QIODevice::WriteOnly)) fuera.write(recibido);
    }
    EXPECT_EQ(recibido, esperado) << "what arrived is in " MIRVEX_BUILD_DIR "/ticket_linea.prn";
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));
}

TEST_F(TicketEnPty, IndicatorPrintsTheTicketOnItsPrinter) {
    SimulatedIE152 indicador;
    indicador.state().delayMs = 100;
    pty.peer().setScript(indicador.script());
    pty.peer().start();
    RegistrarIE152();
    // The ticket's way out is a chain of indexes: the printer names indicator 0, the indicator
    // names channel 0, and channel 0 is the pseudo-terminal.
    CfgIndicador& c = CfgIndicadores()[0];
    c.Modelo = 1;
    c.Canal = 0;
    c.Direccion = 5;
    c.TimeOut = 3000;
    c.TmOut_2 = 5000;

    CfgImpresora cfg;
    cfg.Tipo = QStringLiteral("Desnudo");
    cfg.Indicador = 0;
    auto p = impresoraConfigurada(cfg);
    ASSERT_TRUE(waitFor([&] { return p->ResultOpn() == 0; }, kLimiteMs));
    AmoPrueba a;
    // $20XXXXX prints place 20 in the eight characters it takes up in the mask: 26130 becomes
    // "26,130" with two spaces before it.
    p->InicioTicket(&a, Mascara("<COPIAS=2>\r\nNETO $20XXXXX:LF020\r\nNIÑO"), Pesada());
    ASSERT_TRUE(waitFor([&] { return !a.resultados.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(a.resultados, QList<int16_t>{0});
    // each copy's lines with the empty line of the advance; the second copy begins with an
    // empty piece
    const QList<QByteArray> copia{"03NETO   26,130", "03", "03NI\\209O"};
    // That makes 3 + 1 + 3 = 7 pieces. The Ñ travels as a backslash and its Windows-1252 code,
    // 209.
    EXPECT_EQ(indicador.state().printed, copia + QList<QByteArray>{"03"} + copia);
    p.reset();
    reserva->LiberarImpresora(Variant(int16_t(0)));
    waitFor(
        [&] {
            // Releasing the printer does not drop the indicator at once: each poll collects first
            // and then looks whether the object is gone.
            reserva->RecogerDispositivosZombi();
            return !reserva->ObjetoIndicador(0);
        },
        kLimiteMs);
}
