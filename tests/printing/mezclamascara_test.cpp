/*
 * Checks the path from a mask and a block of values to printable lines or to a list of fields for
 * Word. A value's place in the block is its field code; FormatearCampo turns it into text and the
 * merge fits that text into the slot the mask reserves. Pesada2Print also applies the header, the
 * escapes, the line breaks and the advances, while Pesada2PrintForWord returns unpadded texts and
 * no lines. Numbers depend on separators that are program-wide, so the fixture sets them around
 * each test.
 */
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbformat.h"
#include "printing/mezclamascara.h"

#include <gtest/gtest.h>

#include <regex>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// Masks and ticket lines are bytes with one byte per character, so an expected text with accents
// has to be encoded the same way before comparing.
QByteArray Cp(const char* utf8) { return trebuc::Cp1252::encode(QString::fromUtf8(utf8)); }

// Starts with one empty value per field and then fills in the given ones by index, so each code
// must be below kCamposTicket. If a code is repeated, the later value stays.
VariantList Bloque(std::initializer_list<std::pair<int, Variant>> valores) {
    VariantList b;
    for (int i = 0; i < kCamposTicket; ++i) b << Variant();
    for (const auto& [codigo, valor] : valores) b[codigo] = valor;
    return b;
}

class MezclaTest : public ::testing::Test {
protected:
    // The separators outlive a test, so they are set before and again after it; otherwise a
    // changed pair would alter the numbers of the tests that follow.
    void SetUp() override { trebuc::Vb::setSeparadores('.', ','); }
    void TearDown() override { trebuc::Vb::setSeparadores('.', ','); }
    MezclaMascara mezcla;
};

} // namespace

// The slot is the whole token: '$', two digits and what follows up to a blank, '$', ':' or line
// end, so "$07XXX" is 6 wide and the full stop in "$07XXXX." counts too. Short values are padded
// on the right. Long ones lose leading blanks first and then their tail: "  1234567890" becomes
// "1234567890" and then "123456". A code outside the field range, such as 99, leaves the text as
// it was.
TEST_F(MezclaTest, MergeFitsTheValueToEveryTokenOfItsField) {
    struct Case {
        const char* mascara;
        const char* dato;
        int codigo;
        const char* resultado;
    } cases[] = {
        {"$07XXX", "ABCDEFGHIJ", 7, "ABCDEF"},
        {"$07XXX", "AB", 7, "AB    "},
        {"$07XXX", "    326.63", 7, "326.63"},
        {"$07XXX", "  1234567890", 7, "123456"},
        {"A $07X B $07XXXX.", "NAME", 7, "A NAME B NAME    "},
        {"$17XXXXX:LF020", "12345678", 17, "12345678:LF020"},
        {"$07XX$08", "ABCDEFG", 7, "ABCDE$08"},
        {"$07XX\r\n$07", "ABCDEFG", 7, "ABCDE\r\nABC"},
        {"$00", "5", 0, "5  "},
        {"$07XX", "V", 8, "$07XX"},
        {"$99XX", "V", 99, "$99XX"},
    };
    for (const auto& c : cases) EXPECT_EQ(mezcla.MergeStr(c.mascara, c.dato, c.codigo), QByteArray(c.resultado)) << c.mascara;
}

// Braces take a decimal number from 0 to 255, with blanks allowed around it, or hexadecimal digits
// ending in h. Anything else stays as written, as {300} and {0D H} do. Byte 0xAC stands for ESC.
// The expected "\x1b" "E" is split in two because E is a hexadecimal digit and would be read into
// the escape.
TEST_F(MezclaTest, EscapesBecomeBytes) {
    struct Case {
        QByteArray texto;
        QByteArray resultado;
    } cases[] = {
        {"{27}{69}", "\x1b" "E"},
        {"{1bh}", "\x1b"},
        {"x{0D H}{0DH}", QByteArray("x{0D H}\r")},
        {"{300}", "{300}"},
        {"{ABC}", "{ABC}"},
        {"{-1}", "{-1}"},
        {"{}{27", "{}{27"},
        {"{ 65 }", "A"},
        {"{0}", QByteArray(1, '\0')},
        {"x{13}{10}y", "x\r\ny"},
        {"\xAC" "E", "\x1b" "E"},
        {"{255}{256}", QByteArray("\xFF{256}")},
    };
    for (const auto& c : cases) EXPECT_EQ(MezclaMascara::ConvertirSecuenciasEscape(c.texto), c.resultado) << c.texto.toStdString();
}

// The first argument asks for padding to the column: 1234 in field 16 gives "   1,234" when
// aligned and "1,234" when not. Alignment can also cut, as 123456789 in field 27 keeps 8
// characters. Fields 0 and 1 print nothing for the zero and the negative number tried here, and
// text that is no number counts as 0 in field 22.
TEST_F(MezclaTest, FieldFormats) {
    const QDateTime cuando(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC);
    VariantList lista{Variant("x")};
    struct Case {
        int codigo;
        Variant valor;
        const char* alineado;
        const char* suelto;
    } cases[] = {
        {0, int16_t(3), "03", "03"},
        {0, 0, "", ""},
        {1, 57, "000057", "000057"},
        {1, -5, "", ""},
        {1, "abc", "", ""},
        {1, "57", "000057", "000057"},
        {1, 1234567, "1234567", "1234567"},
        {2, cuando, "07/03/2026", "07/03/2026"},
        {4, cuando, "09:05:03", "09:05:03"},
        {5, Variant::null(), "", ""},
        {3, "1234-ABC", "1234-ABC", "1234-ABC"},
        {7, 12.5, "12.5", "12.5"},
        {6, 42, "000042", "000042"},
        {25, "T-1", "T-1", "T-1"},
        {16, 1234, "   1,234", "1,234"},
        {20, -80, "     -80", "-80"},
        {27, 123456789, "123,456,", "123,456,789"},
        {17, Variant::null(), "        ", ""},
        {21, 1.5, "      1.50", "1.50"},
        {22, "abc", "         0", "0"},
        {23, 1234.5, "  1,234.50", "1,234.50"},
        {92, Variant::null(), "         0", "0"},
        {26, 50, " 50%", "50%"},
        {88, 12.5, "12.5%", "12.5%"},
        {91, 21, "21.0%", "21.0%"},
        {93, "Desc", "Desc", "Desc"},
        {7, lista, "", ""},
        {94, "out of range", "", ""},
    };
    AjustesMascara a;
    a.pesos = "#,###,##0";
    for (const auto& c : cases) {
        EXPECT_EQ(mezcla.FormatearCampo(true, c.valor, c.codigo, a), QString::fromUtf8(c.alineado)) << c.codigo;
        EXPECT_EQ(mezcla.FormatearCampo(false, c.valor, c.codigo, a), QString::fromUtf8(c.suelto)) << c.codigo;
    }
    // An empty value prints as nothing in every field, which differs from a null: field 92 turns a
    // null into 0, and field 17 turns it into blanks when aligned.
    for (int codigo = 0; codigo < kCamposTicket; ++codigo)
        EXPECT_EQ(mezcla.FormatearCampo(true, Variant(), codigo, a), QString()) << codigo;
}

TEST_F(MezclaTest, SettingsDecimalsAndSeparators) {
    ServiciosMascara s;
    s.DecimalesPeso = 1;
    s.DecimalesPrecio = 3;
    s.DecimalesImporte = 0;
    s.SeparadorDecimal = ',';
    s.SeparadorMiles = '.';
    MezclaMascara m(s);
    // Each field takes the decimals of its kind: 1234.56 with one gives "1.234,6", 0.1234 with
    // three gives "0,123", and 99.5 with none rounds to "100".
    const TicketImprimible t =
        m.Pesada2Print(Bloque({{16, 1234.56}, {21, 0.1234}, {24, 99.5}}), "$16XXXXX $21XXXXXXX $24XXXXXXX");
    ASSERT_EQ(t.lineas.size(), 1);
    EXPECT_EQ(t.lineas[0].texto, " 1.234,6      0,123        100");
    // the program-wide separators are left as they were
    EXPECT_EQ(trebuc::Vb::separadorDecimal(), '.');
    EXPECT_EQ(trebuc::Vb::separadorMiles(), ',');
}

// The number beside each text is the line's advance: 10 unless the line has ":LF", whose digits
// replace it and which ends the printed text. Escapes are converted before that search, so
// "{58}LF030X" turns into ":LF030X" and gives an empty line with advance 30. For the same reason
// {13}{10} splits a line.
TEST_F(MezclaTest, TicketLinesAndAdvances) {
    struct Case {
        const char* mascara;
        QList<LineaTicket> lineas;
    } cases[] = {
        {"AB{13}{10}CD:LF020", {{"AB", 10}, {"CD", 20}}},
        {"TOTAL:LF", {{"TOTAL", 0}}},
        {"$17XXXXX:LF020", {{"   1,234", 20}}},
        // a right-aligned number longer than its slot loses its leading blanks, not its digits
        {"$16XX $21XXXXX", {{"1,234     1.50", 10}}},
        {"$07XXX $07:LF005 $07", {{"ACME   ACM", 5}}},
        {"<COPIAS=2>\r\n$99 $9\r\n\r\n$30XX!", {{"$99 $9", 10}, {"      ", 10}}},
        {"{58}LF030X", {{"", 30}}},
        {"A{13}{10}{13}{10}B{13}{10}", {{"A", 10}, {"", 10}, {"B", 10}}},
        {"", {}},
    };
    const VariantList b = Bloque({{7, "ACME"}, {16, 1234}, {17, 1234}, {21, 1.5}});
    for (const auto& c : cases) EXPECT_EQ(mezcla.Pesada2Print(b, c.mascara).lineas, c.lineas) << c.mascara;
    EXPECT_EQ(mezcla.Pesada2Print(b, "<COPIAS=2>\r\nX").copias, 2);
    EXPECT_EQ(mezcla.Pesada2Print(b, "X").copias, 1);
    // fewer values than fields: the rest print as blanks
    EXPECT_EQ(mezcla.Pesada2Print({Variant(), Variant(57)}, "[ $01XXX ] [ $07 ]").lineas,
              (QList<LineaTicket>{{"[ 000057 ] [     ]", 10}}));
}

// The mask has to be split and its tokens found before values go in. Merging field after field
// into the same text would find the "$20" inside the value of field 7 and replace it with 999.
// Braces, ":LF5" and "¬" inside a value are likewise printed as they are.
TEST_F(MezclaTest, ValuesAreNeverReadAsMaskText) {
    const VariantList b = Bloque({{7, "X $20"}, {9, QString::fromUtf8("A{27}:LF5¬{13}{10}")}, {20, 999}});
    const TicketImprimible t = mezcla.Pesada2Print(b, "$07XXXXXXX $20XXXXX\r\n$09XXXXXXXXXXXXXXXXX |");
    ASSERT_EQ(t.lineas.size(), 2);
    EXPECT_EQ(t.lineas[0], (LineaTicket{"X $20           999", 10}));
    EXPECT_EQ(t.lineas[1], (LineaTicket{Cp("A{27}:LF5¬{13}{10}   |"), 10}));
}

TEST_F(MezclaTest, BuiltInMaskWithNothingToPrint) {
    const TicketImprimible t = mezcla.Pesada2Print(Bloque({}), MascaraTicketDefecto());
    EXPECT_EQ(t.copias, 1);
    QByteArray cuerpo = MascaraTicketDefecto();
    LeerCabeceraMascara(cuerpo);
    // The expected lines come from the mask itself: with no values, each token must turn into
    // blanks of its own length. Splitting at '\n' leaves a '\r' at the end of lines, which is
    // removed below.
    const QList<QByteArray> esperadas = cuerpo.split('\n');
    ASSERT_EQ(t.lineas.size(), 23);
    const std::regex token("\\$[0-9][0-9][^ $:\r]*");
    for (int i = 0; i < 23; ++i) {
        std::string linea = esperadas[i].toStdString();
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        // Ends because the blanks that replace a token contain no '$' to match again.
        std::smatch m;
        while (std::regex_search(linea, m, token)) linea.replace(m.position(0), m.length(0), std::string(m.length(0), ' '));
        EXPECT_EQ(t.lineas[i], (LineaTicket{QByteArray::fromStdString(linea), 10})) << i;
    }
    EXPECT_EQ(t.lineas[0].texto, "P:     N:                     ");
    EXPECT_EQ(t.lineas[3].texto, Cp("Matrícula:          "));
}

TEST_F(MezclaTest, BuiltInMaskWithAWeighing) {
    const TicketImprimible t =
        mezcla.Pesada2Print(Bloque({{0, 1}, {1, 57}, {7, QString::fromUtf8("Áridos del Sur, S.L.")}, {17, 41250}, {16, 15120}}),
                            MascaraTicketDefecto());
    ASSERT_EQ(t.lineas.size(), 23);
    EXPECT_EQ(t.lineas[0].texto, "P:01   N:000057               ");
    // The accented letter takes one byte, so it fills one position of the slot like any other
    // letter.
    EXPECT_EQ(t.lineas[7].texto, Cp("Cliente:          Áridos del Sur, S.L."));
    EXPECT_EQ(t.lineas[15].texto, "                   Bruto:       41,250");
    EXPECT_EQ(t.lineas[16].texto, "                   Tara:        15,120");
}

TEST_F(MezclaTest, WordFieldList) {
    QByteArray msk("<COPIAS=3>\r\n<WORD=C:\\m\\t.doc>\r\n<PESOS=#,##0.0>");
    // The mask is passed by reference and comes back as the document path. The PESOS tag after the
    // WORD line is still read, which is why 1234 appears as "1,234.0" below.
    const ListaCamposWord l = mezcla.Pesada2PrintForWord(Bloque({{16, 1234}, {1, 57}, {7, "X $20"}}), msk);
    EXPECT_EQ(msk, "C:\\m\\t.doc");
    EXPECT_EQ(l.copias, 3);
    ASSERT_EQ(l.campos.size(), kCamposTicket);
    // The list has one entry per field in code order, with two-digit codes. Fields without a value
    // are present with an empty text.
    for (int i = 0; i < kCamposTicket; ++i) EXPECT_EQ(l.campos[i].codigo, QString::asprintf("%02d", i));
    EXPECT_EQ(l.campos[16].valor, "1,234.0");
    EXPECT_EQ(l.campos[1].valor, "000057");
    EXPECT_EQ(l.campos[7].valor, "X $20");
    EXPECT_EQ(l.campos[20].valor, "");
}
