/*
 * Turns raw fuzzer bytes into the inputs the targets feed their readers, and stops the run with a
 * printed report when a property breaks. The scratch folder is created on first use and shared by
 * every later call in the process, so files stay there between inputs until they are cleared.
 * Setup failures abort too, but with a different message from a broken property.
 */
#include "fuzzsupport.h"

#include "compat/trebuc/codec1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString text(const uint8_t* data, size_t size) {
    return trebuc::Cp1252::decode(bytes(data, size));
}

namespace {

QTemporaryDir& scratch() {
    // Static destruction deletes the folder at a normal exit; std::abort skips it, so an aborted
    // run leaves the folder behind.
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        auto d = std::make_unique<QTemporaryDir>(base + QStringLiteral("/mirvex-fuzz-XXXXXX"));
        if (!d->isValid()) {
            std::fprintf(stderr, "fuzz: no scratch folder under %s\n", qPrintable(base));
            std::abort();
        }
        return d;
    }();
    return *dir;
}

} // namespace

const QString& folder() {
    static const QString path = scratch().path();
    return path;
}

void clearFolder() {
    QDir dir(folder());
    // Only direct entries that are files go; subfolders and their contents stay.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

QString writeFile(const QString& name, const QByteArray& contents) {
    const QString path = QDir(folder()).filePath(name);
    QFile f(path);
    // A short write counts as a failure too. The file closes when f goes out of scope, before the
    // caller can use the path.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contents) != contents.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QString show(const QString& t) {
    QString out;
    for (const QChar c : t) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return u'"' + out + u'"';
}

QString show(const QByteArray& b) {
    QString out;
    for (const char ch : b) {
        // Where char is signed, byte 0xE9 would otherwise be negative and miss its \xe9 form.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\')
            out += QStringLiteral("\\\\");
        else if (c >= 0x20 && c < 0x7F)
            out += QLatin1Char(static_cast<char>(c));
        else
            out += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return u'"' + out + u'"';
}

QString firstDifference(const QString& a, const QString& b) {
    const QStringList la = a.split(QStringLiteral("\r\n")), lb = b.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        // A line missing on one side counts as a difference.
        if (i < la.size() && i < lb.size() && la[i] == lb[i]) continue;
        // The last two texts go in through one arg call, so a "%3" inside the first is not
        // replaced.
        return QStringLiteral("line %1: %2 | %3")
            .arg(i + 1)
            .arg(i < la.size() ? show(la[i]) : QStringLiteral("(none)"),
                 i < lb.size() ? show(lb[i]) : QStringLiteral("(none)"));
    }
    return QStringLiteral("no difference");
}

void fail(const char* file, int line, const char* condition, const QString& detail) {
    std::fprintf(stderr, "\n==fuzz== property broken at %s:%d: %s\n", file, line, condition);
    if (!detail.isEmpty()) std::fprintf(stderr, "==fuzz== %s\n", detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QByteArray takeLine(QByteArray& rest) {
    const qsizetype lf = rest.indexOf('\n');
    QByteArray line = lf < 0 ? rest : rest.left(lf);
    // Without an LF the rest becomes empty, so further calls return empty lines.
    rest = lf < 0 ? QByteArray() : rest.mid(lf + 1);
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

} // namespace fuzz
