#include "data/copiaseguridad.h"

#include "startup/programa.h"

#include <QDir>
#include <QFileInfo>

QString NombreCopiaSeguridad(const QString& carpeta) {
    const QDir dir(carpeta);
    for (int n = 1; n <= 99; ++n) {
        const QString ruta =
            dir.filePath(QStringLiteral("MvxBak%1.mdb").arg(n, 2, 10, QLatin1Char('0')));
        // A dangling link or anything else under the name still occupies it.
        if (!QFileInfo(ruta).exists() && !QFileInfo(ruta).isSymLink()) return ruta;
    }
    return {};
}

QString NombreCopiaSeguridad() { return NombreCopiaSeguridad(CarpetaPrograma()); }
