/*
 * Turns a folder number into a path: a switch picks a candidate from Qt's standard locations or a
 * fixed path, and one check at the end lets it through just when the folder exists.
 */
#include "startup/apisvarias.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString CarpetaEspecial(quintptr ventana, int32_t carpeta) {
    Q_UNUSED(ventana);
    using SP = QStandardPaths;
    QString ruta;
    switch (carpeta) {
    case 0:
    case 16:
        ruta = SP::writableLocation(SP::DesktopLocation);
        break;
    case 5:
        ruta = SP::writableLocation(SP::DocumentsLocation);
        break;
    case 13:
        ruta = SP::writableLocation(SP::MusicLocation);
        break;
    case 14:
        ruta = SP::writableLocation(SP::MoviesLocation);
        break;
    case 39:
        ruta = SP::writableLocation(SP::PicturesLocation);
        break;
    case 26:
        ruta = SP::writableLocation(SP::GenericConfigLocation);
        break;
    case 28:
        ruta = SP::writableLocation(SP::GenericDataLocation);
        break;
    case 32:
        ruta = SP::writableLocation(SP::GenericCacheLocation);
        break;
    case 40:
        ruta = QDir::homePath();
        break;
    case 38:
    case 42:
        ruta = QStringLiteral("/opt");
        break;
    default:
        // An unlisted number leaves here with an empty string, before the existence check that the
        // listed ones share.
        return QString();
    }
    // A folder that is not there is of no use to the file dialogs that ask.
    if (ruta.isEmpty() || !QFileInfo(ruta).isDir()) return QString();
    // QStandardPaths may name a folder nobody has created, so number 5 gives "" on a system
    // without a documents folder.
    return QDir::toNativeSeparators(ruta);
}
