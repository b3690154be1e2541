#pragma once
// The shrinkage typed in its own small window: a value with one decimal, kept as tenths (the
// value times 10, at most 999, that is 99.9), read and shown with the program's decimal
// separator.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

namespace ValorMerma {

constexpr int16_t kMaximo = 999;

// X tenths as the box shows them: "#0.0" ("2.5", "0.0", "12,3" with a decimal comma).
QString Texto(int16_t X, QChar separador);
// The box's text as tenths: digits with at most one significant decimal after the separator,
// 0 to 99.9. X is written only when the text is valid.
bool Validar(const QString& texto, QChar separador, int16_t& X);
// Only digits and the separator: what may be typed or pasted into the box.
bool Permitido(const QString& texto, QChar separador);
// Top-left corner of the window: against the right edge of the screen, its bottom on the top
// of the operating screen's base panel.
QPoint Sitio(const QRect& pantalla, const QSize& ventana, int altoPanelBase);

} // namespace ValorMerma
