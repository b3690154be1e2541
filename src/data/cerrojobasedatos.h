#pragma once
// The lock that stations sharing one database file take on a lock file beside it (the
// database's name with ".ldb"). A running station holds it shared for as long as it runs;
// compacting or upgrading the file needs it exclusive, which no station gets while another
// one holds it. Locks go with the process: a station that dies leaves no lock behind.
//
// A lock file that cannot be created or locked (a folder without write access, a file
// system without locks) gives no lock at all: callers then act as if others used the file.
#include <QString>

class CerrojoBaseDatos {
public:
    enum class Estado { Ninguno, Compartido, Exclusivo };

    explicit CerrojoBaseDatos(const QString& rutaBase);
    ~CerrojoBaseDatos();
    CerrojoBaseDatos(const CerrojoBaseDatos&) = delete;
    CerrojoBaseDatos& operator=(const CerrojoBaseDatos&) = delete;

    static QString rutaCerrojo(const QString& rutaBase);
    const QString& rutaBase() const { return m_base; }
    Estado estado() const { return m_estado; }

    // Exclusive at once or not at all (another station holds it): never waits.
    bool exclusivo();
    // Shared; waits up to esperaMs while another station holds it exclusive (compacting or
    // upgrading). False when it could not be had.
    bool compartido(int esperaMs = 30000);
    void liberar();

private:
    bool abrir();
    QString m_base;
    int m_fd = -1;
    Estado m_estado = Estado::Ninguno;
};
