// The text of the traffic monitor: visible characters, colours, lines and scrolling.
#include "compat/trebuc/codec1252.h"
#include "devices/monitortext.h"

#include <gtest/gtest.h>

namespace {

// The colour expected both for colour 0 and when none is given.
constexpr int32_t kWhite = TrafficMonitor::Rgb(255, 255, 255);

// Decoding as Windows-1252 turns byte 0x80 into the euro sign, so Visible has to get back to the
// byte to show {128}.
QString bytes(const QByteArray& b) { return trebuc::Cp1252::decode(b); }

// The braces are above 'z' and show as codes too, so a brace in the result can only come from a
// code. The row with the zero byte gives its length, or the array would end at "a".
TEST(MonitorTextTest, ControlCharactersAndThoseAboveZShowTheirCode) {
    const struct {
        QByteArray in;
        const char* shown;
    } cases[] = {
        {"\x02" "12\r\n", "{2}12{13}{10}"},
        {"{x}", "{123}x{125}"},
        {"az AZ 09 !~", "az AZ 09 !{126}"},
        {"\x80\xe9\xff", "{128}{233}{255}"},
        {QByteArray("a\0b", 3), "a{0}b"},
    };
    for (const auto& c : cases) EXPECT_EQ(MonitorText::Visible(bytes(c.in)), QString::fromLatin1(c.shown));
}

// Two pieces of the same colour join into a single run, and the ended line moves up by one.
TEST(MonitorTextTest, DisplayContinuesTheLineAndDisplayCrLfEndsIt) {
    MonitorText t;
    t.Display(QStringLiteral("abc"), 0);
    t.DisplayCrLf(QStringLiteral("def"), 0);
    EXPECT_EQ(t.texto(MonitorText::Lineas - 2), QStringLiteral("abcdef"));
    EXPECT_EQ(t.texto(MonitorText::Lineas - 1), QString());
    EXPECT_EQ(t.lineas()[MonitorText::Lineas - 2], (MonitorText::Linea{{QStringLiteral("abcdef"), kWhite}}));
}

// Lines are counted from the end because the text grows at the bottom. The last writer gives no
// colour and gets white.
TEST(MonitorTextTest, EachWriterHasItsColour) {
    MonitorText t;
    t.Display(QStringLiteral("Q  ("), TrafficMonitor::Magenta);
    t.DisplayCrLf(QStringLiteral("OK)"), TrafficMonitor::Magenta);
    t.DisplayRecibido(QStringLiteral("r"));
    t.DisplayTransmitido(QStringLiteral("t")); // on a line of its own
    t.Display(QStringLiteral("w"));
    const auto& l = t.lineas();
    const int n = MonitorText::Lineas;
    EXPECT_EQ(l[n - 4], (MonitorText::Linea{{QStringLiteral("Q  (OK)"), TrafficMonitor::Magenta}}));
    EXPECT_EQ(l[n - 3], (MonitorText::Linea{{QStringLiteral("r"), TrafficMonitor::Rgb(255, 128, 255)}}));
    EXPECT_EQ(l[n - 2], (MonitorText::Linea{{QStringLiteral("t"), TrafficMonitor::Rgb(128, 255, 128)}}));
    EXPECT_EQ(l[n - 1], (MonitorText::Linea{{QStringLiteral("w"), kWhite}}));
}

TEST(MonitorTextTest, KeepsTheLastFortyLines) {
    MonitorText t;
    for (int i = 0; i < 49; ++i) t.DisplayCrLf(QStringLiteral("line %1").arg(i));
    t.Display(QStringLiteral("line 49"));
    ASSERT_EQ(t.lineas().size(), MonitorText::Lineas);
    for (int i = 0; i < MonitorText::Lineas; ++i) EXPECT_EQ(t.texto(i), QStringLiteral("line %1").arg(i + 10));
}

// The width counts over all runs of the line: after 100 letters in one colour, only 20 of the next
// 100 fit.
TEST(MonitorTextTest, ALineIsCutAtTheWidthOfTheArea) {
    MonitorText t;
    t.Display(QString(100, QLatin1Char('a')));
    t.Display(QString(100, QLatin1Char('b')), TrafficMonitor::Cian);
    const QString shown = t.texto(MonitorText::Lineas - 1);
    EXPECT_EQ(shown.size(), MonitorText::Columnas);
    EXPECT_EQ(shown, QString(100, QLatin1Char('a')) + QString(20, QLatin1Char('b')));
}

} // namespace
