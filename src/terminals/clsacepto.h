#pragma once
// The reference data an unattended terminal asks on its keypad, one kind after the other: the
// driver defines the kinds (TipoReferencia numbers), hands over every keypad text the terminal
// reports, and asks which kind is current and what was keyed.
//
// Keypad texts end with CR (Enter) or ESC (escape); NAK alone means nothing to report.
#include "compat/trebuc/variant.h"

#include <QList>
#include <QString>
#include <cstdint>

class clsAcepto {
public:
    static constexpr char16_t CR = 13;
    static constexpr char16_t ESC = 27;
    static constexpr char16_t NAK = 21;

    // An array of kinds (their texts' leading numbers); anything else (or an empty array) no list.
    void Definir(const trebuc::Variant& X);
    void resetEntradas();
    // The Buffer reading becomes the current kind's datum, when not empty, and the next kind comes.
    void EntrarDato();
    // The current kind is skipped with an empty datum.
    void AvanzarDato();

    int16_t Tipo() const;
    bool Completo() const;
    // 2 no list or all done, 0 not started, 1 asking.
    trebuc::Variant Estado() const;
    QString Dato(int16_t t) const;

    // The raw keypad text is stored as it came; reading gives it cleaned.
    void setBuffer(const QString& r) { m_buffer = r; }
    QString Buffer() const;
    QString BufferCrudo() const { return m_buffer; }
    // The keyed number; 0 for nothing, escape, no number, or one beyond 32 bits.
    int32_t BffLong() const;

private:
    bool m_indefinido = true;
    QList<int16_t> m_tipos;
    QStringList m_datos;
    int m_indice = 0; // 0 not started, 1..n asking, n + 1 done
    QString m_buffer;
};
