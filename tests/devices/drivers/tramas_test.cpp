// Each model's frame check and reading, on bytes alone: one table of replies per model.
#include "devices/drivers/arpege.h"
#include "devices/drivers/d410.h"
#include "devices/drivers/epel_bc060.h"
#include "devices/drivers/gi511p.h"
#include "devices/drivers/hbmwe2108.h"
#include "devices/drivers/ie21.h"
#include "devices/drivers/rafelsbcp1.h"
#include "devices/drivers/rafelsdlt30.h"
#include "devices/drivers/s400.h"
#include "devices/drivers/ssc20digi.h"
#include "devices/drivers/vd310.h"
#include "peer/peerscript.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, which would pass over it inside the
// unnamed namespace below. Without it a failed case would show the bytes of the struct and not its
// fields.
void PrintTo(const Lectura& l, std::ostream* os) {
    *os << "{e " << l.Estable << " n " << l.Negativo << " z " << l.Cero << " peso " << l.Peso << "}";
}

namespace {

using Resultado = std::optional<Lectura>;
// An empty optional means the frame was refused. It equals only another empty one, so a refused
// frame can't pass for a reading of weight 0.
const Resultado kInvalida = std::nullopt;

// {N} is the byte N, as in peer scripts.
QByteArray B(const char* texto) {
    // A mistyped {N} fails here under its own text, so a broken literal can't slip through as one
    // more refused frame. EXPECT, because ASSERT needs a function that returns void.
    bool ok = false;
    const QByteArray b = PeerScript::bytesFromText(QString::fromLatin1(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return b;
}

// The negative flag and the sign of the weight are given apart because the models differ: for a
// minus sign S400 gives true with -1234, VD310 true with 12340, and the DLT-30 false with -12340.
Resultado L(bool e, bool n, bool z, float peso) {
    return Lectura{e, n, z, peso};
}

// One row of a table: the name shown on failure, the bytes as received, and the reading expected,
// or kInvalida.
struct Caso {
    const char* que;
    QByteArray rx;
    Resultado esperado;
};

// The check is a template parameter so that it takes both a plain static Trama and the lambda that
// ie21 needs for its two extra arguments. EXPECT lets the rows after a wrong one still run.
template <typename F> void comprobar(const QList<Caso>& casos, F trama) {
    for (const Caso& c : casos)
        EXPECT_EQ(trama(c.rx), c.esperado) << c.que << ": " << qPrintable(PeerScript::textFromBytes(c.rx));
}

// Seven characters stand between STX and ETX, found from the end of the reply, so left-over bytes
// in front do no harm. Blanks may lead the number but not break it: "12 340 " has the right length
// and is still refused. No row is stable, since the frame carries no status to say so.
TEST(Tramas, S400) {
    comprobar(
        {
            {"weight", B("{2}0012340{3}"), L(false, false, false, 12340)},
            {"signed", B("{2}-001234{3}"), L(false, true, false, -1234)},
            {"zero", B("{2}0000000{3}"), L(false, false, true, 0)},
            {"blanks in front", B("{2}  12340{3}"), L(false, false, false, 12340)},
            {"decimals", B("{2}0012.34{3}"), L(false, false, false, 12.34f)},
            {"left-over in front", B("7{13}x{2}0012340{3}"), L(false, false, false, 12340)},
            {"six characters", B("{2}001234{3}"), kInvalida},
            {"not a number", B("{2}00A2340{3}"), kInvalida},
            {"blank inside", B("{2}12 340 {3}"), kInvalida},
            {"no STX", B("x0012340{3}"), kInvalida},
            {"empty", QByteArray(), kInvalida},
        },
        &S400::Trama);
}

// The reply is the same frame three times, and their agreement is what makes the reading stable.
// The rows with a bad number or a lost CR keep the length right, so that it is the content that
// refuses them.
TEST(Tramas, RafelsDLT30) {
    // One copy is ten bytes: STX, seven characters, ETX and CR. A full reply is therefore 30, and
    // left(29) loses just the last CR.
    const QByteArray uno = B("{2}0012340{3}{13}");
    comprobar(
        {
            {"three equal copies", uno + uno + uno, L(true, false, false, 12340)},
            {"negative stays a stable signed weight", B("{2}-012340{3}{13}").repeated(3),
             L(true, false, false, -12340)},
            {"zero is not told", B("{2}0000000{3}{13}").repeated(3), L(true, false, false, 0)},
            {"third copy differs", uno + uno + B("{2}0012341{3}{13}"), kInvalida},
            {"first copy differs", B("{2}0012341{3}{13}") + uno + uno, kInvalida},
            {"29 characters", (uno + uno + uno).left(29), kInvalida},
            {"not a number", B("{2}00A2340{3}{13}").repeated(3), kInvalida},
            {"CR missing in a copy", uno + uno + B("{2}0012340{3}x"), kInvalida},
        },
        &RafelsDLT30::Trama);
}

// A sign character comes before the seven digits and carries the state: plus and minus are stable,
// a question mark is moving. Dashes in place of the number still make a valid frame, told as
// weight 0 with the negative flag, neither stable nor zero.
TEST(Tramas, VD310) {
    comprobar(
        {
            {"plus", B("{2}+0012340{3}{13}"), L(true, false, false, 12340)},
            {"minus: magnitude with the negative flag", B("{2}-0012340{3}{13}"), L(true, true, false, 12340)},
            {"question mark: moving", B("{2}?0012340{3}{13}"), L(false, false, false, 12340)},
            {"zero", B("{2}+0000000{3}{13}"), L(true, false, true, 0)},
            {"no number shown", B("{2}+  ---  {3}{13}"), L(false, true, false, 0)},
            {"left-over in front", B("ab{2}+0012340{3}{13}"), L(true, false, false, 12340)},
            {"unknown sign", B("{2}*0012340{3}{13}"), kInvalida},
            {"six digits", B("{2}+012340{3}{13}"), kInvalida},
            {"no ETX", B("{2}+0012340x{13}"), kInvalida},
        },
        &VD310::Trama);
}

// A frame is 22 bytes and ends in LF CR, in that order. The $ must stand at its exact distance
// from the end: one blank fewer before the weight moves it and the frame is refused. The character
// before the last two digits gives the state: "(" stable, "*" stable at zero, blank moving. The
// last two rows have the full 22 bytes and the $ in place, so only what lies between can refuse
// them.
TEST(Tramas, GI511P) {
    comprobar(
        {
            {"stable", B("$   12340 kg     (00{10}{13}"), L(true, false, false, 12340)},
            {"stable at zero", B("$       0 kg     *00{10}{13}"), L(true, false, true, 0)},
            {"negative", B("$  -12340 kg     (01{10}{13}"), L(true, true, false, -12340)},
            {"moving", B("$   12340 kg      00{10}{13}"), L(false, false, false, 12340)},
            {"decimal comma", B("$   12,34 kg     (00{10}{13}"), L(true, false, false, 12.34f)},
            {"left-over in front", B("zz$   12340 kg     (00{10}{13}"), L(true, false, false, 12340)},
            {"$ one place off", B("$  12340 kg     (00{10}{13}"), kInvalida},
            {"no LF", B("$   12340 kg     (00x{13}"), kInvalida},
            {"weight is no number", B("$   12A40 kg     (00{10}{13}"), kInvalida},
            {"nothing after the weight", B("$1234567890123456789{10}{13}"), kInvalida},
            {"status cut short", B("$            12340 k{10}{13}"), kInvalida},
        },
        &GI511P::Trama);
}

// CR, the status letter, six weight characters and the 7-bit sum; `ajuste` spoils the sum.
QByteArray arpege(char estado, const char* seis, int ajuste = 0) {
    QByteArray f("\r");
    f += estado;
    f += seis;
    int suma = 0;
    // Starts at 1 because the leading CR is not part of the sum.
    for (qsizetype i = 1; i < f.size(); ++i)
        suma += static_cast<unsigned char>(f[i]);
    // For 'I' and "012340" the sum is 73 + 298 = 371, and 371 & 127 is 115. The adjustment goes in
    // before the mask, so a spoiled sum is still a 7-bit value.
    f += char((suma + ajuste) & 127);
    return f;
}

// A frame is nine bytes, so left(8) loses the sum, while the row without CR keeps the length. The
// sign comes from the letter, and the weight stays a magnitude. Lower-case 'i' is sent with its
// own correct sum: it is accepted as a letter but sets no flag.
TEST(Tramas, Arpege) {
    comprobar(
        {
            {"stable", arpege('I', "012340"), L(true, false, false, 12340)},
            {"moving", arpege(' ', "012340"), L(false, false, false, 12340)},
            {"S: negative", arpege('S', "012340"), L(false, true, false, 12340)},
            {"D: negative", arpege('D', "012340"), L(false, true, false, 12340)},
            {"lower-case i passes but means nothing", arpege('i', "012340"), L(false, false, false, 12340)},
            {"zero", arpege('I', "000000"), L(true, false, true, 0)},
            {"decimal comma", arpege('I', "0012,5"), L(true, false, false, 12.5f)},
            {"unknown letter", arpege('X', "012340"), kInvalida},
            {"wrong sum", arpege('I', "012340", 1), kInvalida},
            {"eight characters", arpege('I', "012340").left(8), kInvalida},
            {"no CR first", "x" + arpege('I', "012340").mid(1), kInvalida},
        },
        &Arpege::Trama);
}

// On its default 8-bit line a flipped high bit escapes the 7-bit sum: the weight field then
// has to tell it.
TEST(Tramas, ArpegeNoSingleBitVariantGivesAWeight) {
    // The samples cover each shape the weight field takes in this test: plain digits, a minus,
    // leading blanks, a comma, a plus with a point, and all zeros.
    const QByteArray tramas[] = {arpege('I', "012340"), arpege(' ', "012345"), arpege('S', "-01234"),
                                 arpege('D', "   123"), arpege('I', "0012,5"), arpege('I', "+012.5"),
                                 arpege('I', "000000")};
    for (const QByteArray& t : tramas) {
        // The untouched frame must be good first. If it were refused anyway, the refusals below
        // would prove nothing.
        ASSERT_NE(Arpege::Trama(t), kInvalida) << qPrintable(PeerScript::textFromBytes(t));
        // Nine characters of eight bits make 72 variants of each frame. In a summed character,
        // bits 0 to 6 move the sum by 1 to 64, which the check sees. Bit 7 moves it by 128, which
        // the mask drops: '0' turns from 48 into 176 and the sum still agrees.
        for (qsizetype i = 0; i < t.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                // A fresh copy each time, so that exactly one bit differs from the good frame.
                QByteArray v = t;
                v[i] = static_cast<char>(v[i] ^ (1 << bit));
                EXPECT_EQ(Arpege::Trama(v), kInvalida)
                    << qPrintable(PeerScript::textFromBytes(t)) << " character " << i << " bit " << bit;
            }
    }
}

// STX, seven weight characters, the status, the sum in two hex digits, ETX, CR.
QByteArray bcp1(const char* siete, char estado, int ajuste = 0, bool minusculas = false) {
    // The sum covers these eight characters, the weight and the status, and not the STX.
    QByteArray cuerpo(siete);
    cuerpo += estado;
    int suma = 0;
    for (char c : cuerpo)
        suma += static_cast<unsigned char>(c);
    // For "0012340" and '1' the sum is 346 + 49 = 395, and 395 % 256 is 139, sent as "8B". Sums
    // below 16 need the zero in front, or the frame would be one byte short.
    QByteArray hexa = QByteArray::number((suma + ajuste) % 256, 16).rightJustified(2, '0');
    // QByteArray::number gives lower-case digits, so upper case has to be made.
    if (!minusculas) hexa = hexa.toUpper();
    return "\x02" + cuerpo + hexa + "\x03\r";
}

// In these rows the status digit adds up 1 for stable, 2 for zero and 4 for negative, so '6' is
// negative and zero. The zero flag follows the status even beside a weight of 12359. That row has
// the sum 410 % 256 = 154, "9a", so the case of the letter really is tried. Thirteen bytes are the
// exact length: here one extra in front is refused, not skipped.
TEST(Tramas, RafelsBCP1) {
    // Index 9 is the first digit of the sum, after STX, seven weight characters and the status.
    QByteArray noHexa = bcp1("0012340", '1');
    noHexa[9] = 'G';
    comprobar(
        {
            {"stable", bcp1("0012340", '1'), L(true, false, false, 12340)},
            {"zero", bcp1("0000000", '3'), L(true, false, true, 0)},
            {"negative", bcp1("0012340", '4'), L(false, true, false, 12340)},
            {"moving", bcp1("0012340", '0'), L(false, false, false, 12340)},
            {"lower-case hex", bcp1("0012359", '6', 0, true), L(false, true, true, 12359)},
            {"wrong sum", bcp1("0012340", '1', 1), kInvalida},
            {"sum not hex", noHexa, kInvalida},
            {"weight is no number", bcp1("00A2340", '1'), kInvalida},
            {"fourteen characters", "x" + bcp1("0012340", '1'), kInvalida},
            {"no ETX", bcp1("0012340", '1').replace('\x03', 'x'), kInvalida},
        },
        &RafelsBCP1::Trama);
}

// Nine weight characters, the fixed text " kg N" and CR make 15 bytes. A weight of 0 comes back
// without the zero flag, and a negative one keeps its minus besides setting the flag.
TEST(Tramas, D410) {
    comprobar(
        {
            {"weight", B("    12340 kg N{13}"), L(false, false, false, 12340)},
            {"negative", B("   -12340 kg N{13}"), L(false, true, false, -12340)},
            {"zero is left to the count", B("        0 kg N{13}"), L(false, false, false, 0)},
            {"other unit text", B("    12340 kg G{13}"), kInvalida},
            {"one place off", B("   12340 kg N{13}"), kInvalida},
            {"weight is no number", B("    12A40 kg N{13}"), kInvalida},
        },
        &D410::Trama);
}

// Eight characters, a sign or blank and seven digits, stand before the CR. With no start
// character, the frame is found by counting back from the end, so "xy" in front is dropped and
// seven characters alone are too few.
TEST(Tramas, SSC20Digi) {
    comprobar(
        {
            {"weight", B("+0012340{13}"), L(false, false, false, 12340)},
            {"negative", B("-0012340{13}"), L(false, true, false, -12340)},
            {"zero", B(" 0000000{13}"), L(false, false, true, 0)},
            {"left-over in front", B("xy+0012340{13}"), L(false, false, false, 12340)},
            {"seven characters", B("0012340{13}"), kInvalida},
            {"not a number", B("+00A2340{13}"), kInvalida},
        },
        &SSC20Digi::Trama);
}

// STX, one status character, eight weight characters and CR. '@' is stable, 'H' stable at zero,
// and a blank is moving. {31} is just below the blank, the lowest status these rows accept. Eight
// dashes are valid but give no stable reading, although the '@' in front of them says stable.
TEST(Tramas, epel_BC060) {
    comprobar(
        {
            {"stable", B("{2}@   12340{13}"), L(true, false, false, 12340)},
            {"moving", B("{2}    12340{13}"), L(false, false, false, 12340)},
            {"stable at zero", B("{2}H       0{13}"), L(true, false, true, 0)},
            {"negative", B("{2}@  -12340{13}"), L(true, true, false, -12340)},
            {"dashes: no number shown", B("{2}@--------{13}"), L(false, true, false, 0)},
            {"decimal comma", B("{2}@   12,34{13}"), L(true, false, false, 12.34f)},
            {"left-over in front", B("xx{2}@   12340{13}"), L(true, false, false, 12340)},
            {"status below 32", B("{2}{31}   12340{13}"), kInvalida},
            {"seven weight characters", B("{2}@  12340{13}"), kInvalida},
            {"weight is no number", B("{2}@   12A40{13}"), kInvalida},
        },
        &epel_BC060::Trama);
}

// The weight is three binary bytes, most significant first: {0}, '0' and '4' are 0, 48 and 52, and
// 48 * 256 + 52 = 12340. The status byte has 8 for stable, and either 128 or 1 for negative, so
// 136 is stable and negative. The largest value, 16777215, still fits a float exactly. The last
// row has CR and LF swapped.
TEST(Tramas, HBMWE2108) {
    comprobar(
        {
            {"stable", B("{0}04{8}{13}{10}"), L(true, false, false, 12340)},
            {"moving", B("{0}04{0}{13}{10}"), L(false, false, false, 12340)},
            {"negative by bit 7", B("{0}04{136}{13}{10}"), L(true, true, false, 12340)},
            {"negative by bit 0", B("{0}04{1}{13}{10}"), L(false, true, false, 12340)},
            {"zero", B("{0}{0}{0}{8}{13}{10}"), L(true, false, true, 0)},
            {"24 bits unsigned", B("{255}{255}{255}{8}{13}{10}"), L(true, false, false, 16777215)},
            {"five characters", B("04{8}{13}{10}"), kInvalida},
            {"seven characters", B("{0}04{8}{13}{10}{10}"), kInvalida},
            {"no CR LF", B("{0}04{8}{10}{13}"), kInvalida},
        },
        &HBMWE2108::Trama);
}

// Eleven characters stand between STX and ETX, the first being the address in hex: '0' is 0 and
// 'B' is 11. Raw 3702 over 3 is 1234 divisions; times division 1 and ten it is 12340, and times 2
// and a hundred 246800. The short row has one digit fewer. In the second table the last digit 0
// adds no power of ten, and 32767 over 10, 3276.7, rounds to 3277.
TEST(Tramas, ie21) {
    const auto con = [](int16_t direccion, int16_t divisiones) {
        // Captures by value, because the returned lambda is called after the parameters of con are
        // gone.
        return [=](const QByteArray& rx) { return ie21::Trama(rx, direccion, divisiones); };
    };
    // raw 3702 (0E76, least significant first), stable, division 1, one power of ten
    comprobar(
        {
            {"stable", B("{2}067E0100011{3}"), L(true, false, false, 12340)},
            {"lower-case hex", B("{2}067e0100011{3}"), L(true, false, false, 12340)},
            {"negative and zero bits", B("{2}067E0800211{3}"), L(false, true, true, 12340)},
            {"division 2, hundreds", B("{2}067E0100022{3}"), L(true, false, false, 246800)},
            {"left-over in front", B("xx{2}067E0100011{3}"), L(true, false, false, 12340)},
            {"another address", B("{2}567E0100011{3}"), kInvalida},
            {"nine characters", B("{2}067E010011{3}"), kInvalida},
        },
        con(0, 3));
    // the K-21 counts ten internal divisions per division; above 32767 the count is negative
    comprobar(
        {
            {"raw 65516 is -1 division", B("{2}BCEFF000010{3}"), L(false, false, false, -1)},
            {"raw 65526 is 0", B("{2}B6FFF000010{3}"), L(false, false, false, 0)},
            {"raw 32767 is 3277", B("{2}BFFF7000010{3}"), L(false, false, false, 3277)},
        },
        con(11, 10));
}

} // namespace
