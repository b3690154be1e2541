// The real clock's timers on the running event loop. Waits are bounded and end as soon as the
// outcome is known; nothing here checks how long a timer took.
#include "compat/trebuc/clock.h"
#include "support/waitfor.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using trebuc::Clock;
using trebuc::ClockTimer;

namespace {

constexpr int kLimitMs = 5000;

// Shots of one length run in the order they were started.
TEST(RealClockTimers, ACancelledShotNeverRunsAndTheOthersRunInOrder) {
    Clock& clock = Clock::real();
    QList<int> fired;
    clock.singleShot(5, nullptr, [&] { fired << 1; });
    const auto cancelled = clock.singleShot(5, nullptr, [&] { fired << 99; });
    clock.singleShot(5, nullptr, [&] { fired << 2; });
    clock.cancel(cancelled);
    clock.cancel(cancelled); // twice is harmless
    ASSERT_TRUE(waitFor([&] { return fired.size() == 2; }, kLimitMs));
    runFor(20);
    EXPECT_EQ(fired, (QList<int>{1, 2}));
}

// Qt hands out its timer numbers again once they are free: an old id must not reach the timer
// that took its number.
TEST(RealClockTimers, CancellingAFiredShotLeavesALaterOneAlone) {
    Clock& clock = Clock::real();
    bool first = false;
    const auto old = clock.singleShot(0, nullptr, [&] { first = true; });
    ASSERT_TRUE(waitFor([&] { return first; }, kLimitMs));
    int later = 0;
    for (int i = 0; i < 5; ++i)
        clock.singleShot(1, nullptr, [&] { ++later; });
    clock.cancel(old);
    ASSERT_TRUE(waitFor([&] { return later == 5; }, kLimitMs));
}

TEST(RealClockTimers, AShotWhoseContextIsGoneDoesNotRun) {
    Clock& clock = Clock::real();
    bool orphan = false, kept = false;
    auto context = std::make_unique<QObject>();
    clock.singleShot(1, context.get(), [&] { orphan = true; });
    clock.singleShot(5, nullptr, [&] { kept = true; });
    context.reset();
    ASSERT_TRUE(waitFor([&] { return kept; }, kLimitMs));
    EXPECT_FALSE(orphan);
}

TEST(RealClockTimers, APeriodicTimerKeepsTickingUntilItStopsItself) {
    ClockTimer timer(&Clock::real());
    int ticks = 0;
    timer.start(
        1,
        [&] {
            if (++ticks == 5) timer.stop();
        },
        true);
    ASSERT_TRUE(waitFor([&] { return !timer.isActive(); }, kLimitMs));
    runFor(20);
    EXPECT_EQ(ticks, 5);
}

// What a line does with its one timer: a tick arms the next step with another function.
TEST(RealClockTimers, ATickThatRestartsItsTimerRunsTheNewFunction) {
    ClockTimer timer(&Clock::real());
    QStringList steps;
    timer.start(1, [&] {
        steps << QStringLiteral("send");
        timer.start(1, [&] { steps << QStringLiteral("reply"); });
    });
    ASSERT_TRUE(waitFor([&] { return steps.size() == 2; }, kLimitMs));
    runFor(20);
    EXPECT_EQ(steps, (QStringList{"send", "reply"}));
    EXPECT_FALSE(timer.isActive());

    // a single shot started again after it fired runs its function again
    timer.start(1, [&] { steps << QStringLiteral("again"); });
    ASSERT_TRUE(waitFor([&] { return steps.size() == 3; }, kLimitMs));
}

TEST(RealClockTimers, ATimerMayBeDestroyedByItsOwnTick) {
    auto timer = std::make_unique<ClockTimer>(&Clock::real());
    auto other = std::make_unique<ClockTimer>(&Clock::real());
    int ticks = 0, otherTicks = 0;
    other->start(
        1, [&] { ++otherTicks; }, true);
    timer->start(
        1,
        [&] {
            ++ticks;
            timer.reset();
        },
        true);
    ASSERT_TRUE(waitFor([&] { return !timer && otherTicks >= 3; }, kLimitMs));
    other.reset();
    runFor(10);
    EXPECT_EQ(ticks, 1);
}

TEST(RealClockTimers, AStoppedTimerNeverTicks) {
    int ticks = 0;
    {
        ClockTimer periodic(&Clock::real());
        periodic.start(
            1, [&] { ++ticks; }, true);
        ClockTimer single(&Clock::real());
        single.start(1, [&] { ++ticks; });
        single.stop();
    } // the periodic one ends with its holder
    bool done = false;
    Clock::real().singleShot(20, nullptr, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }, kLimitMs));
    EXPECT_EQ(ticks, 0);
}

} // namespace
