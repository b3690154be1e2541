#include "compat/trebuc/temporizador.h"

Temporizador::Temporizador(trebuc::Clock* clock, QObject* parent) : QObject(parent), m_timer(clock) {}

void Temporizador::setActivo(bool on) {
    if (on == m_timer.isActive()) return;
    if (on) m_timer.start(std::max(1, m_interval), [this]() { Q_EMIT tic(); }, true);
    else m_timer.stop();
}

void Temporizador::setIntervalo(int ms) {
    m_interval = ms;
    if (m_timer.isActive()) {
        m_timer.stop();
        setActivo(true);
    }
}
