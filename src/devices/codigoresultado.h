#pragma once
// Outcome of a device exchange, handed to the owner of a question with its answer.
#include <cstdint>

namespace CodigoResultado {
constexpr int16_t AperturaEnCurso = -1;   // a line's ResultOpn while it is still opening
constexpr int16_t Correcto = 0;
constexpr int16_t PuertoCerrado = 1;      // the port was closed when the reply was to be awaited
constexpr int16_t EnvioIncompleto = 5;    // the text had not left within its send time
constexpr int16_t SinRespuesta = 6;       // no complete reply in time
constexpr int16_t RespuestaInvalida = 7;
constexpr int16_t CanalNoDisponible = 14;
constexpr int16_t SinSenalesLinea = 18;   // no DSR/CTS (no line reports it)
constexpr int16_t NoTransmitido = 23;
constexpr int16_t ImpresionFallida = 24;  // the terminal reports a failed print
constexpr int16_t EscrituraParalelo = 26; // a write to a parallel port failed while printing a ticket
} // namespace CodigoResultado
