#pragma once
// The rules of the reference lookup popup, with no widget: which table a kind reads, the list's
// query, free entry, the caption and the place of the window, and what a change of the name box
// does (narrowing, completing the one name left, the code shown).
#include "compat/dao/dao.h"
#include "compat/trebuc/variant.h"

#include <QRect>
#include <QString>
#include <cstdint>

namespace ReglasMnuRef {

// Table, code column and name column of kind ref (1 to 10); false for any other kind.
bool Tabla(int16_t ref, QString& tabla, QString& codigo, QString& nombre);

// The use word of kind ref, and whether it lets a name outside the table through.
int16_t PalabraUso(int16_t ref);
bool EntradaLibre(int16_t ref);

// The window's caption: empty with the on-screen keyboard loaded; "Selección de Cliente" ...
// "Selección de Transportista" for kinds 1 to 4; the popup's own caption for the rest.
QString Titulo(int16_t ref, bool teclado);

// The window's frame on screen (pixels): top right and as tall as the screen less the keyboard
// (altoTeclado pixels) when it is loaded; else 32 px from the right and 80 from the bottom.
QRect Colocacion(const QRect& pantalla, const QSize& tamano, bool teclado, int altoTeclado);

// The code as the popup shows it: six digits.
QString Codigo6(int32_t codigo);

// The list of kind ref whose names begin with texto, by name: the statement (codes as
// "Codigo", names as "Nombre") and its parameters. Every typed character matches itself.
QString ConsultaLista(int16_t ref, const QString& texto, trebuc::VariantList& params);

// How many rows the list of texto holds, reading at most two; with exactly one, its code and
// name. The engine's errors reach the caller.
int FilasHastaDos(const dao::Database& db, int16_t ref, const QString& texto, int32_t& codigo,
                  QString& nombre);

// What a change of the name box leads to.
struct Respuesta {
    QString etiqueta;       // the code label
    bool completar = false; // the box takes texto (the stored name) with the selection below
    QString texto;
    int selInicio = 0;
    int selLargo = 0;
};

// The typing rule: the part of the text the operator typed himself is remembered between
// changes, so a deletion never completes again.
class Escritura {
public:
    // texto: the box's new text; filas: rows of its list (any number above 1 counts as many);
    // codigo, nombre: the one row when filas is 1.
    Respuesta Cambio(const QString& texto, int filas, int32_t codigo, const QString& nombre);
    const QString& Prefijo() const { return m_prefijo; }
    void Reiniciar() { m_prefijo.clear(); }

private:
    QString m_prefijo;
};

} // namespace ReglasMnuRef
