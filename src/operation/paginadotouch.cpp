/*
 * Keeps a window of rows over one open recordset. The constructor fetches the list; each move
 * shifts m_primera by one, and leer rebuilds the window and the flag that allows the next move
 * down.
 */
#include "operation/paginadotouch.h"

#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"

PaginadoTouch::PaginadoTouch(SvrDat& servicio, int16_t t) : m_rs(servicio.ListaReferentes(t, true)) {
    m_vacia = m_rs.isNothing() || m_rs.Eof();
    leer();
}

void PaginadoTouch::leer() {
    m_filas.clear();
    m_hayMas = false;
    if (m_vacia) return;
    // a dynaset reads its rows as they are reached: one beyond the page tells whether there are more
    m_rs.MoveFirst();
    // Move counts from the first row, so MoveFirst must come before it.
    if (m_primera > 0 && !m_rs.Eof()) m_rs.Move(m_primera);
    for (int i = 0; i < kFilas && !m_rs.Eof(); ++i, m_rs.MoveNext())
        m_filas.append(
            {static_cast<int32_t>(Utilidades::NumeroDe(m_rs.Value(0))), Utilidades::TextoDe(m_rs.Value(1))});
    m_hayMas = !m_rs.Eof();
}

void PaginadoTouch::Subir() {
    if (!PuedeSubir()) return;
    --m_primera;
    leer();
}

void PaginadoTouch::Bajar() {
    if (!PuedeBajar()) return;
    ++m_primera;
    leer();
}

// Pads with zeros, 42 giving "000042"; a longer code is not cut.
QString PaginadoTouch::Codigo6(int32_t codigo) {
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

AccionFoco DecidirFoco(int16_t ix, bool touch, bool tecladoDatos) {
    if (!touch) return AccionFoco::Nada;
    if (ix < 2 || ix > 11 || tecladoDatos) return AccionFoco::Teclado;
    return AccionFoco::Selector;
}
