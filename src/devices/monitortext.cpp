/*
 * Keeps the monitor's text as a fixed number of lines, each a list of coloured runs. Every write
 * turns its data into printable text, splits it at line breaks and adds the pieces to the last
 * line, so text enters at the bottom and scrolls up. The change callback runs once per write,
 * after all its pieces are in.
 */
#include "devices/monitortext.h"

#include "compat/trebuc/codec1252.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr int32_t kBlanco = TrafficMonitor::Rgb(255, 255, 255);
} // namespace

MonitorText::MonitorText() {
    // Starts full of blank lines; nuevaLinea removes one for each it adds, so the count stays
    // constant and last() is valid.
    for (int i = 0; i < Lineas; ++i) m_lineas.append(Linea());
}

QString MonitorText::Visible(const QString& str) {
    QString out;
    out.reserve(str.size());
    for (const QChar c : str) {
        const int byte = trebuc::Cp1252::fromUnicode(c);
        const int code = byte >= 0 ? byte : c.unicode();
        // A carriage return becomes "{13}", so data cannot break a line by itself. The brace, code
        // 123, is also written as a number and cannot be confused with these marks.
        if (code < 32 || code > 122)
            out += QLatin1Char('{') + QString::number(code) + QLatin1Char('}');
        else
            out += c;
    }
    return out;
}

void MonitorText::DisplayTransmitido(const QString& str) {
    // The breaks on both sides put sent text on a line of its own, while received text continues
    // the current line.
    imprimir(kCrLf + Visible(str) + kCrLf, Rgb(128, 255, 128));
}

void MonitorText::DisplayRecibido(const QString& str) { imprimir(Visible(str), Rgb(255, 128, 255)); }

void MonitorText::Display(const QString& str, int32_t color) { imprimir(Visible(str), color); }

void MonitorText::DisplayCrLf(const QString& str, int32_t color) { imprimir(Visible(str) + kCrLf, color); }

QString MonitorText::texto(int i) const {
    QString t;
    if (i < 0 || i >= m_lineas.size()) return t;
    for (const Tramo& tramo : m_lineas[i]) t += tramo.texto;
    return t;
}

void MonitorText::imprimir(const QString& texto, int32_t color) {
    // Only the colours of the program's palette; 0 and system colours print white.
    const int32_t c = color <= 0 || color > 0xFFFFFF ? kBlanco : color;
    const QStringList partes = texto.split(kCrLf);
    for (qsizetype i = 0; i < partes.size(); ++i) {
        agregar(partes[i], c);
        // No break follows the last piece: "A" and a line break split into "A" and "", which gives
        // one new line.
        if (i + 1 < partes.size()) nuevaLinea();
    }
    if (m_alCambiar) m_alCambiar();
}

void MonitorText::agregar(const QString& parte, int32_t color) {
    Linea& linea = m_lineas.last();
    qsizetype usadas = 0;
    for (const Tramo& t : linea) usadas += t.texto.size();
    // Text past the last column is dropped, not wrapped: with 115 of 120 columns used, a piece of
    // 10 keeps 5.
    const QString cabe = parte.left(std::max<qsizetype>(0, Columnas - usadas));
    if (cabe.isEmpty()) return;
    // Joining pieces of the same colour keeps the number of runs to draw small.
    if (!linea.isEmpty() && linea.last().color == color)
        linea.last().texto += cabe;
    else
        linea.append(Tramo{cabe, color});
}

void MonitorText::nuevaLinea() {
    m_lineas.removeFirst();
    m_lineas.append(Linea());
}
