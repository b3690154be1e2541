#pragma once
// The rows of a browse form without its window: one master table as a table-type recordset
// on the index of the chosen order, the row found again after every re-read, the search as
// the operator types, the selection as bookmarks in the order rows were picked, and the
// delete in two passes with its questions.
#include "compat/dao/dao.h"
#include "masterdata/hijosbrowse.h"

#include <QList>
#include <QString>
#include <functional>

// One order of a list: its index (named after its one column) and how typed text seeks on it.
struct OrdenLista {
    QString indice;
    bool numerico = false; // typed text must read as a number; otherwise it seeks as typed
};

struct DefinicionLista {
    QString tabla;
    QString campoCodigo; // the unique code, which also tells the grid's rows apart
    QList<OrdenLista> ordenes;
    // Own text group (its text 0 is the form's caption) and the general texts of the delete:
    // "Va a borrar ", "UN registro de ...", " registros de ...", and the refusal's two parts.
    QString grupo;
    int textoBorrar = 0, textoUno = 0, textoVarios = 0, textoAlguno = 0, textoEditado = 0;
    // An auxiliary reference (1 to 6) fills its names into those texts; 0 none.
    int16_t auxiliar = 0;
    // The column that names this record in weighings, transits and vehicles; empty when the
    // rows are not counted before they are deleted.
    QString columnaUsos;
};

class ListaMaestra {
public:
    explicit ListaMaestra(DefinicionLista definicion);
    ~ListaMaestra();
    ListaMaestra(const ListaMaestra&) = delete;
    ListaMaestra& operator=(const ListaMaestra&) = delete;

    const DefinicionLista& Definicion() const { return m_def; }

    // Opens the table on db and stands on the first row in the first order. Engine errors
    // reach the caller.
    void Abrir(const dao::Database& db);
    void Cerrar();
    bool Abierta() const { return !m_rs.isNothing(); }
    dao::Database BaseDatos() const { return m_db; }
    dao::Recordset& Registros() { return m_rs; }

    int Orden() const { return m_orden; }
    const OrdenLista& OrdenActual() const { return m_def.ordenes.at(m_orden); }
    // Another order, keeping the current record.
    void setOrden(int orden);

    // Re-reads the table and stands again on the row that was current (the first row with
    // its key in the order): the first row while the form loads.
    void RefrescarLista();
    // A row another window stored: the first row at or after its key in the current order,
    // then RefrescarLista.
    void RefrescoRemto(const ValoresFila& fila);

    // Type-ahead: the current row becomes the first at or after texto in the current order
    // (the last row when none), and is selected. An empty text or a number order given no
    // number moves nothing.
    void Buscar(const QString& texto);

    bool Fin() const;
    // The current row's code; Null at the end.
    trebuc::Variant CodigoActual() const;
    trebuc::Variant ValorActual(const QString& campo) const;
    // The current row becomes the one with that code; false (nothing moves) when none has it.
    bool IrACodigo(const trebuc::Variant& codigo);
    qint64 BookmarkDeCodigo(const trebuc::Variant& codigo) const; // -1 when none
    trebuc::Variant CodigoDeBookmark(qint64 bookmark) const;      // Null when it has gone

    // The selection, in the order rows were added; each row once.
    const QList<qint64>& Seleccion() const { return m_seleccion; }
    void setSeleccion(const QList<qint64>& seleccion);
    void AgregarSeleccion(qint64 bookmark);
    void QuitarSeleccion(qint64 bookmark);
    void AgregarActualASeleccion();

    // Deletes the selected rows after the operator confirms (titulo: the form's caption).
    // abierto tells whether a row (the current one, with that code) has a window open; then
    // nothing is deleted. Rows are deleted in one transaction: an engine refusal deletes none
    // and is shown. True when rows were deleted.
    bool Borrar(const QString& titulo, const std::function<bool(const trebuc::Variant&)>& abierto);

    // The question the operator answers before n rows go (usos: the line of their uses).
    QString TextoConfirmacion(int n, const QString& usos = QString()) const;

private:
    void recordarClaves();
    QString texto(int numero) const;
    trebuc::Variant claveDeOrden() const;

    DefinicionLista m_def;
    dao::Database m_db;
    dao::Recordset m_rs;
    dao::Recordset m_porCodigo; // a clone on the code's index, to find rows by code
    int m_orden = 0;
    bool m_primeraCarga = false;
    ValoresFila m_recordado;
    QList<qint64> m_seleccion;
};
