#pragma once
// Where a platform sends its weight over UDP: a bare port broadcasts, "host:port" sends to that
// host. The platform reads its setting through this, and the settings dialog checks it so.
#include <QString>
#include <cstdint>

struct DestinoUDP {
    QString host;
    int32_t puerto = 0;
    bool valido() const { return !host.isEmpty() && puerto >= 1 && puerto <= 65535; }
};

// The destination of a DestinoTxUDP text; not valido() when the text names none.
DestinoUDP LeerDestinoUDP(const QString& destino);
