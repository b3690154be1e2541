/*
 * Turns a list of 0-based platforms into captions and maps a key or a click back to the number on
 * the caption.
 */
#include "operation/eleccionplataforma.h"

EleccionPlataforma::EleccionPlataforma(const trebuc::Variant& lista) {
    if (!lista.isArray()) return;
    m_preguntar = true;
    for (const trebuc::Variant& p : lista.list()) {
        if (m_rotulos.size() >= kBotones) break; // the rest is not offered
        m_rotulos << QString::number(p.toInteger() + 1);
    }
}

std::optional<int16_t> EleccionPlataforma::Tecla(int keyAscii) const {
    if (keyAscii == 27 || keyAscii == 13) return int16_t(0);
    if (keyAscii <= 0) return std::nullopt;
    const QString c(QChar(static_cast<char16_t>(keyAscii)));
    if (!m_rotulos.contains(c)) return std::nullopt;
    // A one-character caption is a digit, so '3' (51) gives 51 - 48 = 3.
    return static_cast<int16_t>(keyAscii - '0');
}

int16_t EleccionPlataforma::Boton(int k) const {
    if (k < 0 || k >= m_rotulos.size()) return 0;
    return m_rotulos.at(k).toShort();
}
