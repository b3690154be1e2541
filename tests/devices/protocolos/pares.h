#pragma once
// The protocol drivers against their simulated indicators: which record reads which peer model,
// and what every reading must then be.
#include "startup/cfgindicador.h"

#include <QString>
#include <cstdint>

struct ParModelo {
    const char* nombre; // of the test
    int16_t modelo;
    const char* par;    // the peer model
    int16_t direccion;
    int16_t usoCanal;
    const char* perfil;
    float peso;         // every reading is this weight, stable
};

extern const ParModelo kParesModelo[8];

// The indicator record of a pair, on line lineNumber, with the given time-out.
CfgIndicador RegistroPar(const ParModelo& p, int16_t linea, int16_t timeOut);
