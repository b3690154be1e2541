// The Microgram posts' frames on bytes alone.
#include "compat/trebuc/codec1252.h"
#include "peer/simulatedposte.h"
#include "terminals/tramaposte.h"

#include <gtest/gtest.h>

namespace {

// Pins down how TramaPoste builds commands for a post, checks the answers and takes records apart.
// Bytes written in the tests, or made by SimulatedPoste, are decoded here and handed over as text.
// Reading a record takes two steps: LeerRegistro finds and checks the frame, then LeerPeso and
// LeerDatosPoste work on the block and the field it returns. The last test sends a simulated state
// along that whole path and compares what comes out.
QString txt(const QByteArray& b) {
    return trebuc::Cp1252::decode(b);
}
QByteArray bytes(const QString& s) {
    return trebuc::Cp1252::encode(s);
}

// A record of 33 characters (or 41 with a long field) as the post sends it.
QString registro(const QByteArray& bloque, const QByteArray& campo) {
    return txt(SimulatedPoste::recordFrom(bloque, campo));
}

// The address goes out as the character 48 + address, so 10 becomes ':'. The checksum covers the
// data alone and is left out when there are none. For the dose "000125003" the codes add up to 9 *
// 48 + 11 = 443 = 0x1BB, which leaves "BB".
TEST(TramaPosteTest, CommandFramesCarryAddressLetterDataAndTheirChecksum) {
    struct Caso {
        int16_t direccion;
        char16_t letra;
        QString datos;
        QByteArray trama;
    } casos[] = {
        {1,
         u'0',
         {},
         "\x02"
         "10\x03"},
        {1,
         u'3',
         {},
         "\x02"
         "13\x03"},
        {1, u'8', TramaPoste::DatosSalidas(5),
         "\x02"
         "185"
         "35\x03"},
        {1, u'7', QStringLiteral("1"),
         "\x02"
         "171"
         "31\x03"},
        {1, u'5', TramaPoste::DatosDosis(12.5, 3),
         "\x02"
         "15000125003"
         "BB\x03"},
        {10,
         u'0',
         {},
         "\x02"
         ":0\x03"},
        {0, u'2', QStringLiteral("A"),
         "\x02"
         "02A41\x03"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(bytes(TramaPoste::ComponerTrama(c.direccion, QChar(c.letra), c.datos)), c.trama)
            << c.direccion << " " << char(c.letra);
}

TEST(TramaPosteTest, ChecksumIsTheByteSumInTwoUpperCaseHexDigits) {
    EXPECT_EQ(TramaPoste::SumaControl(QStringLiteral("12")), QStringLiteral("63"));
    EXPECT_EQ(TramaPoste::SumaControl(QStringLiteral("A")), QStringLiteral("41"));
    EXPECT_EQ(TramaPoste::SumaControl(QString(QChar(0xFF)) + QChar(0xFF)),
              QStringLiteral("FE")); // modulo 256
    // Empty data still sum to "00"; it is ComponerTrama that leaves the checksum off a command
    // without data.
    EXPECT_EQ(TramaPoste::SumaControl(QString()), QStringLiteral("00"));
}

TEST(TramaPosteTest, CommandDataFitTheirFields) {
    // Two fields of 20 characters: the first is padded with blanks, the second loses its last four
    // digits.
    EXPECT_EQ(TramaPoste::DatosDisplay(QStringLiteral("HOLA"), QStringLiteral("123456789012345678901234")),
              QStringLiteral("HOLA                12345678901234567890"));
    // The amount goes out in thousandths over eight digits, with the hopper as a ninth: 00000012,
    // then 3.
    EXPECT_EQ(TramaPoste::DatosDosis(0.0125, 19),
              QStringLiteral("000000123")); // 12.5 halves to even; hopper And 15
    // The low four bits become one hex digit: 0x1C And 15 = 12, "C".
    EXPECT_EQ(TramaPoste::DatosSalidas(0x1C), QStringLiteral("C"));
}

// The result is the zero-based index of the STX that opens the answer, or -1. The first ETX
// decides, so an early stray one spoils a good answer behind it. Of two STX in a row the later
// counts, and characters between the letter and the ETX are allowed, as in "040".
TEST(TramaPosteTest, AnswerCheckFindsTheLastStxBeforeTheEtx) {
    struct Caso {
        QByteArray rx;
        char16_t letra;
        qsizetype stx;
    } casos[] = {
        {"xy\x02"
         "02\x03",
         u'2', 2}, // stray characters in front
        {"\x02"
         "12\x03",
         u'2', -1}, // the post answers as "0" only
        {"\x02"
         "02\x03",
         u'4', -1}, // another letter
        {"\x02\x03"
         "02\x03",
         u'2', -1}, // the first ETX is too early
        {"\x02"
         "0\x03",
         u'2', -1},
        {"\x02"
         "040\x03",
         u'4', 0},
        {"\x02\x02"
         "02\x03",
         u'2', 1},
        {"", u'2', -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TramaPoste::RespuestaValida(QChar(c.letra), txt(c.rx)), c.stx) << c.rx.toHex().constData();
}

// The result stands three places after the STX: index 3 in a bare answer, 2 + 3 = 5 behind two
// stray characters.
TEST(TramaPosteTest, PrintResultIsTheCharacterAfterTheLetterOfTheAnswerFound) {
    EXPECT_EQ(TramaPoste::ResultadoImpresion(txt("\x02"
                                                 "040\x03")),
              u'0');
    EXPECT_EQ(TramaPoste::ResultadoImpresion(txt("\x02"
                                                 "041\x03")),
              u'1');
    // with stray characters, the fourth received character is the frame's own "4"
    EXPECT_EQ(TramaPoste::ResultadoImpresion(txt("ab\x02"
                                                 "041\x03")),
              u'1');
}

TEST(TramaPosteTest, ShortRecordGivesWeightBlockAndCard) {
    const QString rx = registro("5000100010", "1234            ");
    ASSERT_EQ(rx.size(), 33);
    // The checksum fills indexes 30 and 31, with the ETX at 32; the bad copy below alters its
    // second digit.
    EXPECT_EQ(rx.mid(30, 2), QStringLiteral("61"));
    const auto r = TramaPoste::LeerRegistro(rx, false);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->largo);
    EXPECT_EQ(r->bloquePeso, QStringLiteral("5000100010"));
    EXPECT_EQ(TramaPoste::LeerDatosPoste(r->campo).tarjeta, QStringLiteral("1234"));
    // stray characters in front change nothing
    EXPECT_TRUE(TramaPoste::LeerRegistro(QStringLiteral("zz") + rx, false));

    QString mala = rx;
    mala[31] = u'2'; // "62"
    EXPECT_FALSE(TramaPoste::LeerRegistro(mala, false));
    EXPECT_FALSE(TramaPoste::LeerRegistro(rx.mid(1), false));
    EXPECT_FALSE(TramaPoste::LeerRegistro(rx.left(32), false)); // no ETX
}

TEST(TramaPosteTest, LongRecordOnlyWhereTheDosingPostReadsIt) {
    const QString rx = registro("5000100010", "1234             12000"
                                              "10");
    ASSERT_EQ(rx.size(), 41);
    // The frame itself is good, as the next call shows; it is refused because the caller did not
    // ask for the long form.
    EXPECT_FALSE(TramaPoste::LeerRegistro(rx, false));
    const auto r = TramaPoste::LeerRegistro(rx, true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->largo);
    const TramaPoste::DatosPoste d = TramaPoste::LeerDatosPoste(r->campo);
    EXPECT_EQ(d.tarjeta, QStringLiteral("1234"));
    EXPECT_EQ(d.numero, 12000);
    EXPECT_TRUE(d.tecla1);
    EXPECT_FALSE(d.tecla2);
    EXPECT_EQ(d.dosificando, 0);
}

// The field is cut by position: card at 0 to 15, number at 16 to 21, key at 22, dosing digit at
// 23. The number skips blanks and stops at a character that does not fit, so "-1 2  " is -12 and "
// 12x4 " is 12. Parts that are missing or not numeric read as 0.
TEST(TramaPosteTest, DataFieldPartsReadByTheirLeadingNumber) {
    struct Caso {
        QString campo;
        int32_t numero;
        bool tecla1, tecla2;
        int16_t digito;
    } casos[] = {
        {QStringLiteral("                 12x4 27"), 12, false, true, 7},
        {QStringLiteral("                abcdef9X"), 0, false, false, 0},
        {QStringLiteral("                      "), 0, false, false, 0},
        {QStringLiteral("                -1 2  13"), -12, true, false, 3},
        {QStringLiteral("AB"), 0, false, false, 0}, // a short record's card alone
    };
    for (const Caso& c : casos) {
        const TramaPoste::DatosPoste d = TramaPoste::LeerDatosPoste(c.campo);
        EXPECT_EQ(d.numero, c.numero) << qPrintable(c.campo);
        EXPECT_EQ(d.tecla1, c.tecla1) << qPrintable(c.campo);
        EXPECT_EQ(d.tecla2, c.tecla2) << qPrintable(c.campo);
        EXPECT_EQ(d.dosificando, c.digito) << qPrintable(c.campo);
    }
}

// The first four hex digits come lowest first; from 0x8000 up, 65536 is taken off and 3 added. A
// third of that, rounded, is the count, then multiplied by the step (ninth character) and by ten
// to the zeros (tenth). "5000" with step 1 and 2 zeros is 5 / 3, rounded to 2, times 100 = 200.
// "FFF7" is 0x7FFF, count 10922, and 10922 * 15 * 10000 = 1638300000 still fits in 32 bits.
TEST(TramaPosteTest, WeightBlockReadsCountStepZerosAndFlags) {
    struct Caso {
        const char* bloque;
        bool valido;
        float peso;
        bool estable, negativo, cero;
    } casos[] = {
        {"5000100010", true, 2, true, false, false},
        {"5000100012", true, 200, true, false, false},
        {"FFFF100010", true, 1, true, false, false},  // raw - 65536 + 3
        {"ffff000050", true, 5, false, false, false}, // lower case digits
        {"FFFF000050", true, 5, false, false, false},
        {"00080000A0", true, -109220, false, false, false}, // 0x8000: far below zero
        {"0C000002 0", true, 0, false, false, true},
        {"5000900010", true, 2, true, true, false}, // negative as the post says
        {"A0000000F0", true, 3 * 15, false, false, false},
        {"FFF70000F4", true, static_cast<float>(1638300000), false, false, false},
        {"FFF70000F5", false, 0, false, false, false}, // past 32 bits: no weight
        {"00080000F5", false, 0, false, false, false}, // below them too
        {"500010001", false, 0, false, false, false},  // too short
    };
    for (const Caso& c : casos) {
        const auto l = TramaPoste::LeerPeso(QString::fromLatin1(c.bloque));
        ASSERT_EQ(l.has_value(), c.valido) << c.bloque;
        if (!l) continue;
        EXPECT_EQ(l->Peso, c.peso) << c.bloque;
        EXPECT_EQ(l->Estable, c.estable) << c.bloque;
        // This flag is the post's own and does not follow the sign: -109220 comes with it unset, 2
        // with it set.
        EXPECT_EQ(l->Negativo, c.negativo) << c.bloque;
        EXPECT_EQ(l->Cero, c.cero) << c.bloque;
    }
}

TEST(TramaPosteTest, SimulatedPostRecordsReadBack) {
    for (const bool dosing : {false, true}) {
        SimulatedPoste::State s;
        s.dosing = dosing;
        // With step 2 and one zero the weight moves in units of 20, so -340 is a count of -17 and
        // comes back exactly. Keep it a multiple of 20 when changing it.
        s.weight = -340;
        s.step = 2;
        s.zeros = 1;
        s.card = "0042";
        s.typed = 555;
        s.key = '2';
        s.dosingDigit = 4;
        const auto r = TramaPoste::LeerRegistro(txt(SimulatedPoste::record(s)), dosing);
        ASSERT_TRUE(r) << dosing;
        const auto l = TramaPoste::LeerPeso(r->bloquePeso);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->Peso, -340.0f);
        EXPECT_TRUE(l->Negativo);
        const TramaPoste::DatosPoste d = TramaPoste::LeerDatosPoste(r->campo);
        EXPECT_EQ(d.tarjeta, QStringLiteral("0042"));
        // The short record has no room for the number, key and dosing digit, so they read as 0 or
        // false although the state sets them.
        EXPECT_EQ(d.numero, dosing ? 555 : 0);
        EXPECT_EQ(d.tecla2, dosing);
        EXPECT_EQ(d.dosificando, dosing ? 4 : 0);
    }
}

} // namespace
