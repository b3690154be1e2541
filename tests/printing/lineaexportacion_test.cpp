/*
 * Checks how a weighing's values become one fixed-width text line. A mask gives the layout: a run
 * of a field's letter marks the columns where its value goes, and the other columns stay blank.
 * The tests call LineaExportacion for whole lines and PonerCampoEnLinea for a single field written
 * into an existing line. The mask is either passed in or taken from General().MascaraTexto, which
 * all code shares, so the fixture saves and restores it around each test.
 */
#include "printing/lineaexportacion.h"

#include "compat/trebuc/codec1252.h"
#include "startup/general.h"

#include <QDateTime>
#include <limits>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// Day first, as on the printed line. Without a time it gives midnight, which the F field shows as
// a day and not as a time.
QDateTime Dia(int d, int m, int y, int hh = 0, int mm = 0, int ss = 0) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

// A weighing with mixed numeric types, such as a double for the gross and a float for the tare,
// since both have to print alike. Members not set here keep their default value.
DatosExportacion Ejemplo() {
    DatosExportacion d;
    d.NUMBAS = Variant(int16_t(2));
    d.NUMPES = Variant(int32_t(1234));
    d.CODCLI = Variant(int32_t(55)); // not in the default mask
    d.CODPRV = Variant(int32_t(17));
    d.CODPRD = Variant(int32_t(3));
    d.MATRIC = Variant("1234ABC");
    d.Fecha = Variant(Dia(15, 12, 2026));
    d.FCH_ENT = Variant(Dia(15, 12, 2026, 8, 5, 9));
    d.FCH_SAL = Variant(Dia(15, 12, 2026, 8, 30, 0));
    d.Bruto = Variant(24560.0);
    d.Tara = Variant(11200.0f);
    return d;
}

class LineaExportacionTest : public ::testing::Test {
protected:
    void SetUp() override { guardada = General().MascaraTexto; }
    void TearDown() override { General().MascaraTexto = guardada; }
    QString guardada;
};

} // namespace

TEST_F(LineaExportacionTest, DefaultMaskGivesTheSeventyColumnLine) {
    // A fresh configuration supplies the built-in mask, so the test does not depend on what an
    // earlier one left in General().
    ConfigGeneral porDefecto;
    General().MascaraTexto = porDefecto.MascaraTexto;
    const QString linea = LineaExportacion(Ejemplo());
    EXPECT_EQ(linea, QStringLiteral("001234"
                                    "1234ABC   "
                                    "000017"
                                    "000003"
                                    "15/12/2026"
                                    "08:05:09"
                                    "08:30:00"
                                    "00024560"
                                    "00011200"));
    // The widths add up as 6 + 10 + 6 + 6 + 10 + 8 + 8 + 8 + 8 = 70. A reader of the line finds
    // fields by column, so a change in one width would shift everything after it.
    EXPECT_EQ(linea.size(), 70);
}

TEST_F(LineaExportacionTest, TheMaskPlacesEachFieldAtItsColumns) {
    // Numbers fill their run with zeros on the left, texts and times with blanks on the right.
    // Characters that are no field letter, lower case included, come out as blanks. A date cut to
    // five columns keeps its start, 15/12, while a number that does not fit becomes asterisks.
    struct Case {
        const char* mascara;
        const char* linea;
    } cases[] = {
        {"CCCC-NNNNNN", "0055 001234"},
        {"NNNNNNxxNNN", "001234     "},
        {"nnnnnn", "      "},
        {"NNNNNN-NN", "001234   "},   // a second run of a letter is blanks
        {"N", "*"},                  // 1234 needs four columns
        {"", ""},
        {"??MMMM??", "  1234  "},
        {"FFFFF", "15/12"},
        {"EEEEEEEEEE", "08:05:09  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineaExportacion(Ejemplo(), QString::fromUtf8(c.mascara)), QString::fromUtf8(c.linea)) << c.mascara;
}

// Every letter carries its own buffer value: distinct values under a mask with all of them.
TEST_F(LineaExportacionTest, EveryLetterCarriesItsField) {
    DatosExportacion d;
    d.NUMBAS = Variant(int16_t(1));
    d.NUMPES = Variant(int32_t(2));
    d.CODCLI = Variant(int32_t(3));
    d.CODPRV = Variant(int32_t(4));
    d.CODPRD = Variant(int32_t(5));
    d.CODTRP = Variant(int32_t(6));
    d.MATRIC = Variant("MAT");
    d.REMOLQ = Variant("REM");
    d.CODVEH = Variant("VEH");
    d.Fecha = Variant(Dia(1, 2, 2027));
    d.FCH_ENT = Variant(Dia(1, 2, 2027, 7, 0, 1));
    d.FCH_SAL = Variant(Dia(1, 2, 2027, 9, 10, 11));
    d.Bruto = Variant(7.0);
    d.Tara = Variant(8.0);
    d.Precio = Variant(9.0);
    d.BaseImponible = Variant(10.0);
    d.NETOM = Variant(11.0);
    d.PORCEN = Variant(12.0f);
    // The auxiliary codes go by their own number, so indexes 1 to 6 answer to the mask's digits 1
    // to 6 and hold 21 to 26.
    for (int n = 1; n <= 6; ++n) d.CdAux[static_cast<size_t>(n)] = Variant(int32_t(20 + n));
    const QString mascara = QStringLiteral("LL NN CC VV DD RR MMM QQQ HHH FFFFFFFFFF EEEEEEEE SSSSSSSS BB TT PP II KK %% "
                                           "11 22 33 44 55 66");
    EXPECT_EQ(LineaExportacion(d, mascara),
              QStringLiteral("01 02 03 04 05 06 MAT REM VEH 01/02/2027 07:00:01 09:10:11 07 08 09 10 11 12 "
                             "21 22 23 24 25 26"));
}

TEST_F(LineaExportacionTest, NumbersRoundHalvesToEvenAndKeepTheirWidth) {
    // A half goes to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. The minus sign uses
    // one of the columns: -17 fits four as -017 but not two. A value such as -0.4 that rounds to
    // zero loses its sign. Infinity counts as a number too wide for the field, while NaN counts as
    // no value and leaves blanks.
    struct Case {
        Variant valor;
        const char* mascara;
        const char* texto;
    } cases[] = {
        {Variant(12.5), "PPPP", "0012"},
        {Variant(13.5), "PPPP", "0014"},
        {Variant(-2.5), "PPPP", "-002"},
        {Variant(24560.4f), "PPPPPPPP", "00024560"},
        {Variant(int16_t(0)), "PPP", "000"},
        {Variant(-0.4), "PPP", "000"},
        {Variant(int32_t(-17)), "PPPP", "-017"},
        {Variant(int32_t(-17)), "PP", "**"},   // no room for the sign and the digits
        {Variant(int32_t(-1)), "P", "*"},
        {Variant(int32_t(123456)), "PPPP", "****"}, // never cut to a plausible 3456
        {Variant(int32_t(9999)), "PPPP", "9999"},
        {Variant(1e300), "PPPPPPPP", "********"},
        {Variant(std::numeric_limits<double>::infinity()), "PPP", "***"},
        {Variant(std::numeric_limits<double>::quiet_NaN()), "PPP", "   "},
    };
    for (const auto& c : cases) {
        // Copying the mask and filling it with blanks gives a line of exactly the mask's length.
        QString linea = QString::fromUtf8(c.mascara);
        linea.fill(' ');
        PonerCampoEnLinea(linea, "P", c.valor, QString::fromUtf8(c.mascara));
        EXPECT_EQ(linea, QString::fromUtf8(c.texto)) << c.texto;
    }
}

TEST_F(LineaExportacionTest, ValuesWithoutANumberTextOrDateLeaveBlanks) {
    const Variant valores[] = {Variant(), Variant::null(), Variant(true), Variant(false),
                               Variant(trebuc::VariantList{Variant(int16_t(1))}), Variant(QDateTime())};
    for (const auto& v : valores) {
        // The line starts full of x, so the test sees both that the field's six columns are
        // cleared and that the columns on either side are untouched.
        QString linea = QStringLiteral("xxxxxxxx");
        PonerCampoEnLinea(linea, "C", v, QStringLiteral("xCCCCCCx"));
        EXPECT_EQ(linea, QStringLiteral("x      x")) << int(v.type());
    }
}

TEST_F(LineaExportacionTest, MissingValuesOfAWeighingLeaveBlanks) {
    DatosExportacion d = Ejemplo();
    // A null and a Variant never given a value, as in Tara below, must both leave blanks and not
    // zeros, which would read as a real code or weight.
    d.CODCLI = Variant::null();
    d.FCH_SAL = Variant::null();
    d.FCH_ENT = Variant(Dia(15, 12, 2026, 0, 0, 0)); // entry at midnight is a time, not a day
    d.Tara = Variant();
    // E is always a time, so midnight prints as 00:00:00, whereas F would show the day. The bars
    // of the mask are no letters and turn into blanks.
    EXPECT_EQ(LineaExportacion(d, QStringLiteral("CCCCCC|EEEEEEEE|SSSSSSSS|TTTT|NNNNNN")),
              QStringLiteral("      " " " "00:00:00" " " "        " " " "    " " " "001234"));
}

TEST_F(LineaExportacionTest, TextIsCutOrPaddedAndStaysOneColumnPerByte) {
    // The € takes one byte in Windows-1252 though three in UTF-8. The emoji is two UTF-16 units in
    // a QString but gives a single question mark, or the columns after it would shift. CR and LF
    // become one blank each.
    struct Case {
        QString valor;
        QString texto;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("ABCDEFGHIJ")},
        {QStringLiteral("12AB"), QStringLiteral("12AB      ")},
        {QStringLiteral(""), QStringLiteral("          ")},
        {QString::fromUtf8("ÑÜ€"), QString::fromUtf8("ÑÜ€       ")},
        {QString::fromUtf8("A\r\nB\tC"), QStringLiteral("A  B C    ")},       // a line break never splits the line
        {QString::fromUtf8("Ł😀Z"), QStringLiteral("??Z       ")},           // no byte in the code page
    };
    for (const auto& c : cases) {
        DatosExportacion d;
        d.MATRIC = Variant(c.valor);
        const QString linea = LineaExportacion(d, QStringLiteral("MMMMMMMMMM"));
        EXPECT_EQ(linea, c.texto) << c.valor.toStdString();
        // Counts the bytes after encoding, as the columns of the exported line are bytes and not
        // characters of the QString.
        EXPECT_EQ(trebuc::Cp1252::encode(linea).size(), 10);
    }
}

TEST_F(LineaExportacionTest, DateFieldsShowTheDayOrTheTime) {
    // Only a time of exactly midnight makes F print the day; one second later it prints the time,
    // padded to the ten columns.
    struct Case {
        QDateTime valor;
        const char* texto;
    } cases[] = {
        {Dia(15, 12, 2026), "15/12/2026"},
        {Dia(15, 12, 2026, 0, 0, 1), "00:00:01  "},
        {Dia(1, 1, 2000, 23, 59, 59), "23:59:59  "},
    };
    for (const auto& c : cases) {
        // The line starts empty, so the call also has to lengthen it to the mask's ten columns.
        QString linea;
        PonerCampoEnLinea(linea, "F", Variant(c.valor), QStringLiteral("FFFFFFFFFF"));
        EXPECT_EQ(linea, QString::fromUtf8(c.texto));
    }
}

TEST_F(LineaExportacionTest, WritingAFieldLeavesTheRestOfTheLine) {
    QString linea = QStringLiteral("ABCDEFGHIJ");
    // The run covers the third to fifth columns, so 007 replaces CDE and nothing else.
    PonerCampoEnLinea(linea, "N", Variant(int32_t(7)), QStringLiteral("..NNN....."));
    EXPECT_EQ(linea, QStringLiteral("AB007FGHIJ"));
    // A letter that the mask lacks, or an empty one as in the next call, must change nothing.
    PonerCampoEnLinea(linea, "C", Variant(int32_t(7)), QStringLiteral("..NNN....."));
    EXPECT_EQ(linea, QStringLiteral("AB007FGHIJ"));
    PonerCampoEnLinea(linea, "", Variant(int32_t(7)), QStringLiteral("..NNN....."));
    EXPECT_EQ(linea, QStringLiteral("AB007FGHIJ"));

    General().MascaraTexto = QStringLiteral("NN");
    // Without a mask argument the configured one applies. It is shorter than the line, and the
    // columns past its end must survive.
    PonerCampoEnLinea(linea, "N", Variant(int32_t(42)));
    EXPECT_EQ(linea, QStringLiteral("42007FGHIJ"));
}
