#include "compat/trebuc/clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace trebuc {

namespace {
class RealClock : public Clock {
public:
    RealClock() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    QDateTime currentDateTime() const override {
        QDateTime now = QDateTime::currentDateTime();
        QDateTime naive(now.date(), now.time(), Qt::UTC);
        return naive;
    }
    TimerId singleShot(qint64 ms, QObject* context, std::function<void()> fn) override {
        const TimerId id = ++m_next;
        auto* t = new QTimer();
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        m_timers.insert(id, t);
        QPointer<QObject> guard(context);
        const bool hasContext = context != nullptr;
        QObject::connect(t, &QTimer::timeout, t, [this, id, t, guard, hasContext, fn = std::move(fn)]() {
            m_timers.remove(id);
            t->deleteLater();
            if (hasContext && !guard) return;
            fn();
        });
        t->start(static_cast<int>(std::max<qint64>(0, std::min<qint64>(ms, INT_MAX))));
        return id;
    }
    void cancel(TimerId id) override {
        if (QTimer* t = m_timers.take(id)) {
            t->stop();
            t->deleteLater();
        }
    }

private:
    QElapsedTimer m_elapsed;
    TimerId m_next = 0;
    QHash<TimerId, QTimer*> m_timers;
};

Clock* g_current = nullptr;
} // namespace

Clock& Clock::real() {
    static RealClock* clock = new RealClock(); // lives to the end: timers may outlive main's objects
    return *clock;
}

Clock& Clock::current() { return g_current ? *g_current : real(); }
void Clock::setCurrent(Clock* clock) { g_current = clock; }

void ClockTimer::start(qint64 ms, std::function<void()> fn, bool periodic) {
    stop();
    m_interval = ms;
    m_periodic = periodic;
    m_fn = std::move(fn);
    arm();
}

void ClockTimer::arm() {
    std::weak_ptr<int> alive = m_alive;
    m_id = m_clock->singleShot(m_interval, nullptr, [this, alive]() {
        if (alive.expired()) return;
        m_id = 0;
        if (m_periodic) arm();
        auto fn = m_fn; // the call may stop or restart this timer
        if (fn) fn();
    });
}

void ClockTimer::stop() {
    if (m_id) m_clock->cancel(m_id);
    m_id = 0;
}

} // namespace trebuc
