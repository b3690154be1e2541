// Parallel-port output on what stands in for the device in a test: a file, a FIFO, /dev/full.
// The FIFO cases use real time with generous limits: they check that nothing waits for long.
#include "compat/ports/portmap.h"
#include "compat/ports/portparale.h"
#include "support/tempfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PortParaleTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (lector >= 0) ::close(lector);
        ports::PortMap::clearParallelDevices();
    }
    // A FIFO mapped to LPT1; with a reader that never reads unless told.
    QString fifo() {
        const QString ruta = carpeta.file(QStringLiteral("lpt1"));
        EXPECT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        ports::PortMap::setParallelDevice(1, ruta);
        return ruta;
    }
    void abrirLector(const QString& ruta) {
        lector = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(lector, 0);
    }
    QByteArray leerTodo() {
        QByteArray out;
        char buf[4096];
        for (ssize_t n; (n = ::read(lector, buf, sizeof buf)) > 0;) out.append(buf, n);
        return out;
    }

    TempFolder carpeta;
    int lector = -1;
};

} // namespace

TEST_F(PortParaleTest, PortNumbersNameDevices) {
    EXPECT_EQ(ports::PortMap::parallelDevice(1), QStringLiteral("/dev/lp0"));
    EXPECT_EQ(ports::PortMap::parallelDevice(3), QStringLiteral("/dev/lp2"));
    EXPECT_EQ(ports::PortMap::parallelDevice(0), QString());
    ports::PortMap::setParallelDevice(2, QStringLiteral(" /dev/usb/lp0 "));
    EXPECT_EQ(ports::PortMap::parallelDevice(2), QStringLiteral("/dev/usb/lp0"));
    ports::PortMap::setParallelDevice(2, QString());
    EXPECT_EQ(ports::PortMap::parallelDevice(2), QStringLiteral("/dev/lp1"));
    // the serial mapping is a separate one
    EXPECT_EQ(ports::PortMap::serialDevice(2), QStringLiteral("/dev/ttyS1"));
}

TEST_F(PortParaleTest, MissingDeviceFailsAndLeavesNothingOpen) {
    ports::PortMap::setParallelDevice(1, carpeta.file(QStringLiteral("nada")));
    PortParale p;
    EXPECT_FALSE(p.Abrir(1));
    EXPECT_FALSE(p.abierto());
    EXPECT_TRUE(p.Imprimir(QByteArray()));
    EXPECT_FALSE(p.Imprimir("X"));
    EXPECT_FALSE(p.cerrar());
    EXPECT_FALSE(carpeta.exists(QStringLiteral("nada"))); // never created
    EXPECT_FALSE(p.Abrir(0));
}

TEST_F(PortParaleTest, WritesReachAFileAndReopeningAppends) {
    carpeta.write(QStringLiteral("lpt2"), QByteArray());
    ports::PortMap::setParallelDevice(2, carpeta.file(QStringLiteral("lpt2")));
    PortParale p;
    ASSERT_TRUE(p.Abrir(2));
    EXPECT_TRUE(p.Imprimir(QByteArray("A\x00\xff\r\n", 5)));
    EXPECT_TRUE(p.Imprimir(QByteArray()));
    EXPECT_TRUE(p.cerrar());
    EXPECT_FALSE(p.abierto());
    ASSERT_TRUE(p.Abrir(2));
    EXPECT_TRUE(p.Imprimir("B"));
    ASSERT_TRUE(p.Abrir(2)); // opening again closes the port it had
    EXPECT_TRUE(p.Imprimir("C"));
    EXPECT_EQ(carpeta.read(QStringLiteral("lpt2")), QByteArray("A\x00\xff\r\nBC", 7));
}

TEST_F(PortParaleTest, AFailingDeviceGivesFalseAndStillCloses) {
    ports::PortMap::setParallelDevice(1, QStringLiteral("/dev/full"));
    PortParale p;
    ASSERT_TRUE(p.Abrir(1));
    EXPECT_FALSE(p.Imprimir("X"));
    EXPECT_TRUE(p.cerrar());
    EXPECT_FALSE(p.abierto());
}

TEST_F(PortParaleTest, FifoWithoutReaderIsAMissingDevice) {
    fifo();
    PortParale p;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(p.Abrir(1));
    EXPECT_LT(t.elapsed(), 2000);
}

TEST_F(PortParaleTest, FifoWithAReaderReceivesTheBytes) {
    abrirLector(fifo());
    PortParale p;
    ASSERT_TRUE(p.Abrir(1));
    EXPECT_TRUE(p.Imprimir("TICKET\r\n\x0c"));
    EXPECT_EQ(leerTodo(), QByteArray("TICKET\r\n\x0c"));
}

TEST_F(PortParaleTest, ADeviceThatTakesNothingCostsOneBoundedWait) {
    abrirLector(fifo());
    PortParale p;
    p.setLimiteEscritura(300);
    ASSERT_TRUE(p.Abrir(1));
    const QByteArray mucho(1 << 20, 'x'); // far beyond what the FIFO holds
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(p.Imprimir(mucho));
    const qint64 primera = t.elapsed();
    EXPECT_GE(primera, 250);
    EXPECT_LT(primera, 10000);
    // the device is known to be stalled: later writes of this opening do not wait again
    p.setLimiteEscritura(60000);
    t.restart();
    EXPECT_FALSE(p.Imprimir(mucho));
    EXPECT_FALSE(p.Imprimir("y"));
    EXPECT_LT(t.elapsed(), 5000);

    // once the device drains, a new opening writes again
    leerTodo();
    ASSERT_TRUE(p.Abrir(1));
    EXPECT_TRUE(p.Imprimir("z"));
    EXPECT_EQ(leerTodo(), "z");
}

TEST_F(PortParaleTest, AReaderThatLeftIsAFailedWriteNotASignal) {
    abrirLector(fifo());
    PortParale p;
    ASSERT_TRUE(p.Abrir(1));
    ::close(lector);
    lector = -1;
    EXPECT_FALSE(p.Imprimir("X"));
    EXPECT_FALSE(p.Imprimir("Y"));
    EXPECT_TRUE(p.cerrar());
}
