/*
 * Splits a UDP destination text into host and port, leaving valido() to reject an empty host or a
 * port out of range.
 */
#include "devices/destinoudp.h"

#include "compat/trebuc/vbconv.h"

#include <algorithm>

DestinoUDP LeerDestinoUDP(const QString& destino) {
    DestinoUDP d;
    double puerto = 0;
    bool esNumero = false;
    const double solo = trebuc::Vb::textoANumero(destino, &esNumero);
    if (esNumero && solo > 0) {
        d.host = QStringLiteral("255.255.255.255");
        puerto = solo;
    } else if (destino.contains(QLatin1Char(':'))) {
        const qsizetype dos = destino.indexOf(QLatin1Char(':'));
        d.host = destino.left(dos);
        puerto = trebuc::Vb::Val(destino.mid(dos + 1));
    }
    // The upper limit is one past the last valid port, so 70000 becomes 65536 and still fails
    // valido().
    d.puerto = static_cast<int32_t>(std::clamp(trebuc::Vb::roundHalfEven(puerto), 0.0, 65536.0));
    return d;
}
