// The platform's UDP link on 127.0.0.1: a receiving link reports as one more indicator, a
// sending one carries every published weight and pauses after a failed send.
#include "banco.h"
#include "devices/rxtxudp.h"
#include "startup/configplataformas.h"
#include "support/waitfor.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

constexpr int kLimiteMs = 10000;

// A port free on 127.0.0.1 right now.
quint16 puertoLibre() {
    // Port 0 lets the system choose; the socket is destroyed on return, which frees the number for
    // the link to bind.
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// The receiver is bound anew before each test on a port the system chooses, so a test reads its
// number from the socket when it writes the target.
class PlataformaUdpTest : public PlataformaTest {
protected:
    void SetUp() override {
        PlataformaTest::SetUp();
        ASSERT_TRUE(receptor.bind(QHostAddress::LocalHost, 0));
    }
    // The count is a total since the test began, not a number of new datagrams: the list is never
    // cleared, so recibidos(2) after recibidos(1) waits for one more. At the time limit it returns
    // what has arrived.
    QList<QByteArray> recibidos(int cuantos) {
        waitFor(
            [&] {
                while (receptor.hasPendingDatagrams())
                    datagramas << receptor.receiveDatagram().data();
                return datagramas.size() >= cuantos;
            },
            kLimiteMs);
        return datagramas;
    }

    QUdpSocket receptor;
    QList<QByteArray> datagramas;
};

TEST_F(PlataformaUdpTest, EveryPublishedWeightIsSentAndAFailedSendSkipsTheNext40) {
    CfgPlataformas()[1].DestinoTxUDP = QStringLiteral("127.0.0.1:%1").arg(receptor.localPort());
    auto p = activar(1);
    ASSERT_NE(p->EnlaceUDP(), nullptr);
    ASSERT_TRUE(p->EnlaceUDP()->ModoEnvio());

    ciclo(*p, {{1, 20}});
    // The frame carries thousandths in eight digits: 20 becomes 00020000, while 250000 would need
    // nine digits.
    EXPECT_EQ(recibidos(1), QList<QByteArray>{"EXX+00020000\r"});
    EXPECT_TRUE(amo.take().contains(QStringLiteral("U 1 1")));

    ciclo(*p, {{1, 250000}}); // beyond what the frame carries: the send fails
    EXPECT_TRUE(amo.take().contains(QStringLiteral("U 0 1")));
    EXPECT_EQ(p->SaltosUDP(), 40);
    // Each weight differs, so the datagram that ends the pause can be told from these by its
    // value, 41.
    for (int i = 1; i <= 40; ++i)
        ciclo(*p, {{1, static_cast<float>(i)}});
    EXPECT_FALSE(amo.take().join(QLatin1Char('|')).contains(QLatin1Char('U'))) << "sent during the pause";
    ciclo(*p, {{1, 41}});
    EXPECT_TRUE(amo.take().contains(QStringLiteral("U 1 1")));
    EXPECT_EQ(recibidos(2).last(), QByteArray("EXX+00041000\r"));
    // recibidos(2) stops waiting at the second datagram; this extra time lets an unwanted third
    // one arrive and be counted.
    runFor(50);
    EXPECT_EQ(recibidos(2).size(), 2);
}

TEST_F(PlataformaUdpTest, TheTargetTextDecidesWhetherALinkIsMade) {
    struct Caso {
        const char* destino;
        bool enlace;
    };
    const Caso casos[] = {{"5000", true},          {"127.0.0.1:5000", true}, {"estacion", false},
                          {"127.0.0.1:0", false},  {"0", false},           {"-3", false},
                          {"127.0.0.1:x", false}};
    for (const Caso& c : casos) {
        CfgPlataformas()[1].DestinoTxUDP = QString::fromLatin1(c.destino);
        auto p = activar(1);
        EXPECT_EQ(p->EnlaceUDP() != nullptr, c.enlace) << c.destino;
    }
}

TEST_F(PlataformaUdpTest, AReceivingLinkIsOneMoreIndicatorAboveTheHighestOne) {
    const quint16 puerto = puertoLibre();
    CfgPlataformas()[0].SumaPesos = ListaIndicadores::lista({2, 5});
    CfgPlataformas()[0].PuertoRxUDP = puerto;
    auto p = activar(0);
    ASSERT_NE(p->EnlaceUDP(), nullptr);
    // The highest number in the list is 5, so the link gets 6, not 3 for being the third
    // indicator.
    EXPECT_EQ(p->NumeroIndicadorUDP(), 6);
    amo.take();
    ciclo(*p, {{2, 100}, {5, 200}});
    EXPECT_TRUE(amo.pesos().isEmpty()) << "published before the UDP station reported";

    QUdpSocket emisor;
    emisor.writeDatagram(QByteArray("EXX+00001500\r"), QHostAddress::LocalHost, puerto);
    ASSERT_TRUE(waitFor([&] { return !amo.pesos().isEmpty(); }, kLimiteMs));
    // 100 + 200 + 1.5: the frame's 1500 is in thousandths.
    EXPECT_EQ(amo.pesos(), QStringList{"P 1 0 0 301.5 0"});
}

TEST_F(PlataformaUdpTest, AReceiveOnlyPlatformPublishesEveryDatagram) {
    const quint16 puerto = puertoLibre();
    CfgPlataformas()[1].SumaPesos = ListaIndicadores{};
    CfgPlataformas()[1].PuertoRxUDP = puerto;
    auto p = activar(1);
    EXPECT_EQ(mensajes.count(), 0) << "a platform fed by UDP has indicators enough";
    EXPECT_EQ(p->NumeroIndicadorUDP(), 0);
    QUdpSocket emisor;
    for (const char* trama : {"EXX+00001000\r", "XNX-00002000\r"}) {
        emisor.writeDatagram(QByteArray(trama), QHostAddress::LocalHost, puerto);
        // Counted afresh for each datagram, so that the second wait is not met by the first one's
        // weight.
        const auto n = amo.pesos().size();
        ASSERT_TRUE(waitFor([&] { return amo.pesos().size() > n; }, kLimiteMs)) << trama;
    }
    // The letters give the flags and the sign goes to the weight: XNX with -00002000 sets only the
    // second flag and gives -2.
    EXPECT_EQ(amo.pesos(), (QStringList{"P 1 0 0 1 1", "P 0 1 0 -2 1"}));
}

} // namespace
