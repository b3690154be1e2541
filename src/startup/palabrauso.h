#pragma once
// The bits of a use word: how one weighing datum (customer, supplier, product, transporter,
// auxiliary references 1 to 6, plate, valuation, deduction) is used. A word without UsoActivo
// is 0.
#include <cstdint>

constexpr int16_t UsoActivo = 1;
constexpr int16_t UsoImprimeEntrada = 2;
constexpr int16_t UsoImprimeSalida = 4;
constexpr int16_t UsoObligaEntrada = 8; // always written with UsoObligatorio
constexpr int16_t UsoObligatorio = 16;  // obligatory at the exit
constexpr int16_t UsoEntradaLibre = 32; // a value not in the reference's table may be typed
constexpr int16_t UsoValorDirecto = 64; // typed directly, no table (auxiliary references only)
