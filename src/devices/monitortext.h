#pragma once
// The text area of the traffic monitor: 40 lines of coloured text scrolling up, printing on
// the bottom line. Control characters and those above "z" are shown by their code ({13}).
#include "devices/trafficmonitor.h"

#include <QList>
#include <functional>

class MonitorText : public TrafficMonitor {
public:
    static constexpr int Lineas = 40;
    static constexpr int Columnas = 120; // what the area shows; the rest of a line is cut

    struct Tramo {
        QString texto;
        int32_t color; // 0x00BBGGRR, never 0
        bool operator==(const Tramo&) const = default;
    };
    using Linea = QList<Tramo>;

    MonitorText();

    void DisplayTransmitido(const QString& str) override;
    void DisplayRecibido(const QString& str) override;
    void Display(const QString& str, int32_t color = 0) override;
    void DisplayCrLf(const QString& str, int32_t color = 0) override;

    // The text with every character below 32 or above 122 as "{" + its code + "}".
    static QString Visible(const QString& str);

    // Top to bottom; the last one is the line being printed.
    const QList<Linea>& lineas() const { return m_lineas; }
    // The plain text of line i (0 = top).
    QString texto(int i) const;
    void setAlCambiar(std::function<void()> fn) { m_alCambiar = std::move(fn); }

private:
    void imprimir(const QString& texto, int32_t color);
    void agregar(const QString& parte, int32_t color);
    void nuevaLinea();

    QList<Linea> m_lineas;
    std::function<void()> m_alCambiar;
};
