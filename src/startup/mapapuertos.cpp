/*
 * Reads port-to-device mappings from the INI file, keeps the serial one for the whole program and
 * passes it to the port registry. LeerPuertosSerie returns a separate map and does not fill
 * PuertosSerie(), so its result has to be assigned there before saving or applying, which both
 * work from the shared map.
 */
#include "startup/mapapuertos.h"

#include "compat/ports/portmap.h"
#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"

#include <cstdint>

namespace {

QMap<int, QString> leerMapa(const QString& seccion, const QString& prefijo) {
    QMap<int, QString> mapa;
    AlmacenIni::FicheroLeido fichero;
    if (!fichero.leer(AlmacenIni::RutaFicheroPrincipal())) return mapa;
    QString cuerpo = fichero.seccion(seccion);
    while (!cuerpo.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
        int16_t puerto = 0;
        QString ruta;
        if (!AlmacenIni::LeerClaveIndice(linea, prefijo, puerto, ruta) || puerto < 1) continue;
        // A line with an empty path cancels an earlier mapping of the same port.
        if (ruta.isEmpty()) mapa.remove(puerto);
        else mapa.insert(puerto, ruta);
    }
    return mapa;
}

} // namespace

QMap<int, QString> LeerPuertosSerie() { return leerMapa(QStringLiteral("PUERTOS SERIE"), QStringLiteral("COM")); }
QMap<int, QString> LeerPuertosParalelo() { return leerMapa(QStringLiteral("PUERTOS PARALELO"), QStringLiteral("LPT")); }

QMap<int, QString>& PuertosSerie() {
    static QMap<int, QString> mapa;
    return mapa;
}

bool GrabarPuertosSerie() {
    QString cuerpo;
    const QMap<int, QString>& mapa = PuertosSerie();
    // QMap runs in ascending key order, so the lines are saved by port number.
    for (auto it = mapa.begin(); it != mapa.end(); ++it)
        if (it.key() >= 1 && !it.value().isEmpty())
            AlmacenIni::AgregarClave(cuerpo, QStringLiteral("COM%1").arg(it.key()), it.value());
    return AlmacenIni::GrabarSeccion(true, QStringLiteral("PUERTOS SERIE"), cuerpo);
}

void AplicarPuertosSerie() {
    // Clearing first drops the devices of ports that have since left the map.
    ports::PortMap::clearSerialDevices();
    const QMap<int, QString>& mapa = PuertosSerie();
    for (auto it = mapa.begin(); it != mapa.end(); ++it) ports::PortMap::setSerialDevice(it.key(), it.value());
}

QString DispositivoSerie(const QMap<int, QString>& mapa, int n) {
    const QString ruta = mapa.value(n);
    // Ports count from 1 and devices from 0: unmapped port 3 opens /dev/ttyS2. An empty stored
    // path counts as unmapped.
    return ruta.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : ruta;
}
