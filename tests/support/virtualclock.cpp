/*
 * Keeps timers in a map sorted by due time and then id, and runs them inside advance(), in the
 * caller's own thread.
 */
#include "support/virtualclock.h"

VirtualClock::VirtualClock(const QDateTime& start) : m_start(start) {}

VirtualClock::~VirtualClock() {
    if (m_installed) trebuc::Clock::setCurrent(nullptr);
}

void VirtualClock::install() {
    trebuc::Clock::setCurrent(this);
    m_installed = true;
}

trebuc::Clock::TimerId VirtualClock::singleShot(qint64 ms, QObject* context, std::function<void()> fn) {
    const TimerId id = ++m_next;
    const qint64 due = m_now + std::max<qint64>(0, ms);
    m_timers.emplace(std::make_pair(due, id), Entry{due, id, context != nullptr, context, std::move(fn)});
    return id;
}

void VirtualClock::cancel(TimerId id) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.id == id) {
            m_timers.erase(it);
            return;
        }
}

void VirtualClock::advance(qint64 ms) {
    const qint64 end = m_now + std::max<qint64>(0, ms);
    while (!m_timers.empty() && m_timers.begin()->first.first <= end) {
        // The timer leaves the map before it runs, so its function may arm or cancel others
        // freely.
        Entry e = std::move(m_timers.begin()->second);
        m_timers.erase(m_timers.begin());
        m_now = std::max(m_now, e.due);
        // A timer whose context object has died is dropped; one armed without a context still
        // runs.
        if (e.hasContext && !e.context) continue;
        if (e.fn) e.fn();
    }
    m_now = end;
}
