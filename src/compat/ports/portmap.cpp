#include "compat/ports/portmap.h"

#include <QHash>

namespace ports {

namespace {
QHash<int, QString>& serialMap() {
    static QHash<int, QString> map;
    return map;
}
} // namespace

QString PortMap::serialDevice(int n) {
    if (n < 1) return QString();
    const auto it = serialMap().constFind(n);
    if (it != serialMap().constEnd()) return *it;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

void PortMap::setSerialDevice(int n, const QString& path) {
    if (path.trimmed().isEmpty())
        serialMap().remove(n);
    else
        serialMap().insert(n, path.trimmed());
}

void PortMap::clearSerialDevices() { serialMap().clear(); }

} // namespace ports
