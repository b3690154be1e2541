#pragma once
// A report template: Windows-1252 text with CR LF lines, in sections and keys as the program's
// INI files. Keys that repeat (Linea, Condicion, Columna) keep their order. ";" starts a
// comment line. A part written "... ? Name=v1,v2" (or "Name<>v1,v2"; an empty value is an
// empty formula) applies only while formula Name has one of those values.
//
//   [Informe]
//   Papel= A4                         A4, A3, Letter or Legal
//   Orientacion= Horizontal           or Vertical
//   Margenes= 10, 10, 10, 10          left, top, right, bottom, in millimetres
//   Letra= DejaVu Sans, 8             family and points
//   Linea= {TXT00}                    a heading line; {name} is a formula's value; a line whose
//   Linea= {TXT15} ? EntoSal=1          placeholders are all empty is left out
//   [Datos]
//   Origen= QPESA                     a table or stored query of the data file
//   Orden= FECHA, NUMPES
//   Condicion= FECHA <= FchHt         column op formula (=, <, <=, >, >=); a formula that is
//   Condicion= PES_ENT > [PES_SAL] ? EntoSal=1    0 or no date is no bound; "<=" on a date
//                                     takes the whole day; [column] compares two columns
//   [Grupos]
//   Clave1= kyG1                      formulas holding the two grouping keys
//   Clave2= kyG2
//   12= mes(FECHA)                    per key: the column that breaks the group | its title
//   1= CLI | NCLI                     (mes(column): year and month of a date)
//   [Columnas]
//   Columna= NCLI|NPRV | {TXT08} | 24 | I | | N
//       source ("A|B": the first not empty) | heading | width in characters | I, C or D |
//       picture format | S summed, N not. In the format "{dpr}" alone is #,##0 with that
//       many decimals; inside a pattern ("#,##0.{dpr}") it is that many zeros, and none drops
//       the "." before it.
//   Total= {TXT13}                    the grand total's caption (a list with no caption and
//                                     nothing summed has no total line)
//
// Printed: every page repeats the heading lines, the page's number ("Página n de N") and the
// printing date, and the column headings. Rows come in the query's order within the groups;
// a group opens with its title (code and name, or month and year) and closes with "Total"
// and its title over the summed columns. A file in the program folder without an [Informe]
// section (an old binary report file), or no file, gives way to the built-in template of that
// name (informes/ beside this file).
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QString>
#include <QStringList>

namespace report {

// "? Name=v1,v2": applies while formula Name's value is (or, negated, is not) one of valores.
struct CondicionFormula {
    QString formula;
    bool negada = false;
    QStringList valores;
    bool vacia() const { return formula.isEmpty(); }
};

struct LineaCabecera {
    QString texto;
    CondicionFormula si;
    int linea = 0;
};

struct CondicionDatos {
    QString columna;
    QString operador;    // =, <, <=, >, >=
    QString formula;     // the bound's formula, or
    QString otraColumna; // a column of the source
    CondicionFormula si;
    int linea = 0;
};

struct GrupoInforme {
    QString rompe;  // the column whose change starts a new group
    QString titulo; // the column of its title
    bool mes = false;
    int linea = 0;
};

struct ColumnaInforme {
    QStringList fuentes;
    QString cabecera;
    int ancho = 10;
    QChar alineacion = u'I';
    QString formato;
    bool suma = false;
    int linea = 0;
};

struct PlantillaInforme {
    QString papel = QStringLiteral("A4");
    bool apaisada = false;
    QMarginsF margenes{10, 10, 10, 10};
    QString letra = QStringLiteral("DejaVu Sans");
    double puntos = 8;
    QList<LineaCabecera> cabecera;

    QString origen;
    int lineaOrigen = 0;
    QStringList orden;
    int lineaOrden = 0;
    QList<CondicionDatos> condiciones;

    QString clave1, clave2;
    QMap<int, GrupoInforme> grupos;

    QList<ColumnaInforme> columnas;
    QString total;
};

// True when texto holds an [Informe] section (an old binary report file holds none).
bool EsPlantilla(const QByteArray& bytes);

// Reads a template; on failure false and error says the line: "line 12: ...".
bool LeerPlantilla(const QByteArray& bytes, PlantillaInforme& plantilla, QString& error);

} // namespace report
