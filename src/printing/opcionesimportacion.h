#pragma once
// The boxes of the import layout window as typed, checked and turned into a layout.
#include "startup/importartexto.h"

#include <QString>
#include <array>

struct EntradaColumna {
    bool Usada = false;
    QString Posicion, Longitud;
};

struct EntradasImportacion {
    // The columns in the window's order: code, name, address lines 1 to 4, tax number.
    static constexpr int kColumnas = 7;
    QString Extension;
    std::array<EntradaColumna, kColumnas> Columnas;
};

// The columns of a layout in the window's order.
std::array<CfgColumnaTexto CfgImportarTexto::*, EntradasImportacion::kColumnas> ColumnasImportacion();

EntradasImportacion EntradasDe(const CfgImportarTexto& formato);
// Code, name and every ticked column need a position and a length from 1 to 32767; columns may
// overlap and the extension may be empty.
bool EntradasValidas(const EntradasImportacion& e);
// Code and name are always used; an unticked column keeps its numbers, 0 when they are no
// number from 0 to 32767.
CfgImportarTexto FormatoDe(const EntradasImportacion& e);
