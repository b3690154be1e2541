/*
 * Shows line traffic in a fixed-size window with one live instance. Mostrar creates it and the
 * constructor installs it as the traffic monitor; each write goes to the text buffer, whose change
 * callback asks for a repaint of the text area. Closing detaches the monitor, releases any lines
 * held open and forgets the instance, in that order, before Qt deletes the window.
 */
#include "devices/forms/visor.h"

#include "compat/fonts/fixedpitch.h"
#include "devices/escuchalineas.h"
#include "devices/reservadispositivos.h"
#include "ui/toolkit/disenotwips.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace {
// The pointer turns null by itself if the window is destroyed by any other route than closing.
QPointer<Visor>& instancia() {
    static QPointer<Visor> v;
    return v;
}

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor color(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

Visor* Visor::Instancia() { return instancia().data(); }

Visor* Visor::Mostrar() {
    if (!instancia()) instancia() = new Visor();
    instancia()->show();
    instancia()->activateWindow();
    return instancia().data();
}

void Visor::Descargar() {
    if (instancia()) instancia()->close();
}

Visor::Visor() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visor"));

    m_fuente = FixedPitch::Font(QStringLiteral("Courier New"), 10);
    const QFontMetrics fm(m_fuente);
    // The column width comes from one letter, which holds for the whole text only because the font
    // has a fixed pitch.
    m_anchoCaracter = std::max(1, fm.horizontalAdvance(QLatin1Char('W')));
    m_altoLinea = std::max(1, fm.height());
    m_ascenso = fm.ascent();

    // The area sits one character in from the left and the top: 120 characters by 40 lines.
    m_base = QRect(m_anchoCaracter, m_anchoCaracter, MonitorText::Columnas * m_anchoCaracter + 2,
                   MonitorText::Lineas * m_altoLinea + 2);
    setFixedSize(m_base.width() + 2 * m_anchoCaracter + 8, m_base.height() + 2 * m_anchoCaracter);

    m_texto.setAlCambiar([this] { update(m_base); });
    TrafficMonitor::install(this);
    Utilidades::ModoVentana(this, 1);
}

// Repeats the release done on closing, for a window destroyed without a close event.
Visor::~Visor() {
    TrafficMonitor::uninstall(this);
    m_escucha.reset();
}

void Visor::EscucharLineas() {
    // A second call keeps the existing holder, so the lines are not opened twice.
    if (!m_escucha) m_escucha = std::make_unique<EscuchaLineas>(ReservaDispositivos::actual());
}

QList<int16_t> Visor::LineasEscuchadas() const {
    return m_escucha ? m_escucha->Lineas() : QList<int16_t>();
}

// Unloading: from here on writes are ignored, and the next Mostrar loads a fresh window.
void Visor::closeEvent(QCloseEvent* event) {
    TrafficMonitor::uninstall(this);
    m_escucha.reset();
    // Deletion on close is deferred, so the pointer would still be set for a while. Without this,
    // a Mostrar in between would bring back a window about to be deleted.
    if (instancia() == this) instancia() = nullptr;
    QWidget::closeEvent(event);
}

void Visor::DisplayTransmitido(const QString& str) { m_texto.DisplayTransmitido(str); }
void Visor::DisplayRecibido(const QString& str) { m_texto.DisplayRecibido(str); }
void Visor::Display(const QString& str, int32_t c) { m_texto.Display(str, c); }
void Visor::DisplayCrLf(const QString& str, int32_t c) { m_texto.DisplayCrLf(str, c); }

void Visor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(m_base, Qt::black);
    p.setFont(m_fuente);
    const auto& lineas = m_texto.lineas();
    for (int i = 0; i < lineas.size(); ++i) {
        int x = m_base.left() + 1;
        // drawText takes the baseline, hence the ascent. With a line height of 16 and an ascent of
        // 12, row 2 is drawn 45 pixels below the top of the area.
        const int y = m_base.top() + 1 + i * m_altoLinea + m_ascenso;
        for (const MonitorText::Tramo& t : lineas[i]) {
            p.setPen(color(t.color));
            p.drawText(x, y, t.texto);
            // Advances by character count instead of measuring, so runs of different colours stay
            // on the column grid.
            x += t.texto.size() * m_anchoCaracter;
        }
    }
}
