// The UDP weight link: its frame on bytes alone, and real datagrams over 127.0.0.1 with the
// watchdog on virtual time.
#include "compat/trebuc/vbconv.h"
#include "devices/amoindicador.h"
#include "devices/codigoresultado.h"
#include "devices/rxtxudp.h"
#include "support/virtualclock.h"
#include "support/waitfor.h"

#include <QUdpSocket>
#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

namespace {

// What the link reports, one line each: "E ni res" or "V ni flags weight".
class Amo : public AmoIndicador {
public:
    // A good frame is reported here too, with res 0 ahead of its reading.
    void RefresError(int16_t ni, int16_t res) override { informes << QStringLiteral("E %1 %2").arg(ni).arg(res); }
    void RefresVisor(bool e, bool n, bool z, float Pes, int16_t ni) override {
        informes << QStringLiteral("V %1 %2%3%4 %5")
                        .arg(ni)
                        .arg(e ? 'E' : 'X')
                        .arg(n ? 'N' : 'X')
                        .arg(z ? 'Z' : 'X')
                        .arg(static_cast<double>(Pes));
        // The hook runs last, once the line is stored, because it may destroy the link that is
        // making this call.
        if (alVisor) alVisor();
    }
    QStringList informes;
    std::function<void()> alVisor;
};

QStringList lista(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* s : l) out << QString::fromLatin1(s);
    return out;
}

// Three flags, a sign, eight digits of thousandths and a carriage return make the thirteen bytes.
// 0.0625 is 62.5 thousandths and gives 63 with either sign; a zero weight takes a plus sign even
// when the negative flag is set.
TEST(UdpFrameTest, AReadingBecomesThirteenBytes) {
    const struct {
        bool e, n, z;
        float peso;
        const char* frame;
    } cases[] = {
        {true, false, false, 20.0f, "EXX+00020000\r"},
        {false, true, false, -20.0f, "XNX-00020000\r"},
        {false, false, true, 0.0f, "XXZ+00000000\r"},
        {false, true, false, 0.0f, "XNX+00000000\r"},           // no valid weight: negative flag, weight 0
        {true, false, false, 0.0625f, "EXX+00000063\r"},        // thousandths, halves away from zero
        {true, false, false, -0.0625f, "EXX-00000063\r"},
        {true, false, false, 1234.5f, "EXX+01234500\r"},
        {true, false, false, 99999.9921875f, "EXX+99999992\r"}, // the largest that fits
    };
    for (const auto& c : cases) EXPECT_EQ(rxtxUDP::Trama(c.e, c.n, c.z, c.peso), QByteArray(c.frame)) << c.frame;
}

// Eight digits end at 99999999 thousandths; 100000 would need a ninth, and NaN and infinity have
// no digits. Trama then gives an empty array, not a cut or saturated frame.
TEST(UdpFrameTest, AWeightTheFrameCannotCarryGivesNoFrame) {
    for (float peso : {100000.0f, -100000.0f, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(rxtxUDP::Trama(true, false, false, peso).isEmpty()) << peso;
}

// The frame rounds its thousandths without going through text; it must still agree with the
// program's own rounding (15 digits, halves away from zero) for every weight a float holds,
// above all at the halves and at the floats just beside them.
TEST(UdpFrameTest, ThousandthsRoundAsTheProgramRounds) {
    // Widening to double first keeps the product exact, since 24 bits of float times 1000 fit well
    // within 53. rightJustified pads but does not cut, so a nine-digit result stays nine long for
    // the check below.
    auto esperada = [](float peso) {
        const double m = trebuc::Vb::roundHalfAway(std::fabs(static_cast<double>(peso)) * 1000.0, 0);
        return QByteArray::number(static_cast<qint64>(m)).rightJustified(8, '0');
    };
    std::vector<float> pesos;
    // k counts thousandths: one by one up to 2000, then in steps that grow by about 1.3 %, which
    // covers the whole range without a hundred million turns.
    for (qint64 k = 0; k < 100000000;
         k = k < 2000 ? k + 1 : static_cast<qint64>(static_cast<double>(k) * 1.013) + 7) {
        // Halfway between k and k + 1 thousandths, for example 0.0205 for k = 20. The cast to
        // float may fall on either side of the true half, so both neighbouring floats are tried as
        // well.
        const float medio = static_cast<float>((static_cast<double>(k) + 0.5) / 1000.0);
        pesos.insert(pesos.end(), {medio, std::nextafter(medio, 0.0f), std::nextafter(medio, 1e9f),
                                   static_cast<float>(k / 1000.0), -medio});
    }
    std::mt19937 azar(97);
    std::uniform_real_distribution<float> rango(-99999.99f, 99999.99f);
    for (int i = 0; i < 200000; ++i)
        pesos.push_back(rango(azar));
    for (float peso : pesos) {
        const QByteArray trama = rxtxUDP::Trama(true, false, false, peso);
        // A missing frame is accepted only where the rounded weight needs nine digits, as when a
        // sample becomes 100000.0f and gives 100000000.
        if (trama.isEmpty()) {
            EXPECT_GE(esperada(peso).size(), 9) << peso;
            continue;
        }
        // mid(4, 8) skips the flags and the sign. Twelve digits of precision tell neighbouring
        // floats apart in the failure message.
        ASSERT_EQ(trama.mid(4, 8), esperada(peso)) << std::setprecision(12) << peso;
    }
}

TEST(UdpFrameTest, OnlyExactlyOneFrameIsRead) {
    using L = rxtxUDP::Lectura;
    const struct {
        const char* datagrama;
        L lectura;
    } validos[] = {
        {"EXX+00020000\r", L{true, false, false, 20.0f}},
        {"XNX-00020000\r", L{false, true, false, -20.0f}},
        {"XXZ+00000000\r", L{false, false, true, 0.0f}},
        {"ENZ-00000000\r", L{true, true, true, 0.0f}},
        {"XXX+99999999\r", L{false, false, false, 99999.999f}},
        {"XXX+00000001\r", L{false, false, false, 0.001f}},
    };
    for (const auto& c : validos) {
        const auto l = rxtxUDP::LeerTrama(QByteArray(c.datagrama));
        ASSERT_TRUE(l.has_value()) << c.datagrama;
        EXPECT_EQ(*l, c.lectura) << c.datagrama;
    }
    const char* invalidos[] = {
        "",
        "XXZ\r",                      // the flags alone
        "EX+00020000\r",              // a flag missing
        "EXX+0002000\r",              // a digit missing
        "EXX+000200000\r",            // a digit too many
        "EXX+00020000",               // no CR
        "EXX+00020000\n",
        "EXX+00020000\r\n",
        "EXX+00020000\rEXX+00020000\r", // two frames
        "eXX+00020000\r",             // flags are capitals
        "YXX+00020000\r",
        "EEX+00020000\r",
        "EXN+00020000\r",
        "EXX 00020000\r",             // no sign
        "EXX+0002000a\r",
        "EXX+ 0020000\r",
        "EXX+-0020000\r",
    };
    for (const char* d : invalidos) EXPECT_FALSE(rxtxUDP::LeerTrama(QByteArray(d)).has_value()) << d;
    // A NUL among the digits. Without the explicit length the array would end at the NUL; with 13
    // the size is right and the digit itself must be refused. The literal is split so that \x00
    // does not swallow the zeros after it.
    EXPECT_FALSE(rxtxUDP::LeerTrama(QByteArray("EXX+0002\x00" "000\r", 13)).has_value());
}

class UdpLinkTest : public ::testing::Test {
protected:
    // Installed before a test creates its links, so that their watchdog seconds pass through
    // clock.advance and not while real datagrams are awaited.
    void SetUp() override { clock.install(); }

    // A receiving link reporting as indicator ni on a free port.
    std::unique_ptr<rxtxUDP> receptor(Amo& amo, int16_t ni) {
        // Port 0 lets the system pick a free port, which PuertoLocal then tells. The link goes on
        // reporting to amo, so a test declares amo first and it is destroyed last.
        auto r = std::make_unique<rxtxUDP>();
        r->IniciarRx(ni, 0);
        r->ElAmo(&amo);
        EXPECT_NE(r->PuertoLocal(), 0);
        return r;
    }
    // Raw datagrams to a local port.
    void enviarCrudo(const QByteArray& d, quint16 puerto) {
        ASSERT_EQ(crudo.writeDatagram(d, QHostAddress::LocalHost, puerto), d.size());
    }
    // n counts report lines, not datagrams: a good frame adds two (E with 0, then V), a refused
    // one adds one. Surplus lines also satisfy the wait, so the full list is compared afterwards.
    bool esperar(const Amo& amo, int n) {
        return waitFor([&] { return amo.informes.size() >= n; }, 5000);
    }

    VirtualClock clock;
    QUdpSocket crudo;
};

TEST_F(UdpLinkTest, ADatagramBetweenTwoLinksArrivesAsTheSameReading) {
    Amo amo;
    auto rx = receptor(amo, 3);
    rxtxUDP tx;
    tx.IniciarTx(QStringLiteral("127.0.0.1"), rx->PuertoLocal());
    EXPECT_TRUE(tx.ModoEnvio());
    EXPECT_TRUE(tx.Enviar(true, false, false, 20));
    // Each reading is awaited before the next is sent, because UDP does not promise to keep the
    // order.
    ASSERT_TRUE(esperar(amo, 2));
    EXPECT_TRUE(tx.Enviar(false, true, false, -20));
    ASSERT_TRUE(esperar(amo, 4));
    EXPECT_TRUE(tx.Enviar(false, false, true, 1234.5f));
    ASSERT_TRUE(esperar(amo, 6));
    EXPECT_EQ(amo.informes,
              lista({"E 3 0", "V 3 EXX 20", "E 3 0", "V 3 XNX -20", "E 3 0", "V 3 XXZ 1234.5"}));
}

TEST_F(UdpLinkTest, AnythingButOneWholeFrameIsAnInvalidAnswer) {
    Amo amo;
    auto rx = receptor(amo, 0);
    const quint16 p = rx->PuertoLocal();
    enviarCrudo("XXZ\r", p);
    enviarCrudo("EXX+0002", p); // one frame split over two datagrams
    enviarCrudo("0000\r", p);
    enviarCrudo("EXX+00020000\rXNX-00030000\r", p);
    enviarCrudo(QByteArray(1000, 'E') + '\r', p);
    enviarCrudo("EXX+00020000", p);
    // Six datagrams make six errors: the halves of the split frame are not joined and count twice,
    // while two frames in one datagram count once.
    ASSERT_TRUE(esperar(amo, 6));
    enviarCrudo("XXX+00000500\r", p); // and the next good one is read as usual
    ASSERT_TRUE(esperar(amo, 8));
    EXPECT_EQ(amo.informes, lista({"E 0 7", "E 0 7", "E 0 7", "E 0 7", "E 0 7", "E 0 7", "E 0 0", "V 0 XXX 0.5"}));
}

TEST_F(UdpLinkTest, SilenceIsReportedEverySecondAfterTheLastDatagram) {
    Amo amo;
    auto rx = receptor(amo, 2);
    // Reports fall at 1000, 2000 and 3000 ms; the last 500 ms bring none.
    clock.advance(3500);
    EXPECT_EQ(amo.informes, lista({"E 2 6", "E 2 6", "E 2 6"}));

    amo.informes.clear();
    clock.advance(400); // 3900: a datagram now puts the next report 1000 ms later
    enviarCrudo("EXX+00001000\r", rx->PuertoLocal());
    // The datagram must be in before the clock moves on, so that silence is counted from 3900. The
    // next report is then due at 4900 instead of 4000, and the two after it at 5900 and 6900.
    ASSERT_TRUE(esperar(amo, 2));
    clock.advance(999);
    EXPECT_EQ(amo.informes, lista({"E 2 0", "V 2 EXX 1"}));
    clock.advance(1);
    clock.advance(2500);
    EXPECT_EQ(amo.informes, lista({"E 2 0", "V 2 EXX 1", "E 2 6", "E 2 6", "E 2 6"}));
}

TEST_F(UdpLinkTest, APortThatCannotBeBoundIsReportedAsNotAvailable) {
    QUdpSocket ocupado;
    // DontShareAddress keeps other sockets off this port for as long as ocupado lives, so it is
    // declared before the link and outlasts it.
    ASSERT_TRUE(ocupado.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    Amo amo;
    rxtxUDP rx;
    rx.IniciarRx(1, ocupado.localPort());
    rx.ElAmo(&amo);
    EXPECT_EQ(rx.PuertoLocal(), 0);
    // An owner set after the failed start still learns of it: result 14 comes once a second, just
    // as silence does.
    clock.advance(2000);
    EXPECT_EQ(amo.informes, lista({"E 1 14", "E 1 14"}));
}

TEST_F(UdpLinkTest, SendingAndReceivingEndsShareAPortOnOneMachine) {
    Amo uno, dos;
    auto a = receptor(uno, 0);
    const quint16 p = a->PuertoLocal();
    rxtxUDP b;
    b.IniciarRx(1, p); // a second receiving platform on the same port
    b.ElAmo(&dos);
    EXPECT_EQ(b.PuertoLocal(), p);

    rxtxUDP tx;
    tx.IniciarTx(QStringLiteral("127.0.0.1"), p);
    // The sender has a local port of its own, so it does not compete with the receivers for the
    // datagrams sent to p.
    EXPECT_NE(tx.PuertoLocal(), 0);
    EXPECT_NE(tx.PuertoLocal(), p);
    EXPECT_TRUE(tx.Enviar(true, false, false, 20));
    // Which of the two sockets gets a unicast datagram is up to the system, so the reports of both
    // are added up. Once b has ended, the next one must reach a.
    ASSERT_TRUE(waitFor([&] { return uno.informes.size() + dos.informes.size() >= 2; }, 5000));

    b.Terminar();
    uno.informes.clear();
    EXPECT_TRUE(tx.Enviar(true, false, false, 30));
    ASSERT_TRUE(esperar(uno, 2));
    EXPECT_EQ(uno.informes, lista({"E 0 0", "V 0 EXX 30"}));
}

TEST_F(UdpLinkTest, ASendingLinkReportsNothing) {
    Amo amo, testigo;
    rxtxUDP tx;
    tx.IniciarTx(QStringLiteral("127.0.0.1"), 9);
    tx.ElAmo(&amo);
    // A control receiver: its reading, sent last, shows that datagrams are being delivered, so an
    // empty amo is not due to a dead network.
    auto rx = receptor(testigo, 0);
    ASSERT_NE(tx.PuertoLocal(), 0);
    enviarCrudo("EXX+00020000\r", tx.PuertoLocal()); // as its own broadcast would come back
    enviarCrudo("XXZ\r", tx.PuertoLocal());
    enviarCrudo("EXX+00020000\r", rx->PuertoLocal());
    ASSERT_TRUE(esperar(testigo, 2));
    runFor(100);
    clock.advance(5000); // and it has no watchdog
    EXPECT_TRUE(amo.informes.isEmpty()) << qPrintable(amo.informes.join(", "));
}

TEST_F(UdpLinkTest, AWeightTheFrameCannotCarryIsNotSent) {
    Amo amo;
    auto rx = receptor(amo, 0);
    rxtxUDP tx;
    tx.IniciarTx(QStringLiteral("127.0.0.1"), rx->PuertoLocal());
    EXPECT_FALSE(tx.Enviar(true, false, false, 100000));
    EXPECT_FALSE(tx.Enviar(true, false, false, -123456));
    EXPECT_FALSE(tx.Enviar(true, false, false, std::numeric_limits<float>::quiet_NaN()));
    // 99999.5 makes 99999500, still eight digits. Sent after the refused weights, it must be the
    // only reading to arrive.
    EXPECT_TRUE(tx.Enviar(true, false, false, 99999.5f));
    ASSERT_TRUE(esperar(amo, 2));
    runFor(50);
    EXPECT_EQ(amo.informes, lista({"E 0 0", "V 0 EXX 99999.5"}));
}

// Enviar answers false unless IniciarTx was given a host and a port other than 0 and the link has
// not been ended since. An open receiving socket does not count.
TEST_F(UdpLinkTest, ALinkSendsOnlyWhenStartedToSendToAPort) {
    rxtxUDP nuevo;
    EXPECT_FALSE(nuevo.Enviar(true, false, false, 20));
    Amo amo;
    auto rx = receptor(amo, 0);
    EXPECT_FALSE(rx->Enviar(true, false, false, 20));
    rxtxUDP sinPuerto;
    sinPuerto.IniciarTx(QStringLiteral("127.0.0.1"), 0);
    EXPECT_FALSE(sinPuerto.Enviar(true, false, false, 20));
    rxtxUDP sinHost;
    sinHost.IniciarTx(QString(), 9);
    EXPECT_FALSE(sinHost.Enviar(true, false, false, 20));

    rxtxUDP tx;
    tx.IniciarTx(QStringLiteral("127.0.0.1"), rx->PuertoLocal());
    tx.Terminar();
    EXPECT_FALSE(tx.Enviar(true, false, false, 20));
}

TEST_F(UdpLinkTest, AHostNameIsLookedUpWithoutWaiting) {
    Amo amo;
    auto rx = receptor(amo, 4);
    rxtxUDP tx;
    // A name has to be resolved first, so Enviar can answer false for a while; the wait below
    // repeats the call until one weight is accepted.
    tx.IniciarTx(QStringLiteral("localhost"), rx->PuertoLocal());
    // weights published before the name is known are not sent, and say so
    ASSERT_TRUE(waitFor([&] { return tx.Enviar(true, false, false, 20); }, 10000));
    ASSERT_TRUE(esperar(amo, 2));
    EXPECT_EQ(amo.informes.mid(0, 2), lista({"E 4 0", "V 4 EXX 20"}));
}

TEST_F(UdpLinkTest, AnEndedLinkReportsNothingMore) {
    Amo amo;
    auto rx = receptor(amo, 0);
    // Read now, because Terminar leaves PuertoLocal at 0.
    const quint16 p = rx->PuertoLocal();
    rx->Terminar();
    EXPECT_FALSE(rx->Recibiendo());
    EXPECT_EQ(rx->PuertoLocal(), 0);
    crudo.writeDatagram(QByteArray("EXX+00020000\r"), QHostAddress::LocalHost, p);
    runFor(100);
    clock.advance(5000);
    EXPECT_TRUE(amo.informes.isEmpty());
}

TEST_F(UdpLinkTest, TheOwnerMayEndTheLinkFromInsideAReport) {
    Amo amo;
    auto rx = receptor(amo, 0);
    const quint16 p = rx->PuertoLocal();
    // The link is destroyed inside its own call to RefresVisor, so it must not touch its members
    // once the report returns. The second datagram, which may already be waiting, must stay
    // unread.
    amo.alVisor = [&] { rx.reset(); };
    enviarCrudo("EXX+00001000\r", p);
    enviarCrudo("EXX+00002000\r", p);
    ASSERT_TRUE(esperar(amo, 2));
    runFor(100);
    clock.advance(3000);
    EXPECT_EQ(amo.informes, lista({"E 0 0", "V 0 EXX 1"}));
    EXPECT_EQ(rx, nullptr);
}

} // namespace
