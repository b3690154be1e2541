#pragma once
// A clock that moves only when the test says so. advance() fires every due timer in order of
// due time (then of creation), with the clock set to that timer's time while it runs; timers
// armed during the advance fire too when they fall due before its end.
#include "compat/trebuc/clock.h"

#include <QPointer>
#include <map>

class VirtualClock : public trebuc::Clock {
public:
    explicit VirtualClock(const QDateTime& start = QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC));
    ~VirtualClock() override;
    qint64 nowMs() const override { return m_now; }
    QDateTime currentDateTime() const override { return m_start.addMSecs(m_now); }
    TimerId singleShot(qint64 ms, QObject* context, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(qint64 ms);
    // Runs timers due now (after a 0 ms single shot).
    void runDue() { advance(0); }
    int pending() const { return static_cast<int>(m_timers.size()); }
    // Installs this clock as Clock::current() for its lifetime.
    void install();

private:
    struct Entry {
        qint64 due;
        TimerId id;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    QDateTime m_start;
    TimerId m_next = 0;
    std::map<std::pair<qint64, TimerId>, Entry> m_timers;
    bool m_installed = false;
};
