// The posts' machinery on a real serial port: a pseudo-terminal with the simulated post on its
// far side. Real time: every wait has a generous limit and ends as soon as it can.
#include "compat/ports/portmap.h"
#include "devices/codigoresultado.h"
#include "lineaprueba.h"
#include "peer/protocolpeers.h"
#include "peer/ptypeer.h"
#include "peer/simulatedposte.h"
#include "posteprueba.h"
#include "support/waitfor.h"

namespace {

// Runs the posts' common driver, through PostePrueba, against a simulated post on a
// pseudo-terminal, once with clean answers and once with garbled ones. The fixture maps a test
// port to the terminal and configures one indicator on it; a test then starts the peer with its
// script, switches readings on and waits for what reaches the owner and the printer. The
// simulator's state is shared with the test, which changes it between steps.
constexpr int kPuerto = 12;
constexpr int kLimiteMs = 30000;

class PostePtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        LineaSerieDePrueba(kPuerto, pty.devicePath(), QStringLiteral("9600,N,8,1"));
        DispositivosPorDefecto();
        CfgIndicador& c = CfgIndicadores()[0];
        c.Modelo = 5;
        c.Canal = 0;
        c.Direccion = 1;
        c.TimeOut = 2000;
        c.TmOut_2 = 3000;
        poste.state().weight = 980;
        poste.state().card = "0042";
        poste.state().delayMs = 20;
    }
    // The driver goes first, while the pool, the owner and the port it works with still exist;
    // only then are the global settings and the port map restored.
    void TearDown() override {
        driver.reset();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }
    PostePrueba& activar(const PeerScript& script) {
        // The script is in place and the peer running before the driver exists, so the first poll
        // already finds an answer.
        pty.peer().setScript(script);
        pty.peer().start();
        driver = std::make_unique<PostePrueba>(reserva, false);
        driver->WhoAmI(0, true);
        driver->ElAmo(&amo);
        return *driver;
    }

    PtyPeer pty;
    SimulatedPoste poste;
    ReservaDispositivos reserva;
    AmoPrueba amo;
    std::unique_ptr<PostePrueba> driver;
};

TEST_F(PostePtyTest, ReadingsReachTheOwnerAndATicketLineIsPrintedAndChecked) {
    PostePrueba& p = activar(poste.script());
    p.FreeRun(true);
    // Waits for four events but compares only the first two, the state and the reading; what
    // follows depends on timing.
    ASSERT_TRUE(waitFor([&] { return amo.eventos.size() >= 4; }, kLimiteMs));
    EXPECT_EQ(amo.eventos.mid(0, 2), (QStringList{"E 0 0", "V 1 0 0 980 0"}));
    EXPECT_EQ(p.Tarjeta().toString(), QStringLiteral("0042"));

    ImpresoraPrueba impresora;
    // The print check is asked for from inside the line's own answer, so the driver must accept a
    // new command at that point.
    impresora.alResponder = [&](int16_t) { p.ConfirmarImpresion(&impresora); };
    p.ImprimLin(3, QStringLiteral("MATRICULA 1234-ABC"), &impresora);
    ASSERT_TRUE(waitFor([&] { return !impresora.confirmaciones.isEmpty(); }, kLimiteMs));
    EXPECT_EQ(impresora.renglones, QList<int16_t>{0});
    EXPECT_EQ(impresora.confirmaciones, QList<int16_t>{0});
    EXPECT_EQ(poste.state().printed, QList<QByteArray>{"MATRICULA 1234-ABC"});

    // Without paper the same check reports a failure, and no new line is needed to see it.
    poste.state().paperOk = false;
    p.ConfirmarImpresion(&impresora);
    ASSERT_TRUE(waitFor([&] { return impresora.confirmaciones.size() == 2; }, kLimiteMs));
    EXPECT_EQ(impresora.confirmaciones.last(), CodigoResultado::ImpresionFallida);
}

TEST_F(PostePtyTest, GarbledPostGivesNoFalseWeight) {
    PostePrueba& p = activar(garbledPeer(poste.script(), 7));
    p.FreeRun(true);
    ImpresoraPrueba impresora;
    p.ImprimLin(3, QStringLiteral("LINEA"), &impresora);
    // Gives the garbled peer time to spoil several exchanges while readings and the ticket line go
    // on together.
    runFor(3000);
    ASSERT_TRUE(waitFor([&] { return !impresora.renglones.isEmpty(); }, kLimiteMs));
    ASSERT_FALSE(amo.eventos.isEmpty());
    // Errors are allowed among the events, but a reading that gets through must carry the exact
    // weight, 980.
    for (const QString& e : amo.eventos)
        if (e.startsWith(u'V')) {
            EXPECT_EQ(e, QStringLiteral("V 1 0 0 980 0"));
        }
    // At least one good reading must have arrived; without this the loop would also pass if none
    // had.
    EXPECT_TRUE(amo.eventos.contains(QStringLiteral("V 1 0 0 980 0")));
    EXPECT_EQ(impresora.renglones.size(), 1) << "the line's owner hears once, well or not";
}

} // namespace
