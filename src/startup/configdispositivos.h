#pragma once
// The tables of indicators, line printers, manoeuvre systems and remote displays, and their
// sections INDICADOR n, IMPRESORA n, MANIOBRA n and REPETIDOR n (n = 1..8) of the main INI file.
//
// Device numbers are 0-based in the program and 1-based in the file. A table is empty when it
// holds no record, or exactly one whose Canal is -1 (the empty marker); users loop from 0 to the
// table's last index (UltimoIndicador ...). The writers store devices 0..7 only.
#include "startup/cfgdispositivo.h"
#include "startup/cfgindicador.h"

#include <cstdint>
#include <vector>

inline constexpr int16_t kMaxDispositivos = 8;

std::vector<CfgIndicador>& CfgIndicadores();
std::vector<CfgImpresora>& CfgImpresoras();
std::vector<CfgManiobra>& CfgManiobras();
std::vector<CfgRepetidor>& CfgRepetidores();

// Start-up values: one indicator record with Modelo -1 on line 0 (not installed yet); the other
// three tables empty.
void DispositivosPorDefecto();

// Last index: -1 for an empty table.
int16_t UltimoIndicador();
int16_t UltimaImpresora();
int16_t UltimaManiobra();
int16_t UltimoRepetidor();

// Appends a fresh record (an empty table becomes one fresh record). A new indicator takes the
// preferred model of the general settings and that model's defaults.
void AgregarIndicador();
void AgregarImpresora();
void AgregarManiobra();
void AgregarRepetidor();

// Removes device n: the later ones move down one place. The only record is kept with Canal -1,
// which empties the table. A number outside the table does nothing.
void QuitarIndicador(int16_t n); // also renumbers the platforms' indicator lists
void QuitarImpresora(int16_t n);
void QuitarManiobra(int16_t n);
void QuitarRepetidor(int16_t n);

// Fill the table from sections 1..8 (a section k creates the records below it with the append
// defaults). The indicator table is not emptied first; the other three start from an empty
// table. Nothing changes when the main file cannot be read.
void LeerIndicadores();
void LeerImpresoras();
void LeerManiobras();
void LeerRepetidores();

// Write sections 1..8: a device of the table writes its keys, every other number removes its
// section. False when a section was not written.
bool GrabarIndicadores();
bool GrabarImpresoras();
bool GrabarManiobras();
bool GrabarRepetidores();
