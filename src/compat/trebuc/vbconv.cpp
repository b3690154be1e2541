/*
 * Converts between numbers and texts and rounds with VB's rules. Val is the lenient reader that
 * stops at the first character it can't use, while textoANumero refuses a text with anything
 * foreign in it. CInt and CLng round through roundHalfEven before checking the range. Nothing here
 * keeps state between calls.
 */
#include "compat/trebuc/vbconv.h"

#include "compat/trebuc/variant.h"

#include <cmath>
#include <limits>

namespace trebuc::Vb {

double Val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.append(c);
    // Reading stops at the first character that is no digit of the base, and after 16 digits.
    // "&H1F" gives 31; sixteen F digits give -1.
    if (s.startsWith("&H", Qt::CaseInsensitive) || s.startsWith("&O", Qt::CaseInsensitive)) {
        const int base = s.at(1).toUpper() == 'H' ? 16 : 8;
        // Unsigned, so that 16 hex digits wrap to a negative value as the runtime does.
        quint64 v = 0;
        int i = 2;
        for (; i < s.size() && i < 18; ++i) {
            const int d = s.at(i).isDigit() ? s.at(i).digitValue()
                          : (base == 16 && QString("ABCDEFabcdef").contains(s.at(i))) ? s.at(i).toUpper().unicode() - 'A' + 10
                                                                                      : -1;
            if (d < 0 || d >= base) break;
            v = v * base + static_cast<quint64>(d);
        }
        return static_cast<double>(static_cast<qint64>(v));
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) num.append(s.at(i++));
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            num.append(c);
            digits = true;
        } else if (c == '.' && !dot) {
            num.append(c);
            dot = true;
        } else {
            break;
        }
    }
    if (digits && i < s.size() && (s.at(i) == 'E' || s.at(i) == 'e' || s.at(i) == 'D' || s.at(i) == 'd')) {
        QString exp = "e";
        int j = i + 1;
        if (j < s.size() && (s.at(j) == '-' || s.at(j) == '+')) exp.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exp.append(s.at(j++));
            expDigits = true;
        }
        if (expDigits) num.append(exp);
    }
    if (!digits) return 0;
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0;
}

QString Str(double value, int significant) {
    if (value == 0) return QStringLiteral(" 0");
    QString t = QString::number(value, 'g', significant);
    if (t.contains('e')) {
        // VB writes exponents as E+NN
        const int e = t.indexOf('e');
        QString mant = t.left(e);
        const int ex = t.mid(e + 1).toInt();
        t = mant + (ex < 0 ? "E-" : "E+") + QString::number(std::abs(ex)).rightJustified(2, '0');
    }
    // The zero before the point is dropped: 0.5 gives " .5" and -0.5 gives "-.5". Format puts it
    // back for display.
    if (t.startsWith("0.")) t.remove(0, 1);
    else if (t.startsWith("-0.")) t.remove(1, 1);
    return value < 0 ? t : " " + t;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    // Relies on the thread's floating-point rounding mode; changing that mode would change CInt
    // and CLng too.
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    // Go through 15 significant digits, as VB does, so 1.005 rounds to 1.01 at two decimals.
    const QString s = QString::number(value, 'e', 14);
    // 1.005 is stored slightly below its value, and times 100 it can fall just under 100.5. The
    // second pass through 15 digits restores 100.5, which rounds to 101 and gives 1.01.
    const double exact = s.toDouble();
    const double scale = std::pow(10.0, decimals);
    const QString scaled = QString::number(exact * scale, 'e', 14);
    const double v = scaled.toDouble();
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return r / scale;
}

int16_t CInt(double value) {
    const double r = roundHalfEven(value);
    // The range is checked after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and raises. The negated test also catches NaN, which fails both comparisons.
    if (!(r >= -32768 && r <= 32767)) throw VbError(6, "Overflow");
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw VbError(6, "Overflow");
    return static_cast<int32_t>(r);
}

double textoANumero(const QString& text, bool* ok) {
    if (ok) *ok = false;
    QString s = text.trimmed();
    if (s.isEmpty()) return 0;
    const int lastDot = s.lastIndexOf('.'), lastComma = s.lastIndexOf(',');
    QChar dec;
    // A lone separator is the decimal one, a repeated one groups thousands: "1.234" is 1.234,
    // "1.234.567" is 1234567 and "1.234,5" is 1234.5. With dec left null, no separator is taken as
    // decimal.
    if (lastDot >= 0 && lastComma >= 0) dec = lastDot > lastComma ? '.' : ',';
    else if (lastDot >= 0 && s.count('.') == 1) dec = '.';
    else if (lastComma >= 0 && s.count(',') == 1) dec = ',';
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) out.append(c);
        else if ((c == '-' || c == '+') && i == 0) out.append(c);
        else if (c == dec && !dec.isNull()) {
            out.append('.');
            dec = QChar(); // only one
        } else if (c == '.' || c == ',') {
            continue; // thousands
        } else {
            return 0;
        }
    }
    // A sign or separators without digits get this far and fail here, leaving ok false.
    bool good = false;
    const double v = out.toDouble(&good);
    if (!good || !std::isfinite(v)) return 0;
    if (ok) *ok = true;
    return v;
}

} // namespace trebuc::Vb
