/*
 * Tells a press and hold from a click or an early move. Preparar arms the timer, Vigilar may drop
 * the press while it is pending, and the timer turns it into a drag that Soltar hands over once.
 */
#include "setup/pulsacionarrastre.h"

#include <QtMath>

PulsacionArrastre::PulsacionArrastre(trebuc::Clock* clock) : m_timer(clock) {}

void PulsacionArrastre::Preparar(const ReglasArrastre::Pieza& p, const QPointF& punto) {
    m_pieza = p;
    // the press point is kept in whole twips, as the pictures report it
    m_punto = QPointF(qRound(punto.x()), qRound(punto.y()));
    m_estado = Estado::Pendiente;
    m_timer.start(kEsperaMs, [this] { Timer1_Timer(); });
}

void PulsacionArrastre::Vigilar(const QPointF& punto) {
    if (m_estado != Estado::Pendiente) return;
    // Each axis is measured alone, so a move of 40 by 40 twips still counts as still.
    if (qAbs(punto.x() - m_punto.x()) > kTolerancia || qAbs(punto.y() - m_punto.y()) > kTolerancia)
        Cancelar();
}

void PulsacionArrastre::Cancelar() {
    m_timer.stop();
    m_pieza.reset();
    m_estado = Estado::Reposo;
}

std::optional<ReglasArrastre::Pieza> PulsacionArrastre::Soltar() {
    // Copied before Cancelar, which clears m_pieza.
    std::optional<ReglasArrastre::Pieza> p = m_estado == Estado::Arrastrando ? m_pieza : std::nullopt;
    Cancelar();
    return p;
}

void PulsacionArrastre::Timer1_Timer() {
    m_timer.stop();
    if (m_estado != Estado::Pendiente || !m_pieza) return;
    m_estado = Estado::Arrastrando;
    if (alEmpezar) alEmpezar(*m_pieza);
}
