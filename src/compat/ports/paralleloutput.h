#pragma once
// Byte output to a parallel port: port N writes to /dev/lp<N-1> unless the program (from its
// settings) or a test maps it elsewhere. The device is opened without blocking, so a port whose
// printer or relay board is busy or off refuses a write instead of stalling the program.
#include <QByteArray>
#include <QString>

namespace ports {

class ParallelOutput {
public:
    ParallelOutput() = default;
    ~ParallelOutput();
    ParallelOutput(const ParallelOutput&) = delete;
    ParallelOutput& operator=(const ParallelOutput&) = delete;

    // Opens port n (1 = the first port); false when there is no such port or it cannot be
    // opened. An open port is closed first.
    bool open(int n);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    // Writes every byte at once; false when the port is closed or took less than all of them.
    bool write(const QByteArray& bytes);

    // The device path of port n; empty when n is below 1.
    static QString device(int n);
    // Maps port n to a device path; an empty path restores the default.
    static void setDevice(int n, const QString& path);
    static void clearDevices();

private:
    int m_fd = -1;
};

} // namespace ports
