// The remote-display drivers as the pool makes them, sending on a serial line: on a simulated
// port on virtual time, and on a real pseudo-terminal.
#include "compat/ports/portmap.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbformat.h"
#include "devices/canal.h"
#include "devices/codigoresultado.h"
#include "devices/drivers/dibalrd3.h"
#include "devices/drivers/nullrep.h"
#include "devices/drivers/registrorepetidores.h"
#include "devices/drivers/sensorepx.h"
#include "devices/drivers/shs5312.h"
#include "devices/fabricacanales.h"
#include "devices/fabricadispositivos.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "startup/configcanales.h"
#include "startup/configdispositivos.h"
#include "startup/general.h"
#include "support/virtualclock.h"
#include "support/virtualserialport.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kLinea = 1;     // an RS-232 line on a simulated port
constexpr int16_t kReservada = 2; // a line of the reserved kind: the pool gives no line object

// Frames are held as text, one character for each byte. Windows-1252 and Latin-1 differ between 80
// and 9F, so the expected bytes must be made with this table.
QByteArray bytes(const QString& frame) { return trebuc::Cp1252::encode(frame); }

struct Tipo {
    const char* tipo;
    const char* clase;
    // the weight frame of 500 (stable, 0 decimals, minimum 150) and the error frame
    QString peso;
    QString error;
};

// The frames come from the drivers' own builders, so the tests that use them check what is sent
// and when, not the format. The arguments have to agree with SetUp (0 decimals, minimum 150) and
// with the mask that display() writes.
std::vector<Tipo> tipos() {
    const QString plantilla = Shs5312::Plantilla();
    return {
        {"DIBAL RD-3", "DibalRD3", DibalRD3::Trama(500, 0), DibalRD3::Error()},
        {"SHS - 5312", "Shs5312", Shs5312::Trama(plantilla, true, false, false, 500, 0, 150), Shs5312::Error(plantilla)},
        {"Sensocar REP/xxx", "SensoRepX", SensoRepX::Trama(500, QStringLiteral("#,###,##0|+PESO7CR")),
         SensoRepX::Error()},
        {"", "NullRep", NullRep::Trama(500), NullRep::Error()},
    };
}

class DisplayOnLineTest : public ::testing::Test {
protected:
    // Settings and factories come first and the pool last, because the pool makes drivers and
    // lines from them on demand. General() is shared by the whole program, so it is saved here and
    // put back in TearDown.
    void SetUp() override {
        clock.install();
        saved = General();
        General().DecimalesPeso = 0;
        General().PesoMinimo = 150;
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        CanalesPorDefecto();
        CfgCanales()[kLinea].UsoCanal = 1;
        CfgCanales()[kLinea].Puerto = 3;
        CfgCanales()[kLinea].Parametros = QStringLiteral("9600,N,8,1");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        // This maker answers for kind 1, the UsoCanal given to kLinea. It runs when the pool first
        // needs the line, so portAvailable and msPerByte must be set before the first display().
        FabricaCanales::Registrar(1, [this](int16_t n) {
            auto p = std::make_unique<VirtualSerialPort>(&clock);
            // The line owns the port and this is only a view of it. It is valid while the pool
            // keeps the line, and it is replaced when a new line is made.
            port = p.get();
            port->setAvailable(portAvailable);
            port->setMsPerByte(msPerByte);
            auto l = std::make_unique<canal>(std::move(p), &clock);
            l->setCanalUso(n);
            l->Cargar();
            return l;
        });
        FabricaDispositivos::Restablecer();
        RegistrarRepetidores();
        CfgRepetidores().assign(8, CfgRepetidor{});
        reserva = std::make_unique<ReservaDispositivos>();
    }
    void TearDown() override {
        // The pool goes first, while the factories and the channel source that its lines were made
        // with are still in place.
        reserva.reset();
        FabricaDispositivos::Restablecer();
        FabricaCanales::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        General() = saved;
    }

    // The record is filled in before the pool is asked, since the driver is made from it. Each
    // call counts as one use of display n, to be given back with LiberarRepetidor.
    std::shared_ptr<ControladorRepetidor> display(int16_t n, const char* tipo, int16_t linea = kLinea) {
        CfgRepetidor& r = CfgRepetidores()[static_cast<size_t>(n)];
        r.Tipo = QString::fromLatin1(tipo);
        r.Canal = linea;
        r.MascaraProtocolo = QStringLiteral("#,###,##0|+PESO7CR");
        return reserva->ObtenerRepetidor(n);
    }
    canal* line() const { return dynamic_cast<canal*>(reserva->ObjetoCanal(kLinea)); }

    // Declared before the pool so that it is destroyed after it: the lines keep a pointer to this
    // clock.
    VirtualClock clock;
    ConfigGeneral saved;
    VirtualSerialPort* port = nullptr;
    // Read once, when the port is made. To change a port that already exists, call setAvailable on
    // it.
    bool portAvailable = true;
    int msPerByte = 0;
    std::unique_ptr<ReservaDispositivos> reserva;
};

TEST_F(DisplayOnLineTest, ThePoolMakesTheClassOfEachTypeText) {
    for (const Tipo& t : tipos()) {
        auto d = display(0, t.tipo);
        ASSERT_NE(d, nullptr) << t.tipo;
        const QString clase = QString::fromLatin1(t.clase);
        // Each cast is compared with the expected name, so a driver must be of its own class and
        // of none of the other three.
        EXPECT_EQ(clase == "DibalRD3", dynamic_cast<DibalRD3*>(d.get()) != nullptr) << t.tipo;
        EXPECT_EQ(clase == "Shs5312", dynamic_cast<Shs5312*>(d.get()) != nullptr) << t.tipo;
        EXPECT_EQ(clase == "SensoRepX", dynamic_cast<SensoRepX*>(d.get()) != nullptr) << t.tipo;
        EXPECT_EQ(clase == "NullRep", dynamic_cast<NullRep*>(d.get()) != nullptr) << t.tipo;
        reserva->LiberarRepetidor(0);
        reserva->RecogerDispositivosZombi();
    }
    // The type text has to match exactly: a difference in case alone finds no driver.
    EXPECT_EQ(display(0, "Dibal RD-3"), nullptr);
}

TEST_F(DisplayOnLineTest, EachKindSendsItsWeightAndErrorFramesButNothingForCode0) {
    for (const Tipo& t : tipos()) {
        auto d = display(0, t.tipo);
        ASSERT_NE(d, nullptr) << t.tipo;
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(d->ResultOpn(), 0) << t.tipo;
        d->RefrescoVisor(true, false, false, 500);
        clock.advance(100);
        // Code 0 means no error. The bytes expected below hold only the weight frame and the frame
        // for code 6.
        d->IndicacionError(0);
        clock.advance(100);
        d->IndicacionError(6);
        clock.advance(100);
        EXPECT_EQ(port->sentBytes(), bytes(t.peso + t.error)) << t.tipo;
        // every exchange was closed: nothing is left queued or sent again
        EXPECT_EQ(line()->Colas().count(2), 0) << t.tipo;
        clock.advance(1000);
        EXPECT_EQ(port->sentBytes(), bytes(t.peso + t.error)) << t.tipo;
        // With its last use gone the line goes too, so the next type gets a new port whose record
        // of sent bytes starts empty.
        d.reset();
        reserva->LiberarRepetidor(0);
        reserva->RecogerDispositivosZombi();
        EXPECT_EQ(reserva->UsosCanal(kLinea), 0) << t.tipo;
    }
}

TEST_F(DisplayOnLineTest, FramesLeaveInOrderWhileTheLineKeepsUp) {
    auto d = display(0, "DIBAL RD-3");
    QByteArray expected;
    for (int peso = 1; peso <= 5; ++peso) {
        d->RefrescoVisor(true, false, false, static_cast<float>(peso));
        expected += bytes(DibalRD3::Trama(static_cast<float>(peso), 0));
        // The port takes no time per byte here, so each frame has left before the next weight
        // comes and none is replaced.
        clock.advance(50);
    }
    EXPECT_EQ(port->sentBytes().toHex(' '), expected.toHex(' '));
}

TEST_F(DisplayOnLineTest, ASlowLineGetsTheNewestFrameNotABacklog) {
    msPerByte = 20; // a 5-byte frame takes 100 ms
    auto d = display(0, "DIBAL RD-3");
    for (int peso = 1; peso <= 50; ++peso) {
        d->RefrescoVisor(true, false, false, static_cast<float>(peso));
        // The clock stands still in this loop. The first frame is already on its way, and each
        // later one takes the place of the one waiting, so only weights 1 and 50 are sent.
        EXPECT_LE(line()->Colas().count(2), 1) << peso;
    }
    clock.advance(1000);
    EXPECT_EQ(port->sentBytes().toHex(' '), bytes(DibalRD3::Trama(1, 0) + DibalRD3::Trama(50, 0)).toHex(' '));

    // weights coming faster than the line sends them: each frame sent is newer than the last
    // one, and the newest is always the last to leave
    for (int peso = 51; peso <= 100; ++peso) {
        d->RefrescoVisor(true, false, false, static_cast<float>(peso));
        // Fifty weights at 7 ms take 350 ms, while one frame needs 100 ms. Only a handful can
        // leave, which is why fewer than ten frames in all are expected below.
        clock.advance(7);
    }
    clock.advance(1000);
    const QByteArray sent = port->sentBytes();
    // Replacing a waiting frame must never cut the one being sent, so the bytes have to divide
    // into whole 5-byte frames.
    ASSERT_EQ(sent.size() % 5, 0);
    int anterior = 0;
    for (qsizetype i = 0; i < sent.size(); i += 5) {
        // The weight is in bytes 2 to 4, two decimal digits in each, lowest pair first. Weight 100
        // is 00 01 00, which gives 0 + 100 * 1 + 0.
        const auto bcd = [&](qsizetype k) { return (uchar(sent[k]) >> 4) * 10 + (uchar(sent[k]) & 0x0F); };
        const int peso = bcd(i + 2) + 100 * bcd(i + 3) + 10000 * bcd(i + 4);
        // Strictly greater: a repeated frame would fail here just as one out of order would.
        EXPECT_GT(peso, anterior);
        anterior = peso;
    }
    EXPECT_EQ(anterior, 100);
    EXPECT_LT(sent.size() / 5, 10);
    EXPECT_EQ(line()->Colas().count(2), 0);
}

TEST_F(DisplayOnLineTest, ALineThatDoesNotOpenHoldsNoBacklogAndShowsTheNewestWhenItDoes) {
    portAvailable = false;
    auto d = display(0, "SHS - 5312");
    EXPECT_EQ(d->ResultOpn(), CodigoResultado::CanalNoDisponible);
    for (int i = 1; i <= 100; ++i) { // ten seconds of weights
        d->RefrescoVisor(true, false, false, static_cast<float>(i));
        d->IndicacionError(6);
        clock.advance(100);
        // Each turn offers two frames, 200 in all, yet no more than the newest may wait.
        ASSERT_LE(line()->Colas().count(2), 1) << i;
    }
    // the line tries again at its own pace, not at every frame
    EXPECT_LE(port->opens(), 25);
    EXPECT_TRUE(port->sentBytes().isEmpty());

    port->setAvailable(true);
    // This weight replaces the error frame left waiting by the loop, so it is the only thing sent
    // once the port opens.
    d->RefrescoVisor(true, false, false, 777);
    clock.advance(1000);
    EXPECT_EQ(d->ResultOpn(), 0);
    EXPECT_EQ(port->sentBytes().toHex(' '),
              bytes(Shs5312::Trama(Shs5312::Plantilla(), true, false, false, 777, 0, 150)).toHex(' '));
}

TEST_F(DisplayOnLineTest, ADisplayNotOnALineIsOpenAndOneWithoutALineObjectSaysSo) {
    CfgRepetidores()[1].Paralelo = true;
    auto paralelo = display(1, "DIBAL RD-3", kReservada);
    // The reserved channel gives no line, but a parallel display does not need one, so the result
    // is 0 and not an error.
    EXPECT_EQ(paralelo->ResultOpn(), 0);
    // Indicator 0 is a valid number and counts as set, unlike the untouched field of display 3
    // below.
    CfgRepetidores()[2].Indicador = 0;
    auto enIndicador = display(2, "DIBAL RD-3", kReservada);
    EXPECT_EQ(enIndicador->ResultOpn(), 0);

    auto sinLinea = display(3, "", kReservada);
    ASSERT_NE(sinLinea, nullptr);
    EXPECT_EQ(sinLinea->ResultOpn(), CodigoResultado::CanalNoDisponible);
    // Without a line these calls, even a stray reply, must pass without effect. The use count
    // checked below stays at 0.
    sinLinea->RefrescoVisor(true, false, false, 500);
    sinLinea->IndicacionError(7);
    sinLinea->Respuesta2(QString(), 0);
    clock.advance(1000);
    EXPECT_EQ(reserva->UsosCanal(kReservada), 0);

    // the end of a driver without a line gives back nothing it never got
    display(4, "", kLinea);
    EXPECT_EQ(reserva->UsosCanal(kLinea), 1);
    sinLinea.reset();
    for (int16_t n = 1; n <= 3; ++n) reserva->LiberarRepetidor(n);
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(kLinea), 1);
    reserva->LiberarRepetidor(4);
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->UsosCanal(kLinea), 0);
}

TEST_F(DisplayOnLineTest, ASharedDisplayEndsWithItsLastUserAndGivesItsLineBack) {
    auto a = display(0, "Sensocar REP/xxx");
    auto b = reserva->ObtenerRepetidor(0);
    EXPECT_EQ(a, b);
    // Two users of one display still make one use of the line, because it is the driver that holds
    // the line and not each user.
    EXPECT_EQ(reserva->UsosCanal(kLinea), 1);
    reserva->LiberarRepetidor(0);
    EXPECT_FALSE(a->Zombi());
    reserva->LiberarRepetidor(0);
    EXPECT_TRUE(a->Zombi());
    // a finished display sends nothing more
    a->RefrescoVisor(true, false, false, 500);
    clock.advance(100);
    // Checked while the pool still has the line, since port points into it and is no longer valid
    // once the line is collected.
    EXPECT_TRUE(port->sentBytes().isEmpty());
    // Both references go before collecting, so that nothing outside the pool keeps the driver
    // alive and its line can be given back.
    a.reset();
    b.reset();
    reserva->RecogerDispositivosZombi();
    EXPECT_EQ(reserva->ObjetoRepetidor(0), nullptr);
    EXPECT_EQ(reserva->UsosCanal(kLinea), 0);
    EXPECT_EQ(reserva->ObjetoCanal(kLinea), nullptr);
}

// A real serial line: the display's bytes reach a pseudo-terminal at the display's settings.
class DisplayOnPtyTest : public ::testing::Test {
protected:
    static constexpr int kPuerto = 9;
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so nothing is tried
        // without a terminal.
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        saved = General();
        General().DecimalesPeso = 1;
        // Port 9 is pointed at the terminal before the pool exists, so the path is in place when
        // the line opens. TearDown clears the mapping.
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[kLinea].UsoCanal = 1;
        CfgCanales()[kLinea].Puerto = kPuerto;
        CfgCanales()[kLinea].Parametros = QStringLiteral("4800,N,8,2");
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
        FabricaDispositivos::Restablecer();
        RegistrarRepetidores();
        CfgRepetidores().assign(8, CfgRepetidor{});
        CfgRepetidores()[5].Tipo = QStringLiteral("DIBAL RD-3");
        CfgRepetidores()[5].Canal = kLinea;
    }
    void TearDown() override {
        FabricaDispositivos::Restablecer();
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
        General() = saved;
    }
    PtyPeer pty;
    ConfigGeneral saved;
};

TEST_F(DisplayOnPtyTest, DibalRD3FramesReachTheTerminal) {
    // Local to the test, so the pool and its line are gone before TearDown takes away the port
    // mapping and the channel source.
    ReservaDispositivos reserva;
    auto d = reserva.ObtenerRepetidor(5);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ResultOpn(), 0);
    // With one decimal 1234.5 is sent as 12345, in pairs from the lowest: 45 23 01.
    d->RefrescoVisor(true, false, false, 1234.5f);
    d->IndicacionError(6);
    // The length is given because the error frame holds a 00 byte, at which a plain C string would
    // end.
    const QByteArray expected("\xFF\x02\x45\x23\x01\xFF\x00\x0B\x0B\x0B", 10);
    // Real time runs here, so the test waits for the bytes, up to ten seconds. It only waits for
    // enough of them; the comparison that follows checks their values.
    EXPECT_TRUE(waitFor([&] { return pty.peer().receivedBytes().size() >= expected.size(); }, 10000));
    EXPECT_EQ(pty.peer().receivedBytes().toHex(' '), expected.toHex(' '));
    d.reset();
    reserva.LiberarRepetidor(5);
    reserva.RecogerDispositivosZombi();
    EXPECT_EQ(reserva.UsosCanal(kLinea), 0);
}

} // namespace
