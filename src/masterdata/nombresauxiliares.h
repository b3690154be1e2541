#pragma once
// The singular, plural and abbreviated names of the six auxiliary references as the names
// dialog edits them: a name left empty takes its default from the text group "DfltAux".
#include <QString>
#include <array>
#include <cstdint>

struct ConfigGeneral;

struct NombresAuxiliares {
    enum Clase : int16_t { Singular = 0, Plural = 1, Abreviado = 2 };
    static constexpr int kLargoNombre = 20;
    static constexpr int kLargoAbreviado = 8;

    // [clase][i], i from 1 to 6.
    std::array<std::array<QString, 7>, 3> nombres;

    static NombresAuxiliares De(const ConfigGeneral& g);
    // Puts the eighteen names into g, each empty one as its default.
    void Poner(ConfigGeneral& g) const;

    // The default of a name: texts i, i + 6 and i + 12 of "DfltAux".
    static QString PorDefecto(Clase clase, int16_t i);
    // texto, or the default when it is empty.
    static QString OPorDefecto(const QString& texto, Clase clase, int16_t i);
};
