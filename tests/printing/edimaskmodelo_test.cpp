/*
 * Checks the ticket mask editor's model by loading mask text, changing the layout and comparing
 * the lines, fields, paper height and text that come back. Loading turns the advances between
 * lines into positions in tenths, and saving turns the positions back into ":LFnnn" suffixes, so
 * many cases pin both directions. Mask text may change on a round trip where the printed result
 * does not, which is why Impreso runs masks through MezclaMascara and compares the output. The
 * later tests move lines, drag the paper edge and convert pixels to columns, positions and scroll
 * offsets.
 */
#include "compat/trebuc/vbformat.h"
#include "printing/edimaskmodelo.h"
#include "printing/mascaraticket.h"
#include "printing/mezclamascara.h"
#include "support/virtualclock.h"

#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// What a test compares of a line. It has no deleted mark, because Vivas has already left deleted
// lines out.
struct Vista {
    int posicion;
    QString texto;
    QList<CampoMascara> campos;
};

// Skips deleted lines, so once one is deleted an index in this list is no longer the slot number
// that PonerCampo and BorrarLinea take.
QList<Vista> Vivas(const EdiMaskModelo& m) {
    QList<Vista> out;
    for (const LineaMascara& l : m.Lineas())
        if (!l.borrada) out << Vista{l.posicion, l.texto, l.campos};
    return out;
}

// What a printer puts where: every line's text without trailing blanks, at its height in tenths.
QList<std::pair<int, QByteArray>> Impreso(const QByteArray& mascara) {
    // Fields hold a distinct text such as "v7", so a field printed in the wrong place shows up.
    // Codes 0, 2, 16 and 17 then get a number or a date instead.
    trebuc::VariantList b;
    for (int i = 0; i < kCamposTicket; ++i)
        b << Variant(QStringLiteral("v%1").arg(i));
    b[0] = 12;
    b[16] = 1234.0;
    b[17] = 5678.0;
    b[2] = QDateTime(QDate(2026, 3, 4), QTime(9, 30));
    const TicketImprimible t = MezclaMascara().Pesada2Print(b, mascara);
    QList<std::pair<int, QByteArray>> out;
    // A text is recorded at the height reached before its own advance is added. Lines with
    // advances 30 and 10 give heights 0 and 30, and the end mark at 40.
    int alto = 0;
    for (const LineaTicket& l : t.lineas) {
        QByteArray s = l.texto;
        while (s.endsWith(' '))
            s.chop(1);
        // Blank lines are left out but still add their advance, so a blank line and a longer
        // advance on the line above compare equal.
        if (!s.isEmpty()) out << std::pair{alto, s};
        alto += l.avance;
    }
    // Without the end mark, a change in the paper fed after the last text would go unnoticed.
    out << std::pair{alto, QByteArray("<fin>")};
    return out;
}

class EdiMaskModeloTest : public ::testing::Test {
protected:
    // The separators are set by a static call and not on the model, so the fixture sets them
    // before each test instead of relying on what ran earlier.
    void SetUp() override { trebuc::Vb::setSeparadores('.', ','); }
    // The clock must stay declared before the model. Members are built in this order and destroyed
    // in reverse, so the pointer handed to m is valid for the model's whole life.
    VirtualClock reloj{QDateTime(QDate(2026, 5, 6), QTime(14, 5, 9))};
    EdiMaskModelo m{ServiciosMascara(), &reloj};
};

} // namespace

TEST_F(EdiMaskModeloTest, LoadingSplitsALineIntoTextAndFieldsAndWritesItBackUnchanged) {
    const QByteArray mascara = "P:$00  N:$01XXX     $02XXXXXXX";
    m.CargarMascara(mascara);
    const auto lineas = Vivas(m);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas[0].posicion, 0);
    // A token leaves blanks of its own width in the text: three for "$00" plus the two real ones
    // put "N:" at column 8. Trailing blanks are dropped.
    EXPECT_EQ(lineas[0].texto, QStringLiteral("P:     N:"));
    // A field is code, column counted from 1, and width of the whole token. "$01XXX" begins at
    // column 10 and takes 6 columns.
    EXPECT_EQ(lineas[0].campos, (QList<CampoMascara>{{0, 3, 3}, {1, 10, 6}, {2, 21, 10}}));
    EXPECT_EQ(m.AltoPapel(), 10);
    EXPECT_EQ(m.TextoMascara(), mascara);
    EXPECT_FALSE(m.Sobredimension());
}

TEST_F(EdiMaskModeloTest, PositionsAndAdvancesOfLoadedLines) {
    struct Case {
        // A line holding a blank advances 10 but an empty one advances nothing, so B lands at 20
        // in the first case and at 10 in the second.
        QByteArray mascara;
        QList<std::pair<int, QString>> lineas; // position, text
        // The height is the last position plus that line's advance: B at 30 with the default 10
        // gives 40.
        int alto;
        // Empty stretches are folded into the suffix of the line above, 10 + 20 becoming ":LF030".
        // With no line above, the stretch is written as a line holding just the suffix.
        QByteArray escrito;
    } cases[] = {
        {"A\r\n \r\nB", {{0, "A"}, {20, "B"}}, 30, "A:LF020\r\nB"},
        {"A\r\n\r\nB", {{0, "A"}, {10, "B"}}, 20, "A\r\nB"},
        {"A\r\n:LF020\r\nB", {{0, "A"}, {30, "B"}}, 40, "A:LF030\r\nB"},
        {":LF025\r\nA", {{25, "A"}}, 35, ":LF025\r\nA"},
        // an empty stretch of exactly one line keeps its place
        {":LF010\r\nA", {{10, "A"}}, 20, ":LF010\r\nA"},
        {"A:LF000\r\nB", {{0, "A"}, {0, "B"}}, 10, "A:LF000\r\nB"},
        {"", {}, 0, ""},
        {" ", {}, 10, ":LF010"},
    };
    for (const Case& c : cases) {
        // The same model is loaded again for each case, so a load must replace what the previous
        // one left; the empty mask expects no lines and height 0.
        m.CargarMascara(c.mascara);
        QList<std::pair<int, QString>> leidas;
        for (const Vista& v : Vivas(m))
            leidas << std::pair{v.posicion, v.texto};
        EXPECT_EQ(leidas, c.lineas) << c.mascara.constData();
        EXPECT_EQ(m.AltoPapel(), c.alto) << c.mascara.constData();
        EXPECT_EQ(m.TextoMascara(), c.escrito) << c.mascara.constData();
    }
}

TEST_F(EdiMaskModeloTest, ReadingOneLine) {
    struct Case {
        QByteArray linea;
        QString texto;
        // A token needs "$" and two digits of a known code: "$7" and "$94" stay as text while
        // "$93" is a field. A run of X widens it and anything else ends it, so in "$17XXX:XX" the
        // width is 6 and ":XX" is text.
        QList<CampoMascara> campos;
        // Without a suffix the advance is 10, and ":LF" without digits gives 0. Reading accepts
        // more than three digits, although SufijoAvance never writes more than 999 in one suffix.
        int avance;
    } cases[] = {
        {"$02XX:LF030", "", {{2, 1, 5}}, 30},
        {"AB $01", "AB", {{1, 4, 3}}, 10},
        {"$01XX Z", "      Z", {{1, 1, 5}}, 10},
        {"TOTAL $17XXX:XX", "TOTAL       :XX", {{17, 7, 6}}, 10},
        {"$7 AB", "$7 AB", {}, 10},
        {"X$5", "X$5", {}, 10},
        {"$94 $93$01", "$94", {{93, 5, 3}, {1, 8, 3}}, 10},
        {"A:LF1234", "A", {}, 1234},
        {":LF", "", {}, 0},
    };
    for (const Case& c : cases) {
        const LineaLeida l = EdiMaskModelo::LeerLineaMascara(c.linea);
        EXPECT_EQ(l.texto, c.texto) << c.linea.constData();
        EXPECT_EQ(l.campos, c.campos) << c.linea.constData();
        EXPECT_EQ(l.avance, c.avance) << c.linea.constData();
    }
}

TEST_F(EdiMaskModeloTest, AdvanceSuffix) {
    // An advance of 10 needs no suffix after text, but an empty line must spell it out because it
    // would otherwise advance nothing. Above 999 the rest goes on lines of its own: 1500 is 999 +
    // 501.
    struct Case {
        QByteArray linea;
        int avance;
        QByteArray escrito;
    } cases[] = {
        {"", 0, ""},
        {"A", 10, "A"},
        {"A", 5, "A:LF005"},
        {"A", 20, "A:LF020"},
        {"A", 135, "A:LF135"},
        {"A", 0, "A:LF000"},
        {"", 10, ":LF010"},
        {"", 20, ":LF020"},
        {"A", 1500, "A:LF999\r\n:LF501"},
        {"", 1998, ":LF999\r\n:LF999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdiMaskModelo::SufijoAvance(c.linea, c.avance), c.escrito)
            << c.linea.constData() << c.avance;
}

TEST_F(EdiMaskModeloTest, ComposingPutsABlankAfterATokenOnlyWhereItWouldRunOn) {
    struct Case {
        // The added blank takes over a column and does not push the text along. With a field on
        // columns 1 to 5, the A at column 6 gives way and B stays at column 7.
        QString texto;
        // Fields are laid down in list order. The second one at column 3 leaves "$0" of the first,
        // and the first one's X at column 6 does not survive to lengthen "$02".
        QList<CampoMascara> campos;
        QByteArray escrito;
    } cases[] = {
        {"", {{7, 1, 5}}, "$07XX"},
        {"", {{5, 1, 2}}, "$05"},
        {"     ABC", {{1, 1, 5}}, "$01XX BC"},   // text right after the token would lengthen it
        {"      :XX", {{1, 1, 6}}, "$01XXX:XX"}, // a ":" ends it already
        {"", {{1, 1, 3}, {2, 4, 3}}, "$01$02"},
        {"", {{1, 1, 6}, {2, 3, 3}}, "$0$02"}, // the later field overwrites the earlier
        {QString(215, u'A'), {{3, 208, 3}}, QByteArray(207, 'A') + "$03"},
    };
    for (const Case& c : cases) {
        LineaMascara l;
        // Text may be longer than the page: of 215 letters only the 207 before the field remain,
        // since the field ends at column 210.
        l.texto = c.texto;
        l.campos = c.campos;
        EXPECT_EQ(EdiMaskModelo::ComponerLineaMascara(l), c.escrito) << c.escrito.constData();
    }
}

TEST_F(EdiMaskModeloTest, OpeningAndSavingNeverChangesWhatIsPrinted) {
    const QByteArray mascaras[] = {
        MascaraTicketDefecto(),
        "TOTAL $17XXX:XX",
        "$7 AB",
        "X$5",
        "<COPIAS=2>\r\nA:LF040\r\nB\r\nC",
        "A:LF000\r\nB",
        "A\r\nB:LF000\r\nC:LF010\r\nD",
        ":LF010\r\nPrimera",
        "$01XX:LF030\r\n$16XXXXX $17XXX:XX",
        "Neto $18X$7 y $19X",
    };
    for (const QByteArray& original : mascaras) {
        m.CargarMascara(original);
        const QByteArray escrito = m.TextoMascara();
        // Only the printed result is compared here, since the text itself may change: "C:LF010"
        // needs no suffix after a round trip.
        EXPECT_EQ(Impreso(escrito), Impreso(original)) << original.constData() << "\n->\n"
                                                       << escrito.constData();
        EXPECT_FALSE(m.Sobredimension()) << original.constData();
    }
    // These masks must come back byte for byte. The last has an advance of 999 + 999 + 100 = 2098
    // tenths, which has to be split the same way again.
    for (const QByteArray& original : {QByteArray("TOTAL $17XXX:XX"), QByteArray("$7 AB"), QByteArray("X$5"),
                                       QByteArray("A:LF999\r\n:LF999\r\n:LF100\r\nB")}) {
        m.CargarMascara(original);
        EXPECT_EQ(m.TextoMascara(), original);
    }
}

TEST_F(EdiMaskModeloTest, HeaderGoesToTheBoxesAndBack) {
    // The header lines are given in another order than the one TextoMascara writes, so the
    // comparison below also fixes the written order: copies, codes, hours.
    m.CargarMascara("<HORAS=hh:nn>\r\n<COPIAS=3>\r\n<CODIGOS=0000>\r\nA");
    EXPECT_EQ(m.Cops(), QStringLiteral("3"));
    EXPECT_EQ(m.fmtHor(), QStringLiteral("hh:nn"));
    EXPECT_EQ(m.fmtCod(), QStringLiteral("0000"));
    EXPECT_EQ(m.TextoMascara(), "<COPIAS=3>\r\n<CODIGOS=0000>\r\n<HORAS=hh:nn>\r\nA");
    m.setCops(QString());
    EXPECT_FALSE(m.CopiasValidas());
    // The copies must be digits only with a value from 1 to 99. setCops takes the text as it
    // comes, and CopiasValidas judges it afterwards.
    for (const char* s : {"0", "", "100", "1a", "00"}) {
        m.setCops(QString::fromLatin1(s));
        EXPECT_FALSE(m.CopiasValidas()) << s;
    }
    for (const char* s : {"1", "07", "99"}) {
        m.setCops(QString::fromLatin1(s));
        EXPECT_TRUE(m.CopiasValidas()) << s;
    }
}

TEST_F(EdiMaskModeloTest, FormatsAdjustTheMnemonicsAndTheDefaultWidth) {
    struct Case {
        void (EdiMaskModelo::*poner)(const QString&);
        const char* formato;
        int codigo;
        // Held as UTF-8 bytes and decoded before comparing, so "CódC" counts as four characters
        // and not five bytes. With nullptr just the length of 8 is checked.
        const char* mnemonico;
    } cases[] = {
        {&EdiMaskModelo::setFmtCod, "0000", 6, "CódC"},
        {&EdiMaskModelo::setFmtCod, "00000000", 6, "CódCli--"},
        {&EdiMaskModelo::setFmtCod, "00000000", 78, nullptr},
        {&EdiMaskModelo::setFmtHor, "hh:nn", 4, "H.Ent"},
        {&EdiMaskModelo::setFmtHor, "hh:nn", 5, "H.Sal"},
        {&EdiMaskModelo::setFmtHor, "hh:nn:ss AM/PM", 4, "H.Entrar"},
        {&EdiMaskModelo::setFmtHor, "hh:nn:ss AM/PM", 5, "H.Salida"},
        {&EdiMaskModelo::setFmtFch, "dd/mm/yy", 2, "--Fecha-"},
        {&EdiMaskModelo::setFmtFch, "dd/mm/yyyy hh:nn", 2, "--Fecha---------"},
    };
    for (const Case& c : cases) {
        (m.*c.poner)(QString::fromUtf8(c.formato));
        if (c.mnemonico)
            EXPECT_EQ(m.Mnemonico(c.codigo), QString::fromUtf8(c.mnemonico)) << c.formato;
        else
            EXPECT_EQ(m.Mnemonico(c.codigo).size(), 8) << c.formato;
    }
    // The loop leaves an eight-digit code format behind, so the short one is set again; the width
    // given to a field placed without one is then 4.
    m.setFmtCod(QStringLiteral("0000"));
    m.NuevaLinea(0, {});
    ASSERT_TRUE(m.PonerCampo(6, 5));
    EXPECT_EQ(m.Campo(6)->ancho, 4);
    // a loaded mask's code format sets the mnemonic too
    m.CargarMascara("<CODIGOS=00000000>\r\nA");
    EXPECT_EQ(m.Mnemonico(6), QString::fromUtf8("CódCli--"));
}

TEST_F(EdiMaskModeloTest, ACodeStandsOnceAndWithinThePage) {
    m.NuevaLinea(0, QStringLiteral("          uno"));
    m.NuevaLinea(20, QStringLiteral("dos"));
    // The last argument is the line's slot. With a width of 0 the field takes the length of its
    // mnemonic, here 20.
    ASSERT_TRUE(m.PonerCampo(7, 5, 0, 0));
    EXPECT_EQ(m.Campo(7)->ancho, 20); // "---Nombre Cliente---"
    // Placing a code that already stands somewhere moves it: slot 0 must lose the field when slot
    // 1 gets it.
    ASSERT_TRUE(m.PonerCampo(7, 9, 0, 1));
    EXPECT_EQ(m.LineaDelCampo(7), 1);
    EXPECT_TRUE(m.Lineas()[0].campos.isEmpty());
    ASSERT_TRUE(m.PonerCampo(7, 200));
    EXPECT_EQ(m.Campo(7)->ancho, 11); // cut to end at column 210
    // Columns 208 to 210 just hold the three characters a token needs. From 209 only two are left,
    // so code 2 is refused rather than cut.
    ASSERT_TRUE(m.PonerCampo(1, 208));
    EXPECT_FALSE(m.PonerCampo(2, 209));
    EXPECT_EQ(m.LineaDelCampo(2), -1);
    ASSERT_TRUE(m.PonerCampo(3, -4, 0, 0));
    EXPECT_EQ(m.Campo(3)->columna, 1);
    m.DevolverCampo(7);
    EXPECT_EQ(m.LineaDelCampo(7), -1);
    EXPECT_EQ(m.LineasVivas(), 2);
    // Field 3 covers columns 1 to 9 and "uno" stays at column 11. After "dos", 204 blanks bring
    // code 1 to column 208.
    EXPECT_EQ(m.TextoMascara(), "$03XXXXXX uno:LF020\r\ndos" + QByteArray(204, ' ') + "$01");
}

TEST_F(EdiMaskModeloTest, FieldsLostOnLoadingRaiseTheOversizeFlag) {
    struct Case {
        QByteArray mascara;
        // Set when a field is dropped: one starting beyond column 208, or the earlier of two with
        // the same code. A field merely cut at column 210 does not count as lost.
        bool perdido;
        QList<CampoMascara> campos;
    } cases[] = {
        {QByteArray(207, ' ') + "$01", false, {{1, 208, 3}}},
        {QByteArray(208, ' ') + "$01", true, {}},
        {"$01 $01X", true, {{1, 5, 4}}},
        {"$01\r\n$02", false, {{1, 1, 3}, {2, 1, 3}}},
        {QByteArray(200, ' ') + "$01XXXXXXXXXXXXX", false, {{1, 201, 10}}},
    };
    for (const Case& c : cases) {
        m.CargarMascara(c.mascara);
        QList<CampoMascara> campos;
        for (const Vista& v : Vivas(m))
            campos << v.campos;
        EXPECT_EQ(m.Sobredimension(), c.perdido) << c.mascara.constData();
        EXPECT_EQ(campos, c.campos) << c.mascara.constData();
    }
    // The flag belongs to the latest load, so a mask that fits must clear it.
    m.CargarMascara("X");
    EXPECT_FALSE(m.Sobredimension());
}

TEST_F(EdiMaskModeloTest, DeletingALineSendsItsFieldsHomeAndKeepsItsSlot) {
    m.CargarMascara("$01 $02\r\nB $03");
    m.BorrarLinea(0);
    EXPECT_EQ(m.LineaDelCampo(1), -1);
    EXPECT_EQ(m.LineaDelCampo(2), -1);
    EXPECT_EQ(m.LineaDelCampo(3), 1);
    // The slot remains so that later lines keep their numbers: field 3 is still on slot 1.
    ASSERT_EQ(m.Lineas().size(), 2);
    EXPECT_TRUE(m.Lineas()[0].borrada);
    EXPECT_FALSE(m.PonerCampo(1, 1, 0, 0)); // a deleted line takes no field
    // The gap is kept as well, so B still prints at 10 without the deleted line above it.
    EXPECT_EQ(m.TextoMascara(), ":LF010\r\nB $03");
    m.BorrarLinea(7); // no such slot
    EXPECT_EQ(m.LineasVivas(), 1);
}

TEST_F(EdiMaskModeloTest, MovingLines) {
    struct Case {
        int soltada;
        bool porLineas;
        // With porLineas the position goes to the nearest multiple of 10, halves to the even one:
        // 15 and 25 both give 20, 35 gives 40. Otherwise it is taken as dropped, but not below 0.
        int posicion;
    } cases[] = {{17, true, 20}, {15, true, 20},  {25, true, 20}, {35, true, 40},
                 {4, true, 0},   {17, false, 17}, {-3, false, 0}};
    for (const Case& c : cases) {
        m.CargarMascara("A");
        m.MoverLinea(0, c.soltada, c.porLineas);
        EXPECT_EQ(m.Lineas()[0].posicion, c.posicion) << c.soltada;
        EXPECT_EQ(m.AltoPapel(), std::max(10, c.posicion + 10)) << c.soltada;
    }
    // dropped around the paper the paper ends a line below it, unless another line lies lower
    m.CargarMascara("A\r\nB:LF050");
    m.MoverLineaFuera(0, 23);
    EXPECT_EQ(m.Lineas()[0].posicion, 23);
    EXPECT_EQ(m.AltoPapel(), 33);
    // B alone would end the paper at 15, but A at 23 still needs 33.
    m.MoverLineaFuera(1, 5);
    EXPECT_EQ(m.AltoPapel(), 33);
    // Lines are written by position and not by slot, so B at 5 comes first and advances 18 to
    // reach A at 23.
    EXPECT_EQ(m.TextoMascara(), ":LF005\r\nB:LF018\r\nA");
}

TEST_F(EdiMaskModeloTest, DraggingThePaperEdge) {
    m.setMedidas(8, 2);
    m.CargarMascara("$01\r\nB $02\r\nC");
    EXPECT_EQ(m.AltoPapel(), 30);
    EXPECT_FALSE(m.ArrastrarAltoPapel(2)); // one tenth
    EXPECT_FALSE(m.ArrastrarAltoPapel(-40));
    EXPECT_FALSE(m.ArrastrarAltoPapel(2401)); // beyond 1200 tenths
    EXPECT_EQ(m.AltoPapel(), 30);
    EXPECT_TRUE(m.ArrastrarAltoPapel(2400));
    EXPECT_EQ(m.AltoPapel(), 1200);
    // The limits apply before the fraction is cut. At 2 pixels a tenth, 3 pixels are 1.5, which
    // passes and becomes 1, while 2 pixels are exactly 1 and are refused.
    EXPECT_TRUE(m.ArrastrarAltoPapel(3));
    EXPECT_EQ(m.AltoPapel(), 1);
    EXPECT_TRUE(m.ArrastrarAltoPapel(39.5)); // 19 tenths: the last line no longer fits
    // Dragging changes the height alone; lines are removed on release. Slot 0 therefore outlives
    // the moment at height 1, and slots 1 and 2, ending at 20 and 30, go because the paper ends at
    // 19.
    EXPECT_EQ(m.SoltarAltoPapel(), (QList<int>{1, 2}));
    EXPECT_EQ(m.LineaDelCampo(2), -1);
    EXPECT_EQ(m.LineaDelCampo(1), 0);
    EXPECT_EQ(m.TextoMascara(), "$01:LF019");
}

TEST_F(EdiMaskModeloTest, PointsToColumnsAndPositions) {
    m.setMedidas(8, 3);
    struct Case {
        double x;
        // The pixel is rounded before the column is sought, so 11.5 counts as 12 and gives column
        // 3. Half a column goes up: at 8 pixels a column, 4 is already column 2.
        int columna;
    } columnas[] = {{-1, 1}, {-30, 1}, {0, 1}, {3, 1}, {4, 2}, {7, 2}, {8 * 99 - 1, 100}, {11.5, 3}, {12, 3}};
    for (const Case& c : columnas)
        EXPECT_EQ(m.ColumnaDeX(c.x), c.columna) << c.x;
    // a label put at its column's left edge less one pixel comes back on that column
    for (int columna : {1, 2, 35, 208})
        EXPECT_EQ(m.ColumnaDeX((columna - 1) * 8 - 1), columna);
    struct CaseY {
        double y;
        // The pixel is rounded first and the division then cut: at 3 pixels a tenth, 2.4 becomes 2
        // and gives 0, and 2.6 becomes 3 and gives 1.
        int posicion;
    } posiciones[] = {{-5, 0}, {0, 0}, {2.4, 0}, {2.6, 1}, {30, 10}, {3 * 5000, 5000}};
    for (const CaseY& c : posiciones)
        EXPECT_EQ(m.PosicionDeY(c.y), c.posicion) << c.y;
}

TEST_F(EdiMaskModeloTest, ScrollMapping) {
    // The range is the content less half the window, 1000 - 200, so at the end the content fills
    // only the upper half.
    EXPECT_EQ(EdiMaskModelo::RangoScroll(1000, 400), 800);
    EXPECT_EQ(EdiMaskModelo::DesplazamientoScroll(1000, 400, 0), 0);
    EXPECT_EQ(EdiMaskModelo::DesplazamientoScroll(1000, 400, 800), -800);
    EXPECT_EQ(EdiMaskModelo::DesplazamientoScroll(1000, 400, 400), -400);
    EXPECT_EQ(EdiMaskModelo::RangoScroll(100, 400), 0);
    // Content that fits does not move, even for a scroll value outside its empty range.
    EXPECT_EQ(EdiMaskModelo::DesplazamientoScroll(100, 400, 50), 0);
    // a long paper: more than 16-bit pixels
    const qint64 largo = 3LL * 200000;
    EXPECT_EQ(EdiMaskModelo::DesplazamientoScroll(largo, 600, EdiMaskModelo::RangoScroll(largo, 600)),
              -(largo - 300));
}
