/*
 * Converts a one-decimal value between the text of its box and whole tenths, filters what may be
 * typed, and places the window.
 */
#include "dialogs/valormerma.h"

#include <algorithm>
#include <cstdlib>

namespace ValorMerma {

namespace {
bool digitos(const QString& t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

QString Texto(int16_t X, QChar separador) {
    // The sign is set apart because -5 / 10 is 0 and would lose it: -5 gives "-0.5".
    const int v = std::abs(int(X));
    const QString t = QString::number(v / 10) + separador + QString::number(v % 10);
    return X < 0 ? QStringLiteral("-") + t : t;
}

bool Validar(const QString& texto, QChar separador, int16_t& X) {
    const qsizetype punto = texto.indexOf(separador);
    QString entero = punto < 0 ? texto : texto.left(punto);
    QString decimales = punto < 0 ? QString() : texto.mid(punto + 1);
    if (!digitos(entero) || !digitos(decimales)) return false; // signs, letters, a second separator
    if (entero.isEmpty() && decimales.isEmpty()) return false; // no number at all
    // Zeros at the end carry no value, so "2.50" passes as 2.5.
    while (decimales.endsWith(u'0'))
        decimales.chop(1);
    if (decimales.size() > 1) return false; // a second decimal
    // Leading zeros go before the length test, so "007" is 7. A lone "0" becomes empty, which
    // toInt reads as 0.
    while (entero.startsWith(u'0'))
        entero.remove(0, 1);
    if (entero.size() > 2) return false;
    // "12.3" gives 123 and ".5" gives 5.
    const int decimas = entero.toInt() * 10 + (decimales.isEmpty() ? 0 : decimales.toInt());
    if (decimas > kMaximo) return false;
    X = static_cast<int16_t>(decimas);
    return true;
}

// Characters only, not their order; Validar judges the whole text.
bool Permitido(const QString& texto, QChar separador) {
    return std::all_of(texto.begin(), texto.end(),
                       [separador](QChar c) { return (c >= u'0' && c <= u'9') || c == separador; });
}

QPoint Sitio(const QRect& pantalla, const QSize& ventana, int altoPanelBase) {
    return QPoint(pantalla.x() + pantalla.width() - ventana.width(),
                  pantalla.y() + pantalla.height() - ventana.height() - altoPanelBase);
}

} // namespace ValorMerma
