// Keypad data entry on its own.
#include "terminals/clsacepto.h"

#include <gtest/gtest.h>

namespace {

using trebuc::Variant;

// The control characters as the keypad buffer holds them raw: Enter, Escape and the negative
// acknowledge.
const QString CR(QChar(13)), ESC(QChar(27)), NAK(QChar(21));

// Builds the list of kinds as texts, the form Definir has to turn into numbers.
Variant lista(std::initializer_list<const char*> tipos) {
    trebuc::VariantList l;
    for (const char* t : tipos)
        l << Variant(QString::fromLatin1(t));
    return Variant(l);
}

// No value, a plain number and an empty list count alike as no list: the entry is complete from
// the start and a keyed "12" is not stored.
TEST(ClsAceptoTest, WithoutAListEverythingIsComplete) {
    for (const Variant& x : {Variant(), Variant(int16_t(3)), Variant(trebuc::VariantList{})}) {
        clsAcepto a;
        a.Definir(x);
        a.resetEntradas();
        EXPECT_TRUE(a.Completo());
        EXPECT_EQ(a.Tipo(), 0);
        EXPECT_EQ(a.Estado().toInteger(), 2);
        a.setBuffer(QStringLiteral("12") + CR);
        a.EntrarDato();
        EXPECT_EQ(a.Dato(0), QString());
    }
}

// Estado is 0 before resetEntradas, 1 while a kind is pending and 2 once complete. Dato is looked
// up by kind, not by position: "12" keyed while 3 is asked is found under 3.
TEST(ClsAceptoTest, AsksTheKindsInTurn) {
    clsAcepto a;
    a.Definir(lista({"3", "5"}));
    EXPECT_EQ(a.Estado().toInteger(), 0);
    EXPECT_FALSE(a.Completo());
    EXPECT_EQ(a.Tipo(), 0) << "not started";
    a.resetEntradas();
    EXPECT_EQ(a.Tipo(), 3);
    EXPECT_EQ(a.Estado().toInteger(), 1);

    a.setBuffer(CR); // Enter alone
    a.EntrarDato();
    EXPECT_EQ(a.Tipo(), 3) << "nothing keyed: no advance";

    a.setBuffer(QStringLiteral("12") + CR);
    a.EntrarDato();
    EXPECT_EQ(a.Tipo(), 5);
    EXPECT_EQ(a.Dato(3), QStringLiteral("12"));
    // Moves past kind 5 without an entry, which leaves its text empty but still completes the
    // list.
    a.AvanzarDato();
    EXPECT_TRUE(a.Completo());
    EXPECT_EQ(a.Dato(5), QString());
    EXPECT_EQ(a.Estado().toInteger(), 2);

    a.setBuffer(QStringLiteral("99") + CR);
    a.EntrarDato(); // complete: nothing changes
    EXPECT_EQ(a.Dato(3), QStringLiteral("12"));
    // Starts over with the same list: the stored texts go, the kinds stay.
    a.resetEntradas();
    EXPECT_EQ(a.Dato(3), QString());
    EXPECT_EQ(a.Tipo(), 3);
}

// " 7x" gives 7 and "2.6" is rounded to 3.
TEST(ClsAceptoTest, KindsAreTheLeadingNumbersOfTheirTexts) {
    clsAcepto a;
    a.Definir(lista({" 7x", "2.6", "99999999"}));
    a.resetEntradas();
    EXPECT_EQ(a.Tipo(), 7);
    a.AvanzarDato();
    EXPECT_EQ(a.Tipo(), 3);
    a.AvanzarDato();
    EXPECT_EQ(a.Tipo(), 0) << "beyond an Integer reads as 0";
}

// Without Enter a number is already read, as "42" shows, while "ABC" gives nothing until CR ends
// it. Escape replaces what was keyed before it: "7" and ESC read as ESC alone.
TEST(ClsAceptoTest, BufferReadingsAndTheirNumbers) {
    struct Caso {
        QString crudo;
        QString lectura;
        int32_t numero;
    } casos[] = {
        {QString(), QString(), 0},
        {NAK, QString(), 0},
        {CR, QString(), 0},
        {QStringLiteral("12") + CR, QStringLiteral("12"), 12},
        {QStringLiteral("7") + ESC, ESC, 0},
        {QStringLiteral("ABC"), QString(), 0},
        {QStringLiteral("AB") + CR, QStringLiteral("AB"), 0},
        {QStringLiteral("   "), QStringLiteral("0"), 0},
        {QStringLiteral("42"), QStringLiteral("42"), 42},
        {QStringLiteral("12.5") + CR, QStringLiteral("12.5"), 12},            // halves to even
        {QStringLiteral("3000000000") + CR, QStringLiteral("3000000000"), 0}, // beyond a Long
        {QStringLiteral("-2147483648"), QStringLiteral("-2147483648"), -2147483647 - 1},
    };
    for (const Caso& c : casos) {
        clsAcepto a;
        a.setBuffer(c.crudo);
        EXPECT_EQ(a.Buffer(), c.lectura) << qPrintable(c.crudo);
        EXPECT_EQ(a.BffLong(), c.numero) << qPrintable(c.crudo);
        EXPECT_EQ(a.BufferCrudo(), c.crudo);
    }
}

} // namespace
