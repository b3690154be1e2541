/*
 * Converts between frame characters and line bytes through code page 1252, and reads weight texts
 * by a fixed rule. EsNumerico judges the whole text, while ValorNumerico takes the number at its
 * start and gives 0 when there is none, so a caller that must tell zero from no number tests
 * first. Nothing here keeps state between calls.
 */
#include "devices/drivers/tramas.h"

#include "compat/trebuc/codec1252.h"

#include <QByteArray>
#include <cmath>

namespace Tramas {

int Codigo(QChar c) {
    const int b = trebuc::Cp1252::fromUnicode(c);
    return b < 0 ? '?' : b;
}

// Only the low eight bits count: 0x141 gives the same character as 0x41.
QChar Caracter(int codigo) { return trebuc::Cp1252::toUnicode(static_cast<unsigned char>(codigo & 0xFF)); }

int Xor(const QString& s) {
    int x = 0;
    for (QChar c : s) x ^= Codigo(c);
    return x;
}

static bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool EsNumerico(const QString& texto, bool comaDecimal) {
    // blanks are spaces only: the value below skips nothing else
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    const QString t = texto.mid(inicio, fin - inicio);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) ++i;
    bool digitos = false, separador = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (esDigito(c)) {
            digitos = true;
        } else if ((c == QLatin1Char('.') || (comaDecimal && c == QLatin1Char(','))) && !separador) {
            separador = true;
        } else {
            return false;
        }
    }
    // At least one digit is required: ".5" and "5." pass, a lone sign or point does not.
    return digitos;
}

double ValorNumerico(const QString& texto, bool comaDecimal) {
    // Blanks inside the number go too: "- 12,5kg" becomes "-12,5kg" and gives -12.5 with
    // comaDecimal, but -12 without it, where the comma ends the number.
    const QString t = SinBlancos(texto);
    QByteArray numero;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) numero += char(t.at(i++).unicode());
    bool digitos = false, punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (esDigito(c)) {
            numero += char(c.unicode());
            digitos = true;
        } else if ((c == QLatin1Char('.') || (comaDecimal && c == QLatin1Char(','))) && !punto) {
            numero += '.';
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0.0;
    bool ok = false;
    const double v = numero.toDouble(&ok); // the C locale: the same on every machine
    return ok && std::isfinite(v) ? v : 0.0;
}

QString SinBlancos(const QString& texto) {
    QString s = texto;
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace Tramas
