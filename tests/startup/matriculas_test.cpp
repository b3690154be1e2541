/*
 * The tests follow a plate from raw text to its two results. The text is split into groups of
 * digits and letters, the groups are matched against masks that may pad digits with zeros, and the
 * groups are then joined with the separator or without it. AnalizarMatricula and
 * NormalizarMatricula take masks and separator from General(), so their tests use a fixture that
 * restores the defaults. The lower steps, DividirMascaraMatricula and CumpleMascaraMatricula, get
 * the mask as an argument and are tested without it.
 */
#include "compat/trebuc/variant.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The installation defaults: masks "AXNXXXAX", "NXXXAAA", "ANXXXXX", separator "-", normalising on.
class MatriculaTest : public ::testing::Test {
protected:
    void SetUp() override {
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    // The tests change masks, separator and the normalising switch in the shared settings, which
    // would otherwise reach whatever runs next in the same process.
    void TearDown() override { ConfiguracionPorDefecto(); }
};

// For a plate that is not valid, both expected texts are empty: a failed analysis clears its
// outputs.
struct CasoMatricula {
    const char* matricula;
    bool valida;
    const char* normalizada;
    const char* compacta;
};

TEST_F(MatriculaTest, PlatesAgainstTheDefaultMasks) {
    // The whole table rests on these masks, so the test stops here if the defaults differ.
    ASSERT_EQ(General().MascaraMatriculas, (QStringList{"AXNXXXAX", "NXXXAAA", "ANXXXXX"}));
    // "M12AB" splits into M, 12 and AB. "AXNXXXAX" allows one or two letters, one to four digits
    // and one or two letters, so it fits and pads 12 to 0012. "M1" has only two groups, which
    // rules that mask out, and "ANXXXXX" pads the 1 to 000001.
    const CasoMatricula casos[] = {
        {"1234bcd", true, "1234-BCD", "1234BCD"},
        {"1234 BCD", true, "1234-BCD", "1234BCD"},
        {"1234--BCD-", true, "1234-BCD", "1234BCD"},
        {"1234*BCD", true, "1234-BCD", "1234BCD"}, // "*" is a separator
        {"1234|BCD", true, "1234-BCD", "1234BCD"},
        {"1234_BCD", true, "1234-BCD", "1234BCD"},
        {"m 12 ab", true, "M-0012-AB", "M0012AB"}, // first mask pads the digits to four
        {"M12AB", true, "M-0012-AB", "M0012AB"},
        {"M1", true, "M-000001", "M000001"},      // third mask, padded to six
        {"1234ÑBC", true, "1234-ÑBC", "1234ÑBC"}, // national letters are letters
        {"1234ñbc", true, "1234-ÑBC", "1234ÑBC"},
        {"1234çbc", true, "1234-ÇBC", "1234ÇBC"},
        {"1234 BC", false, "", ""},  // second mask needs three letters
        {" 1234BCD", false, "", ""}, // may not begin with a separator
        {"-1234BCD", false, "", ""},
        {"1234~BCD", false, "", ""},  // "~" lies outside the separator range
        {"1234\tBCD", false, "", ""}, // control characters are not separators
        {"1234łBC", false, "", ""},   // no Windows-1252 byte
        {"12345", false, "", ""},     // one group fits no mask
        {"12345BCD", false, "", ""},  // five digits under "NXXX"
        {"", false, "", ""},
    };
    for (const CasoMatricula& c : casos) {
        SCOPED_TRACE(c.matricula);
        // Both start with a text that no row expects, so an output left unset would be noticed.
        QString normalizada = "x", compacta = "x";
        EXPECT_EQ(AnalizarMatricula(Variant(u(c.matricula)), normalizada, compacta), c.valida);
        EXPECT_EQ(normalizada, u(c.normalizada));
        EXPECT_EQ(compacta, u(c.compacta));
        // The second entry point must agree with the first: the same normalised text for a valid
        // plate, null for any other.
        const Variant n = NormalizarMatricula(Variant(u(c.matricula)));
        if (c.valida)
            EXPECT_EQ(n, Variant(u(c.normalizada)));
        else
            EXPECT_TRUE(n.isNull());
    }
}

// Null differs from an invalid plate: the outputs keep what they held before. It also differs from
// an empty value, which NormalizarMatricula returns as empty and not as null.
TEST_F(MatriculaTest, NullPlateLeavesTheOutputsAndEmptyPassesThrough) {
    QString normalizada = "antes", compacta = "antes";
    EXPECT_FALSE(AnalizarMatricula(Variant::null(), normalizada, compacta));
    EXPECT_EQ(normalizada, "antes");
    EXPECT_EQ(compacta, "antes");
    EXPECT_TRUE(NormalizarMatricula(Variant::null()).isNull());
    EXPECT_TRUE(NormalizarMatricula(Variant()).isEmpty());
    // A plate that is not text is read as its text.
    General().NormalizarMatriculas = false;
    // Normalising is off because the single group 4711 would fit none of the default masks.
    EXPECT_EQ(NormalizarMatricula(Variant(int32_t(4711))), Variant("4711"));
}

// The masks are not consulted here, so "12345", invalid by default, passes. Splitting still has to
// succeed, and "-12" fails because it begins with a separator.
TEST_F(MatriculaTest, WithoutNormalisingEveryPlateThatSplitsIsValid) {
    General().NormalizarMatriculas = false;
    QString normalizada, compacta;
    EXPECT_TRUE(AnalizarMatricula(Variant("12345"), normalizada, compacta));
    EXPECT_EQ(normalizada, "12345");
    EXPECT_TRUE(AnalizarMatricula(Variant("ab 12 cd 3"), normalizada, compacta));
    EXPECT_EQ(normalizada, "AB-12-CD-3"); // no padding without a mask
    EXPECT_EQ(compacta, "AB12CD3");
    EXPECT_FALSE(AnalizarMatricula(Variant("-12"), normalizada, compacta));
}

TEST_F(MatriculaTest, NoMaskMeansNoValidPlate) {
    QString normalizada, compacta;
    // An empty list and a list without a value are different states of this setting, and both
    // reject the plate.
    General().MascaraMatriculas = QStringList();
    EXPECT_FALSE(AnalizarMatricula(Variant("1234BCD"), normalizada, compacta));
    General().MascaraMatriculas.reset();
    EXPECT_FALSE(AnalizarMatricula(Variant("1234BCD"), normalizada, compacta));
    // The unreadable first mask is passed over and does not end the search, so "12abc" still
    // reaches "NNAAA".
    General().MascaraMatriculas = QStringList{"XNN", "NNAAA"}; // an unreadable mask fits nothing
    EXPECT_TRUE(AnalizarMatricula(Variant("12abc"), normalizada, compacta));
    EXPECT_FALSE(AnalizarMatricula(Variant("12"), normalizada, compacta));
}

// By default "~" makes a plate invalid; once configured as the separator, it divides the groups as
// well as joining them.
TEST_F(MatriculaTest, TheConfiguredSeparatorJoinsAndSplits) {
    General().SeparadorMatriculas = "~";
    QString normalizada, compacta;
    EXPECT_TRUE(AnalizarMatricula(Variant("1234~bcd"), normalizada, compacta));
    EXPECT_EQ(normalizada, "1234~BCD");
    EXPECT_EQ(compacta, "1234BCD");
    // An empty separator affects the joining alone: the blank still divides "1234 bcd" into two
    // groups.
    General().SeparadorMatriculas.clear();
    EXPECT_TRUE(AnalizarMatricula(Variant("1234 bcd"), normalizada, compacta));
    EXPECT_EQ(normalizada, "1234BCD");
}

TEST_F(MatriculaTest, EveryFittingMaskPadsInTurn) {
    // "NX" fits "1" and pads it to "01"; "NXXX" then pads the result to "0001".
    General().MascaraMatriculas = QStringList{"NX-A", "NXXX-A"};
    QString normalizada, compacta;
    EXPECT_TRUE(AnalizarMatricula(Variant("1a"), normalizada, compacta));
    // Stopping at the first mask that fits would give "01-A" here.
    EXPECT_EQ(normalizada, "0001-A");
}

// A mask description as text: "N1-4p4 A3-3" (kind, minimum-maximum, padding).
QString describir(const QString& mascara) {
    // Starts with a text, so that an unreadable mask is recognised only if the call really empties
    // the value.
    Variant d = Variant("sin tocar");
    DividirMascaraMatricula(mascara, d);
    if (d.isEmpty()) return "ilegible";
    QStringList grupos;
    // A group is a list: true for digits or false for letters, then the minimum and maximum
    // length. Digit groups add a fourth element, the padded width.
    for (const Variant& g : d.list()) {
        const VariantList& e = g.list();
        QString t = QString(e[0].toBool() ? "N" : "A") + QString::number(e[1].toInteger()) + "-" +
                    QString::number(e[2].toInteger());
        if (e[0].toBool())
            t += "p" + QString::number(e[3].toInteger());
        else
            EXPECT_EQ(e.size(), 3);
        grupos << t;
    }
    return grupos.join(' ');
}

// A capital N or A raises both minimum and maximum, while X or a lower-case letter raises the
// maximum only. "NXNX" therefore reads as three to four digits, padded to four. A change between N
// and A starts a new group, as a separator does. An X at the start or right after a separator has
// no group to extend, and that makes the whole mask unreadable.
TEST(MascaraMatricula, Reading) {
    const struct {
        const char* mascara;
        const char* descripcion;
    } casos[] = {
        {"NN-AAA", "N2-2p2 A3-3"},
        {"AA NN", "A2-2 N2-2p2"},
        {"NXNX", "N3-4p4"},
        {"AXNXXXAX", "A1-2 N1-4p4 A1-2"},
        {"NXXXAAA", "N1-4p4 A3-3"},
        {"ANXXXXX", "A1-1 N1-6p6"},
        {"AaNn", "A1-2 N1-2p2"},   // lower-case letters are optional positions
        {"NN--AA", "N2-2p2 A2-2"}, // separators in a row
        {"NN.", "N2-2p2"},         // a trailing separator
        {"NN;AA:NN_A", "N2-2p2 A2-2 N2-2p2 A1-1"},
        {"", "ilegible"},
        {"XNN", "ilegible"},
        {"-NN", "ilegible"},
        {" NN", "ilegible"},
        {"NN-X", "ilegible"},
        {"NN- XA", "ilegible"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        EXPECT_EQ(describir(QString::fromUtf8(c.mascara)), QString::fromUtf8(c.descripcion));
    }
}

// The groups are padded in place, so a mask that fails on a later group must not leave earlier
// ones changed. Otherwise the next mask would be tried on digits already padded.
TEST(MascaraMatricula, FittingPadsOnlyOnSuccess) {
    Variant grupos(VariantList{Variant("12"), Variant("AB")});
    EXPECT_TRUE(CumpleMascaraMatricula(grupos, "NXXX AXX"));
    EXPECT_EQ(grupos, Variant(VariantList{Variant("0012"), Variant("AB")}));

    // The first group would pad, the second fails: nothing changes.
    Variant otro(VariantList{Variant("12"), Variant("ABCD")});
    const Variant antes = otro;
    // "AXX" allows three letters at most, so "ABCD" fails after the 12 has already been found to
    // fit.
    EXPECT_FALSE(CumpleMascaraMatricula(otro, "NXXX AXX"));
    EXPECT_EQ(otro, antes);

    Variant letras(VariantList{Variant("AB"), Variant("12")});
    EXPECT_FALSE(CumpleMascaraMatricula(letras, "NXXX AXX")); // kinds crossed
    Variant uno(VariantList{Variant("12")});
    EXPECT_FALSE(CumpleMascaraMatricula(uno, "NXXX AXX")); // group counts differ
    // A plain text in place of a list of groups is refused without an error.
    Variant noLista("12");
    EXPECT_FALSE(CumpleMascaraMatricula(noLista, "NXXX"));
    EXPECT_FALSE(CumpleMascaraMatricula(grupos, "XNN"));
    Variant corto(VariantList{Variant("12")});
    EXPECT_FALSE(CumpleMascaraMatricula(corto, "NXNX")); // at least three digits
}

// The rows test the edges of the code range: 130 and 254 count as letters, 128 and 255 do not.
// Plain "A" is a letter but not an extended one, and "ł" has no Windows-1252 code at all.
TEST(MascaraMatricula, ExtendedLetters) {
    const struct {
        const char* caracter;
        bool letra;
    } casos[] = {{"Ñ", true},  {"ç", true},  {"Š", true},  {"‚", true},  // "‚" is code 130
                 {"þ", true},  {"ÿ", false}, {"€", false}, {"A", false}, // 254, 255, 128
                 {"~", false}, {"ł", false}, {"", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caracter);
        EXPECT_EQ(EsLetraExtendida(QString::fromUtf8(c.caracter)), c.letra);
    }
}

} // namespace
