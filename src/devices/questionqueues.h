#pragma once
// The two question queues of a line (1 one-shot, 2 continuous) and the queue being served.
// Every line class keeps its questions here; the state machine around them is its own.
#include "devices/canalcomunicacion.h"

#include <deque>

class QuestionQueues {
public:
    // Appends a question; returns the queue's new count.
    int add(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o, ClienteCanal* f);
    int count(int q) const { return valid(q) ? static_cast<int>(m_queues[q - 1].size()) : 0; }
    bool empty() const { return m_queues[0].empty() && m_queues[1].empty(); }
    // The head of queue q, or nullptr when it is empty.
    const PreguntaCanal* head(int q) const;
    // Rewrites the head of q in place (its pause between characters stays); false when q is empty.
    bool rewriteHead(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f);

    // The queue whose head is being served: 0 none, 1 or 2.
    int current() const { return m_current; }
    // Starts serving the head of q and returns a copy of it (q must not be empty).
    PreguntaCanal serve(int q);
    void clearCurrent() { m_current = 0; }
    // The head of the current queue, while it is still the question being served.
    const PreguntaCanal* served() const;

    // Removes the head of the current queue when it belongs to owner; true when removed.
    bool closeHead(ClienteCanal* owner);
    void removeOwner(ClienteCanal* owner);
    // Removes the questions of owners that no longer exist.
    void removeGone();
    void clear();

    std::deque<PreguntaCanal> list(int q) const { return valid(q) ? m_queues[q - 1] : std::deque<PreguntaCanal>(); }

private:
    static bool valid(int q) { return q == 1 || q == 2; }
    std::deque<PreguntaCanal> m_queues[2];
    int m_current = 0;
    quint64 m_servedId = 0;
    quint64 m_nextId = 0;
};
