/*
 * Checks the value layer that reproduces Visual Basic behaviour: code page 1252 text, number
 * parsing and rounding, Format patterns, the Variant type with its dates, and the text and
 * password helpers. Most tests walk a table of inputs and expected results. The number separators
 * used by Format are shared state, which the FormatTest fixture resets around each test.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/variant.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace trebuc;

// Decoding must lose nothing, not even for byte values to which the code page gives no character.
TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(Cp1252::encode(Cp1252::decode(all)), all);
}

// In 80 to 9F the code page differs from Latin-1, as 80 for the euro sign shows. The unassigned
// byte 81 maps to the code point of the same number, which keeps the round trip whole.
TEST(Cp1252, HighBytesAreNotLatin1) {
    struct Case { unsigned char byte; char16_t code; } cases[] = {
        {0x80, 0x20AC}, {0xBA, 0x00BA}, {0xBF, 0x00BF}, {0xD1, 0x00D1}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0x81, 0x0081}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252::toUnicode(c.byte).unicode(), c.code) << int(c.byte);
        EXPECT_EQ(Cp1252::fromUnicode(QChar(c.code)), c.byte) << int(c.byte);
    }
    // A character outside the code page becomes a question mark, so the result still has one byte
    // for each of these three characters.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("€Ñ漢")), QByteArray("\x80\xD1?"));
}

// Spaces are skipped even between digits, and reading stops at the first character that doesn't
// fit: " 1 2.5x" gives 12.5, and "12,5" gives 12 because a comma is no decimal point. Hex is taken
// as a signed 64-bit number that keeps its low bits, so sixteen F digits give -1 and twenty 9
// digits give the value of the last sixteen.
TEST(Vb, Val) {
    struct Case { const char* text; double value; } cases[] = {
        {" 1 2.5x", 12.5}, {"abc", 0}, {"", 0}, {"-3", -3}, {"  +7kg", 7}, {"1.2.3", 1.2},
        {"&H1F", 31}, {"&O17", 15}, {"1e3", 1000}, {"2E", 2}, {".5", 0.5}, {"- 4", -4}, {"12,5", 12},
        {"&HFFFFFFFFFFFFFFFF", -1}, {"&H99999999999999999999", -7378697629483820647.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The leading space holds the place of the sign for zero and positive numbers, and a fraction has
// no zero before its point.
TEST(Vb, Str) {
    struct Case { double value; const char* text; } cases[] = {
        {2, " 2"}, {-1, "-1"}, {0, " 0"}, {0.5, " .5"}, {-0.25, "-.25"}, {12.5, " 12.5"}, {1e20, " 1E+20"}};
    for (const auto& c : cases) EXPECT_EQ(Vb::Str(c.value), QString(c.text)) << c.value;
}

TEST(Vb, ConversionsRoundHalvesToEven) {
    struct Case { double in; int out; } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.6, 3}, {-1.4, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Vb::CInt(c.in), c.out) << c.in;
        EXPECT_EQ(Vb::CLng(c.in), c.out) << c.in;
    }
    // The half goes to the even neighbour 32768, one above the 16-bit limit, so the range must be
    // checked after rounding.
    EXPECT_THROW(Vb::CInt(32767.5), VbError);
    // Rounding brings this back to -32768, which still fits.
    EXPECT_EQ(Vb::CInt(-32768.4), -32768);
    EXPECT_THROW(Vb::CLng(3e9), VbError);
}

// 1.005 is held in binary as slightly less than that, so plain scaling and rounding could give
// 1.00. The expected 1.01 means that the decimal value as written decides.
TEST(Vb, DisplayRoundsHalvesAwayFromZero) {
    struct Case { double in; int decimals; double out; } cases[] = {
        {2.5, 0, 3}, {-2.5, 0, -3}, {1.005, 2, 1.01}, {2.675, 2, 2.68}, {0.125, 2, 0.13}, {1234.5, 0, 1235}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Vb::roundHalfAway(c.in, c.decimals), c.out) << c.in;
}

// The separators outlive a test, so they are set before each one and put back afterwards;
// otherwise SeparatorsFromSettings would leak its comma into later tests.
class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { Vb::setSeparadores('.', ','); }
    void TearDown() override { Vb::setSeparadores('.', ','); }
};

// Sections parted by semicolons serve positive, negative, zero and null values in that order. Null
// without a fourth section gives an empty text, while Empty is formatted as 0. A result that
// rounds to zero loses its minus sign (-0.001 gives 0.00), and rounding may carry into a new group
// (999.995 gives 1,000.00).
TEST_F(FormatTest, Numbers) {
    struct Case { Variant value; const char* pattern; const char* text; } cases[] = {
        {1234567.891, "#,###,##0.00", "1,234,567.89"},
        {0.0, "#,###,##0.00", "0.00"},
        {0.0, "#,###,##0", "0"},
        {-1234.5, "#,###,##0", "-1,235"},
        {2.5, "0", "3"},
        {42, "000000", "000042"},
        {1234567, "000000", "1234567"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {0.256, "0.0%", "25.6%"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {Variant::null(), "0;;;\"nada\"", "nada"},
        {Variant::null(), "0.00", ""},
        {Variant(), "0.00", "0.00"},
        {12, "0 \"kg\"", "12 kg"},
        {QString("12.5"), "0.00", "12.50"},
        {-0.001, "0.00", "0.00"},
        {999.995, "#,##0.00", "1,000.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text)) << c.pattern;
}

TEST_F(FormatTest, SeparatorsFromSettings) {
    // The decimal separator comes first, then the one for thousands. Patterns keep the point and
    // comma in their fixed roles; only the output changes.
    Vb::setSeparadores(',', '.');
    EXPECT_EQ(Vb::Format(1234567.891, "#,###,##0.00"), "1.234.567,89");
    EXPECT_EQ(Vb::Format(0.5, "0.0"), "0,5");
}

// An unused @ becomes a space and an unused & gives nothing. Places are filled from the right
// unless the pattern has !, so "ab" under @@@@ gives two spaces and "ab", and with ! the spaces
// follow. Text longer than its places is kept whole: (@@) turns "abcdef" into (abcdef).
TEST_F(FormatTest, TextPlaceholders) {
    struct Case { Variant value; const char* pattern; const char* text; } cases[] = {
        {QString("4512BCD"), " @", " 4512BCD"},
        {QString("1234"), " @", " 1234"}, // a text that reads as a number stays a text
        {12, " @", " 12"},
        {QString(""), " @", "  "},
        {Variant(), " @", "  "},
        {Variant::null(), " @", ""},
        {QString("ab"), "@@@@", "  ab"},
        {QString("ab"), "&&&&", "ab"},
        {QString("ab"), "!@@@@", "ab  "},
        {QString("abcdef"), "(@@)", "(abcdef)"},
        {QString("abcdef"), "!(@@)", "(abcdef)"},
        {QString("ab"), ">@@", "AB"},
        {QString("AB"), "<@@", "ab"},
        {QString(""), "@;\"nada\"", "nada"},
        {QString("x"), "\"@\"@", "@x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text)) << c.pattern;
}

// mm is the month, but after hh it is the minutes: hh:mm gives 09:05 and not 09:03. nn stands for
// minutes, and month names come out in Spanish.
TEST_F(FormatTest, Dates) {
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC);
    struct Case { const char* pattern; const char* text; } cases[] = {
        {"dd/mm/yyyy", "07/03/2026"}, {"hh:nn:ss", "09:05:03"}, {"d/m/yy", "7/3/26"},
        {"hh:mm", "09:05"}, {"yyyymmdd", "20260307"}, {"dd mmm yyyy", "07 mar 2026"}, {"h:nn AM/PM", "9:05 AM"}};
    for (const auto& c : cases) EXPECT_EQ(Vb::Format(dt, c.pattern), QString::fromUtf8(c.text)) << c.pattern;
}

TEST(VariantTest, EmptyAndNullStayApart) {
    Variant e, n = Variant::null();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(e.isNull());
    EXPECT_TRUE(n.isNull());
    // Empty counts as 0 or as an empty text when converted, while Null throws; the two must not
    // compare equal.
    EXPECT_NE(e, n);
    EXPECT_EQ(e.toDouble(), 0);
    EXPECT_EQ(e.toString(), "");
    EXPECT_THROW(n.toDouble(), VbError);
    EXPECT_THROW(n.toString(), VbError);
    // These helpers take the place of a direct conversion where Null may occur, giving 0 or an
    // empty text and not throwing.
    EXPECT_EQ(Utilidades::NumeroDe(n), 0);
    EXPECT_EQ(Utilidades::TextoDe(n), "");
    EXPECT_EQ(Utilidades::EnteroDe(Variant(2.5)), 2);
    EXPECT_THROW(Variant("abc").toDouble(), VbError);
    EXPECT_EQ(Variant(int16_t(3)).type(), Variant::Type::Integer);
    EXPECT_EQ(Variant(int32_t(3)).type(), Variant::Type::Long);
    // The type is part of equality: the same 3 as Integer and as Long is not equal.
    EXPECT_NE(Variant(int16_t(3)), Variant(int32_t(3)));
    EXPECT_FLOAT_EQ(Variant(1.1f).toSingle(), 1.1f);
    EXPECT_EQ(Variant(true).toDouble(), -1);
}

// The whole part counts days from 30 December 1899, and the fraction is a time of day that runs
// forward even for negative numbers. So -1.25 is one day back, then 06:00 on 29 December.
TEST(VariantTest, OaDatesRoundTrip) {
    struct Case { double oa; QDateTime dt; } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)},
        {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0), Qt::UTC)},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {46000.75, QDateTime(QDate(2025, 12, 9), QTime(18, 0), Qt::UTC)}};
    for (const auto& c : cases) {
        EXPECT_EQ(fromOADate(c.oa), c.dt) << c.oa;
        EXPECT_DOUBLE_EQ(toOADate(c.dt), c.oa) << c.oa;
    }
}

// Years 100 to 9999 are dates; a number beyond them (a weight under a date format of a hand-
// edited ticket mask) is an overflow, not a date computed from an out-of-range integer.
TEST(VariantTest, NumbersBeyondTheDateRangeAreAnOverflow) {
    // The first day of the range, and noon on its last day: a fraction after the last whole day
    // number still belongs to that day.
    EXPECT_EQ(fromOADate(-657434.0), QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(fromOADate(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0), Qt::UTC));
    // NaN is in the list because its comparisons with both limits are false, so a check only for
    // too small or too large would let it pass.
    for (const double d : {-657435.0, 2958466.0, 1e300, -3.4e38, std::nan("")}) {
        try {
            fromOADate(d);
            ADD_FAILURE() << d << " read as a date";
        } catch (const VbError& e) {
            EXPECT_EQ(e.numero, 6) << d;
        }
    }
    EXPECT_THROW(Variant(3.4e38f).toDate(), VbError);
}

TEST(Utilidades, BooleanTexts) {
    EXPECT_TRUE(Utilidades::BoolATexto(true).startsWith('S'));
    EXPECT_TRUE(Utilidades::TextoABool(Utilidades::BoolATexto(true)));
    EXPECT_FALSE(Utilidades::TextoABool(Utilidades::BoolATexto(false)));
    // Case, accent and surrounding spaces don't matter, and Spanish and English words both count.
    // An empty text is false.
    struct Case { const char* text; bool value; } cases[] = {
        {"Si", true}, {"SI", true}, {"Sí", true}, {"s", true}, {"True", true}, {"Verdadero", true}, {"-1", true},
        {"1", true}, {"No", false}, {"False", false}, {"0", false}, {"", false}, {"  Si ", true}, {"Falso", false}};
    for (const auto& c : cases) EXPECT_EQ(Utilidades::TextoABool(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(Utilidades, TextHelpers) {
    QString src = "a|b|c";
    // Returns the text before the separator and shortens src in place past it.
    EXPECT_EQ(Utilidades::CortaHasta(src, "|"), "a");
    EXPECT_EQ(src, "b|c");
    src = "line1\r\nline2";
    EXPECT_EQ(Utilidades::CortaHasta(src, "\r\n"), "line1");
    // With no separator left, the whole rest is returned and src ends up empty, which lets a loop
    // stop.
    EXPECT_EQ(Utilidades::CortaHasta(src, "\r\n"), "line2");
    EXPECT_EQ(src, "");
    QString list;
    // The separator goes in only when the list already holds something, so there is none at the
    // front.
    Utilidades::AgregaLista(list, ",", "1");
    Utilidades::AgregaLista(list, ",", "2");
    EXPECT_EQ(list, "1,2");
    Variant arr;
    // The first element turns an Empty variant into a list.
    Utilidades::AgregaElemento(arr, Variant(1));
    Utilidades::AgregaElemento(arr, Variant("x"));
    ASSERT_EQ(arr.list().size(), 2);
    EXPECT_EQ(arr.list()[1], Variant("x"));
    EXPECT_EQ(Utilidades::AjustaIzquierda("abc", 5), "abc  ");
    // The width is exact: longer text is cut as well as shorter text padded.
    EXPECT_EQ(Utilidades::AjustaIzquierda("abcdef", 3), "abc");
    EXPECT_EQ(Utilidades::AjustaDerecha("abc", 5), "  abc");
    EXPECT_EQ(Utilidades::CerosIzquierda(42, 6), "000042");
    EXPECT_EQ(Utilidades::HexaDosCifras(10), "0A");
    EXPECT_EQ(Utilidades::UneRuta("/a/b", "c.ini"), "/a/b/c.ini");
    EXPECT_EQ(Utilidades::UneRuta("/a/b/", "c.ini"), "/a/b/c.ini");
    QString t = "x-y-z";
    // The replacement contains the searched text, so what was just inserted must not be searched
    // again.
    Utilidades::Reemplaza("-", "--", t);
    EXPECT_EQ(t, "x--y--z");
    int k = 'a';
    // The key code is changed in place, and 0 means that the key is dropped. The optional second
    // argument names further characters to let through.
    Utilidades::FiltroNumerico(k);
    EXPECT_EQ(k, 0);
    k = '7';
    Utilidades::FiltroNumerico(k);
    EXPECT_EQ(k, '7');
    k = ',';
    Utilidades::FiltroNumerico(k, ",.");
    EXPECT_EQ(k, ',');
}

TEST(Passwords, StoredFormIsAHashThatOnlyTheRightPasswordMatches) {
    QString stored;
    bool ok = false;
    Utilidades::CodificaClave("abcd", stored, ok);
    ASSERT_TRUE(ok);
    // The fixed length of 16, without line breaks or bars, is also what EsClaveValida insists on
    // below.
    EXPECT_EQ(stored.size(), 16);
    EXPECT_FALSE(stored.contains("abcd", Qt::CaseInsensitive));
    EXPECT_FALSE(stored.contains('\n'));
    EXPECT_FALSE(stored.contains('|'));
    EXPECT_TRUE(Utilidades::CompruebaClave("ABCD", stored));
    EXPECT_TRUE(Utilidades::CompruebaClave("abcd", stored)); // passwords are upper-cased
    // Only case is forgiven: a trailing space or a missing or extra letter makes another password.
    for (const char* wrong : {"abce", "", "abcd ", "abc", "ABCDE"})
        EXPECT_FALSE(Utilidades::CompruebaClave(wrong, stored)) << wrong;
    EXPECT_FALSE(Utilidades::EsClaveVacia(stored));

    QString again;
    Utilidades::CodificaClave("abcd", again, ok);
    EXPECT_NE(again, stored); // salted

    QString empty;
    Utilidades::CodificaClave("", empty, ok);
    EXPECT_TRUE(Utilidades::EsClaveVacia(empty));
    // The third text has the right length of 16 and fails for its bar; the last has 17 characters.
    // An empty password must not match a malformed stored value either.
    for (const char* bad : {"", "short", "0123456789ABCDE|", "0123456789ABCDEFG"}) {
        EXPECT_FALSE(Utilidades::EsClaveValida(bad)) << bad;
        EXPECT_FALSE(Utilidades::CompruebaClave("", bad)) << bad;
    }
}

// Unlike a password, a level must be read back, so this form decodes to the original text. It too
// has 16 characters, even for an empty level.
TEST(Passwords, AccessLevelFormIsReversible) {
    for (const char* level : {"0", "1", "2", "ABCD", "", "Ñ"}) {
        const QString stored = Utilidades::CodificaNivel(QString::fromUtf8(level));
        EXPECT_EQ(stored.size(), 16);
        bool ok = false;
        EXPECT_EQ(Utilidades::DecodificaNivel(stored, ok), QString::fromUtf8(level));
        EXPECT_TRUE(ok);
    }
    // Starts as true so that the check below proves the call cleared it. The text has the right
    // length of 16 and must be refused for its content.
    bool ok = true;
    Utilidades::DecodificaNivel("nonsense12345678", ok);
    EXPECT_FALSE(ok);
}
