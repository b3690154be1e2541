/*
 * Holds pending questions in two queues and tracks which queue's head is being served. Queue
 * numbers 1 and 2 map to m_queues[q - 1]. serve stores the queue number and the head's id, and
 * served compares that id with the present head, so a question that was removed meanwhile is not
 * confused with the one that moved up behind it.
 */
#include "devices/questionqueues.h"

#include <algorithm>

namespace {
void fill(PreguntaCanal& p, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, ClienteCanal* f) {
    p.Texto = s;
    p.Espera = t;
    p.LongitudRespuesta = w < 1 ? int16_t(0) : w;
    p.FinRespuesta = e;
    p.Propietario = f;
    // Held weakly, so a queued question does not keep its owner's lifetime object alive.
    p.vidaPropietario = f ? f->lifetime() : std::weak_ptr<void>();
}
} // namespace

int QuestionQueues::add(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e, int16_t o,
                        ClienteCanal* f) {
    if (!valid(q)) return 0;
    PreguntaCanal p;
    fill(p, s, t, w, e, f);
    p.PausaCaracter = o;
    // Ids start at 1, so the initial m_servedId of 0 matches no question.
    p.id = ++m_nextId;
    m_queues[q - 1].push_back(std::move(p));
    return count(q);
}

const PreguntaCanal* QuestionQueues::head(int q) const {
    if (!valid(q) || m_queues[q - 1].empty()) return nullptr;
    return &m_queues[q - 1].front();
}

bool QuestionQueues::rewriteHead(int q, const QString& s, int16_t t, int16_t w, const trebuc::Variant& e,
                                 ClienteCanal* f) {
    if (!valid(q) || m_queues[q - 1].empty()) return false;
    // fill leaves id alone, so served() still recognises a head rewritten while it is being
    // served.
    fill(m_queues[q - 1].front(), s, t, w, e, f);
    return true;
}

// q is not checked here, so the caller must make sure it is 1 or 2.
PreguntaCanal QuestionQueues::serve(int q) {
    m_current = q;
    const PreguntaCanal& h = m_queues[q - 1].front();
    m_servedId = h.id;
    return h;
}

const PreguntaCanal* QuestionQueues::served() const {
    const PreguntaCanal* h = head(m_current);
    return h && h->id == m_servedId ? h : nullptr;
}

bool QuestionQueues::closeHead(ClienteCanal* owner) {
    if (!valid(m_current)) return false;
    auto& queue = m_queues[m_current - 1];
    if (queue.empty() || queue.front().Propietario != owner) return false;
    // m_current stays set; served() then gives nullptr, because the next head has a different id.
    queue.pop_front();
    return true;
}

void QuestionQueues::removeOwner(ClienteCanal* owner) {
    for (auto& queue : m_queues)
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [owner](const PreguntaCanal& p) { return p.Propietario == owner; }),
                    queue.end());
}

void QuestionQueues::removeGone() {
    for (auto& queue : m_queues)
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [](const PreguntaCanal& p) { return p.propietarioDesaparecido(); }),
                    queue.end());
}

// m_nextId runs on, so later questions cannot match an old m_servedId.
void QuestionQueues::clear() {
    m_queues[0].clear();
    m_queues[1].clear();
    m_current = 0;
}
