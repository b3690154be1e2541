#pragma once
// The shares of a split load as the operating screen keeps them: one row per share of five
// cells (column 0 partner code, 1 partner name, 2 percentage, 3 weight, 4 True once the
// share's weighing is written). No rows at all is the empty table. The steps that show,
// register and walk the shares are members of the operation core (tablamedias.cpp).
#include "compat/trebuc/variant.h"

#include <array>
#include <cstdint>
#include <vector>

class TablaMedias {
public:
    static constexpr int16_t kColumnas = 5;
    using Fila = std::array<trebuc::Variant, kColumnas>;

    int16_t NMedia() const { return static_cast<int16_t>(m_filas.size()); }
    // n rows, the cells of the rows that remain kept and new rows Empty; 0 empties the table.
    // fila, the current row, is kept inside: -1 for an empty table, else at most n - 1.
    void setNMedia(int16_t n, int16_t& fila);
    // The cell (j, i); Empty outside the rows. A column outside 0 to 4 raises VB's error 9.
    trebuc::Variant Media(int16_t j, int16_t i) const;
    // Writes the cell (j, i), growing the table to row j. A negative j on an empty table is
    // set to 0 first, in the caller's variable.
    void setMedia(int16_t& j, int16_t i, const trebuc::Variant& v);

    // Every row, for the split editor's copy.
    const std::vector<Fila>& Filas() const { return m_filas; }

private:
    std::vector<Fila> m_filas;
};
