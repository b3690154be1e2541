#pragma once
// The platform table and its sections PLATAFORMA 1..8. The installation's keys live in the main
// INI file, the printers, masks and the work keys in the active series' file, which is read
// second and so overrides. The table is empty when it holds no record, or exactly one whose
// SumaPesos has no value.
#include "startup/cfgplataforma.h"

#include <cstdint>
#include <functional>
#include <vector>

std::vector<CfgPlataforma>& CfgPlataformas();

// Start-up value: one platform summing indicator 0, used for every weighing, with no manoeuvre;
// when the system has a printer, its four tickets go to the default one ("W0").
void PlataformasPorDefecto(bool hayImpresoras);

int16_t UltimaPlataforma();
void AgregarPlataforma();
void QuitarPlataforma(int16_t n);

// Reads PLATAFORMA 1..8 of the main file (principal) or of the series' file into the table,
// which is not emptied first; nothing changes when the file cannot be read.
void LeerSeccionPlataformas(bool principal);
// The main file, then the series' file.
void LeerPlataformas();
// Writes platforms 0..7 into both files; other numbers remove their sections. False when a
// section was not written.
bool GrabarPlataformas();
