#pragma once
// The weights behind the JET collation (jetcollation.h), free of Qt and of SQLite, so that the
// loadable extension in tools/ compares texts with the very same table as the program.
#include <array>
#include <cstdint>

namespace dao::jetweights {

// A character's sort weight: one or two primary weights (two for the ligatures) and the
// accent mark that breaks ties between letters with the same primary weights.
struct Weight {
    uint32_t p1 = 0;
    uint32_t p2 = 0;
    uint8_t mark = 0;
};

constexpr uint32_t kDigit = 0x1000;
constexpr uint32_t kLetter = 0x2000;
constexpr uint32_t kOther = 0x3000;
constexpr char32_t kTableSize = 0x180;

constexpr uint32_t letter(char c) { return kLetter + 4 * static_cast<uint32_t>(c - 'A'); }
constexpr uint32_t kEnye = kLetter + 4 * ('N' - 'A') + 2;

enum Mark : uint8_t {
    Plain = 0, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla, Stroke, Caron,
    LigatureAE, SharpS, LigatureOE, Thorn, Eth
};

inline std::array<Weight, kTableSize> buildTable() {
    std::array<Weight, kTableSize> t{};
    for (char32_t c = 0; c < kTableSize; ++c) t[c].p1 = c;
    for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)].p1 = kDigit + (c - '0');
    for (char c = 'A'; c <= 'Z'; ++c) {
        t[static_cast<unsigned char>(c)].p1 = letter(c);
        t[static_cast<unsigned char>(c + 32)].p1 = letter(c);
    }
    auto set = [&](char32_t upper, char base, uint8_t mark) {
        t[upper] = {letter(base), 0, mark};
        t[upper + 0x20] = {letter(base), 0, mark};
    };
    // Latin-1 capitals 0xC0-0xDE; their small letters are 0x20 above.
    set(0xC0, 'A', Grave); set(0xC1, 'A', Acute); set(0xC2, 'A', Circumflex); set(0xC3, 'A', Tilde);
    set(0xC4, 'A', Diaeresis); set(0xC5, 'A', Ring);
    t[0xC6] = t[0xE6] = {letter('A'), letter('E'), LigatureAE};
    set(0xC7, 'C', Cedilla);
    set(0xC8, 'E', Grave); set(0xC9, 'E', Acute); set(0xCA, 'E', Circumflex); set(0xCB, 'E', Diaeresis);
    set(0xCC, 'I', Grave); set(0xCD, 'I', Acute); set(0xCE, 'I', Circumflex); set(0xCF, 'I', Diaeresis);
    set(0xD0, 'D', Eth);
    t[0xD1] = t[0xF1] = {kEnye, 0, Plain};
    set(0xD2, 'O', Grave); set(0xD3, 'O', Acute); set(0xD4, 'O', Circumflex); set(0xD5, 'O', Tilde);
    set(0xD6, 'O', Diaeresis);
    set(0xD8, 'O', Stroke);
    set(0xD9, 'U', Grave); set(0xDA, 'U', Acute); set(0xDB, 'U', Circumflex); set(0xDC, 'U', Diaeresis);
    set(0xDD, 'Y', Acute);
    t[0xDE] = t[0xFE] = {letter('T'), letter('H'), Thorn};
    t[0xDF] = {letter('S'), letter('S'), SharpS};
    t[0xFF] = {letter('Y'), 0, Diaeresis};
    // The Windows-1252 letters outside Latin-1.
    t[0x160] = t[0x161] = {letter('S'), 0, Caron};
    t[0x17D] = t[0x17E] = {letter('Z'), 0, Caron};
    t[0x178] = {letter('Y'), 0, Diaeresis};
    t[0x152] = t[0x153] = {letter('O'), letter('E'), LigatureOE};
    return t;
}

inline const std::array<Weight, kTableSize> kWeights = buildTable();

inline Weight weightOf(char32_t c) {
    if (c < kTableSize) return kWeights[c];
    return {kOther + static_cast<uint32_t>(c), 0, Plain};
}

// Walks the primary weights of a text, one or two per character.
template <typename Source>
class WeightWalker {
public:
    explicit WeightWalker(Source s) : m_src(s) {}
    bool next(uint32_t& primary, uint8_t& mark) {
        if (m_pending) {
            primary = m_pending;
            mark = m_pendingMark;
            m_pending = 0;
            return true;
        }
        char32_t c;
        if (!m_src.next(c)) return false;
        const Weight w = weightOf(c);
        primary = w.p1;
        mark = w.mark;
        if (w.p2) {
            m_pending = w.p2;
            m_pendingMark = w.mark;
        }
        return true;
    }

private:
    Source m_src;
    uint32_t m_pending = 0;
    uint8_t m_pendingMark = 0;
};

struct Utf8Source {
    const unsigned char* p;
    const unsigned char* end;
    bool next(char32_t& c) {
        if (p == end) return false;
        const unsigned char b = *p++;
        if (b < 0x80) {
            c = b;
            return true;
        }
        int extra = 0;
        char32_t v = 0;
        if ((b & 0xE0) == 0xC0) { extra = 1; v = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; v = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; v = b & 0x07; }
        else { c = 0x110000 + b; return true; } // a stray byte sorts after every character
        for (int i = 0; i < extra; ++i) {
            if (p == end || (*p & 0xC0) != 0x80) { c = 0x110000 + b; return true; }
            v = (v << 6) | (*p++ & 0x3F);
        }
        c = v;
        return true;
    }
};

template <typename Source>
int compareWith(Source a, Source b) {
    WeightWalker<Source> wa(a), wb(b);
    int markDiff = 0;
    for (;;) {
        uint32_t pa = 0, pb = 0;
        uint8_t ma = 0, mb = 0;
        const bool ha = wa.next(pa, ma);
        const bool hb = wb.next(pb, mb);
        if (!ha || !hb) {
            if (ha == hb) return markDiff;
            return ha ? 1 : -1;
        }
        if (pa != pb) return pa < pb ? -1 : 1;
        if (markDiff == 0 && ma != mb) markDiff = ma < mb ? -1 : 1;
    }
}

// The comparison on UTF-8 bytes, as SQLite hands them to a collation.
inline int compareUtf8(const char* a, int na, const char* b, int nb) {
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    return compareWith(Utf8Source{ua, ua + na}, Utf8Source{ub, ub + nb});
}

} // namespace dao::jetweights
