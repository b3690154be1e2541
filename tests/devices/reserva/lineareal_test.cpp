// The pool's lines are real serial lines on pseudo-terminals: one port per line number however
// many users, closed when the last one leaves.
#include "compat/ports/portmap.h"
#include "devices/canal.h"
#include "devices/reservadispositivos.h"
#include "peer/ptypeer.h"
#include "startup/configcanales.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

constexpr int kPuerto = 9;

int descriptoresAbiertos() {
    // Pending events run first, so that work they still have to do is not mistaken for a leak.
    QCoreApplication::processEvents();
    // Entries for sockets and pipes are links without a real target, which QDir lists only with
    // System. The descriptor opened for this reading is counted too, but equally in each call, so
    // comparisons hold.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                                .size());
}

class LineaRealTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.isOpen()) << qPrintable(pty.errorString());
        ports::PortMap::setSerialDevice(kPuerto, pty.devicePath());
        CanalesPorDefecto();
        CfgCanales()[1].UsoCanal = 0;
        CfgCanales()[1].Puerto = kPuerto;
        CfgCanales()[1].Parametros = QStringLiteral("9600,N,8,1");
        // The table is read at each call, not copied here, so a test can still change the line
        // after SetUp.
        CanalComunicacion::setFuenteCfgCanal([](int16_t n) { return CfgCanales()[static_cast<size_t>(n)]; });
    }
    void TearDown() override {
        // The source and the port map are static and would otherwise reach into the next test.
        CanalComunicacion::setFuenteCfgCanal({});
        ports::PortMap::clearSerialDevices();
    }
    PtyPeer pty;
};

// Counting descriptors shows what the pointers cannot: the second get opens nothing, the first
// release closes nothing, and the second release brings the count back to where it began.
TEST_F(LineaRealTest, TwoUsersShareOneOpenPort) {
    ReservaDispositivos reserva;
    const int antes = descriptoresAbiertos();
    CanalComunicacion* a = reserva.ObtenerCanal(1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<canal*>(a), nullptr);
    EXPECT_EQ(a->ResultOpn(), 0);
    EXPECT_EQ(a->CanalUso(), 1);
    const int abierto = descriptoresAbiertos();
    EXPECT_GT(abierto, antes);
    EXPECT_EQ(reserva.ObtenerCanal(1), a);
    EXPECT_EQ(descriptoresAbiertos(), abierto);
    reserva.LiberarCanal(1);
    EXPECT_EQ(descriptoresAbiertos(), abierto);
    reserva.LiberarCanal(1);
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

// Each round opens and closes the port, since the single user leaves; one descriptor lost per
// round would show as a difference of 1000.
TEST_F(LineaRealTest, AThousandUsesLeakNoDescriptor) {
    ReservaDispositivos reserva;
    const int antes = descriptoresAbiertos();
    for (int i = 0; i < 1000; ++i) {
        CanalComunicacion* linea = reserva.ObtenerCanal(1);
        ASSERT_NE(linea, nullptr) << i;
        ASSERT_EQ(linea->ResultOpn(), 0) << i;
        reserva.LiberarCanal(1);
    }
    EXPECT_EQ(reserva.UsosCanal(1), 0);
    EXPECT_EQ(descriptoresAbiertos(), antes);
}

// A failed opening still gives an object and counts a use. The user learns of it from ResultOpn,
// here 14, and has to release the line like any other.
TEST_F(LineaRealTest, APortThatDoesNotOpenIsStillALineThatSaysSo) {
    CfgCanales()[1].Puerto = 0; // no such port
    ReservaDispositivos reserva;
    CanalComunicacion* linea = reserva.ObtenerCanal(1);
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->ResultOpn(), 14);
    EXPECT_EQ(reserva.UsosCanal(1), 1);
    reserva.LiberarCanal(1);
}

} // namespace
