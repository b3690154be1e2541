/*
 * Keeps the program folder and the ending flag for the whole process. Setting the folder also
 * points the INI store at it.
 */
#include "startup/programa.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_carpeta;
} // namespace

const QString& CarpetaPrograma() {
    // While no application object exists the result stays empty and is not settled, so a later
    // call looks again.
    if (g_carpeta.isEmpty() && QCoreApplication::instance())
        g_carpeta = QCoreApplication::applicationDirPath();
    return g_carpeta;
}

void setCarpetaPrograma(const QString& carpeta) {
    g_carpeta = QDir(carpeta).absolutePath();
    AlmacenIni::setFolder(g_carpeta);
}

QString RutaPrograma(const QString& fichero) { return Utilidades::UneRuta(CarpetaPrograma(), fichero); }

namespace {
bool g_terminando = false;
}

bool ProgramaTerminando() {
    return g_terminando;
}

void setProgramaTerminando(bool terminando) {
    g_terminando = terminando;
}
