/*
 * Turns a value into text under a VB format pattern. Format splits the pattern into sections,
 * deals with Null, and then chooses between filling a text, writing a date and writing a number.
 * Numbers are rounded by digitsOf and laid out by formatNumber from a list of tokens; the sign is
 * left to Format. The decimal and thousands separators are state shared by the whole program, so
 * setSeparadores affects later calls everywhere.
 */
#include "compat/trebuc/vbformat.h"

#include "compat/trebuc/vbconv.h"

#include <QLocale>
#include <cmath>

namespace trebuc::Vb {

namespace {
// These are the characters written in the result. Patterns keep "." and "," for the point and the
// grouping whatever is set here.
QChar g_decimal = '.';
QChar g_miles = ',';

// Splits a pattern into its ";" sections, leaving quoted text and escapes alone.
QStringList sections(const QString& p) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == '"') quoted = !quoted;
        // The backslash is kept with its character because each section is parsed again later;
        // without it an escaped "0" would become a placeholder.
        if (c == '\\' && i + 1 < p.size()) {
            cur.append(c);
            cur.append(p.at(++i));
            continue;
        }
        if (c == ';' && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur.append(c);
        }
    }
    // The last section is added even when empty, so the list has at least one entry and Format can
    // read sec[0] unchecked.
    out << cur;
    return out;
}

// Whichever comes first decides: an unquoted date letter makes a date pattern, a digit placeholder
// a number pattern. So "dd/mm/yy" is a date, but "0 m" is a number followed by a literal.
bool isDatePattern(const QString& p) {
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i).toLower();
        if (p.at(i) == '"') quoted = !quoted;
        if (quoted) continue;
        if (p.at(i) == '\\') { ++i; continue; }
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') return true;
        if (c == '0' || c == '#') return false;
    }
    return false;
}

// Decimal digits of |value| rounded half away from zero to `decimals` places,
// through 15 significant digits as VB does.
void digitsOf(double value, int decimals, QString& intPart, QString& fracPart) {
    // The sign is dropped here, and Format puts it back where needed.
    const double r = roundHalfAway(std::fabs(value), decimals);
    QString s = QString::number(r, 'f', decimals);
    const int dot = s.indexOf('.');
    intPart = dot < 0 ? s : s.left(dot);
    fracPart = dot < 0 ? QString() : s.mid(dot + 1);
    // A zero whole part becomes empty so that the pattern decides whether it shows: 0.5 is ".5"
    // under "#.#" and "0.5" under "0.0".
    if (intPart == "0") intPart.clear();
}

struct Token {
    enum Kind { Literal, Digit0, DigitHash, Point, Comma, Percent } kind;
    QChar ch;
};

QList<Token> tokenize(const QString& p) {
    QList<Token> out;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        // Quoted text becomes one literal per character, so a "0" or "%" inside it has no special
        // meaning. A quote that is never closed runs to the end of the pattern.
        if (c == '"') {
            int j = i + 1;
            while (j < p.size() && p.at(j) != '"') out.append({Token::Literal, p.at(j++)});
            i = j;
        } else if (c == '\\' && i + 1 < p.size()) {
            out.append({Token::Literal, p.at(++i)});
        } else if (c == '0') out.append({Token::Digit0, c});
        else if (c == '#') out.append({Token::DigitHash, c});
        else if (c == '.') out.append({Token::Point, c});
        else if (c == ',') out.append({Token::Comma, c});
        else if (c == '%') out.append({Token::Percent, c});
        else out.append({Token::Literal, c});
    }
    return out;
}

// A first pass finds where the digit block starts and ends, a second counts its placeholders. The
// rounded digits are then fitted to those counts and put between the literals around the block.
QString formatNumber(double value, const QString& pattern) {
    const QList<Token> toks = tokenize(pattern);
    int firstDigit = -1, lastDigit = -1, point = -1;
    bool grouping = false, percent = false;
    for (int i = 0; i < toks.size(); ++i) {
        const auto k = toks[i].kind;
        if (k == Token::Digit0 || k == Token::DigitHash) {
            if (firstDigit < 0) firstDigit = i;
            lastDigit = i;
        } else if (k == Token::Point && point < 0) {
            point = i;
            // The point can open or close the block, so ".00" and "#." work though one side has no
            // digit placeholder.
            if (firstDigit < 0) firstDigit = i;
            lastDigit = std::max(lastDigit, i);
        } else if (k == Token::Percent) percent = true;
    }
    // Scaling comes before rounding, so the decimals apply to the percentage: 0.256 under "0.0%"
    // gives "25.6%".
    if (percent) value *= 100;
    if (firstDigit < 0) { // no placeholder: the pattern is all literal
        QString out;
        for (const Token& t : toks) out.append(t.ch);
        return out;
    }
    int intZeros = 0, intSlots = 0, fracZeros = 0, fracSlots = 0;
    for (int i = firstDigit; i <= lastDigit; ++i) {
        const auto k = toks[i].kind;
        const bool digit = k == Token::Digit0 || k == Token::DigitHash;
        if (point < 0 || i < point) {
            if (digit) {
                ++intSlots;
                // Once a "0" has appeared, each later whole placeholder forces a digit, even "#":
                // "#,##0" needs one digit, "0##" three.
                if (k == Token::Digit0 || intZeros > 0) ++intZeros; // zeros count from the first "0" on
            }
            // A comma counts only between the ends of the block and before the point; its exact
            // place doesn't matter, as groups are always of three.
            if (k == Token::Comma) grouping = true;
        } else if (i > point && digit) {
            ++fracSlots;
            // Digits up to the last "0" are kept even when zero: "0.0#" sets this to 1, so 2.5 is
            // rounded to "50" in the fraction and trimmed to "5".
            if (k == Token::Digit0) fracZeros = fracSlots;
        }
    }
    QString ip, fp;
    digitsOf(value, fracSlots, ip, fp);
    // optional fraction digits: drop trailing zeros beyond the last "0" placeholder
    while (fp.size() > fracZeros && fp.endsWith('0')) fp.chop(1);
    while (ip.size() < intZeros) ip.prepend('0');
    // Grouping follows the zero padding so that added zeros are grouped as well: 12 under "0,000"
    // becomes "0012" and then "0,012".
    if (grouping && ip.size() > 3) {
        QString g;
        for (int i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0) g.append(g_miles);
            g.append(ip.at(i));
        }
        ip = g;
    }
    // Commas outside the digit block are not copied to the result. A percent sign is, on either
    // side.
    QString out;
    for (int i = 0; i < firstDigit; ++i)
        if (toks[i].kind == Token::Literal || toks[i].kind == Token::Percent) out.append(toks[i].ch);
    out += ip;
    if (point >= 0) { // VB keeps the point even with no digit after it ("#." of 5 is "5.")
        out.append(g_decimal);
        out += fp;
    }
    // literals inside the digit block keep their place after the number (e.g. "0.00 kg")
    for (int i = firstDigit; i <= lastDigit; ++i)
        if (toks[i].kind == Token::Literal) out.append(toks[i].ch);
    for (int i = lastDigit + 1; i < toks.size(); ++i)
        if (toks[i].kind == Token::Literal || toks[i].kind == Token::Percent) out.append(toks[i].ch);
    return out;
}

// A text pattern has a character placeholder ("@" a character or a blank, "&" a character
// or nothing) outside quotes.
bool isTextPattern(const QString& p) {
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        if (p.at(i) == '"') quoted = !quoted;
        if (quoted) continue;
        if (p.at(i) == '\\') { ++i; continue; }
        if (p.at(i) == '@' || p.at(i) == '&') return true;
    }
    return false;
}

// Fills the placeholders from the right (from the left after "!"); characters beyond the
// placeholders go before the first one (after the last one with "!"). "<" and ">" shift case.
QString formatText(QString text, const QString& p) {
    // text is taken by value because "<" and ">" change its case here; the last of them wins
    // wherever it stands in the pattern.
    bool leftToRight = false;
    QList<Token> toks; // Literal, or Digit0 for "@" and DigitHash for "&"
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == '"') {
            int j = i + 1;
            while (j < p.size() && p.at(j) != '"') toks.append({Token::Literal, p.at(j++)});
            i = j;
        } else if (c == '\\' && i + 1 < p.size()) {
            toks.append({Token::Literal, p.at(++i)});
        } else if (c == '@') toks.append({Token::Digit0, c});
        else if (c == '&') toks.append({Token::DigitHash, c});
        else if (c == '<') text = text.toLower();
        else if (c == '>') text = text.toUpper();
        else if (c == '!') leftToRight = true;
        else toks.append({Token::Literal, c});
    }
    // One slot per token. An "&" that gets no character leaves its slot empty and so vanishes,
    // while "@" leaves a blank.
    QStringList parts(toks.size());
    int first = -1, last = -1;
    for (int i = 0; i < toks.size(); ++i)
        if (toks[i].kind != Token::Literal) {
            if (first < 0) first = i;
            last = i;
        }
    // From the left, "1234" under "!@@-@@@" gives "12-34 ", with the blank at the end.
    if (leftToRight) {
        int k = 0;
        for (int i = 0; i < toks.size(); ++i) {
            if (toks[i].kind == Token::Literal) parts[i] = toks[i].ch;
            else if (k < text.size()) parts[i] = text.at(k++);
            else if (toks[i].kind == Token::Digit0) parts[i] = QStringLiteral(" ");
        }
        if (last >= 0) parts[last] += text.mid(k);
    } else {
        // From the right, "1234" under "@@-@@@" gives " 1-234". A text longer than its
        // placeholders isn't cut: "12345" under "@@" puts "123" before the first one.
        int k = text.size();
        for (int i = toks.size() - 1; i >= 0; --i) {
            if (toks[i].kind == Token::Literal) parts[i] = toks[i].ch;
            else if (k > 0) parts[i] = text.at(--k);
            else if (toks[i].kind == Token::Digit0) parts[i] = QStringLiteral(" ");
        }
        if (first >= 0) parts[first].prepend(text.left(k));
    }
    return parts.join(QString());
}

// Expects a valid date, since the weekday and month numbers index the name tables.
QString formatDate(const QDateTime& dt, const QString& p) {
    static const char* diasCortos[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
    static const char* dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    static const char* mesesCortos[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    static const char* meses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                  "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    // Settles whether "m" means month or minute. Literals such as ":" leave it set, so 5/3/2024
    // 14:07 under "dd/mm/yyyy hh:mm" gives "05/03/2024 14:07".
    bool lastWasHour = false;
    // Looked up beforehand because the hour usually stands before the marker and must already be
    // on the 12-hour clock: 14:07 under "h:mm AM/PM" gives "2:07 PM".
    bool ampm = p.contains("AM/PM", Qt::CaseInsensitive);
    // Counts how often a letter repeats from i on, in either case. c must be lower case; the count
    // is then at least 1, so the main loop moves forward.
    auto run = [&](int i, QChar c) {
        int n = 0;
        while (i + n < p.size() && p.at(i + n).toLower() == c) ++n;
        return n;
    };
    for (int i = 0; i < p.size();) {
        const QChar c = p.at(i);
        const QChar l = c.toLower();
        if (c == '"') {
            int j = i + 1;
            while (j < p.size() && p.at(j) != '"') out.append(p.at(j++));
            i = j + 1;
            continue;
        }
        if (c == '\\' && i + 1 < p.size()) {
            out.append(p.at(i + 1));
            i += 2;
            continue;
        }
        // Tested before the single letters, or the "M" in the marker would be read as a month or a
        // minute.
        if (p.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        const int n = run(i, l);
        if (l == 'd') {
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += QString::number(d.day()).rightJustified(2, '0');
            else if (n == 3) out += QString::fromUtf8(diasCortos[d.dayOfWeek() - 1]);
            else out += QString::fromUtf8(dias[d.dayOfWeek() - 1]);
            lastWasHour = false;
        } else if (l == 'm') {
            // Three or more letters mean the month name even after an hour.
            if (lastWasHour && n <= 2) { // minutes right after an hour
                out += n == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, '0');
            } else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += QString::number(d.month()).rightJustified(2, '0');
            else if (n == 3) out += QString::fromUtf8(mesesCortos[d.month() - 1]);
            else out += QString::fromUtf8(meses[d.month() - 1]);
            lastWasHour = false;
        } else if (l == 'y') {
            // One or two letters give two digits, more give four: 2007 is "07" or "2007".
            if (n <= 2) out += QString::number(d.year() % 100).rightJustified(2, '0');
            else out += QString::number(d.year()).rightJustified(4, '0');
            lastWasHour = false;
        } else if (l == 'h') {
            int h = t.hour();
            // Midnight and noon both show as 12, since hour 0 doesn't exist on this clock.
            if (ampm) h = h % 12 == 0 ? 12 : h % 12;
            out += n == 1 ? QString::number(h) : QString::number(h).rightJustified(2, '0');
            lastWasHour = true;
        } else if (l == 'n') {
            out += n == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, '0');
            lastWasHour = false;
        } else if (l == 's') {
            out += n == 1 ? QString::number(t.second()) : QString::number(t.second()).rightJustified(2, '0');
            lastWasHour = false;
        } else {
            out.append(c);
            i += 1;
            continue;
        }
        i += n;
    }
    return out;
}
} // namespace

// Numbers formatted from now on use these characters. Reading is unaffected, as textoANumero
// accepts both "." and "," under its own rules.
void setSeparadores(QChar decimal, QChar miles) {
    g_decimal = decimal;
    g_miles = miles;
}
QChar separadorDecimal() { return g_decimal; }
QChar separadorMiles() { return g_miles; }

QString Format(const Variant& value, const QString& pattern) {
    const QStringList sec = sections(pattern);
    // Null is settled first because the conversions below would raise error 94. It shows the
    // fourth section, formatted with 0, or nothing when there is none.
    if (value.isNull()) return sec.size() >= 4 ? formatNumber(0, sec[3]) : QString();
    if (isTextPattern(sec[0])) {
        // the value's plain text fills the placeholders; the second section serves the empty text
        const QString text = Format(value);
        if (text.isEmpty() && sec.size() >= 2) return formatText(text, sec[1]);
        return formatText(text, sec[0]);
    }
    if (pattern.isEmpty()) {
        if (value.isEmpty()) return QString();
        // A Boolean is left out although it counts as numeric, so it shows as "True" or "False"
        // and not as -1 or 0.
        if (value.isNumeric() && value.type() != Variant::Type::Boolean) {
            QString t = Str(value.toDouble(), value.type() == Variant::Type::Single ? 7 : 15).trimmed();
            // Str leaves out the zero before the point; it is put back here, so -0.5 comes as
            // "-.5" and shows as "-0.5".
            if (t.startsWith('.')) t.prepend('0');
            if (t.startsWith("-.")) t.insert(1, '0');
            return t.replace('.', g_decimal);
        }
        return value.toString();
    }
    // A number under a date pattern is read as days from day zero: 1.5 is 31/12/1899 12:00. Empty
    // counts as day zero itself. A date under a number pattern goes on below and is formatted as
    // its day number.
    if (value.type() == Variant::Type::Date || (isDatePattern(sec[0]) && value.type() != Variant::Type::String)) {
        if (isDatePattern(sec[0])) return formatDate(value.toDate(), sec[0]);
    }
    double v = 0;
    if (value.type() == Variant::Type::String) {
        bool ok = false;
        // A text is tried as a number first. "05/03/2024" fails because of the slashes and then
        // gets its chance as a date.
        v = textoANumero(value.toString(), &ok);
        if (!ok) {
            if (isDatePattern(sec[0])) {
                try {
                    return formatDate(value.toDate(), sec[0]);
                } catch (const VbError&) {
                }
            }
            // A text that reads neither way is returned unchanged instead of raising a type
            // mismatch.
            return value.toString();
        }
    } else if (!value.isEmpty()) {
        v = value.type() == Variant::Type::Date ? toOADate(value.toDate()) : value.toDouble();
    }
    // The choice looks at the value before rounding, so 0.001 under "0.00" still uses the first
    // section. An empty section falls back to the first as well.
    if (v == 0 && sec.size() >= 3 && !sec[2].isEmpty()) return formatNumber(0, sec[2]);
    // The sign is removed because the second section brings its own marks: -5 under "0;(0)" gives
    // "(5)".
    if (v < 0 && sec.size() >= 2 && !sec[1].isEmpty()) return formatNumber(-v, sec[1]);
    // formatNumber writes no sign, so a negative value gets its minus below, in front of any
    // leading literal: -1.5 under "0.00" gives "-1.50", but -0.001 gives "0.00".
    const QString s = formatNumber(v, sec[0]);
    if (v < 0) {
        // no minus sign when the rounded value shows no digit other than zero
        bool nonZero = false;
        for (QChar c : s)
            if (c.isDigit() && c != '0') nonZero = true;
        return nonZero ? "-" + s : s;
    }
    return s;
}

} // namespace trebuc::Vb
