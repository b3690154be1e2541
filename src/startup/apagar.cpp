#include "startup/apagar.h"

#include "startup/arranque.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace {
ServicioApagado* g_servicio = nullptr;
}

ServicioApagado* ServicioApagadoActual() { return g_servicio; }
void setServicioApagado(ServicioApagado* servicio) { g_servicio = servicio; }

QString ApagadoSistema::Programa() {
    // never from PATH: only the system's own tool
    return QStandardPaths::findExecutable(QStringLiteral("systemctl"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                           QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

bool ApagadoSistema::Apagar() {
    const QString programa = Programa();
    if (programa.isEmpty()) return false;
    // no --force and no --ignore-inhibitors: an ordinary shut-down that others may delay
    return QProcess::startDetached(programa, {QStringLiteral("poweroff")});
}

namespace Apagar {

bool ApagarWindows() {
    // what the exit would write: the computer may go down before the program gets there
    if (!Arranque::EscribirConfiguracion())
        std::fprintf(stderr, "mirvex: the configuration could not be written before the shut-down\n");
    if (Arranque::pasos().cerrarBaseDatos) Arranque::pasos().cerrarBaseDatos();
    ServicioApagado* servicio = ServicioApagadoActual();
    if (!servicio) return false;
    const bool ok = servicio->Apagar();
    if (!ok) std::fprintf(stderr, "mirvex: the system did not take the power-off request\n");
    return ok;
}

} // namespace Apagar
