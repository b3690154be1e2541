#pragma once
// The built-in Spanish texts of the catalogue, as constant tables. The catalogue stores them
// in ascending number order; a language file read afterwards overrides them.
#include <cstdint>
#include <span>

namespace TextosBase {

struct Texto {
    int16_t numero;
    const char16_t* texto;
};

struct Grupo {
    const char16_t* nombre;
    std::span<const Texto> textos;
};

// The texts of the general group (the group with the empty name).
std::span<const Texto> Generales();
// The named groups in the order of the group-name table: entry k is group index k + 1.
std::span<const Grupo> Grupos();

} // namespace TextosBase
