/*
 * Interprets a textual profile that describes how an indicator is asked and where the weight and
 * flags sit in its reply. TextoPerfil must run first: it stores the request, terminator, lengths,
 * positions and weight coding in members. AnalisisTramaPeso then applies them to a frame, with
 * leerPeso decoding the weight text, and siGestionaFlags tells the caller which flags the profile
 * covers and which it has to work out itself.
 */
#include "devices/drivers/protocolo.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "devices/drivers/tramas.h"

#include <algorithm>
#include <cmath>

namespace {

int16_t entero(const QString& texto) {
    const double v = trebuc::Vb::Val(texto);
    // Clamping before the cast keeps a large number in range: 40000 becomes 32767, and 2.9 becomes
    // 2.
    return static_cast<int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool esHex(QChar c) {
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
}

} // namespace

// One to three digits in brackets become the character of that code modulo 256: "[13]" gives code
// 13 and "[300]" gives 44. Anything else, such as "[A]", "[1234]" or a bracket never closed, is
// copied as it stands.
QString Protocolo::DecodificarEscapes(const QString& texto) {
    QString out;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto.at(i) == QLatin1Char('[')) {
            const qsizetype cierre = texto.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype largo = cierre - i - 1;
            if (cierre > 0 && largo >= 1 && largo <= 3 &&
                std::all_of(texto.begin() + i + 1, texto.begin() + cierre, esDigito)) {
                out += Tramas::Caracter(texto.mid(i + 1, largo).toInt() % 256);
                i = cierre + 1;
                continue;
            }
        }
        out += texto.at(i++);
    }
    return out;
}

// Items are split at their apostrophes, so a key's letters inside another item's value (a
// request "TEST", "PESO") are not taken for that key.
QString Protocolo::ValorClave(const QString& perfil, const QString& clave) {
    // The first item that starts with the key wins, and case counts; an absent key gives an empty
    // text.
    for (const QString& item : perfil.split(QLatin1Char('\'')))
        if (item.startsWith(clave)) return item.mid(clave.size());
    return QString();
}

void Protocolo::TextoPerfil(const QString& txt) {
    m_peticion = DecodificarEscapes(ValorClave(txt, QStringLiteral("PET")));
    m_lonTrama = entero(ValorClave(txt, QStringLiteral("LON")));
    m_terminador = DecodificarEscapes(ValorClave(txt, QStringLiteral("TER")));

    QString pes = ValorClave(txt, QStringLiteral("PES"));
    // Each cut takes a field off the front of pes: "3,6,A" gives position 3, length 6 and coding
    // A. Positions count from 1, so a lower one is raised to 1.
    m_posPeso = std::max<int16_t>(entero(Utilidades::CortaHasta(pes, QStringLiteral(","))), 1);
    m_lonPeso = entero(Utilidades::CortaHasta(pes, QStringLiteral(",")));
    const QString tipo = pes.left(1).toUpper();
    if (tipo == QLatin1String("A"))
        m_tipoPeso = Ascii;
    else if (tipo == QLatin1String("B"))
        m_tipoPeso = Bcd;
    else if (tipo == QLatin1String("H"))
        m_tipoPeso = Hexadecimal;

    // This order has to match the FlagEstable, FlagCero and FlagNegativo indexes used on m_flags
    // elsewhere.
    const QString claves[3] = {QStringLiteral("EST"), QStringLiteral("ZER"), QStringLiteral("NEG")};
    for (int i = 0; i < 3; ++i) {
        QString v = ValorClave(txt, claves[i]);
        Flag& f = m_flags[i];
        f.posicion = entero(Utilidades::CortaHasta(v, QStringLiteral(",")));
        if (f.posicion > 0) {
            f.mascara = entero(Utilidades::CortaHasta(v, QStringLiteral(",")));
            const QString c = DecodificarEscapes(v);
            f.caracter = c.isEmpty() ? int16_t(-1) : static_cast<int16_t>(Tramas::Codigo(c.at(0)));
        }
    }
}

trebuc::Variant Protocolo::Terminador() const {
    return m_terminador.isEmpty() ? trebuc::Variant() : trebuc::Variant(m_terminador);
}

void Protocolo::siGestionaFlags(bool& e, bool& z, bool& n) const {
    e = m_flags[FlagEstable].posicion > 0;
    z = m_flags[FlagCero].posicion > 0;
    n = m_flags[FlagNegativo].posicion > 0;
}

// The weight text by its coding, read by one rule on every machine.
bool Protocolo::leerPeso(const QString& texto, double& peso) const {
    switch (m_tipoPeso) {
    case Ascii:
        if (!Tramas::EsNumerico(texto, true)) return false;
        peso = Tramas::ValorNumerico(texto, true);
        return true;
    case Bcd: {
        // each byte as two hexadecimal digits: packed BCD bytes give their decimal digits
        QString cifras;
        for (QChar c : texto) cifras += Utilidades::HexaDosCifras(Tramas::Codigo(c));
        // Bytes 12 and 34 hexadecimal give "1234"; a half byte above 9 gives a letter and the text
        // is refused.
        if (cifras.isEmpty() || !std::all_of(cifras.begin(), cifras.end(), esDigito)) return false;
        peso = cifras.toDouble();
        return std::isfinite(peso);
    }
    case Hexadecimal: {
        if (texto.isEmpty() || !std::all_of(texto.begin(), texto.end(), esHex)) return false;
        double v = 0;
        // "1F" gives 1 * 16 + 15 = 31.
        for (QChar c : texto) v = v * 16 + QString(c).toInt(nullptr, 16);
        peso = v;
        return std::isfinite(peso);
    }
    default:
        return true; // no coding: the weight is left as it is
    }
}

bool Protocolo::AnalisisTramaPeso(const QString& frm, float& Pes, bool& e, bool& z, bool& n) const {
    if (m_lonTrama > 0 && frm.size() != m_lonTrama) return false;

    const qsizetype desde = m_posPeso - 1;
    QString texto;
    if (m_lonPeso > 0) {
        // Position 3 with length 6 needs a frame of at least 8 characters.
        if (desde + m_lonPeso > frm.size()) return false;
        texto = frm.mid(desde, m_lonPeso);
    } else {
        if (desde >= frm.size()) return false;
        texto = frm.mid(desde);
    }
    double peso = Pes;
    if (!leerPeso(texto, peso)) return false;
    if (!std::isfinite(static_cast<float>(peso))) return false; // beyond what a weight can hold

    bool flags[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        const Flag& f = m_flags[i];
        if (f.posicion <= 0) continue;
        if (f.posicion > frm.size()) return false;
        int codigo = Tramas::Codigo(frm.at(f.posicion - 1));
        // With mask 1, a "3" (code 51) is reduced to 1 before it is compared with the flag's
        // character.
        if (f.mascara > 0) codigo &= f.mascara;
        flags[i] = codigo == f.caracter;
    }
    // The outputs are touched only after every check has passed, and flags are raised but never
    // cleared, so the caller must pass them in as false, as IndiGen::analizar does.
    Pes = static_cast<float>(peso);
    if (flags[FlagEstable]) e = true;
    if (flags[FlagCero]) z = true;
    if (flags[FlagNegativo]) n = true;
    return true;
}
