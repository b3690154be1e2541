#pragma once
// The owner of line questions in tests: keeps every answer with its queue and time, and runs
// an optional reaction inside the answer (as a driver closes, requeues or rewrites there).
#include "compat/trebuc/clock.h"
#include "devices/canalcomunicacion.h"

#include <QList>
#include <functional>

class RecordingOwner : public ClienteCanal {
public:
    struct Answer {
        int queue;
        QString rx;
        int16_t res;
        qint64 atMs;
    };

    explicit RecordingOwner(trebuc::Clock* clock = nullptr) : clock(clock ? clock : &trebuc::Clock::current()) {}

    void Respuesta1(const QString& rx, int16_t res) override { record(1, rx, res); }
    void Respuesta2(const QString& rx, int16_t res) override { record(2, rx, res); }

    QList<Answer> answers;
    std::function<void(RecordingOwner& self, const Answer& answer)> onAnswer;
    trebuc::Clock* clock;

private:
    void record(int queue, const QString& rx, int16_t res) {
        answers.append(Answer{queue, rx, res, clock->nowMs()});
        if (onAnswer) {
            auto fn = onAnswer; // the reaction may replace itself
            const Answer a = answers.last();
            fn(*this, a);
        }
    }
};
