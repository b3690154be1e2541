#include "operation/valornumerico.h"

#include "compat/trebuc/vbformat.h"

#include <charconv>
#include <cmath>

namespace {

double leer(const QString& texto, bool& valido) {
    valido = false;
    const QChar decimal = trebuc::Vb::separadorDecimal();
    const QChar miles = trebuc::Vb::separadorMiles();
    const QString s = texto.trimmed();
    QString limpio;
    int i = 0;
    if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) limpio.append(s.at(i++));
    // whole part: digits, thousands separators only between groups of three
    int enGrupo = 0, digitos = 0;
    bool agrupado = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c >= '0' && c <= '9') {
            limpio.append(c);
            ++enGrupo;
            ++digitos;
        } else if (c == miles && miles != decimal) {
            // The first group has one to three digits and later ones exactly three: with '.' for
            // thousands, 1.234.567 passes while 1234.567 and 1.23.456 are refused.
            if (enGrupo == 0 || (agrupado && enGrupo != 3) || (!agrupado && enGrupo > 3)) return 0;
            agrupado = true;
            enGrupo = 0;
        } else {
            break;
        }
    }
    if (agrupado && enGrupo != 3) return 0;
    if (i < s.size() && s.at(i) == decimal) {
        limpio.append('.');
        for (++i; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c < '0' || c > '9') return 0;
            limpio.append(c);
            ++digitos;
        }
    }
    // Digits on either side of the decimal separator count, so a lone sign or separator is
    // refused.
    if (i < s.size() || digitos == 0) return 0;
    bool ok = false;
    const double v = limpio.toDouble(&ok);
    valido = ok && std::isfinite(v);
    return valido ? v : 0;
}

} // namespace

double ValorNumerico(const QString& texto) {
    bool valido = false;
    return leer(texto, valido);
}

bool TextoNumerico(const QString& texto) {
    bool valido = false;
    leer(texto, valido);
    return valido;
}

QString TextoPeso(float peso) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float; 64
    // characters hold any float in fixed notation.
    const auto r = std::to_chars(buf, buf + sizeof buf, peso, std::chars_format::fixed);
    QString t = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    return t.replace('.', trebuc::Vb::separadorDecimal());
}
