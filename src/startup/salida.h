#pragma once
// The choices of the leave dialog: which buttons it offers (a mask) and what the operator chose.
#include <cstdint>

namespace Salida {

// Button mask: one bit per button; 0 stands for all four.
constexpr int16_t BitCancelar = 1;
constexpr int16_t BitApagar = 2;
constexpr int16_t BitOcultar = 4;
constexpr int16_t BitSalir = 8;
constexpr int16_t Todos = 15;

// Answers.
constexpr int16_t Cancelar = 0;
constexpr int16_t Ocultar = 1;
constexpr int16_t Salir = 2;
constexpr int16_t Apagar = 3;

// Cancel always, and each offered choice.
int16_t Mascara(bool conSalir, bool conOcultar, bool conApagar);
// The mask the dialog works with: 0 becomes all four.
int16_t MascaraEfectiva(int16_t msk);

} // namespace Salida
