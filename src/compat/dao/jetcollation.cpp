/*
 * Compares and matches text by Jet's rules and gives both to SQLite. Ordering is delegated to the
 * weight walker of jetweights, fed with UTF-16 or UTF-8. LIKE is a single matcher, likeFrom, that
 * takes its idea of equality and order from a LikeRules pair, so the Jet and the binary variants
 * differ only in that table. install() connects the collation and the LIKE function to a
 * connection through two small callbacks.
 */
#include "compat/dao/jetcollation.h"

#include "compat/dao/jetweights.h"
#include "compat/trebuc/codec1252.h"

#include <sqlite3.h>

namespace dao {

namespace {

using namespace jetweights;

bool sameChar(QChar a, QChar b) {
    if (a == b) return true;
    const Weight wa = weightOf(a.unicode());
    const Weight wb = weightOf(b.unicode());
    // All three weight parts must agree, so an accented letter does not match its plain one
    // although letter case is ignored.
    return wa.p1 == wb.p1 && wa.p2 == wb.p2 && wa.mark == wb.mark;
}

int charOrder(QChar a, QChar b) { return JetCollation::compare(QStringView(&a, 1), QStringView(&b, 1)); }

// Binary comparison orders characters by their Windows-1252 byte, as the ANSI strings did;
// a character with no byte sorts after all of them.
int binaryKey(QChar c) {
    // A byte is at most 255 and other characters start at 0x100, so the two groups cannot overlap:
    // U+0100 has no byte and gets 0x200.
    const int b = trebuc::Cp1252::fromUnicode(c);
    return b >= 0 ? b : 0x100 + c.unicode();
}

struct LikeRules {
    bool (*same)(QChar, QChar);
    int (*order)(QChar, QChar);
};

constexpr LikeRules kJetRules{sameChar, charOrder};
constexpr LikeRules kBinaryRules{[](QChar a, QChar b) { return a == b; },
                                 [](QChar a, QChar b) { return binaryKey(a) - binaryKey(b); }};

// Matches text[ti..] against pattern[pi..]; "*" backtracks.
bool likeFrom(const LikeRules& r, QStringView text, qsizetype ti, QStringView pat, qsizetype pi) {
    // Each turn uses up one pattern element and one character. With "A*C" and "abc", A takes "a",
    // then the rest "C" is tried at "b", fails, and is tried at "c", where both end together.
    while (pi < pat.size()) {
        const QChar pc = pat[pi];
        if (pc == '*') {
            while (pi < pat.size() && pat[pi] == '*') ++pi;
            // A trailing "*" takes whatever is left, even nothing. This is settled before the
            // end-of-text test below, so "abc*" matches "abc".
            if (pi == pat.size()) return true;
            for (qsizetype k = ti; k <= text.size(); ++k)
                if (likeFrom(r, text, k, pat, pi)) return true;
            return false;
        }
        if (ti >= text.size()) return false;
        const QChar tc = text[ti];
        if (pc == '?') {
            ++pi;
        } else if (pc == '#') {
            if (!tc.isDigit()) return false;
            ++pi;
        } else if (pc == '[') {
            const qsizetype close = pat.indexOf(QLatin1Char(']'), pi + 1);
            if (close < 0) return false; // an unclosed list never matches
            qsizetype k = pi + 1;
            bool negate = false;
            if (k < close && pat[k] == '!') { negate = true; ++k; }
            bool found = false;
            while (k < close) {
                // A range needs a character after the dash and inside the list, so in "[a-]" both
                // "a" and "-" stand for themselves.
                if (k + 2 < close && pat[k + 1] == '-') {
                    if (r.order(pat[k], tc) <= 0 && r.order(tc, pat[k + 2]) <= 0) found = true;
                    k += 3;
                } else {
                    if (r.same(pat[k], tc)) found = true;
                    ++k;
                }
            }
            // Fails when a plain list found nothing or a negated one found something. Hence "[]"
            // matches no character and "[!]" matches any one.
            if (found == negate) return false;
            pi = close + 1;
        } else {
            if (!r.same(pc, tc)) return false;
            ++pi;
        }
        ++ti;
    }
    return ti == text.size();
}

// SQLite passes lengths with the pointers and does not promise a terminating zero, so both lengths
// must go along.
int collate(void*, int na, const void* a, int nb, const void* b) {
    return JetCollation::compareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null on either side gives Null, not 0; otherwise NOT LIKE would turn it into a match.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto text = [](sqlite3_value* v) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    // SQLite calls like(pattern, text) for "text LIKE pattern".
    sqlite3_result_int(ctx, JetCollation::like(text(argv[1]), text(argv[0])) ? 1 : 0);
}

} // namespace

int JetCollation::compare(QStringView a, QStringView b) {
    return compareWith(Utf16Source{a.data(), a.data() + a.size()}, Utf16Source{b.data(), b.data() + b.size()});
}

int JetCollation::compareUtf8(const char* a, int na, const char* b, int nb) {
    return jetweights::compareUtf8(a, na, b, nb);
}

bool JetCollation::like(QStringView text, QStringView pattern) { return likeFrom(kJetRules, text, 0, pattern, 0); }

bool JetCollation::likeBinary(QStringView text, QStringView pattern) {
    return likeFrom(kBinaryRules, text, 0, pattern, 0);
}

// SQLite keeps collations and functions per connection, so this must run on each one before a
// statement that uses "JET". Only the two-argument like is replaced; LIKE with ESCAPE calls the
// three-argument form, which stays SQLite's own.
void JetCollation::install(sqlite3* db) {
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
}

} // namespace dao
