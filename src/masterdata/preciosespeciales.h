#pragma once
// The special prices of one customer as the prices window edits them: one row per product with
// the price as its cell shows it, the moves of the editing box between rows, and the pairs
// that replace the customer's prices when the window closes.
#include "compat/trebuc/variant.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class SvrDat;

struct FilaPrecio {
    int32_t producto = 0;
    QString nombre;
    QString precio;           // the cell's text: empty for no special price
    trebuc::Variant guardado; // the stored price (Null: none)
    QString mostrado;         // the text the cell was filled with
    bool tecleada = false;    // the operator typed into the cell
    bool Editada() const { return tecleada || precio != mostrado; }
};

class PreciosEspeciales {
public:
    // The customer's name and every product with its price; false (nothing read) when no
    // customer has that code.
    bool Cargar(SvrDat& servicio, int32_t cliente);

    int32_t Cliente() const { return m_cliente; }
    const QString& Nombre() const { return m_nombre; }
    QList<FilaPrecio>& Filas() { return m_filas; }
    const QList<FilaPrecio>& Filas() const { return m_filas; }

    // The pairs (product, price) of every cell that holds a number, as the service takes them:
    // a cell left alone gives its stored price whole, a typed one its price rounded to the
    // decimals the cells show. Always a list, an empty one when no cell holds a price, so that
    // clearing every price clears them in the database too.
    trebuc::Variant Pares() const;
    // The operator's text in the cell of row fila.
    void Escribir(int fila, const QString& texto);
    // The editor leaves row fila: a typed price is shown as it will be stored.
    void Dejar(int fila);
    // Replaces the customer's stored prices with the pairs; engine errors reach the caller.
    void Guardar(SvrDat& servicio) const;

    // The row current after the key tecla (Qt::Key) on row fila of n rows: up and down (and
    // Enter, down) stop at the ends. Nothing when the key is not a move.
    static std::optional<int> Mover(int fila, int n, int tecla);

private:
    int32_t m_cliente = 0;
    QString m_nombre;
    QList<FilaPrecio> m_filas;
};
