#pragma once
// The traffic monitor window: what the lines send and receive, as coloured scrolling text.
// One window for the whole program; while it is not loaded every write is ignored.
#include "devices/monitortext.h"

#include <QFont>
#include <QWidget>
#include <memory>

class EscuchaLineas;

class Visor : public QWidget, public TrafficMonitor {
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static Visor* Instancia();
    // Loads the window when it is not loaded and shows it.
    static Visor* Mostrar();
    // Unloads the window when it is loaded.
    static void Descargar();
    // Holds the configured indicators' lines open until the window unloads, so their traffic
    // shows while no device uses them (the service portal).
    void EscucharLineas();
    // The lines held open by EscucharLineas.
    QList<int16_t> LineasEscuchadas() const;

    ~Visor() override;

    void DisplayTransmitido(const QString& str) override;
    void DisplayRecibido(const QString& str) override;
    void Display(const QString& str, int32_t color = 0) override;
    void DisplayCrLf(const QString& str, int32_t color = 0) override;

    const MonitorText& Texto() const { return m_texto; }
    // The text area, in the window's pixels.
    QRect Base() const { return m_base; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Visor();

    MonitorText m_texto;
    std::unique_ptr<EscuchaLineas> m_escucha;
    QFont m_fuente;
    int m_anchoCaracter = 8;
    int m_altoLinea = 16;
    int m_ascenso = 12;
    QRect m_base;
};
