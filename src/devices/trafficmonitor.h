#pragma once
// Where the lines write their traffic: the monitor window while it is loaded, otherwise
// nowhere. Writing never fails and never waits.
#include <QString>
#include <cstdint>

// A colour as the program stores it: 0x00BBGGRR.
constexpr int32_t ColorRgb(int r, int g, int b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }

class TrafficMonitor {
public:
    static constexpr int32_t Rgb(int r, int g, int b) { return ColorRgb(r, g, b); }
    static constexpr int32_t Blanco = 0; // 0 stands for the default (white)
    static constexpr int32_t Magenta = ColorRgb(255, 0, 255);
    static constexpr int32_t Cian = ColorRgb(0, 255, 255);
    static constexpr int32_t Gris = ColorRgb(208, 208, 208);
    static constexpr int32_t Amarillo = ColorRgb(255, 255, 0);
    static constexpr int32_t VerdeClaro = ColorRgb(128, 255, 128);
    static constexpr int32_t Rosa = ColorRgb(255, 128, 255);

    virtual ~TrafficMonitor() = default;
    virtual void DisplayTransmitido(const QString& str) = 0;
    virtual void DisplayRecibido(const QString& str) = 0;
    virtual void Display(const QString& str, int32_t color = 0) = 0;
    virtual void DisplayCrLf(const QString& str, int32_t color = 0) = 0;

    // The monitor in use: the one installed, or one that ignores every write.
    static TrafficMonitor& current();
    // True while a monitor is installed: without one, callers need not compose the text.
    static bool active();
    static void install(TrafficMonitor* monitor);
    // Removes monitor when it is the one installed.
    static void uninstall(TrafficMonitor* monitor);
};
