#pragma once
// The protocol profile of the generic indicator: which request to send, how a reply ends and
// is sized, and where its weight and flags are. The profile is a text of items, each a
// three-letter key, its value and an apostrophe:
//
//   PET[5]'LON8'TER[13]'PES1,6,ASC'EST7,0,S'
//
// PET request, LON exact reply length (0 any), TER terminator, PES weight position, length
// and coding (ASC, BCD, HEX), EST/ZER/NEG stable, zero and negative flags as position, mask
// and character. "[n]" stands for the character of code n (one to three digits).
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

class Protocolo {
public:
    enum TipoCodificacion : int16_t { Ninguna = 0, Ascii = 1, Bcd = 2, Hexadecimal = 3 };
    enum IndiceFlag { FlagEstable = 0, FlagCero = 1, FlagNegativo = 2 };

    void TextoPerfil(const QString& txt);
    QString TramaPeticion() const { return m_peticion; }
    int16_t LonTrama() const { return m_lonTrama; }
    // The terminator text; Empty when the profile gives none (the reply then ends by its length
    // or its time).
    trebuc::Variant Terminador() const;
    // On success Pes gets the weight and e, z, n are set for each flag found in the reply
    // (never cleared: the caller starts them false).
    bool AnalisisTramaPeso(const QString& frm, float& Pes, bool& e, bool& z, bool& n) const;
    // Whether the profile gives each flag.
    void siGestionaFlags(bool& e, bool& z, bool& n) const;

    int16_t PosPeso() const { return m_posPeso; }
    int16_t LonPeso() const { return m_lonPeso; }
    int16_t TipoPeso() const { return m_tipoPeso; }
    int16_t PosicionFlag(IndiceFlag i) const { return m_flags[i].posicion; }
    int16_t MascaraFlag(IndiceFlag i) const { return m_flags[i].mascara; }
    int16_t CaracterFlag(IndiceFlag i) const { return m_flags[i].caracter; }

    // "[n]" escapes decoded; any other bracketed text stays as it is.
    static QString DecodificarEscapes(const QString& texto);
    // The value of a key: the text of the first item that starts with it, up to its apostrophe.
    static QString ValorClave(const QString& perfil, const QString& clave);

private:
    struct Flag {
        int16_t posicion = 0;
        int16_t mascara = 0;
        int16_t caracter = -1; // -1: no character to compare, the flag is never set
    };
    bool leerPeso(const QString& texto, double& peso) const;

    QString m_peticion;
    int16_t m_lonTrama = 0;
    QString m_terminador;
    int16_t m_posPeso = 1;
    int16_t m_lonPeso = 0;
    int16_t m_tipoPeso = Ninguna;
    Flag m_flags[3];
};
