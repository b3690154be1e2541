#include "data/writequeue.h"

#include "compat/dao/dao.h"
#include "startup/catalogotextos.h"

#include <exception>

namespace {

// While units wait, how often the workspace is looked at for its transaction's end (the
// operation's end also drains at once).
constexpr int kPeriodoMs = 200;

} // namespace

WriteQueue& WriteQueue::instance() {
    static WriteQueue cola;
    return cola;
}

WriteQueue::WriteQueue() {
    m_timer.setInterval(kPeriodoMs);
    connect(&m_timer, &QTimer::timeout, this, &WriteQueue::Drain);
}

bool WriteQueue::MustWait() {
    return dao::DBEngine::Workspaces(0).TransactionLevel() > 0;
}

bool WriteQueue::Submit(const void* owner, Unit unit) {
    if (!unit) return true;
    if (m_units.empty() && !m_draining && !MustWait()) {
        unit();
        return true;
    }
    m_units.push_back({owner, std::move(unit)});
    Q_EMIT countChanged(Count());
    if (!m_timer.isActive()) m_timer.start();
    return false;
}

bool WriteQueue::Waiting(const void* owner) const {
    for (const Waiting_& w : m_units)
        if (w.owner == owner) return true;
    return false;
}

void WriteQueue::Drop(const void* owner) {
    if (!owner) return;
    const auto antes = m_units.size();
    std::erase_if(m_units, [owner](const Waiting_& w) { return w.owner == owner; });
    if (m_units.size() == antes) return;
    if (m_units.empty()) m_timer.stop();
    Q_EMIT countChanged(Count());
}

void WriteQueue::Drain() {
    // a unit's message box lets the timer fire again: the outer call goes on
    if (m_draining) return;
    struct Turno {
        WriteQueue& q;
        explicit Turno(WriteQueue& c) : q(c) { q.m_draining = true; }
        ~Turno() {
            q.m_draining = false;
            if (q.m_units.empty()) q.m_timer.stop();
        }
    } turno(*this);
    while (!m_units.empty() && !MustWait()) {
        Unit unit = std::move(m_units.front().unit);
        m_units.pop_front();
        Q_EMIT countChanged(Count());
        // each unit reports its own failures; one that throws leaves the rest their turn
        try {
            unit();
        } catch (const std::exception&) {
        }
    }
}

QString WriteQueue::WaitingText() {
    // a language file may give it; the built-in text is ours
    const QString t = Literal::ObtenerTexto(1, GrupoTextos(u"Escrituras"));
    if (!t.isEmpty()) return t;
    return QStringLiteral("Esperando a que termine la operación en curso para guardar...");
}
