#include "startup/mapapuertos.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"

#include <cstdint>

namespace {

QMap<int, QString> leerMapa(const QString& seccion, const QString& prefijo) {
    QMap<int, QString> mapa;
    QString fichero;
    if (!AlmacenIni::LeerFicheroPrincipal(fichero)) return mapa;
    QString cuerpo = AlmacenIni::ExtraerSeccion(fichero, seccion);
    while (!cuerpo.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
        int16_t puerto = 0;
        QString ruta;
        if (!AlmacenIni::LeerClaveIndice(linea, prefijo, puerto, ruta) || puerto < 1) continue;
        if (ruta.isEmpty()) mapa.remove(puerto);
        else mapa.insert(puerto, ruta);
    }
    return mapa;
}

} // namespace

QMap<int, QString> LeerPuertosSerie() { return leerMapa(QStringLiteral("PUERTOS SERIE"), QStringLiteral("COM")); }
QMap<int, QString> LeerPuertosParalelo() { return leerMapa(QStringLiteral("PUERTOS PARALELO"), QStringLiteral("LPT")); }
