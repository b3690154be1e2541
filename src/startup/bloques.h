#pragma once
// Work series: each series keeps its weighings in its own table and its series settings in
// its own file (BQACTV##.INI); transits, master data and every other setting are common.
// Series are numbered 0 to UltimoBloque, BloqueActivo is the active one, and the stored query
// QPESA always names the active series' table.
//
// The operations open the database named by BaseDatos and close it before they return; the
// engine's errors reach the caller (the settings files may already have been rewritten).
#include <QString>
#include <cstdint>
#include <optional>

namespace dao {
class Database;
}

// How operators see a series: "A" for 0, "B" for 1 ... "Z" for 25, then the characters that
// follow in Windows-1252.
QString LetraBloque(int16_t bloque);
// The weighings table a series gets: "PESADA" for series 0, "PESADA" and two digits after.
QString TablaPesadasDeBloque(int16_t bloque);

// Creates the active series' table (TablaPesadas) when no table bears that name in any letter
// case.
void AsegurarTablaBloque(const dao::Database& db);
// Makes series bloque the active one (nothing at all for the active one or one above
// UltimoBloque): the settings go to the files of the series left, the new series' settings are
// read, and a series without a table name of its own in its file gets its own table name and
// its file. Then, with or without bloque, the active series' table and QPESA are made sure of.
void CambiarBloque(std::optional<int16_t> bloque = std::nullopt);
// Creates series UltimoBloque + 1 with its table and makes it the active one; it continues
// the weighing counter and the series settings of the series that was active.
void NuevoBloque();
// Deletes the last series with its table (never series 0, nor a table another series uses);
// the new last series becomes the active one. When the table holds weighings the operator is
// asked first; false when nothing was deleted.
bool BorrarUltimoBloque();

// The start-up's step: CambiarBloque() with an engine error shown to the operator. False when
// the program cannot go on.
bool AbrirBloqueActivo();
