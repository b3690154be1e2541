#pragma once
// Output to a printer or a manoeuvre system on a parallel port: open by port number, write
// bytes, close. Port N is the device PortMap::parallelDevice(N) (/dev/lp<N-1> unless mapped).
//
// Nothing here may freeze the program when the device is missing, switched off or out of
// paper: the port opens without waiting, and a write that the device does not take within
// LimiteEscritura() fails. Once a write has failed for want of room, later writes of the same
// opening take only what the device accepts at once, so a stalled printer costs one wait per
// opening, not one per line. No operation raises an error: every failure is a false result.
#include <QByteArray>
#include <QString>
#include <cstdint>

class PortParale {
public:
    static constexpr int kLimiteEscritura = 2000; // milliseconds

    PortParale() = default;
    virtual ~PortParale();
    PortParale(const PortParale&) = delete;
    PortParale& operator=(const PortParale&) = delete;

    // Opens port n ("LPT" n ":"), closing any port this object had open. False when the
    // device is missing or refuses to open.
    virtual bool Abrir(int16_t n);
    // Writes s whole. True when every byte went out; an empty s writes nothing and is true.
    virtual bool Imprimir(const QByteArray& s);
    // Closes the port. True when a port was open and closed cleanly.
    virtual bool cerrar();

    bool abierto() const { return m_fd >= 0; }
    // The device the last Abrir named.
    const QString& dispositivo() const { return m_dispositivo; }

    int LimiteEscritura() const { return m_limite; }
    void setLimiteEscritura(int ms) { m_limite = ms < 0 ? 0 : ms; }

private:
    int m_fd = -1;
    bool m_atascado = false;
    int m_limite = kLimiteEscritura;
    QString m_dispositivo;
};
