/*
 * Turns Jet SQL into SQLite SQL in one left-to-right scan, without parsing the grammar: translate
 * copies names and comments and replaces words, operators and literals where it meets them. Format
 * calls go to nativeDateFormat, which calls translate again for its value argument; when it
 * declines, the call is kept as a call. The scanners share skipQuoted, so they agree on where a
 * string or a bracketed name ends. topWords serves isPlainSelect, which judges a statement by its
 * words outside parentheses.
 */
#include "compat/dao/jetsql.h"

#include "compat/dao/daoerror.h"
#include "compat/dao/jetvalue.h"

#include <QRegularExpression>
#include <QStringList>

namespace dao {

namespace {

// '$' belongs to a word here, though isValidName refuses it in a name.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// "#m/d/yyyy[ h:nn[:ss][ AM|PM]]#", "#yyyy-mm-dd[ hh:nn[:ss]]#" or "#h:nn[:ss]#".
bool parseDateLiteral(const QString& body, QDateTime& out) {
    static const QRegularExpression us(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression timeOnly(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)"));
    // A literal with only a time keeps 30 December 1899, day zero of OLE Automation dates: #6:30
    // PM# becomes 1899-12-30 18:30:00.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    QString ampm;
    if (auto m = us.match(body); m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // Two-digit years split at 30: 29 is 2029, 30 is 1930.
        if (m.captured(3).size() <= 2) y += y < 30 ? 2000 : 1900;
        // Groups that the text leaves out capture an empty string, whose toInt is 0, so a date
        // alone gets midnight.
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
        ampm = m.captured(7);
    } else if (auto m2 = iso.match(body); m2.hasMatch()) {
        y = m2.captured(1).toInt();
        mo = m2.captured(2).toInt();
        d = m2.captured(3).toInt();
        h = m2.captured(4).toInt();
        mi = m2.captured(5).toInt();
        s = m2.captured(6).toInt();
    } else if (auto m3 = timeOnly.match(body); m3.hasMatch()) {
        h = m3.captured(1).toInt();
        mi = m3.captured(2).toInt();
        s = m3.captured(3).toInt();
        ampm = m3.captured(4);
    } else {
        return false;
    }
    if (!ampm.isEmpty()) {
        // AM and PM need an hour from 1 to 12. Taking h % 12 first turns 12 into 0: 12 AM is 0, 12
        // PM is 12, 3 PM is 15.
        if (h < 1 || h > 12) return false;
        const bool pm = ampm.startsWith('p', Qt::CaseInsensitive);
        h = h % 12 + (pm ? 12 : 0);
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    // The patterns only count digits, so 2/30/2023 or 25:00 gets this far and is refused here.
    if (!date.isValid() || !time.isValid()) return false;
    out = QDateTime(date, time, Qt::UTC);
    return true;
}

// A bracketed name ends at its first "]", with no doubling. Without a closing character the result
// is s.size(), so the callers' loops still end.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar close) {
    // i is on the opening character; returns the index after the closing one (doubled
    // closing characters stand for one).
    ++i;
    while (i < s.size()) {
        if (s[i] == close) {
            if (close != ']' && i + 1 < s.size() && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

qsizetype nextNonBlank(const QString& s, qsizetype i) {
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

// Top-level words of a statement (outside strings, identifiers in quotes and comments).
QStringList topWords(const QString& s) {
    // Words are listed in capitals, so callers compare with capitals only. Words inside
    // parentheses are passed over: SELECT a FROM (SELECT DISTINCT b FROM t) gives SELECT, A, FROM.
    QStringList words;
    qsizetype i = 0;
    int depth = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == '\'' || c == '"' || c == '`') { i = skipQuoted(s, i, c); continue; }
        if (c == '[') { i = skipQuoted(s, i, QChar(']')); continue; }
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? s.size() : e + 2;
            continue;
        }
        if (c == '(') { ++depth; ++i; continue; }
        if (c == ')') { --depth; ++i; continue; }
        if (isWordChar(c)) {
            const qsizetype st = i;
            while (i < s.size() && isWordChar(s[i])) ++i;
            if (depth == 0) words << s.mid(st, i - st).toUpper();
            continue;
        }
        ++i;
    }
    return words;
}

// Format(x, 'pattern') with a date pattern made of dd, mm, yy, yyyy, hh, nn, ss and the
// separators / : - . , and blank becomes SQLite's own date functions, so that a stored query
// gives the same texts when the file is opened by SQLite alone (whose format() is printf).
// Dates are stored as ISO text; a text that is no date comes out as it is, as Format gives it.
// Any other pattern stays a call to the function the layer registers.
bool nativeDatePattern(const QString& pattern, QStringList& terms) {
    QString run; // strftime codes not yet closed into a term
    bool lastWasHour = false;
    // %X stays in the term as a placeholder for the value, since arg() replaces only numbered
    // markers such as %1.
    auto flush = [&] {
        if (!run.isEmpty()) terms << QStringLiteral("strftime('%1', %X)").arg(run);
        run.clear();
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        // Separators leave lastWasHour alone, so that the mm in hh:mm still counts as minutes.
        // Quotes and percent signs are not in the list, so a pattern holding one is refused and
        // cannot disturb the strftime literal.
        if (QStringLiteral("/:-., ").contains(c)) {
            run += c;
            ++i;
            continue;
        }
        qsizetype n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n;
        i += n;
        const bool hour = c == 'h';
        if (c == 'y' && n == 2) {
            flush();
            // yy is cut from the four-digit year as a term of its own: dd/mm/yy becomes
            // strftime('%d/%m/', %X) || substr(strftime('%Y', %X), 3, 2).
            terms << QStringLiteral("substr(strftime('%Y', %X), 3, 2)");
        } else if (n != 2 && !(c == 'y' && n == 4)) {
            // Runs of another length, such as d or mmm, have no code here. terms may already hold
            // pieces by then; the caller drops them.
            return false;
        } else if (c == 'd') run += QStringLiteral("%d");
        else if (c == 'm') run += lastWasHour ? QStringLiteral("%M") : QStringLiteral("%m"); // minutes after an hour
        else if (c == 'y') run += QStringLiteral("%Y");
        else if (hour) run += QStringLiteral("%H");
        else if (c == 'n') run += QStringLiteral("%M");
        else if (c == 's') run += QStringLiteral("%S");
        else return false;
        // A letter run other than hh clears the flag: in hh:mm dd/mm the first mm is minutes and
        // the second the month.
        lastWasHour = hour;
    }
    flush();
    return !terms.isEmpty();
}

// s[open] is the "(" of a Format call. When its pattern is a literal date pattern, sets `sql`
// to the native expression and returns the index after the ")"; else returns -1.
qsizetype nativeDateFormat(const QString& s, qsizetype open, QString& sql) {
    QList<qsizetype> commas;
    qsizetype i = open + 1;
    int depth = 0;
    for (;;) {
        if (i >= s.size()) return -1;
        const QChar c = s[i];
        if (c == '\'' || c == '"' || c == '`') { i = skipQuoted(s, i, c); continue; }
        if (c == '[') { i = skipQuoted(s, i, QChar(']')); continue; }
        // The ")" that meets depth 0 closes Format itself. Commas count only at depth 0, so those
        // of a nested call do not split the arguments.
        if (c == '(') ++depth;
        else if (c == ')' && depth-- == 0) break;
        else if (c == ',' && depth == 0) commas << i;
        ++i;
    }
    if (commas.size() != 1) return -1;
    const QString value = s.mid(open + 1, commas[0] - open - 1).trimmed();
    const QString literal = s.mid(commas[0] + 1, i - commas[0] - 1).trimmed();
    if (value.isEmpty() || literal.size() < 2) return -1;
    const QChar quote = literal[0];
    // The second argument must be one string from end to end. 'dd' & 'mm' starts with a quote, but
    // skipQuoted stops after 'dd', so the call is left to the registered function.
    if ((quote != '\'' && quote != '"') || skipQuoted(literal, 0, quote) != literal.size()) return -1;
    QString pattern = literal.mid(1, literal.size() - 2);
    pattern.replace(QString(2, quote), QString(quote));
    QStringList terms;
    if (!nativeDatePattern(pattern, terms)) return -1;
    // The value may hold Jet syntax of its own, such as a date literal or a nested Format, and the
    // main scan resumes after the ")" without seeing it.
    const QString x = JetSql::translate(value);
    // strftime gives NULL for a text it cannot read as a date and || passes NULL on, so COALESCE
    // falls back to the value. Format([D], 'yyyy-mm') becomes COALESCE(strftime('%Y-%m', [D]),
    // [D]).
    sql = QStringLiteral("COALESCE(%1, %2)").arg(terms.join(QStringLiteral(" || ")).replace(QStringLiteral("%X"), x), x);
    return i + 1;
}

} // namespace

// Every branch must leave i past what it consumed, or the loop never ends. Quotes and comments are
// tested before the operators, so that a & or # inside them is not replaced.
QString JetSql::translate(const QString& s) {
    QString out;
    out.reserve(s.size() + 16);
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == '\'' || c == '`') {
            const qsizetype e = skipQuoted(s, i, c);
            out += QStringView(s).mid(i, e - i);
            i = e;
        } else if (c == '[') {
            const qsizetype e = skipQuoted(s, i, QChar(']'));
            out += QStringView(s).mid(i, e - i);
            i = e;
        } else if (c == '"') {
            // Jet's double-quoted string becomes SQLite's single-quoted one.
            const qsizetype e = skipQuoted(s, i, c);
            QString body = s.mid(i + 1, e - i - 2 < 0 ? 0 : e - i - 2);
            // "it's ""ok""" becomes 'it''s "ok"': the doubled quote is halved for the old
            // delimiter, the apostrophe doubled for the new one.
            body.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            body.replace('\'', QStringLiteral("''"));
            out += '\'' + body + '\'';
            i = e;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            const qsizetype st = i;
            while (i < s.size() && s[i] != '\n') ++i;
            out += QStringView(s).mid(st, i - st);
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const qsizetype e0 = s.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype e = e0 < 0 ? s.size() : e0 + 2;
            out += QStringView(s).mid(i, e - i);
            i = e;
        } else if (c == '#') {
            const qsizetype e = s.indexOf('#', i + 1);
            QDateTime dt;
            // Without a closing "#" e is -1. Then, or when the text is no date, only this "#" is
            // copied and the scan goes on with the next character. #12/25/2023# becomes
            // '2023-12-25 00:00:00'.
            if (e > i && parseDateLiteral(s.mid(i + 1, e - i - 1), dt)) {
                out += '\'' + JetValue::isoDate(dt) + '\'';
                i = e + 1;
            } else {
                out += c;
                ++i;
            }
        } else if (c == '&') {
            out += QStringLiteral("||");
            ++i;
        } else if (isWordChar(c)) {
            const qsizetype st = i;
            while (i < s.size() && isWordChar(s[i])) ++i;
            const QString word = s.mid(st, i - st);
            // After a dot the word is a column name, so t.Left or t.True is copied unchanged.
            const bool qualified = st > 0 && s[st - 1] == '.';
            const bool call = nextNonBlank(s, i) < s.size() && s[nextNonBlank(s, i)] == '(';
            if (!qualified && !word[0].isDigit()) {
                const QString up = word.toUpper();
                // -1 is the form in which JetValue::bind writes True, so comparing a stored
                // Boolean with True matches.
                if (up == QLatin1String("TRUE") && !call) { out += QStringLiteral("-1"); continue; }
                if (up == QLatin1String("FALSE") && !call) { out += QStringLiteral("0"); continue; }
                if (call && up == QLatin1String("FORMAT")) {
                    QString native;
                    // On -1 only the name has been consumed: it is copied below, and the main loop
                    // translates the arguments.
                    const qsizetype end = nativeDateFormat(s, nextNonBlank(s, i), native);
                    if (end > 0) {
                        out += native;
                        i = end;
                        continue;
                    }
                }
                // ISNULL is an operator in SQLite's grammar and LEFT and RIGHT are join keywords,
                // so the calls take a jet_ name. Asking for a "(" leaves LEFT JOIN alone.
                if (call && (up == QLatin1String("ISNULL") || up == QLatin1String("LEFT") ||
                             up == QLatin1String("RIGHT"))) {
                    out += QStringLiteral("jet_") + up.toLower();
                    continue;
                }
            }
            out += word;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool JetSql::isValidName(const QString& name) {
    // The limit counts UTF-16 units. isLetter takes letters of any script, so accented names pass.
    if (name.isEmpty() || name.size() > 64) return false;
    if (!(name[0].isLetter() || name[0] == '_')) return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == '_')) return false;
    return true;
}

// Inner quotes need no doubling, since checkedName throws for a name that holds one.
QString JetSql::quoted(const QString& name) { return '"' + checkedName(name) + '"'; }

QString JetSql::checkedName(const QString& name) {
    if (!isValidName(name)) throw DaoError::make(errInvalidName, name);
    return name;
}

// Judges by the bare word: an unbracketed column named Window also gives false, while a DISTINCT
// inside a parenthesised subquery does not count.
bool JetSql::isPlainSelect(const QString& sql) {
    const QStringList w = topWords(sql);
    if (w.isEmpty() || w.first() != QLatin1String("SELECT")) return false;
    for (const QString& x : w)
        if (x == QLatin1String("DISTINCT") || x == QLatin1String("GROUP") || x == QLatin1String("HAVING") ||
            x == QLatin1String("UNION") || x == QLatin1String("INTERSECT") || x == QLatin1String("EXCEPT") ||
            x == QLatin1String("WINDOW") || x == QLatin1String("VALUES") || x == QLatin1String("WITH"))
            return false;
    return true;
}

// Only blanks are skipped before the keyword, so a leading comment gives an empty string, unlike
// in topWords. "  select a" gives " a".
QString JetSql::afterSelect(const QString& sql) {
    const qsizetype i = nextNonBlank(sql, 0);
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) return QString();
    // Refuses a longer word that merely begins with the keyword, such as SELECTED.
    if (i + 6 < sql.size() && isWordChar(sql[i + 6])) return QString();
    return sql.mid(i + 6);
}

} // namespace dao
