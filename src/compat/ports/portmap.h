#pragma once
// Which device a port number opens. Serial port N is /dev/ttyS<N-1> and parallel port N is
// /dev/lp<N-1> unless the program (from its settings) or a test maps it elsewhere.
#include <QString>

namespace ports {

class PortMap {
public:
    // The device path of serial port n; empty when n is below 1 (no such port).
    static QString serialDevice(int n);
    // Maps serial port n to a device path; an empty path restores the default.
    static void setSerialDevice(int n, const QString& path);
    static void clearSerialDevices();

    // The same for parallel ports.
    static QString parallelDevice(int n);
    static void setParallelDevice(int n, const QString& path);
    static void clearParallelDevices();
};

} // namespace ports
