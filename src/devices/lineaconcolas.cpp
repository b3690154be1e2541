/*
 * Serves two question queues over one line, one exchange at a time. A timer starts despachar,
 * which picks a question and passes it to servir; the answer comes back through entregarRespuesta,
 * which calls the owner and schedules the next round. A question stays at the head and is asked
 * again until its owner closes or removes it.
 */
#include "devices/lineaconcolas.h"

using trebuc::Variant;

LineaConColas::LineaConColas(trebuc::Clock* clock)
    : m_despacho(clock ? clock : &trebuc::Clock::current()) {}

void LineaConColas::MismaPreg1(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    mismaPregunta(1, s, t, w, e, f);
}

void LineaConColas::MismaPreg2(const QString& s, int16_t t, int16_t w, const Variant& e, ClienteCanal* f) {
    mismaPregunta(2, s, t, w, e, f);
}

void LineaConColas::mismaPregunta(int q, const QString& s, int16_t t, int16_t w, const Variant& e,
                                  ClienteCanal* f) {
    if (!enReposo()) return; // only from inside an answer
    m_colas.rewriteHead(q, s, t, w, e, f);
}

void LineaConColas::CerrarProtocolo(ClienteCanal* obj) {
    if (!m_colas.current()) return;
    // Refused in the middle of an exchange: a question can be closed only while the line is idle
    // or ready.
    if (!enReposo() && !preparada()) return;
    if (!m_colas.closeHead(obj)) return;
    // The line must be ready before programarDespacho, which otherwise returns without starting
    // the timer.
    ponerPreparada();
    m_colas.clearCurrent();
    programarDespacho();
}

void LineaConColas::SuprimirPendientes(ClienteCanal* frm) {
    m_colas.removeOwner(frm);
    abandonarSiDesaparecio();
}

void LineaConColas::abandonarSiDesaparecio() {
    // A current queue with no served question means the question was taken away during its
    // exchange.
    if (!m_colas.current() || m_colas.served()) return;
    m_colas.clearCurrent();
    abandonarIntercambio();
    programarDespacho();
}

void LineaConColas::programarDespacho() {
    // An active timer already covers new questions, so repeated calls lead to one dispatch.
    if (!preparada() || m_colas.empty() || m_despacho.isActive()) return;
    m_despacho.start(1, [this] { despachar(); });
}

void LineaConColas::despachar() {
    if (!preparada()) return;
    m_colas.removeGone();
    if (m_colas.current() && !m_colas.served()) m_colas.clearCurrent();
    if (m_colas.empty()) return;
    if (m_colas.current())
        servir(m_colas.current()); // the head again, until its owner closes it
    else
        servir(m_colas.count(1) ? 1 : 2);
}

void LineaConColas::entregarRespuesta(const QString& rx, int16_t res) {
    const int q = m_colas.current();
    const PreguntaCanal* p = m_colas.served();
    if (q && p && p->Propietario && !p->propietarioDesaparecido()) {
        ClienteCanal* f = p->Propietario;
        // The owner may destroy this line inside its answer. The local copy survives that and
        // tells whether members may still be touched.
        const std::weak_ptr<int> vida = m_vida;
        if (q == 1)
            f->Respuesta1(rx, res);
        else
            f->Respuesta2(rx, res);
        if (vida.expired()) return; // the owner let the line go
    }
    ponerPreparada();
    programarDespacho();
}
