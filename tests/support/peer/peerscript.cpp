/*
 * Turns script text into the rules and frames of a simulated device, and offers short builders for
 * scripts written in C++. Parsing goes line by line: a line is split into tokens, its first word
 * chooses between a rule that answers and a frame sent unasked, and what follows the fourth token
 * is read as pairs of key and number. Quoted payloads pass through the {N} decoding, whose
 * counterpart writes bytes back in the same notation. The first bad line ends the parse with its
 * number and a reason, and no partial script is returned.
 */
#include "peer/peerscript.h"

#include "compat/trebuc/codec1252.h"

#include <QHash>
#include <QStringList>

namespace {

// Whether a word was quoted is kept because keywords count only when bare: "any" in quotes is
// three bytes to match, without them it is the wildcard.
struct Token {
    QString text;
    bool quoted = false;
};

// Splits a script line into words and quoted strings; false on an unclosed quote.
bool tokens(const QString& line, QList<Token>& out) {
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // A # opens a comment only where a token would begin; inside quotes or in the middle of a
        // word it is ordinary text.
        if (line[i] == QLatin1Char('#')) break;
        Token t;
        if (line[i] == QLatin1Char('"')) {
            // There is no escape for a quote, so the next one closes the string.
            const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0) return false;
            t.text = line.mid(i + 1, end - i - 1);
            t.quoted = true;
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < line.size() && !line[end].isSpace()) ++end;
            t.text = line.mid(i, end - i);
            i = end;
        }
        out.append(t);
    }
    return true;
}

// Takes only a bare integer that is not negative, so a script cannot write -1: leaving "times" out
// is what gives it.
bool number(const Token& t, qint64& value) {
    bool ok = false;
    value = t.text.toLongLong(&ok);
    return ok && !t.quoted && value >= 0;
}

// Reads "key N" pairs from position i on.
bool options(const QList<Token>& ts, qsizetype i, const QStringList& allowed, QHash<QString, qint64>& out,
             QString& error) {
    // A repeated key keeps its last value, since insert() replaces the earlier one.
    for (; i < ts.size(); i += 2) {
        const QString key = ts[i].text.toLower();
        if (ts[i].quoted || !allowed.contains(key)) {
            error = QStringLiteral("unknown option '%1'").arg(ts[i].text);
            return false;
        }
        qint64 v = 0;
        if (i + 1 >= ts.size() || !number(ts[i + 1], v)) {
            error = QStringLiteral("'%1' needs a number").arg(key);
            return false;
        }
        out.insert(key, v);
    }
    return true;
}

} // namespace

// The reference points into the list of rules: change the rule through it before appending
// another, which may move the elements.
PeerRule& PeerScript::on(const QByteArray& request, const QByteArray& reply, qint64 delayMs, qint64 gapMs) {
    PeerRule r;
    r.request = request;
    r.reply = reply;
    r.delayMs = delayMs;
    r.gapMs = gapMs;
    rules.append(r);
    return rules.last();
}

// As with on(), the reference holds only until the next frame is appended.
PeerFrame& PeerScript::every(qint64 everyMs, const QByteArray& bytes, qint64 startMs) {
    PeerFrame f;
    f.bytes = bytes;
    f.everyMs = everyMs;
    f.startMs = startMs;
    frames.append(f);
    return frames.last();
}

PeerFrame& PeerScript::at(qint64 startMs, const QByteArray& bytes) { return every(0, bytes, startMs); }

// A bad code discards what was decoded before it. The empty result looks the same as that of an
// empty text, which is valid, so only ok tells them apart.
QByteArray PeerScript::bytesFromText(const QString& text, bool* ok) {
    QByteArray out;
    if (ok) *ok = true;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('{')) {
            const qsizetype end = text.indexOf(QLatin1Char('}'), i);
            bool good = false;
            // A brace left open gives -1 and an empty pair fails toInt(), so both are refused
            // below, as is {256}; {13} becomes the single byte 13.
            const int code = end > i ? text.mid(i + 1, end - i - 1).toInt(&good) : -1;
            if (!good || code < 0 || code > 255) {
                if (ok) *ok = false;
                return QByteArray();
            }
            out.append(static_cast<char>(code));
            i = end + 1;
        } else {
            out.append(trebuc::Cp1252::encode(QString(text[i])));
            ++i;
        }
    }
    return out;
}

QString PeerScript::textFromBytes(const QByteArray& bytes) {
    QString out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // 122 is "z", so both braces fall above the limit and come out as {123} and {125}; with
        // the quote coded too, the text reads back to the same bytes.
        if (b < 32 || b > 122 || b == '"')
            out += QStringLiteral("{%1}").arg(b);
        else
            out += QLatin1Char(static_cast<char>(b));
    }
    return out;
}

std::optional<PeerScript> PeerScript::parse(const QString& text, QString* error) {
    PeerScript script;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString why;
        QList<Token> ts;
        // Lines are counted from 1, with blank and comment lines included, so the number matches
        // the one an editor shows.
        auto fail = [&](const QString& message) {
            if (error) *error = QStringLiteral("line %1: %2").arg(n + 1).arg(message);
            return std::nullopt;
        };
        if (!tokens(lines[n], ts)) return fail(QStringLiteral("unclosed quote"));
        if (ts.isEmpty()) continue;
        const QString verb = ts[0].text.toLower();
        bool ok = true;
        if (verb == QLatin1String("on") && !ts[0].quoted) {
            // on REQUEST reply REPLY [options]
            if (ts.size() < 4 || ts[2].text.toLower() != QLatin1String("reply"))
                return fail(QStringLiteral("expected: on \"request\" reply \"reply\""));
            PeerRule r;
            if (ts[1].quoted) {
                r.request = bytesFromText(ts[1].text, &ok);
                // An empty request in a rule stands for whatever has arrived; a script has to ask
                // for that with the word any.
                if (!ok || r.request.isEmpty()) return fail(QStringLiteral("bad request"));
            } else if (ts[1].text.toLower() != QLatin1String("any")) {
                return fail(QStringLiteral("the request is a quoted text or 'any'"));
            }
            if (ts[3].quoted) {
                r.reply = bytesFromText(ts[3].text, &ok);
                // An empty reply is accepted, unlike an empty request, and leaves the same rule as
                // the word nothing.
                if (!ok) return fail(QStringLiteral("bad reply"));
            } else if (ts[3].text.toLower() == QLatin1String("echo")) {
                r.respond = [](const QByteArray& request) { return request; };
            } else if (ts[3].text.toLower() != QLatin1String("nothing")) {
                return fail(QStringLiteral("the reply is a quoted text, 'echo' or 'nothing'"));
            }
            QHash<QString, qint64> o;
            if (!options(ts, 4, {QStringLiteral("delay"), QStringLiteral("gap"), QStringLiteral("times")}, o, why))
                return fail(why);
            r.delayMs = o.value(QStringLiteral("delay"), 0);
            r.gapMs = o.value(QStringLiteral("gap"), 0);
            r.times = static_cast<int>(o.value(QStringLiteral("times"), -1));
            script.rules.append(r);
        } else if ((verb == QLatin1String("every") || verb == QLatin1String("at")) && !ts[0].quoted) {
            // every MS send BYTES [options] / at MS send BYTES [options]
            qint64 ms = 0;
            if (ts.size() < 4 || !number(ts[1], ms) || ts[2].text.toLower() != QLatin1String("send") ||
                !ts[3].quoted)
                return fail(QStringLiteral("expected: %1 MS send \"bytes\"").arg(verb));
            PeerFrame f;
            f.bytes = bytesFromText(ts[3].text, &ok);
            if (!ok || f.bytes.isEmpty()) return fail(QStringLiteral("bad bytes"));
            QHash<QString, qint64> o;
            // A frame sent once has its start as the verb's own number and does not repeat, so
            // "at" takes only the gap.
            const QStringList allowed = verb == QLatin1String("every")
                                            ? QStringList{QStringLiteral("start"), QStringLiteral("times"),
                                                          QStringLiteral("gap")}
                                            : QStringList{QStringLiteral("gap")};
            if (!options(ts, 4, allowed, o, why)) return fail(why);
            if (verb == QLatin1String("every")) {
                // A period of 0 in a frame means a single sending, which is written with "at".
                if (ms < 1) return fail(QStringLiteral("the period must be at least 1 ms"));
                f.everyMs = ms;
                f.startMs = o.value(QStringLiteral("start"), 0);
                f.times = static_cast<int>(o.value(QStringLiteral("times"), -1));
            } else {
                f.startMs = ms;
            }
            f.gapMs = o.value(QStringLiteral("gap"), 0);
            script.frames.append(f);
        } else {
            return fail(QStringLiteral("unknown command '%1'").arg(ts[0].text));
        }
    }
    return script;
}
