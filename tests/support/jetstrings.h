#pragma once
// Texts whose order the JET collation decides in every way it can: case, accents after the
// plain letter, Ñ between N and O, the ligatures as two letters, prefixes, blanks and
// punctuation before digits before letters, characters outside Windows-1252.
#include <QStringList>

inline QStringList jetTrickyTexts() {
    return {"",        " ",       "  ",      "a",       "A",      "á",       "Á",       "à",       "â",
            "ä",       "ab",      "aB",      "abc",     "ABC",    "Abc ",    "GARCIA",  "GÁRC",    "García",
            "Garcia",  "GARCÍA",  "garcía",  "Nuñez",   "NUNEZ",  "Nunez",   "NUÑEZ",   "Ñandú",   "Nz",
            "Oso",     "Æble",    "AEble",   "Aeble",   "aeble",  "Œuvre",   "OEuvre",  "Straße",  "STRASSE",
            "Strasse", "Þorn",    "Thorn",   "THORN",   "1",      "10",      "9",       "-1",      "#",
            "_x",      "a-b",     "a b",     "a.b",     "Zürich", "Zurich",  "Š",       "S",       "Z",
            "Ž",       "ÿ",       "Ÿ",       "y",       "€",      "日本",    "😀",      "ÇA",      "CA",
            "ça",      "Ð",       "D",       "Ø",       "O",      "o",       "ó",       "ò",       "ô",
            "õ",       "ö",       "A1",      "A10",     "A9",     "a\tb",    "~",       "z",       "ñ"};
}
