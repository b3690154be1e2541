/*
 * Resolves serial and parallel port numbers to device paths, looking first in a process-wide map
 * of overrides and then falling back to the numbered default. The two kinds have separate maps, so
 * serial port 1 and parallel port 1 never collide.
 */
#include "compat/ports/portmap.h"

#include <QHash>

namespace ports {

namespace {
QHash<int, QString>& serialMap() {
    static QHash<int, QString> map;
    return map;
}
QHash<int, QString>& parallelMap() {
    static QHash<int, QString> map;
    return map;
}

// Both setters share this, so a path of blanks counts as empty and stored paths carry no outer
// spaces.
void setDevice(QHash<int, QString>& map, int n, const QString& path) {
    if (path.trimmed().isEmpty())
        map.remove(n);
    else
        map.insert(n, path.trimmed());
}
} // namespace

QString PortMap::serialDevice(int n) {
    if (n < 1) return QString();
    const auto it = serialMap().constFind(n);
    if (it != serialMap().constEnd()) return *it;
    // Ports count from 1 and devices from 0: port 3 gives /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void PortMap::setSerialDevice(int n, const QString& path) { setDevice(serialMap(), n, path); }

void PortMap::clearSerialDevices() { serialMap().clear(); }

QString PortMap::parallelDevice(int n) {
    if (n < 1) return QString();
    const auto it = parallelMap().constFind(n);
    if (it != parallelMap().constEnd()) return *it;
    return QStringLiteral("/dev/lp%1").arg(n - 1);
}

void PortMap::setParallelDevice(int n, const QString& path) { setDevice(parallelMap(), n, path); }

void PortMap::clearParallelDevices() { parallelMap().clear(); }

} // namespace ports
