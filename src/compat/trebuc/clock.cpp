#include "compat/trebuc/clock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace trebuc {

namespace detail {

// Every timer of the real clock is a timer id of one long-lived object: starting one creates no
// object, cancelling one posts no event, and a periodic ClockTimer stays armed between ticks.
// The ids handed out carry a serial beside Qt's id, which Qt reuses, so a stale cancel never
// stops a newer timer.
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
        Disparo d;
        d.hasContext = context != nullptr;
        d.context = context;
        d.fn = std::move(fn);
        return arrancar(ms, std::move(d));
    }
    void cancel(TimerId id) override { parar(id); }

    TimerId arrancarTimer(ClockTimer* timer, qint64 ms, bool periodic) {
        Disparo d;
        d.timer = timer;
        d.periodic = periodic;
        return arrancar(ms, std::move(d));
    }
    void parar(TimerId id) {
        const int qtId = static_cast<int>(id & 0xffffffffu);
        const auto it = m_disparos.find(qtId);
        if (it == m_disparos.end() || it->serial != (id >> 32)) return;
        m_disparos.erase(it);
        motor().killTimer(qtId);
    }

private:
    struct Disparo {
        quint32 serial = 0;
        ClockTimer* timer = nullptr; // a ClockTimer's tick, or else a single shot of fn
        bool periodic = false;
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void()> fn;
    };

    class Motor : public QObject {
    public:
        explicit Motor(RealClock& clock) : m_clock(clock) {}

    protected:
        void timerEvent(QTimerEvent* e) override { m_clock.disparar(e->timerId()); }

    private:
        RealClock& m_clock;
    };

    QObject& motor() {
        if (!m_motor) m_motor = std::make_unique<Motor>(*this);
        return *m_motor;
    }

    TimerId arrancar(qint64 ms, Disparo d) {
        if (++m_serial == 0) m_serial = 1;
        d.serial = m_serial;
        const int intervalo = static_cast<int>(std::clamp<qint64>(ms, 0, INT_MAX));
        const int qtId = motor().startTimer(intervalo, Qt::PreciseTimer);
        if (qtId > 0) m_disparos.insert(qtId, std::move(d));
        return (TimerId(m_serial) << 32) | TimerId(quint32(std::max(qtId, 0)));
    }

    void disparar(int qtId) {
        const auto it = m_disparos.find(qtId);
        if (it == m_disparos.end()) {
            motor().killTimer(qtId);
            return;
        }
        if (ClockTimer* timer = it->timer) {
            if (!it->periodic) {
                m_disparos.erase(it);
                motor().killTimer(qtId);
                timer->m_id = 0;
            }
            timer->disparar();
            return;
        }
        Disparo d = std::move(*it);
        m_disparos.erase(it);
        motor().killTimer(qtId);
        if (d.hasContext && !d.context) return;
        d.fn();
    }

    QElapsedTimer m_elapsed;
    quint32 m_serial = 0;
    QHash<int, Disparo> m_disparos;
    std::unique_ptr<Motor> m_motor;
};

} // namespace detail

namespace {
Clock* g_current = nullptr;
} // namespace

Clock& Clock::real() {
    static auto* clock = new detail::RealClock(); // lives to the end: timers may outlive main's objects
    return *clock;
}

Clock& Clock::current() { return g_current ? *g_current : real(); }
void Clock::setCurrent(Clock* clock) { g_current = clock; }

ClockTimer::ClockTimer(Clock* clock)
    : m_clock(clock ? clock : &Clock::current()),
      m_real(m_clock == &Clock::real() ? static_cast<detail::RealClock*>(m_clock) : nullptr) {}

void ClockTimer::start(qint64 ms, std::function<void()> fn, bool periodic) {
    stop();
    m_interval = ms;
    m_periodic = periodic;
    m_fn = std::move(fn);
    ++m_generation;
    if (m_real)
        m_id = m_real->arrancarTimer(this, ms, periodic);
    else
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

// A tick on the real clock (a single shot is already disarmed).
void ClockTimer::disparar() {
    // The call may stop, restart or destroy this timer: it runs from a local, which goes back
    // in place unless a new start gave the timer another function.
    const std::weak_ptr<int> alive = m_alive;
    const quint64 generation = m_generation;
    std::function<void()> fn = std::move(m_fn);
    m_fn = nullptr;
    if (fn) fn();
    if (alive.expired() || m_generation != generation) return;
    m_fn = std::move(fn);
}

void ClockTimer::stop() {
    if (m_id) {
        if (m_real)
            m_real->parar(m_id);
        else
            m_clock->cancel(m_id);
    }
    m_id = 0;
}

} // namespace trebuc
