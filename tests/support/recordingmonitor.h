/*
 * Appends each traffic write, in call order, to one public list that a test can compare with the
 * writes it expects; construction installs the monitor and destruction uninstalls it.
 */
#pragma once
// A traffic monitor that keeps every write, installed for its lifetime.
#include "devices/trafficmonitor.h"

#include <QList>

class RecordingMonitor : public TrafficMonitor {
public:
    struct Write {
        QString call; // "Display", "DisplayCrLf", "DisplayTransmitido" or "DisplayRecibido"
        QString text;
        int32_t color;
        bool operator==(const Write&) const = default;
    };

    RecordingMonitor() { TrafficMonitor::install(this); }
    ~RecordingMonitor() override { TrafficMonitor::uninstall(this); }

    // The two calls that carry no colour are stored with color 0, so an expected Write must hold 0
    // to compare equal.
    void DisplayTransmitido(const QString& s) override { writes.append({QStringLiteral("DisplayTransmitido"), s, 0}); }
    void DisplayRecibido(const QString& s) override { writes.append({QStringLiteral("DisplayRecibido"), s, 0}); }
    void Display(const QString& s, int32_t c) override { writes.append({QStringLiteral("Display"), s, c}); }
    void DisplayCrLf(const QString& s, int32_t c) override { writes.append({QStringLiteral("DisplayCrLf"), s, c}); }

    QList<Write> writes;
};
