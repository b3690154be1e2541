#pragma once
// Text comparison as Jet did it: letters compare without regard to case; an accented letter
// sorts right after its plain letter (so "GÁRC" comes before "GARCIA", and "García" is
// not equal to "Garcia"); "Ñ" is a letter of its own between "N" and "O"; "Æ", "Œ", "ß"
// and "Þ" sort as the two letters they stand for. Blanks and punctuation come before
// digits, digits before letters. Every text column and index of the layer uses it as the
// collation "JET", and LIKE follows Jet's patterns ("*", "?", "#", "[a-c]", "[!x]").
#include <QString>
#include <QStringView>

struct sqlite3;

namespace dao {

// Code points of a UTF-16 text, one at a time, for the weight walker of jetweights.h; a lone
// surrogate stands for itself.
struct Utf16Source {
    const QChar* p;
    const QChar* end;
    bool next(char32_t& c) {
        if (p == end) return false;
        const char16_t u = p->unicode();
        ++p;
        if (QChar::isHighSurrogate(u) && p != end && p->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(u, p->unicode());
            ++p;
        } else {
            c = u;
        }
        return true;
    }
};

class JetCollation {
public:
    static int compare(QStringView a, QStringView b);
    // The same comparison on UTF-8 bytes (what SQLite hands the collation).
    static int compareUtf8(const char* a, int na, const char* b, int nb);
    static bool equal(QStringView a, QStringView b) { return compare(a, b) == 0; }
    // Jet's LIKE: the whole text must match the pattern; letters compare as above.
    static bool like(QStringView text, QStringView pattern);
    // The same patterns with binary comparison: "a" is not "A", and ranges follow the
    // Windows-1252 code order ("[A-Z]" takes no lower-case letter).
    static bool likeBinary(QStringView text, QStringView pattern);
    // Registers the collation "JET" and the LIKE operator on a connection.
    static void install(sqlite3* db);
};

} // namespace dao
