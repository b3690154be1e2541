#include "compat/trebuc/codec1252.h"

namespace trebuc::Cp1252 {

static const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar toUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return QChar(kHigh[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

int fromUnicode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

// Raw pointers: these run over whole files many times a start, and a long file must not cost
// a call per byte.
QString decode(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        d[i] = (b & 0xE0) == 0x80 ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

QByteArray encode(const QString& text) {
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char* d = out.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            d[o++] = static_cast<char>(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i; // one "?" per character
        const int b = fromUnicode(QChar(u));
        d[o++] = b < 0 ? '?' : static_cast<char>(b);
    }
    out.truncate(o);
    return out;
}

} // namespace trebuc::Cp1252
