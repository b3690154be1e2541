/*
 * Opens a file as a desktop shell would: programs are started directly, everything else goes to
 * the desktop's handler. EjecutarArchivo answers with a text for the user, empty on success, which
 * TextoErrorEjecucion makes from a shell result code. The verb, the file, the working folder and
 * the read permission are checked in that order before anything starts, so the first failure
 * decides the message.
 */
#include "startup/mshellexecute.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Shell result codes of the failures this procedure tells apart.
enum : int32_t {
    kNoEncontrado = 2,
    kPathNoEncontrado = 3,
    kAcceso = 5,
    kEjecutableNoValido = 11,
    kSinAplicacion = 31,
};

// A file that the system runs by itself: an ELF binary or a script naming its interpreter.
bool esPrograma(const QFileInfo& fi) {
    // Folders often carry the execute permission as well, so a regular file is required first.
    if (!fi.isFile() || !fi.isExecutable()) return false;
    QFile f(fi.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray cabecera = f.read(4);
    // The literal is split because "E" is a hexadecimal digit and would otherwise be read as part
    // of the \x7f escape.
    return cabecera.startsWith("\x7f"
                               "ELF") ||
           cabecera.startsWith("#!");
}

} // namespace

QString TextoErrorEjecucion(int32_t codigo) {
    // Shell results above 32 mean success and have no text; negative codes are treated alike.
    if (codigo > 32 || codigo < 0) return QString();
    switch (codigo) {
    case 0:
    case 8:
        return QStringLiteral("Memoria insuficiente");
    case 2:
        return QStringLiteral("Archivo no encontrado");
    case 3:
        return QStringLiteral("Path no encontrado");
    case 5:
        return QStringLiteral("Error de acceso al Path/archivo");
    case 11:
        return QString::fromUtf8("El archivo ejecutable está corrupto. No es válido");
    case 26:
        return QString::fromUtf8("Violación de acceso compartido");
    case 27:
        return QString::fromUtf8("Este tipo de archivo no tiene asociación válida.");
    case 28:
        return QString::fromUtf8("El archivo no se puede abrir por time out. Inténtelo otra vez.");
    case 29:
        return QString::fromUtf8(
            "El archivo no se puede abrir por fallo en trasacción DDE. Inténtelo otra vez.");
    case 30:
        return QString::fromUtf8(
            "El archivo no se puede abrir porque la aplicación destino está ocupada. Inténtelo más tarde");
    case 31:
        return QStringLiteral("Este tipo de archivo no tiene aplicación asociada");
    case 32:
        return QString::fromUtf8("No se encontró una librería DLL específica");
    // Codes up to 32 without a case of their own, such as 1 or 4, get this general text.
    default:
        return QStringLiteral("Ocurrió un error intentando abrir o imprimir el archivo");
    }
}

QString EjecutarArchivo(const QString& fichero, int32_t modoVentana, const QString& parametros,
                        const QString& carpeta, const QString& operacion, quintptr ventana) {
    Q_UNUSED(modoVentana);
    Q_UNUSED(ventana);
    // Blanks around the verb and its case do not matter, and an empty verb means "open".
    const QString verbo = operacion.trimmed().toLower();
    const bool abrir = verbo.isEmpty() || verbo == QLatin1String("open");
    if (!abrir && verbo != QLatin1String("edit") && verbo != QLatin1String("explore"))
        return TextoErrorEjecucion(kSinAplicacion); // printing and other verbs have no handler here

    if (fichero.trimmed().isEmpty()) return TextoErrorEjecucion(kNoEncontrado);
    const QFileInfo fi(fichero);
    // For a missing "/datos/x.txt" the text says file not found if "/datos" exists, and path not
    // found if it does not.
    if (!fi.exists())
        return TextoErrorEjecucion(fi.absoluteDir().exists() ? kNoEncontrado : kPathNoEncontrado);
    // The folder is checked for documents too, although only a program is started in it.
    if (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir()) return TextoErrorEjecucion(kPathNoEncontrado);
    if (!fi.isReadable()) return TextoErrorEjecucion(kAcceso);

    // Only "open" runs a program: a script given with "edit" goes on to the desktop's handler.
    if (abrir && esPrograma(fi)) {
        QProcess proceso;
        proceso.setProgram(fi.absoluteFilePath());
        // Splits at blanks but keeps double-quoted parts together: a "b c" gives the two arguments
        // a and b c.
        proceso.setArguments(QProcess::splitCommand(parametros));
        if (!carpeta.isEmpty()) proceso.setWorkingDirectory(carpeta);
        // The detached program reads end of file at once instead of sharing this program's input.
        proceso.setStandardInputFile(QProcess::nullDevice());
        // Success means that the program was started; how it ends later is not reported.
        return proceso.startDetached() ? QString() : TextoErrorEjecucion(kEjecutableNoValido);
    }
    // Folders arrive here as well, since esPrograma refuses them. The handler receives the path
    // alone, without parametros or carpeta.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath())))
        return TextoErrorEjecucion(kSinAplicacion);
    return QString();
}
