#pragma once
// The editing copy of a record editor: a clone of its browse form's recordset holding either a
// new row begun or one row put into edit, the checks of code and name, and the store.
//
// Nothing is held in the database while the editor is open. The store writes in one
// transaction and first reads the row again: when a column it writes no longer holds what the
// editor read (another window or station changed it), or the row has gone, the store is
// refused (3260, 3167) and the other's values stay.
#include "compat/dao/dao.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

using ValoresColumnas = QList<QPair<QString, trebuc::Variant>>;

// The code box as the stored whole number (halves to even); nothing when the text is no
// number or lies outside 1 to 2,147,483,647.
std::optional<int32_t> CodigoDeTexto(const QString& texto);
// A box's text read as a number (a decimal comma or point, an exponent); nothing otherwise.
std::optional<double> NumeroDeTexto(const QString& texto);

// The checks of code and name, in their order: 1 the code is no number, 2 it is not a whole
// number the column holds above zero, 3 the name is empty once trimmed; 0 when both pass.
int ValidarCodigoNombre(const QString& codigo, const QString& nombre);

class EdicionRegistro {
public:
    EdicionRegistro() = default;
    ~EdicionRegistro();
    EdicionRegistro(const EdicionRegistro&) = delete;
    EdicionRegistro& operator=(const EdicionRegistro&) = delete;

    // nuevo: a new row begun on a clone of r; otherwise r's current row in edit. columnas: the
    // columns the editor writes, whose values are remembered to check the store against.
    void Iniciar(bool nuevo, const dao::Recordset& r, const QStringList& columnas);
    bool Nuevo() const { return m_nuevo; }
    bool Iniciada() const { return !m_copia.isNothing(); }
    // The row's value as it was read (Null for a new row).
    trebuc::Variant Valor(const QString& columna) const;

    // Writes the values and stores the row. The engine's errors reach the caller with the row
    // still begun or in edit, so a corrected accept can try again. After a store succeeded,
    // another call stores nothing.
    void Guardar(const ValoresColumnas& valores);
    bool Guardado() const { return m_guardado; }

    // Drops a row not stored and lets the copy go.
    void Cerrar();

private:
    dao::Recordset m_copia;
    bool m_nuevo = false;
    bool m_guardado = false;
    qint64 m_bookmark = -1;
    QMap<QString, trebuc::Variant> m_leidos;
};

// A box shown with the number formats, read back in the same separators: "1,234" under a
// point decimal is 1234. Nothing when the text is no number.
std::optional<double> NumeroDeCaja(const QString& texto);
