// The IE-152 driver as the pool makes it, on a real serial line over a simulated port, talking
// to the simulated indicator, on virtual time.
#include "devices/canal.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/ie152.h"
#include "devices/drivers/registroie152.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "grabadores.h"
#include "peer/peermodels.h"
#include "peer/simulatedpeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "support/virtualclock.h"
#include "support/virtualserialport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kOrdenador = 0x10;
constexpr int kIndicador = 0x01;

// The frames a byte stream holds, cut at each CR.
QList<SimulatedIE152::Frame> tramas(const QByteArray& bytes) {
    // Splitting drops the CR, so it is put back before parsing. Pieces that do not parse are
    // skipped, among them the empty one after the last CR.
    QList<SimulatedIE152::Frame> out;
    for (const QByteArray& trozo : bytes.split('\r'))
        if (const auto f = SimulatedIE152::parse(trozo + '\r')) out << *f;
    return out;
}

class Ie152LineaTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        CanalesPorDefecto();
        CfgCanales()[0].UsoCanal = 0;
        CfgCanales()[0].Puerto = 3;
        CfgCanales()[0].Direccion = kOrdenador;
        CfgCanales()[0].Parametros = QStringLiteral("9600,O,7,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // Registered under 0, the UsoCanal set above, so the pool gets this line when it opens
        // channel 0. The lambda holds the fixture's address, which is why TearDown resets the
        // factory.
        FabricaCanales::Registrar(0, [this](int16_t n) {
            auto p = std::make_unique<VirtualSerialPort>(&clock);
            p->attach(&peer);
            auto l = std::make_unique<canal>(std::move(p), &clock);
            l->setCanalUso(n);
            l->Cargar();
            return l;
        });
        RegistrarIE152();
        DispositivosPorDefecto();
        CfgIndicador c;
        c.Modelo = 1;
        c.Canal = 0;
        c.Direccion = kIndicador;
        // On virtual time these waits cost nothing; a silent indicator uses up 200 ms for each
        // wait with this limit.
        c.TimeOut = 200;
        c.TmOut_2 = 500;
        CfgIndicadores()[0] = c;
        indicador.state().address = kIndicador;
        indicador.state().stored = {"000001 12000 04000 08000", "000002 31500 11500 20000", "000003 9000 9000 0"};
        peer.setScript(indicador.script());
        peer.start();
    }
    // The driver goes first, while its line, the factories and the tables it was made from are
    // still there. A test that already called soltar has left driver null, and the step is
    // skipped.
    void TearDown() override {
        if (driver) soltar();
        FabricaDispositivos::Restablecer();
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        DispositivosPorDefecto();
        CanalesPorDefecto();
    }

    // Gives null when the pool made no driver or one of another type, so each test asserts on it
    // before going on. The pointer is borrowed: driver keeps the object alive.
    ie152* obtener() {
        driver = reserva.ObtenerIndicador(0);
        auto* d = dynamic_cast<ie152*>(driver.get());
        if (d) d->ElAmo(&amo);
        return d;
    }
    // Lets the driver go as its last user does, and waits until the pool reaps it.
    void soltar() {
        // The fixture's own share must be gone before the pool can reap the object. The driver may
        // still have to finish an exchange, hence the loop: at most 100 rounds of 100 ms, 10 s of
        // virtual time.
        driver.reset();
        reserva.LiberarIndicador(0);
        for (int i = 0; i < 100 && reserva.ObjetoIndicador(0); ++i) {
            clock.advance(100);
            reserva.RecogerDispositivosZombi();
        }
    }
    QList<SimulatedIE152::Frame> oidas() const { return tramas(peer.receivedBytes()); }

    // The clock comes first because the peer takes its address, and the driver last so that it is
    // destroyed before the owners it reports to.
    VirtualClock clock;
    SimulatedIE152 indicador;
    SimulatedPeer peer{&clock};
    ReservaDispositivos reserva;
    AmoGrabador amo;
    ImpresoraGrabadora impresora1;
    DestinoGrabador destino;
    std::shared_ptr<ControladorIndicador> driver;
};

TEST_F(Ie152LineaTest, ThePoolCreatesItForItsModelsWithTheirProtocolVariant) {
    const struct {
        int16_t modelo, protocolo;
        // Model 1 follows Protocolo: 0 gives the acknowledged variant, 1 the answer-per-question
        // one. Models 2 and 21 use the latter even with Protocolo 0.
        bool nw;
    } casos[] = {{1, 0, false}, {1, 1, true}, {2, 0, true}, {21, 0, true}};
    for (const auto& c : casos) {
        // The table is written before obtener, since the driver is built from it, and the driver
        // is released at the end of each round so that the next one gets a new object.
        CfgIndicadores()[0].Modelo = c.modelo;
        CfgIndicadores()[0].Protocolo = c.protocolo;
        ie152* d = obtener();
        ASSERT_NE(d, nullptr) << c.modelo;
        EXPECT_EQ(d->NwProto(), c.nw) << c.modelo;
        EXPECT_EQ(d->Num(), 1);
        EXPECT_EQ(d->ResultOpn(), 0);
        soltar();
        EXPECT_FALSE(reserva.ObjetoIndicador(0));
        EXPECT_EQ(reserva.UsosCanal(0), 0);
    }
}

TEST_F(Ie152LineaTest, AcknowledgedPollingReadsTheWeightAndAcknowledgesEveryFrame) {
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->FreeRun(true);
    clock.advance(1000);
    ASSERT_GE(amo.lecturas.size(), 10);
    for (const LecturaVista& l : amo.lecturas) {
        EXPECT_FLOAT_EQ(l.peso, 10.0f);
        EXPECT_TRUE(l.e);
        EXPECT_EQ(l.ni, 0);
    }
    // Code 0 is reported with good readings too, so the list is compared with one of equal length
    // holding only zeros.
    EXPECT_EQ(amo.errores, QList<int16_t>(amo.errores.size(), 0));
    const QList<SimulatedIE152::Frame> f = oidas();
    // Ten readings take at least twenty frames: a request 48 and an acknowledgement 6 for each,
    // which share one run of numbers modulo 256.
    ASSERT_GE(f.size(), 20);
    for (int i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].command, i % 2 ? 6 : 48) << i;
        EXPECT_EQ(f[i].source, kOrdenador);
        EXPECT_EQ(f[i].destination, kIndicador);
        if (i > 0) {
            EXPECT_EQ(f[i].sequence, (f[i - 1].sequence + 1) % 256) << i;
        }
    }
    EXPECT_EQ(indicador.state().badFrames, 0);
}

TEST_F(Ie152LineaTest, AnswerPerQuestionPollingAsksWith59Only) {
    CfgIndicadores()[0].Protocolo = 1;
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->FreeRun(true);
    clock.advance(1000);
    ASSERT_GE(amo.lecturas.size(), 10);
    EXPECT_FLOAT_EQ(amo.lecturas.last().peso, 10.0f);
    // No command 6 among them: in this variant the next question follows without an
    // acknowledgement.
    for (const SimulatedIE152::Frame& f : oidas()) EXPECT_EQ(f.command, 59);
}

TEST_F(Ie152LineaTest, ATicketGoesToTheIndicatorsPrinterAndPollingResumesAfterIt) {
    CfgIndicadores()[0].Modelo = 21;
    CfgImpresora termica;
    termica.Tipo = QStringLiteral("Térmica");
    termica.Canal = 0;
    termica.Indicador = 0;
    CfgImpresoras().assign(1, termica);
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->FreeRun(true);
    clock.advance(200);
    ASSERT_FALSE(amo.lecturas.isEmpty());

    // the printer sends line after line, ends the ticket, and the platform starts polling again
    QStringList lineas = {QStringLiteral("line 2"), QStringLiteral("line 3")};
    // Runs inside the driver's answer. The first two replies each send another line, the third
    // finds the list empty and confirms the ticket, which makes three replies and one
    // confirmation.
    impresora1.alResponder = [&](int16_t) {
        if (!lineas.isEmpty())
            d->ImprimLin(0, lineas.takeFirst(), &impresora1);
        else
            d->ConfirmarImpresion(&impresora1);
    };
    d->ImprimLin(0, QStringLiteral("AÑO 2026"), &impresora1);
    clock.advance(3000);
    // Ñ is byte 209 in code page 1252 and travels as a backslash and its decimal number; the 03 in
    // front is the printer selector for a thermal printer on this indicator.
    EXPECT_EQ(indicador.state().printed,
              (QList<QByteArray>{"03A\\209O 2026", "03line 2", "03line 3"}));
    EXPECT_EQ(impresora1.respuestas, (QList<int16_t>{0, 0, 0}));
    EXPECT_EQ(impresora1.confirmaciones, QList<int16_t>{0});
    // Printing ended the polling, and it stays off until FreeRun is called again.
    EXPECT_EQ(d->EstadoSondeo(), ie152::Inactivo);

    const qsizetype antes = amo.lecturas.size();
    d->FreeRun(true);
    clock.advance(200);
    EXPECT_GT(amo.lecturas.size(), antes);
}

TEST_F(Ie152LineaTest, TheStoredWeighingsComeOneByOneAndAreThenErased) {
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->RecuPesadas(&destino);
    clock.advance(1000);
    // Three weighings and the empty text that closes the download, hence four codes as well.
    EXPECT_EQ(destino.pesadas, (QStringList{QStringLiteral("000001 12000 04000 08000"),
                                            QStringLiteral("000002 31500 11500 20000"),
                                            QStringLiteral("000003 9000 9000 0"), QString()}));
    EXPECT_EQ(destino.codigos, (QList<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(d->PasoDialogo(), ie152::SinIntercambio);

    d->BorrarPesadas(&destino);
    clock.advance(500);
    EXPECT_EQ(destino.borrados, QList<int16_t>{0});
    EXPECT_EQ(indicador.state().erasures, 1);
    EXPECT_TRUE(indicador.state().stored.isEmpty());

    d->RecuPesadas(&destino);
    clock.advance(500);
    // The four earlier entries plus one: with the store erased, only the closing empty text comes.
    EXPECT_EQ(destino.pesadas.size(), 5);
    EXPECT_EQ(destino.pesadas.last(), QString());
    EXPECT_EQ(indicador.state().badFrames, 0);
}

TEST_F(Ie152LineaTest, ASilentIndicatorIsReportedUntilTheDriverIsLetGo) {
    // Replaces the script set in SetUp before the driver exists, so that not even the first
    // request is answered.
    peer.setScript(PeerModels::script(QStringLiteral("silent")).value());
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->FreeRun(true);
    clock.advance(3000);
    ASSERT_GE(amo.errores.size(), 4);
    EXPECT_EQ(amo.errores, QList<int16_t>(amo.errores.size(), CodigoResultado::SinRespuesta));
    EXPECT_TRUE(amo.lecturas.isEmpty());
    const qsizetype errores = amo.errores.size();
    soltar();
    EXPECT_FALSE(reserva.ObjetoIndicador(0));
    EXPECT_EQ(reserva.UsosCanal(0), 0);
    // Letting the driver go adds no report, although a question may still be waiting for its
    // time-out at that moment.
    EXPECT_EQ(amo.errores.size(), errores);
}

TEST_F(Ie152LineaTest, ThePeerModelTableOffersTheSimulatedIndicator) {
    // From here the fixture's own indicator is out of play; the four entries and the 10.0 come
    // from the state behind the table's script.
    peer.setScript(PeerModels::script(QStringLiteral("IE152")).value());
    ie152* d = obtener();
    ASSERT_NE(d, nullptr);
    d->RecuPesadas(&destino);
    clock.advance(1000);
    EXPECT_EQ(destino.pesadas.size(), 4);
    d->FreeRun(true);
    clock.advance(500);
    ASSERT_FALSE(amo.lecturas.isEmpty());
    EXPECT_FLOAT_EQ(amo.lecturas.last().peso, 10.0f);
}

} // namespace
