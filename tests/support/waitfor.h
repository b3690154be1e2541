#pragma once
// Runs the event loop until done() holds or timeoutMs pass (real time, for tests on real
// pseudo-terminals and sockets). True when done() held.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

// Runs the event loop for about ms milliseconds.
inline void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        runFor(2);
    }
    return true;
}

// The same on virtual time: each pass also moves clock by stepMs, so the timers of the code
// under test run while the bytes travel in real time.
template <class Clock>
bool waitForAdvancing(Clock& clock, int stepMs, const std::function<bool()>& done, int timeoutMs) {
    return waitFor(
        [&] {
            clock.advance(stepMs);
            return done();
        },
        timeoutMs);
}
