#include "devices/trafficmonitor.h"

namespace {
class NullMonitor : public TrafficMonitor {
public:
    void DisplayTransmitido(const QString&) override {}
    void DisplayRecibido(const QString&) override {}
    void Display(const QString&, int32_t) override {}
    void DisplayCrLf(const QString&, int32_t) override {}
};

TrafficMonitor* g_installed = nullptr;
} // namespace

TrafficMonitor& TrafficMonitor::current() {
    static NullMonitor none;
    return g_installed ? *g_installed : none;
}

bool TrafficMonitor::active() { return g_installed != nullptr; }

void TrafficMonitor::install(TrafficMonitor* monitor) { g_installed = monitor; }

void TrafficMonitor::uninstall(TrafficMonitor* monitor) {
    // A monitor already replaced by another must not remove its successor.
    if (g_installed == monitor) g_installed = nullptr;
}
