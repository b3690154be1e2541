#pragma once
// The deck of the miscellaneous options tab without its widgets: six cards stacked in a
// cascade, one slid to a front position at a time. A card's title click starts the moves; each
// 10 ms tick takes a moving card a tenth of the way; the timer stops once every card rests.
#include <array>
#include <cstddef>

class MazoVarios {
public:
    static constexpr int kTarjetas = 6;
    static constexpr int kMsTic = 10;

    enum Estado { EnCasa = 0, AlFrente = 1, Delante = 2, ACasa = 3 };
    struct Punto {
        double x = 0, y = 0;
        bool operator==(const Punto&) const = default;
    };

    // Card 0's home, the step from one card's home to the next, and the front position (twips,
    // in the tab page's coordinates). Every card starts at rest at home.
    MazoVarios(Punto carta0, Punto paso, Punto frente);
    // The design's: card 0 at (360, 2460), each further card 60 right and 300 up, the front at
    // (360, 4860).
    static MazoVarios Diseno();

    Punto Casa(int i) const;
    Punto Frente() const { return m_frente; }
    Punto Posicion(int i) const { return m_pos[static_cast<std::size_t>(i)]; }
    Estado EstadoTarjeta(int i) const { return m_estado[static_cast<std::size_t>(i)]; }
    // The timer runs.
    bool Corriendo() const { return m_corriendo; }

    // A click on card k's title: a resting card goes to the front and every other card home; the
    // card in front goes home; a moving card ignores it.
    void ClicTitulo(int k);
    // One timer tick.
    void Tic();

private:
    Punto m_casa0, m_paso, m_frente;
    std::array<Punto, kTarjetas> m_pos{};
    std::array<Estado, kTarjetas> m_estado{};
    bool m_corriendo = false;
};
