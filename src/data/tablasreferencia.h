#pragma once
// The master table of each reference kind (TipoReferencia 1 to 10): table, code column and
// name column.
#include <QString>
#include <cstdint>

// False, with nothing set, for a kind outside 1 to 10.
bool TablaReferente(int16_t tipo, QString& tabla, QString& codigo, QString& nombre);
