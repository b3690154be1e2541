// The frames of the four remote displays, byte for byte.
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbformat.h"
#include "devices/drivers/dibalrd3.h"
#include "devices/drivers/nullrep.h"
#include "devices/drivers/sensorepx.h"
#include "devices/drivers/shs5312.h"
#include "startup/general.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A frame travels as a QString, one character for each byte, so it has to pass through the
// Windows-1252 codec before it can be compared with the bytes expected on the wire.
QByteArray bytes(const QString& frame) { return trebuc::Cp1252::encode(frame); }
// The explicit length keeps NUL bytes: built from a bare char pointer, "\xFF\x01\x00\x00\x00"
// would end after two bytes.
QByteArray raw(const char* b, int n) { return QByteArray(b, n); }

// Weight formats print "." and "," and DecimalesPeso is 0 unless a test says otherwise.
class FrameTest : public ::testing::Test {
protected:
    // Both the configuration and the separators outlive a test. TearDown puts back the
    // configuration alone, so the separators are set again before each test; the last part of the
    // NullRep table test leaves them swapped.
    void SetUp() override {
        saved = General();
        trebuc::Vb::setSeparadores(QLatin1Char('.'), QLatin1Char(','));
        General().DecimalesPeso = 0;
    }
    void TearDown() override { General() = saved; }
    ConfigGeneral saved;
};

// After FF comes the number of decimals plus one, then three bytes with two decimal digits each.
// 1234.5 with one decimal becomes 12345, padded to 01 23 45 and sent from the low end as 45 23 01;
// 98.76 with two becomes 9876, sent as 76 98 00.
TEST_F(FrameTest, DibalRD3PacksTheLastSixDigitsLowestPairFirst) {
    const struct {
        float peso;
        int16_t decimales;
        QByteArray frame;
    } cases[] = {
        {1234.5f, 1, raw("\xFF\x02\x45\x23\x01", 5)},
        {1234567.0f, 0, raw("\xFF\x01\x67\x45\x23", 5)}, // only six digits fit
        {0.0f, 0, raw("\xFF\x01\x00\x00\x00", 5)},
        {98.76f, 2, raw("\xFF\x03\x76\x98\x00", 5)},
        {898989.0f, 0, raw("\xFF\x01\x89\x89\x89", 5)}, // bytes in 0x80-0x9F leave as they are
        {2.5f, 0, raw("\xFF\x01\x02\x00\x00", 5)},      // halves to the even neighbour
        {3.5f, 0, raw("\xFF\x01\x04\x00\x00", 5)},
        {-0.4f, 0, raw("\xFF\x01\x00\x00\x00", 5)},     // rounds to zero, which the display can show
    };
    // Comparing the hex text instead of the raw bytes makes a failure print readable pairs.
    for (const auto& c : cases)
        EXPECT_EQ(bytes(DibalRD3::Trama(c.peso, c.decimales)).toHex(' '), c.frame.toHex(' ')) << c.peso;
}

// The error frame has 00 where a weight carries its decimals plus one, and 0B, which is no pair of
// decimal digits, in the three digit bytes. It therefore differs from each weight frame in the
// test above.
TEST_F(FrameTest, DibalRD3ShowsTheErrorForWhatItCannotShow) {
    const QByteArray error = raw("\xFF\x00\x0B\x0B\x0B", 5);
    EXPECT_EQ(bytes(DibalRD3::Error()), error);
    // no sign on this display: a negative weight is not shown as a positive one
    EXPECT_EQ(bytes(DibalRD3::Trama(-20.0f, 0)), error);
    // NaN and infinity have no integer value to take digits from, so they must be caught before
    // the conversion; in C++ converting them to an integer is undefined.
    EXPECT_EQ(bytes(DibalRD3::Trama(std::numeric_limits<float>::quiet_NaN(), 0)), error);
    EXPECT_EQ(bytes(DibalRD3::Trama(std::numeric_limits<float>::infinity(), 0)), error);
}

// The 18 bytes: SOH ETX V NUL ETX HT STX L NUL V P(6) ETX CR.
QByteArray shs(char l, char v, const char* p) {
    // The length is given because the fourth byte is NUL. With these 7 bytes, 3 for l, NUL and v,
    // 6 for the weight and 2 at the end, the frame reaches 18, so p has to be exactly six
    // characters long.
    QByteArray f("\x01\x03V\x00\x03\x09\x02", 7);
    f += l;
    f += '\0';
    f += v;
    f += QByteArray(p);
    f += "\x03\x0D";
    return f;
}

// The lamp byte l has 10 for a stable weight and 80 for one at or under the minimum, here 150: a
// stable 150 gives 90, a stable 500 gives 10. In v, 80 marks a negative, from the weight or from
// the flag. The text has no decimal point: 1234.5 with one decimal is " 12345", and 1234.25 scales
// to 12342.5 and goes to the even 12342. Zero with two decimals keeps three digits, "000".
TEST_F(FrameTest, Shs5312FillsLampsMarksAndSixCharactersOfWeight) {
    const struct {
        const char* caso;
        bool esta, nega, zero;
        float peso;
        int16_t decimales;
        QByteArray frame;
    } cases[] = {
        {"stable over the minimum", true, false, false, 500.0f, 0, shs('\x10', '\x00', "   500")},
        {"unstable over the minimum", false, false, false, 500.0f, 0, shs('\x00', '\x00', "   500")},
        {"at the minimum", true, false, false, 150.0f, 0, shs('\x90', '\x00', "   150")},
        {"zero with two decimals", true, false, true, 0.0f, 2, shs('\x90', '\x06', "   000")},
        {"negative", false, false, false, -20.0f, 0, shs('\x80', '\x80', "   -20")},
        {"negative flag, weight 0", false, true, false, 0.0f, 0, shs('\x80', '\x80', "     0")},
        {"decimals", true, false, false, 1234.5f, 1, shs('\x10', '\x01', " 12345")},
        {"halves to even", true, false, false, 1234.25f, 1, shs('\x10', '\x01', " 12342")},
        {"six digits", true, false, false, 999999.0f, 0, shs('\x10', '\x00', "999999")},
    };
    for (const auto& c : cases) {
        const QByteArray f =
            bytes(Shs5312::Trama(Shs5312::Plantilla(), c.esta, c.nega, c.zero, c.peso, c.decimales, 150.0f));
        // The size is checked apart from the content because the display frame has a fixed length
        // whatever the weight.
        EXPECT_EQ(f.size(), 18) << c.caso;
        EXPECT_EQ(f.toHex(' '), c.frame.toHex(' ')) << c.caso;
    }
}

// Six places is the limit after scaling, and the sign takes one of them. 1000000 has seven digits,
// -100000 needs seven characters, and 12345.6 with two decimals becomes 1234560, also seven. The
// dashes come with l and v at zero, so a stable flag passed in lights nothing.
TEST_F(FrameTest, Shs5312ShowsDashesForTheErrorAndForAWeightThatDoesNotFit) {
    const QByteArray error = shs('\0', '\0', "------");
    EXPECT_EQ(bytes(Shs5312::Error(Shs5312::Plantilla())), error);
    EXPECT_EQ(bytes(Shs5312::Trama(Shs5312::Plantilla(), true, false, false, 1000000.0f, 0, 150.0f)), error);
    EXPECT_EQ(bytes(Shs5312::Trama(Shs5312::Plantilla(), true, false, false, -100000.0f, 0, 150.0f)), error);
    EXPECT_EQ(bytes(Shs5312::Trama(Shs5312::Plantilla(), true, false, false, 12345.6f, 2, 150.0f)), error);
}

// The part before the bar formats the number and the part after it lays out the frame, with STX,
// ETX, CR and LF replaced by their control characters. PESO7 sets the weight to the right in seven
// places: 12340 prints as "12,340", is padded to " 12,340" and follows the sign. For -20 the
// format writes its own minus as well, unless a second section after the semicolon leaves it out.
// A mask without a usable PESO and width gives an empty frame.
TEST_F(FrameTest, SensoRepXFollowsItsFormatAndMask) {
    const struct {
        const char* mascara;
        float peso;
        QByteArray frame;
    } cases[] = {
        {"#,###,##0|+PESO7CR", 12340.0f, "+ 12,340\r"},
        {"#,###,##0|+PESO7CR", -20.0f, "-    -20\r"},
        {"#,###,##0;#,###,##0|+PESO7CR", -20.0f, "-     20\r"}, // the sign only where the mask puts it
        {"#,###,##0|+PESO7CR", 0.0f, "+      0\r"},
        {"#,##0.00|STXPESO8ETXCRLF", 12.5f, "\x02   12.50\x03\r\n"},
        {"0|A+PESO3+B", 7.0f, "A+  7+B"},
        {"0|xPESO2 PESO5", 42.0f, "x42 PESO5"}, // only the first PESO and digit is the weight
        {"0|PESOx PESO4", 42.0f, "PESOx   42"}, // a PESO without a digit is text
        {"0|", 42.0f, ""},
        {"0|no weight here", 42.0f, ""},
        {"0|PESO0", 42.0f, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes(SensoRepX::Trama(c.peso, QString::fromLatin1(c.mascara))), c.frame) << c.mascara;
}

// With an empty setting the frame is sign, weight and CR, and the number format follows
// DecimalesPeso, so one decimal gives "1,234.0". A setting without a bar is taken as a mask alone:
// "12.0" goes into six places between STX and ETX.
TEST_F(FrameTest, SensoRepXWithoutAFormatUsesTheProgramsWeightFormat) {
    General().DecimalesPeso = 1;
    EXPECT_EQ(bytes(SensoRepX::Trama(1234.0f, QString())), QByteArray("+1,234.0\r"));
    EXPECT_EQ(bytes(SensoRepX::Trama(12.0f, QStringLiteral("STXPESO6ETX"))), QByteArray("\x02  12.0\x03"));
}

// "1,234,567" takes nine characters and the mask offers seven. Cutting it would show a believable
// but wrong weight, so the whole frame is replaced by the error text.
TEST_F(FrameTest, SensoRepXShowsErrorRatherThanACutWeight) {
    EXPECT_EQ(bytes(SensoRepX::Error()), QByteArray("ERROR\r\n"));
    EXPECT_EQ(bytes(SensoRepX::Trama(1234567.0f, QStringLiteral("#,###,##0|+PESO7CR"))), QByteArray("ERROR\r\n"));
    EXPECT_EQ(bytes(SensoRepX::Trama(std::numeric_limits<float>::quiet_NaN(), QStringLiteral("0|PESO7"))),
              QByteArray("ERROR\r\n"));
}

// Weight and "kg" are set to the left and padded to eight characters, and CR LF makes ten bytes.
// 1234.5 goes up to 1,235 here, whereas the displays that round halves to even would give 1234.
TEST_F(FrameTest, NullRepWritesTheWeightInEightCharactersAndCrLf) {
    const struct {
        float peso;
        QByteArray frame;
    } cases[] = {
        {1234.0f, "1,234kg \r\n"}, {0.0f, "0kg     \r\n"},    {-20.0f, "-20kg   \r\n"},
        {99999.0f, "99,999kg\r\n"}, {1234.5f, "1,235kg \r\n"}, // no decimals on this display
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytes(NullRep::Trama(c.peso)), c.frame) << c.peso;
        EXPECT_EQ(bytes(NullRep::Trama(c.peso)).size(), 10) << c.peso;
    }
    // The separators are read at each call, so swapping them changes the next frame with no other
    // preparation.
    trebuc::Vb::setSeparadores(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(bytes(NullRep::Trama(1234.0f)), QByteArray("1.234kg \r\n"));
}

// "123,456kg" and "-12,345kg" both need nine characters, one more than the field has; "99,999kg"
// in the test above just fits.
TEST_F(FrameTest, NullRepShowsErrorRatherThanACutWeight) {
    EXPECT_EQ(bytes(NullRep::Error()), QByteArray("ERROR\r\n"));
    EXPECT_EQ(bytes(NullRep::Trama(123456.0f)), QByteArray("ERROR\r\n"));
    EXPECT_EQ(bytes(NullRep::Trama(-12345.0f)), QByteArray("ERROR\r\n"));
}

} // namespace
