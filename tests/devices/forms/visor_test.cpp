// The traffic monitor window, offscreen, fed by a real line on a pseudo-terminal.
#include "compat/ports/portmap.h"
#include "devices/canal.h"
#include "devices/forms/visor.h"
#include "peer/ptypeer.h"
#include "support/recordingowner.h"
#include "support/waitfor.h"

#include <QImage>
#include <gtest/gtest.h>

using trebuc::Variant;

namespace {

// The window is one for the whole program, so each test must end without it, or the next would
// start with old text. TearDown also runs when an ASSERT has ended the test early.
class VisorTest : public ::testing::Test {
protected:
    void TearDown() override {
        Visor::Descargar();
        runFor(1); // lets the closed window go
    }
};

TEST_F(VisorTest, WritesAreIgnoredUnlessTheWindowIsLoaded) {
    EXPECT_EQ(Visor::Instancia(), nullptr);
    TrafficMonitor::current().DisplayCrLf(QStringLiteral("lost"), 0); // nowhere, and no harm

    Visor* v = Visor::Mostrar();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Visor"));
    EXPECT_EQ(&TrafficMonitor::current(), v);
    TrafficMonitor::current().Display(QStringLiteral("kept"), 0);
    // Display leaves its line open, so the text is still on the last line.
    EXPECT_EQ(v->Texto().texto(MonitorText::Lineas - 1), QStringLiteral("kept"));
    EXPECT_EQ(Visor::Mostrar(), v); // one window for the program

    Visor::Descargar();
    EXPECT_EQ(Visor::Instancia(), nullptr);
    // Only the addresses are compared: v must not be used as a window once it is unloaded.
    EXPECT_NE(&TrafficMonitor::current(), static_cast<TrafficMonitor*>(v));
    TrafficMonitor::current().Display(QStringLiteral("lost again"), 0);
    runFor(1);
    Visor* again = Visor::Mostrar();
    EXPECT_EQ(again->Texto().texto(MonitorText::Lineas - 1), QString()); // a fresh window
}

TEST_F(VisorTest, TheAreaHoldsFortyLinesOf120CharactersOnBlack) {
    Visor* v = Visor::Mostrar();
    const QRect base = v->Base();
    EXPECT_GT(base.left(), 0);
    EXPECT_GE(v->width(), base.right());
    EXPECT_GE(v->height(), base.bottom());
    // Must be the font of the area, since the height expected below is forty of its lines and 2
    // pixels.
    const QFontMetrics fm(QFont(QStringLiteral("Courier New"), 10));
    EXPECT_EQ(base.height(), 40 * fm.height() + 2);

    v->DisplayCrLf(QStringLiteral("MMMMMMMM"), TrafficMonitor::Magenta);
    const QImage img = v->grab().toImage();
    int magenta = 0, black = 0;
    for (int y = base.top(); y <= base.bottom(); ++y)
        for (int x = base.left(); x <= base.right(); ++x) {
            // The grabbed image may have more pixels than the widget has units. At a ratio of 2, x
            // = 10 is read at pixel 20.
            const QColor c = img.pixelColor(x * img.width() / v->width(), y * img.height() / v->height());
            // Limits and not the exact colour, because smoothed letter edges are blends with the
            // black.
            magenta += c.red() > 200 && c.green() < 60 && c.blue() > 200;
            black += c == Qt::black;
        }
    EXPECT_GT(magenta, 0);
    EXPECT_GT(black, base.width() * base.height() / 2);
}

// A real exchange on a pseudo-terminal: control characters show by their code, and the window
// keeps only the last 40 lines.
TEST_F(VisorTest, ShowsTheExchangesOfARealLine) {
    PtyPeer pty;
    ASSERT_TRUE(pty.isOpen());
    PeerScript script;
    // The literal is split after \x02, or the digits 12 would be read as part of the hex escape.
    script.on("P", "\x02" "12\r\n", 3);
    pty.peer().setScript(script);
    ports::PortMap::setSerialDevice(9, pty.devicePath());
    CfgCanal cfg;
    cfg.Puerto = 9;
    cfg.Parametros = QStringLiteral("19200,N,8,1");
    // The lambda holds cfg by reference, so the source has to be cleared before cfg goes.
    CanalComunicacion::setFuenteCfgCanal([&](int16_t) { return cfg; });

    Visor* v = Visor::Mostrar();
    auto line = std::make_unique<canal>();
    line->Cargar();
    RecordingOwner owner;
    // One question is repeated by the channel until it is closed. Closing inside the 30th answer
    // keeps the count at 30, which the wait below tests for exactly.
    owner.onAnswer = [&](RecordingOwner& o, const RecordingOwner::Answer&) {
        if (o.answers.size() == 30) line->CerrarProtocolo(&o);
    };
    line->Pregunta2(QStringLiteral("P"), 1000, 0, Variant(int16_t(10)), &owner);
    const bool done = waitFor([&] { return owner.answers.size() == 30; }, 20000);
    // The channel and the global settings are put back before the ASSERT, which would leave the
    // test at once.
    line.reset();
    CanalComunicacion::setFuenteCfgCanal({});
    ports::PortMap::clearSerialDevices();
    ASSERT_TRUE(done);

    // Each exchange: "P  (OK)" in magenta, then the answer in cyan; the opening has scrolled away.
    const auto& lineas = v->Texto().lineas();
    ASSERT_EQ(lineas.size(), 40);
    EXPECT_EQ(lineas[39], MonitorText::Linea());
    for (int i = 0; i < 39; ++i) {
        const QString text = v->Texto().texto(i);
        EXPECT_FALSE(text.contains(QStringLiteral("abrir canal"))) << i;
        EXPECT_TRUE(text == QStringLiteral("P  (OK)") || text == QStringLiteral("'{2}12{13}{10}' (res:0)"))
            << qPrintable(text);
    }
    EXPECT_EQ(lineas[38], (MonitorText::Linea{{QStringLiteral("'{2}12{13}{10}' (res:0)"), TrafficMonitor::Cian}}));
    EXPECT_EQ(lineas[37], (MonitorText::Linea{{QStringLiteral("P  (OK)"), TrafficMonitor::Magenta}}));
}

} // namespace
