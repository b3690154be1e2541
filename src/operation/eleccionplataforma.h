#pragma once
// What the small platform chooser offers and how it answers, without a widget: up to four
// buttons captioned with the platforms' 1-based numbers, side by side in the order given, then
// the cancel button. The answer is the 1-based number chosen, 0 for none; the caller gets the
// platform (answer − 1, so −1 for none).
#include "compat/trebuc/variant.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class EleccionPlataforma {
public:
    static constexpr int kBotones = 4;

    // lista: the platforms (0-based) to offer; anything that is not a list offers nothing.
    explicit EleccionPlataforma(const trebuc::Variant& lista);

    // Whether there is anything to ask at all (the window is not shown otherwise).
    bool Preguntar() const { return m_preguntar; }
    // The captions of the buttons shown, left to right.
    const QList<QString>& Rotulos() const { return m_rotulos; }
    // The answer a typed character gives (Enter and Esc: 0); nullopt when the key is ignored.
    std::optional<int16_t> Tecla(int keyAscii) const;
    // The answer of a click on button k (0-based), as its caption reads.
    int16_t Boton(int k) const;
    // The platform the answer stands for, −1 for none.
    static int16_t Plataforma(int16_t respuesta) { return static_cast<int16_t>(respuesta - 1); }

private:
    bool m_preguntar = false;
    QList<QString> m_rotulos;
};
