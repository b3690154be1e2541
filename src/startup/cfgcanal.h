#pragma once
// One communication line of the installation (section CANAL n of the main INI file).
#include <QString>
#include <cstdint>

struct CfgCanal {
    int16_t Puerto = 0;       // serial (COM) port number
    QString Parametros;       // "9600,N,8,1"; for a DDE line, its conversation text
    int16_t UsoCanal = 0;     // 0 RS485, 1 RS232, 2 IP485, 3 IP232, 4 reserved, 5 DDE
    int16_t Direccion = 0;    // the computer's own address on the line
    QString HostRemoto;       // serial-port server of an IP line
    QString PortRemoto;       // its TCP port, as decimal text
    int16_t CanalRemoto = 0;  // the server's serial port; 1 or more sends the hand-shake

    bool operator==(const CfgCanal&) const = default;
};
