// The QSerialPort transport on a real pseudo-terminal, with a simulated peer in this process.
#include "compat/ports/portmap.h"
#include "compat/ports/qtserialtransport.h"
#include "peer/ptypeer.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPort = 9;
constexpr int kLimitMs = 10000;

class Escucha : public ports::SerialTransport::Listener {
public:
    explicit Escucha(ports::SerialTransport& port) : m_port(port) {}
    void serialDataArrived() override {}
    void serialOutputEmpty() override { vacios << m_port.bytesToWrite(); }
    void serialPortLost() override {}
    QList<qint64> vacios; // bytes still queued at each report
private:
    ports::SerialTransport& m_port;
};

class QtSerialTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPort, pty.devicePath());
        port.setListener(&escucha);
        ASSERT_TRUE(port.open(kPort, *ports::SerialSettings::parse(QStringLiteral("9600,N,8,1"))));
    }
    void TearDown() override {
        port.close();
        ports::PortMap::clearSerialDevices();
    }

    PtyPeer pty;
    ports::QtSerialTransport port;
    Escucha escucha{port};
};

TEST_F(QtSerialTransportTest, AQuestionThatFitsIsReportedSentAtOnce) {
    ASSERT_TRUE(port.write(QByteArray("\x02\x05\x03", 3)));
    EXPECT_EQ(escucha.vacios, (QList<qint64>{0}));
    EXPECT_EQ(port.bytesToWrite(), 0);
    ASSERT_TRUE(waitFor([&] { return pty.peer().receivedBytes().size() == 3; }, kLimitMs));
    runFor(10);
    EXPECT_EQ(escucha.vacios.size(), 1); // no second report from the port
}

// More than the terminal takes at once: the rest waits in the port and leaves in order, and the
// end of sending is reported once, when nothing is left.
TEST_F(QtSerialTransportTest, WhatTheDeviceCannotTakeAtOnceFollowsInOrder) {
    QByteArray grande;
    for (int i = 0; i < 256 * 1024; ++i)
        grande += char('A' + i % 23);
    ASSERT_TRUE(port.write(grande));
    EXPECT_GT(port.bytesToWrite(), 0);
    EXPECT_TRUE(escucha.vacios.isEmpty());
    ASSERT_TRUE(port.write(QByteArray("fin")));
    ASSERT_TRUE(waitFor([&] { return pty.peer().receivedBytes().size() == grande.size() + 3; }, kLimitMs));
    EXPECT_TRUE(pty.peer().receivedBytes() == grande + "fin");
    ASSERT_TRUE(waitFor([&] { return !escucha.vacios.isEmpty(); }, kLimitMs));
    EXPECT_EQ(escucha.vacios, (QList<qint64>{0}));
}

TEST_F(QtSerialTransportTest, AClosedPortTakesNothingAndReportsNothing) {
    port.close();
    EXPECT_FALSE(port.write(QByteArray("x")));
    EXPECT_TRUE(escucha.vacios.isEmpty());
}

} // namespace
