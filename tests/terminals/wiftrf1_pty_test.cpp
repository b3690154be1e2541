// The TRF1 driver as the pool creates it for model 17, on a real serial port: a pseudo-terminal
// with the simulated terminal on its far side. Real time: every wait has a generous limit and
// ends as soon as it can.
#include "compat/ports/portmap.h"
#include "devices/catalogomodelos.h"
#include "devices/codigoresultado.h"
#include "devices/fabricadispositivos.h"
#include "lineaprueba.h"
#include "peer/protocolpeers.h"
#include "peer/ptypeer.h"
#include "peer/simulatedtrf1.h"
#include "support/waitfor.h"
#include "terminals/registroterminales.h"
#include "terminals/wiftrf1.h"

namespace {

// Runs the driver against a simulated terminal over a serial line, so that frames, waits and
// callbacks work together. The fixture first writes the indicator's configuration and the
// simulator's card; obtener then starts the driver with a peer script and gives it an owner that
// records its events. The tests issue commands and wait on what the recorders or the simulator
// have stored, since answers arrive later. One test has a well-behaved peer, the other a garbling
// one.
class WifTRF1PtyTest : public IndicadorPtyTest {
protected:
    void SetUp() override {
        CfgIndicador& c = indicadorEnPty(13, QStringLiteral("19200,N,8,1"), 17);
        c.CaracteresProtocolo = QStringLiteral("1");
        c.CortadorPapel = 2;
        terminal.state().card = "0042";
        terminal.state().delayMs = 20;
    }
    WifTRF1* obtener(const PeerScript& script) {
        WifTRF1* t = IndicadorPtyTest::obtener<WifTRF1>(script);
        // The owner is attached once the driver exists; a null driver goes back as it is for the
        // test's own assertion to report.
        if (t) t->ElAmo(&amo);
        return t;
    }

    SimulatedTRF1 terminal;
    AmoPrueba amo;
};

TEST_F(WifTRF1PtyTest, CardTicketAndOutputsThroughTheRealLine) {
    WifTRF1* t = obtener(terminal.script());
    ASSERT_NE(t, nullptr) << "the pool creates the TRF1 driver for model 17";
    t->FreeRun(true);
    ASSERT_TRUE(waitFor([&] { return !t->Tarjeta().isNull(); }, kLimiteMs))
        << qPrintable(amo.eventos.join(u','));
    EXPECT_EQ(t->Tarjeta().toString(), QStringLiteral("0042"));
    EXPECT_EQ(amo.eventos.mid(0, 2), (QStringList{"E 0 0", "V 1 0 1 0 0"}));

    ImpresoraPrueba impresora;
    QStringList ticket{QStringLiteral("2GRANDE"), QString()};
    // Each answer triggers the next request, so the ticket goes out one line at a time:
    // 1MATRICULA, then 2GRANDE, then the null string, and once the list is empty the paper check.
    impresora.alResponder = [&](int16_t) {
        if (!ticket.isEmpty())
            t->ImprimLin(3, ticket.takeFirst(), &impresora);
        else
            t->ConfirmarImpresion(&impresora);
    };
    t->ImprimLin(3, QStringLiteral("1MATRICULA"), &impresora);
    ASSERT_TRUE(waitFor([&] { return !impresora.confirmaciones.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(impresora.renglones, (QList<int16_t>{0, 0, 0}));
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
    // A leading 1 gives PIG padded to 12 characters, so MATRICULA gains three spaces; a leading 2
    // gives PIS padded to 6, which GRANDE fills exactly; the empty line becomes PA1.
    EXPECT_EQ(terminal.state().printed, (QList<QByteArray>{"PIGMATRICULA   ", "PISGRANDE", "PA1"}));
    EXPECT_EQ(terminal.state().cuts, 1);

    ManiobraPrueba maniobra;
    t->EnvioOrdenManiobra(5, &maniobra);
    ASSERT_TRUE(waitFor([&] { return !maniobra.resultados.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(maniobra.resultados, QList<int16_t>{0});
    EXPECT_EQ(terminal.state().outputs, QList<int>{5});
}

TEST_F(WifTRF1PtyTest, GarbledTerminalGivesErrorsAndNoCrash) {
    WifTRF1* t = obtener(garbledPeer(terminal.script(), 3));
    ASSERT_NE(t, nullptr);
    t->FreeRun(true);
    ImpresoraPrueba impresora;
    t->ImprimLin(3, QStringLiteral("LINEA"), &impresora);
    ASSERT_TRUE(waitFor([&] { return !impresora.renglones.isEmpty(); }, kLimiteMs));
    const auto error = [&] {
        for (const QString& e : amo.eventos)
            if (e.startsWith(u'E') && e != QLatin1String("E 0 0")) return true;
        return false;
    };
    // commands go first on the line: the polls come once the line has finished with the command
    ASSERT_TRUE(
        waitFor([&] { return amo.eventos.contains(QStringLiteral("V 1 0 1 0 0")) && error(); }, kLimiteMs))
        << qPrintable(amo.eventos.join(u','));
    EXPECT_EQ(impresora.renglones.size(), 1);
    // Garbled answers may add error events, but they must not produce a different weight event.
    for (const QString& e : amo.eventos) {
        if (e.startsWith(u'V')) {
            EXPECT_EQ(e, QStringLiteral("V 1 0 1 0 0"));
        }
    }
}

} // namespace
