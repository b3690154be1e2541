#pragma once
// The split editor's working table: a copy of the shares table (code, partner name, percentage,
// weight, written mark per row) edited cell by cell against what is still to share, then handed
// back. Percentages and weights convert into each other through the load's net; a row whose
// share is written keeps its values and counts for nothing. The partners are read from CLIENTE
// or PROVEE on the program's shared connection, so a lookup inside an exit's open transaction
// sees that transaction and never waits for it.
#include "compat/dao/dao.h"
#include "compat/trebuc/variant.h"
#include "operation/tablamedias.h"

#include <QString>
#include <cstdint>
#include <vector>

class Reparto {
public:
    static constexpr int16_t kMaximoFilas = 8;
    enum Columna : int16_t { Codigo = 0, Nombre = 1, Porcentaje = 2, Peso = 3, Marca = 4 };

    // The limits of the next edition: tot the load's net, c the percentage and fal the weight
    // still to share (100 and tot when they are Empty or no number).
    void Techos(const trebuc::Variant& fal, const trebuc::Variant& c, int32_t tot);
    int32_t PesoTotal() const { return m_total; }
    int16_t TechoPorcentaje() const { return m_techoPorcentaje; }
    int32_t TechoPeso() const { return m_techoPeso; }

    // Every cell of t copied in; and the rows handed back (no rows: the empty table).
    void Cargar(const TablaMedias& t);
    void Volcar(TablaMedias& t) const;

    int16_t FilasReparto() const { return static_cast<int16_t>(m_filas.size()); }
    // The cell; Empty outside the table.
    trebuc::Variant Celda(int16_t fila, int16_t col) const;
    // Columns 0 to 3 keep v; column 4 keeps whether v is above " " (True, "*" and "x" are).
    // False outside the table.
    bool EscribirCelda(int16_t fila, int16_t col, const trebuc::Variant& v);
    bool Escrita(int16_t fila) const;

    // A row appended through the grid (its cells ""); false when the table holds 8 already.
    bool AgregarFila();
    // A row appended whatever the count (the search key's); its number.
    int16_t AnadirFila();
    // The rows below move up one place. False outside the table.
    bool BorrarFila(int16_t fila);
    // What the delete key may take: a row of the table not yet written.
    bool SePuedeBorrar(int16_t fila) const;

    // The partners of split kind tipo (1 customers, 2 suppliers) opened for lookups on db;
    // another kind finds none. Errors of the engine come back from BuscarSocio.
    void AbrirSocios(const dao::Database& db, int16_t tipo);
    void CerrarSocios();
    // The partner's name when codigo is one; false with error empty when it is not, or with the
    // engine's text when the table could not be read.
    bool BuscarSocio(double codigo, QString& nombre, QString& error);

    // The text typed into cell (fila, col) taken, with the conversions that follow it. False
    // when refused: error holds the text to show (empty: refused without a word, as a written
    // row or a column that is not edited).
    bool Editar(int16_t fila, int16_t col, const QString& texto, QString& error);

    // Whether valor fits under limite beside the other rows that are not written (fila being
    // the row edited). An Empty valor takes what is left and fits.
    bool ComprobarCantidad(trebuc::Variant& valor, int16_t col, int32_t limite, int16_t fila) const;
    // The weight still to share with row fila as it stands now.
    int32_t Pendiente(int16_t fila) const;
    // Accept: one row lacking its percentage or weight takes what the other shares not written
    // leave of the percentage and weight still to share; with every percentage given, the last
    // share not written takes the weight the others leave. False (nothing changed) when more
    // than one row lacks them; false with the range message in error when the shares would
    // take more than is still to share.
    bool CompletarReparto(QString& error);

    // Where the cursor starts for the chosen row ix: the row (the new-row line past the last
    // one) and the column, the percentage when the row exists, else the code.
    int16_t FilaInicial(int16_t ix) const;
    int16_t ColumnaInicial(int16_t ix) const;
    // The row handed back for the cursor's row: the last one when it stands on the new-row line.
    int16_t FilaElegida(int16_t actual) const;
    // The column the cursor settles in when it enters col from anterior: never the name.
    static int16_t ColumnaAlEntrar(int16_t col, int16_t anterior);

private:
    // What sums of percentages and weights may be off by and still count as equal.
    static constexpr double kHolgura = 1e-6;

    bool valida(int16_t fila, int16_t col) const;
    // The sum of column col over the rows not written, row salvo left out.
    double suma(int16_t col, int16_t salvo) const;
    // The percentages of the rows not written reach what is still to share.
    bool completa() const;
    // The whole weight of row fila for pc per cent of the load.
    double pesoDePorcentaje(int16_t fila, double pc) const;
    bool abrirTablaSocios(QString& error);
    bool editarCodigo(int16_t fila, const QString& texto, QString& error);
    bool editarCantidad(int16_t fila, int16_t col, const QString& texto, QString& error);

    std::vector<TablaMedias::Fila> m_filas;
    int32_t m_total = 0;
    int16_t m_techoPorcentaje = 100;
    int32_t m_techoPeso = 0;

    dao::Database m_db;
    dao::Recordset m_socios;
    QString m_tablaSocios, m_indiceSocios, m_campoNombre;
};
