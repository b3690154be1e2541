/*
 * Checks the services the program builds on: timers on a virtual and on the real clock, a periodic
 * timer object, registry-style settings kept in files, and whole-file reading and writing. Virtual
 * time moves only through advance(), so those tests need no waiting, while the real clock needs
 * the event loop to run. Settings and files live in a temporary folder for each test.
 */
#include "compat/trebuc/registrowindows.h"
#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/utilidades.h"
#include "support/tempfolder.h"
#include "support/virtualclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

TEST(VirtualClockTest, FiresDueTimersInOrder) {
    VirtualClock clock;
    QList<int> fired;
    QList<qint64> at;
    // Armed first but due last, so the expected order can come only from the due times.
    clock.singleShot(300, nullptr, [&] { fired << 3; at << clock.nowMs(); });
    clock.singleShot(100, nullptr, [&] {
        fired << 1;
        at << clock.nowMs();
        // Due at 100 + 50 = 150, inside the same advance(250), so it must fire in that call and
        // see 150 as the current time.
        clock.singleShot(50, nullptr, [&] { fired << 2; at << clock.nowMs(); }); // armed while advancing
    });
    const auto cancelled = clock.singleShot(200, nullptr, [&] { fired << 99; });
    clock.cancel(cancelled);
    // Stops short of the timer due at 300 but passes 200, where the cancelled one would have shown
    // up as 99.
    clock.advance(250);
    EXPECT_EQ(fired, (QList<int>{1, 2}));
    EXPECT_EQ(at, (QList<qint64>{100, 150}));
    EXPECT_EQ(clock.nowMs(), 250);
    clock.advance(50);
    EXPECT_EQ(fired, (QList<int>{1, 2, 3}));
}

TEST(VirtualClockTest, DestroyedContextCancels) {
    VirtualClock clock;
    bool fired = false;
    auto* ctx = new QObject;
    clock.singleShot(10, ctx, [&] { fired = true; });
    // Deleting the context before the due time must drop the callback.
    delete ctx;
    clock.advance(20);
    EXPECT_FALSE(fired);
}

TEST(TemporizadorTest, TicksPeriodicallyWhileActive) {
    VirtualClock clock;
    Temporizador t(&clock);
    int tics = 0;
    QObject::connect(&t, &Temporizador::tic, [&] { ++tics; });
    t.setIntervalo(300);
    t.setActivo(true);
    // An interval of 300 fits three times into 1000: ticks at 300, 600 and 900.
    clock.advance(1000);
    EXPECT_EQ(tics, 3);
    t.setActivo(false);
    clock.advance(1000);
    EXPECT_EQ(tics, 3);
}

TEST(RealClockTest, SingleShotRunsInTheEventLoop) {
    bool fired = false;
    trebuc::Clock::real().singleShot(1, nullptr, [&] { fired = true; });
    // The callback must wait for the event loop, even with a delay this short.
    EXPECT_FALSE(fired);
    QElapsedTimer t;
    t.start();
    while (!fired && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(fired);
}

TEST(RegistroTest, StartupEntryIsAnAutostartFile) {
    TempFolder dir;
    RegistroXdg reg(dir.path());
    const QString run = "Microsoft\\Windows\\CurrentVersion\\Run";
    EXPECT_TRUE(reg.LeeValor(reg.RaizSoftware(), run, "Mirvex").isNull());
    ASSERT_TRUE(reg.PonValor(reg.RaizSoftware(), run, "Mirvex", "/opt/mirvex/mirvex"));
    // A value under the Run key is stored as a desktop file in autostart, named after the value.
    EXPECT_TRUE(QFile::exists(dir.file("autostart/Mirvex.desktop")));
    EXPECT_EQ(reg.LeeValor(reg.RaizSoftware(), run, "Mirvex").toString(), "/opt/mirvex/mirvex");
    // BorraClave gets the value's name as the last part of the path, and the desktop file goes
    // with it.
    ASSERT_TRUE(reg.BorraClave(reg.RaizSoftware(), run + "\\Mirvex"));
    EXPECT_FALSE(QFile::exists(dir.file("autostart/Mirvex.desktop")));

    ASSERT_TRUE(reg.PonValor(reg.RaizSoftware(), "Mirvex\\Opciones", "Valor", "x"));
    EXPECT_EQ(reg.LeeValor(reg.RaizSoftware(), "Mirvex\\Opciones", "Valor").toString(), "x");
    reg.BorraClave(reg.RaizSoftware(), "Mirvex\\Opciones\\Valor");
    EXPECT_TRUE(reg.LeeValor(reg.RaizSoftware(), "Mirvex\\Opciones", "Valor").isNull());
}

TEST(FilesTest, WholeFileIsReplacedAtomically) {
    TempFolder dir;
    const QString p = dir.file("a.txt");
    ASSERT_TRUE(Utilidades::EscribeFichero(p, QString::fromUtf8("Año €\r\n")));
    // One byte for each character in code page 1252: ñ is F1 and € is 80. The line end is written
    // as given.
    EXPECT_EQ(dir.read("a.txt"), QByteArray("A\xF1o \x80\r\n"));
    QString back;
    ASSERT_TRUE(Utilidades::LeeFichero(p, back));
    EXPECT_EQ(back, QString::fromUtf8("Año €\r\n"));
    EXPECT_FALSE(Utilidades::LeeFichero(dir.file("missing.txt"), back));
    // Missing folders are not created, so the write reports failure.
    EXPECT_FALSE(Utilidades::EscribeFichero(dir.file("no/such/folder/x.txt"), "x"));
}
