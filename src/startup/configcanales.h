#pragma once
// The table of the four communication lines and their sections CANAL 1..4 of the main INI file.
#include "startup/cfgcanal.h"

#include <array>
#include <cstdint>

inline constexpr int16_t kNumeroCanales = 4;

// Lines 0..3, program-wide.
std::array<CfgCanal, kNumeroCanales>& CfgCanales();

// Start-up values: line 0 an RS232 line on COM1, the others reserved (kind 4), all "9600,N,8,1".
void CanalesPorDefecto();

// Applies section CANAL n+1 to canal (not cleared first). Nothing changes when the file cannot
// be read or the section is missing.
void LeerCanal(int16_t n, CfgCanal& canal);
// Writes section CANAL n+1; a reserved line (kind 4) removes its section. False when the file
// was not written.
bool GrabarCanal(int16_t n, const CfgCanal& canal);
