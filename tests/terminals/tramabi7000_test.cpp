// The BI-7000 frames on bytes alone.
#include "compat/trebuc/codec1252.h"
#include "terminals/tramabi7000.h"

#include <gtest/gtest.h>

namespace {

using trebuc::Variant;

// Compares TramaBI7000 with fixed examples: building and reading frames, taking a weight out of
// their data and recutting ticket lines. Expected bytes pass through this helper, so they compare
// as the QString text that the frame methods take and return. A frame is STX, a code character,
// the data, two check characters and ETX. The reading test builds its good frames with
// ComponerTrama, so it leans on the first test, which holds that method to written-out bytes.
QString texto(const QByteArray& b) {
    return trebuc::Cp1252::decode(b);
}

TEST(TramaBI7000Test, CheckCharactersAndRequestFrames) {
    // The check XORs the characters and also their count: 0x02 ^ 0x24 ^ 2 = 0x24, hence "24".
    EXPECT_EQ(TramaBI7000::ControlXor(texto("\x02$")), QStringLiteral("24"));
    EXPECT_EQ(TramaBI7000::ComponerTrama(QChar(u'$')), texto("\x02$24\x03"));
    EXPECT_EQ(TramaBI7000::CaracterDireccion(3), texto("\xa3"));
    // a check above 9 in either digit uses the characters after "9"
    const QString f = TramaBI7000::ComponerTrama(QChar(u'D'), QStringLiteral("HOLA"));
    // The 6 is the count of characters from STX to the last of the data. x comes to 0x4A, and its
    // low digit 10 is sent as 48 + 10 = ':', not 'A', so the check reads "4:".
    const int x = (2 ^ 'D' ^ 'H' ^ 'O' ^ 'L' ^ 'A' ^ 6) & 0xFF;
    // Split because a hex escape swallows the hex digits after it, and D is one.
    EXPECT_EQ(f, texto("\x02"
                       "DHOLA") +
                     QChar(48 + x / 16) + QChar(48 + x % 16) + QChar(3));
}

TEST(TramaBI7000Test, ReadsTheFramesThatCheck) {
    const QString tarjeta = TramaBI7000::ComponerTrama(QChar(u'A'), QStringLiteral("0042"));
    auto t = TramaBI7000::LeerTrama(tarjeta);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->codigo, QChar(u'A'));
    EXPECT_EQ(t->datos, QStringLiteral("0042"));
    // the first character is checked but need not be STX; anything after the ETX is ignored
    QString otra = tarjeta;
    otra[0] = QChar(u'Z');
    EXPECT_FALSE(TramaBI7000::LeerTrama(otra)) << "the check covers the first character";
    // The added text ends in a second ETX, so this passes only if the first one closes the frame.
    EXPECT_TRUE(TramaBI7000::LeerTrama(tarjeta + QStringLiteral("xyz\x03")));
    const QString vacia = TramaBI7000::ComponerTrama(QChar(u'B'));
    ASSERT_TRUE(TramaBI7000::LeerTrama(vacia));
    EXPECT_EQ(TramaBI7000::LeerTrama(vacia)->datos, QString());

    const struct {
        QByteArray rx;
        const char* why;
    } malas[] = {
        {"", "nothing"},
        {"\x02"
         "A00\x03",
         "ETX before position 5"},
        {"\x02"
         "A0042",
         "no ETX"},
        {"\x02"
         "A004299\x03",
         "wrong check"},
    };
    for (const auto& m : malas)
        EXPECT_FALSE(TramaBI7000::LeerTrama(texto(m.rx))) << m.why;
}

// Nine characters open with a flag character, its code less 32: 72 gives 40, that is 32 for stable
// and 8 for zero. There the flag decides zero even when the weight is 0,0; the seven-character "
// 0,0" goes by its weight.
TEST(TramaBI7000Test, WeightTexts) {
    const struct {
        QString datos;
        float peso;
        bool estable, negativo, cero;
    } casos[] = {
        {QStringLiteral(" 1234,5"), 1234.5f, false, false, false},
        {QChar(72) + QStringLiteral("  980,0"), 980.0f, false, false, false}, // 8 characters: no flags
        {QChar(72) + QStringLiteral("   980,0"), 980.0f, true, false, true},  // flags 40
        {QChar(32 + 32) + QStringLiteral("  -120,0"), -120.0f, true, true, false},
        {QChar(32) + QStringLiteral("     0,0"), 0.0f, false, false, false}, // flags say not at zero
        {QStringLiteral("    0,0"), 0.0f, false, false, true},
        {QStringLiteral("12345"), 0.0f, false, false, false}, // too short
    };
    for (const auto& c : casos) {
        const LecturaPeso l = TramaBI7000::LeerPeso(c.datos);
        EXPECT_FLOAT_EQ(l.Peso, c.peso) << c.datos.toStdString();
        EXPECT_EQ(l.Estable, c.estable) << c.datos.toStdString();
        EXPECT_EQ(l.Negativo, c.negativo) << c.datos.toStdString();
        EXPECT_EQ(l.Cero, c.cero) << c.datos.toStdString();
    }
}

TEST(TramaBI7000Test, TicketLinesRecooked) {
    const auto recocer = [](const QStringList& lineas) {
        trebuc::VariantList l;
        for (const QString& s : lineas)
            l.append(Variant(s));
        QStringList r;
        const Variant cocinada = TramaBI7000::Recocinado(Variant(l));
        for (const Variant& v : cocinada.list())
            r << v.toString();
        return r;
    };
    const QString b21(21, u' ');
    // The first blank line opens an item of its own and the second is counted in its second digit,
    // hence "11". The text is padded to 21 characters.
    EXPECT_EQ(recocer({QString(), QString(), QStringLiteral("1TOTAL")}),
              (QStringList{QStringLiteral("11") + b21, QStringLiteral("10TOTAL") + QString(16, u' ')}));
    // NETO brings both digits and keeps them; the line without digits gets "10" and is cut to 21
    // characters.
    EXPECT_EQ(recocer({QStringLiteral("23NETO"), QStringLiteral("MATRICULA 1234-ABC DE MADRID")}),
              (QStringList{QStringLiteral("23NETO") + QString(17, u' '),
                           QStringLiteral("10MATRICULA 1234-ABC DE")}));
    // more than nine blank lines in a row go on in a new item
    QStringList blancas{QStringLiteral("X")};
    for (int i = 0; i < 10; ++i)
        blancas << QString();
    EXPECT_EQ(recocer(blancas), (QStringList{QStringLiteral("19X") + QString(20, u' '),
                                             QStringLiteral("19") + b21, QStringLiteral("11") + b21}));
    // A lone string is not a list, so nothing comes back.
    EXPECT_TRUE(TramaBI7000::Recocinado(Variant(QStringLiteral("1TOTAL"))).isEmpty());
}

} // namespace
