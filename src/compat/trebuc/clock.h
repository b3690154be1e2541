#pragma once
// Time as the devices and the weighing logic see it. Lines, drivers, platforms and the state
// machine take their time and their single-shot timers from a Clock, so tests can run
// minutes of protocol on a virtual one.
#include <QDateTime>
#include <QObject>
#include <functional>
#include <memory>

namespace trebuc {

namespace detail {
class RealClock;
}

class Clock {
public:
    using TimerId = quint64;
    virtual ~Clock() = default;
    // Monotonic milliseconds.
    virtual qint64 nowMs() const = 0;
    // Wall-clock date and time (naive local time).
    virtual QDateTime currentDateTime() const = 0;
    // Calls fn once after ms milliseconds, unless cancelled or context was destroyed.
    // Never calls fn from inside singleShot itself. Returns an id (never 0).
    virtual TimerId singleShot(qint64 ms, QObject* context, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;

    // The real clock (QElapsedTimer and QTimer).
    static Clock& real();
    // The clock in use by default for new objects: the real one unless a test installs another.
    static Clock& current();
    static void setCurrent(Clock* clock); // nullptr restores the real one
};

// A single-shot or periodic timer on a Clock, owned by a QObject-free holder.
class ClockTimer {
public:
    explicit ClockTimer(Clock* clock = nullptr);
    ~ClockTimer() { stop(); }
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void start(qint64 ms, std::function<void()> fn, bool periodic = false);
    void stop();
    bool isActive() const { return m_id != 0; }
    Clock* clock() const { return m_clock; }

private:
    friend class detail::RealClock;
    void arm();
    void disparar();
    Clock* m_clock;
    detail::RealClock* m_real; // the real clock's own timers, without a single shot per tick
    Clock::TimerId m_id = 0;
    qint64 m_interval = 0;
    bool m_periodic = false;
    std::function<void()> m_fn;
    quint64 m_generation = 0; // counts the starts
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace trebuc
