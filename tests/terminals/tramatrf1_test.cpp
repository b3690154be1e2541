// The TRF1 terminal's frames on bytes alone.
#include "compat/trebuc/codec1252.h"
#include "terminals/tramatrf1.h"

#include <gtest/gtest.h>

namespace {

// Holds TramaTRF1 to written-out bytes for commands, their answers, poll answers and print lines.
// Commands and their answers put the STX between address and letters, while a poll answer puts it
// after the letters, so the two kinds have separate readers. No frame here carries a checksum:
// address, letters and the place of the ETX are what the readers go by. The tests share one
// address, character 1.
QString txt(const QByteArray& b) {
    return trebuc::Cp1252::decode(b);
}
const QChar kDir(1);

TEST(TramaTRF1Test, CommandFrameIsAddressStxLettersDataEtx) {
    EXPECT_EQ(TramaTRF1::ComponerTrama(kDir, QStringLiteral("LV1"), QStringLiteral("HOLA")),
              txt("\x01\x02LV1HOLA\x03"));
    EXPECT_EQ(TramaTRF1::ComponerTrama(kDir, QStringLiteral("TDT")), txt("\x01\x02TDT\x03"));
}

// An answer is the seven characters that end at the first ETX, with ACK (0x06) just before it. A
// '?' in the pattern stands for any character, so "PI?" takes PIG.
TEST(TramaTRF1Test, AnswerMatchesItsPatternAndStatusBeforeTheFirstEtx) {
    struct Caso {
        QByteArray rx;
        const char* patron;
        bool valida;
    } casos[] = {
        {"xyz\x01\x02LV1\x06\x03", "LV1", true}, // stray characters in front
        {"\x01\x02LV1\x06\x03", "LV1", true},
        {"\x01\x02PIG\x06\x03", "PI?", true},
        {"\x01\x02LV1\x15\x03", "LV1", false}, // NAK
        {"\x01\x02LV2\x06\x03", "LV1", false},
        {"\x05\x02LV1\x06\x03", "LV1", false},               // another address
        {"\x02LV1\x06\x03", "LV1", false},                   // ETX at 6
        {"\x01\x02LV\x03\x01\x02LV1\x06\x03", "LV1", false}, // the first ETX decides
        {"\x01\x02KXX\x06\x03", "K??", true},
        {"", "LV1", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TramaTRF1::RespuestaValida(kDir, QString::fromLatin1(c.patron), txt(c.rx)), c.valida)
            << c.rx.toHex().constData();
    // RespuestaValida would just say no here; this returns the status character itself, 21 being
    // NAK.
    EXPECT_EQ(TramaTRF1::EstadoRespuesta(kDir, QStringLiteral("PDP"), txt("\x01\x02PDP\x15\x03")), QChar(21));
}

// The address must be the very first character: unlike a command's answer, one stray character in
// front gets the poll answer refused. Data come back untrimmed, blanks and CR included, and may be
// empty.
TEST(TramaTRF1Test, PollAnswerGivesItsLettersAndData) {
    const auto card = TramaTRF1::LeerSondeo(kDir, txt("\x01TDT\x02 0042 \x03"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->letras, QStringLiteral("TDT"));
    EXPECT_EQ(card->datos, QStringLiteral(" 0042 "));
    const auto none = TramaTRF1::LeerSondeo(kDir, txt("\x01TDT\x02\x03"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->datos, QString());
    const auto keys = TramaTRF1::LeerSondeo(kDir, txt("\x01KT0\x02"
                                                      "12\r\x03"));
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->datos, QStringLiteral("12\r"));

    for (const QByteArray& bad :
         {QByteArray("\x01TDX\x02\x03"), QByteArray("x\x01TDT\x02\x03"), QByteArray("\x02TDT\x02\x03"),
          QByteArray("\x01TDT\x02"
                     "12"),
          QByteArray("\x01TDT\x03"), QByteArray()})
        EXPECT_FALSE(TramaTRF1::LeerSondeo(kDir, txt(bad))) << bad.toHex().constData();
}

// The leading digit is the size and sets the width of the text after it: 24 characters for 0, 12
// for 1, 6 for 2. Without a digit "0" is put in front. LetrasLinea picks the letters by that
// digit, so it needs the line already fitted.
TEST(TramaTRF1Test, PrintLinesAreFittedToTheirSize) {
    struct Caso {
        const char* s;
        const char* linea;
        const char* letras;
    } casos[] = {
        {"1ABC", "1ABC         ", "PIG"},
        {"2", "2      ", "PIS"},
        {"ABC", "0ABC                     ", "PIN"},
        {"", "", "PA1"},
        {"0123456789012345678901234567", "0123456789012345678901234", "PIN"},
        {"2ABCDEFGH", "2ABCDEF", "PIS"},
    };
    for (const Caso& c : casos) {
        const QString linea = TramaTRF1::AjustarLinea(QString::fromLatin1(c.s));
        EXPECT_EQ(linea, QString::fromLatin1(c.linea)) << c.s;
        EXPECT_EQ(TramaTRF1::LetrasLinea(linea), QString::fromLatin1(c.letras)) << c.s;
    }
}

} // namespace
