/*
 * Slides cards between their homes and one front position as a small state machine. ClicTitulo
 * only sets states and m_corriendo, while Tic moves the cards and settles each one on arrival.
 * Nothing here runs by itself, so the caller has to keep calling Tic while Corriendo is true.
 */
#include "setup/mazovarios.h"

#include <cmath>

MazoVarios::MazoVarios(Punto carta0, Punto paso, Punto frente)
    : m_casa0(carta0), m_paso(paso), m_frente(frente) {
    for (int i = 0; i < kTarjetas; ++i)
        m_pos[static_cast<size_t>(i)] = Casa(i);
    m_estado.fill(EnCasa);
}

MazoVarios MazoVarios::Diseno() {
    return MazoVarios({360, 2460}, {60, -300}, {360, 4860});
}

MazoVarios::Punto MazoVarios::Casa(int i) const {
    return {m_casa0.x + i * m_paso.x, m_casa0.y + i * m_paso.y};
}

void MazoVarios::ClicTitulo(int k) {
    if (k < 0 || k >= kTarjetas) return;
    switch (m_estado[static_cast<size_t>(k)]) {
    case EnCasa:
        // Cards already at home pass the arrival test on the next tick and return to EnCasa.
        m_estado.fill(ACasa);
        m_estado[static_cast<size_t>(k)] = AlFrente;
        m_corriendo = true;
        break;
    case Delante:
        m_estado[static_cast<size_t>(k)] = ACasa;
        m_corriendo = true;
        break;
    case AlFrente:
    case ACasa:
        break;
    }
}

void MazoVarios::Tic() {
    int quietas = 0;
    for (int i = 0; i < kTarjetas; ++i) {
        const auto n = static_cast<size_t>(i);
        const Punto casa = Casa(i);
        // A tenth of the whole path, not of what remains, so the speed is constant: card 0 of the
        // design goes from y 2460 to 4860 in nine steps of 240 and a final snap.
        const double sx = (m_frente.x - casa.x) / 10, sy = (m_frente.y - casa.y) / 10;
        Punto& p = m_pos[n];
        switch (m_estado[n]) {
        case EnCasa:
        case Delante:
            ++quietas;
            break;
        case AlFrente:
            if (std::abs(p.x - m_frente.x) > std::abs(sx) || std::abs(p.y - m_frente.y) > std::abs(sy)) {
                p.x += sx;
                p.y += sy;
            } else {
                p = m_frente;
                m_estado[n] = Delante;
            }
            break;
        case ACasa:
            if (std::abs(p.x - casa.x) <= std::abs(sx) && std::abs(p.y - casa.y) <= std::abs(sy)) {
                p = casa;
                m_estado[n] = EnCasa;
            } else {
                p.x -= sx;
                p.y -= sy;
            }
            break;
        }
    }
    // Arrivals are not counted in their own tick, so m_corriendo drops one tick later.
    if (quietas == kTarjetas) m_corriendo = false;
}
