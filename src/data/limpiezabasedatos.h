#pragma once
// The clean-up of the database, run by a technician from the maintenance form: a backup copy
// in the program folder, the invalid weighings deleted from every weighings table, each of
// those tables rebuilt so that its row ids follow the exit dates, and the file compacted.
//
// No weighing is lost when the process dies at any instant: each table is cleaned and rebuilt
// in one transaction (its rebuilt copy takes the table's name inside it), a rebuilt copy left
// by an earlier run whose table is gone is renamed back, and the compaction happens in place,
// all or nothing. The run needs the file to itself: it refuses to start while this station
// has a transaction open or another station holds the database's lock.
#include "compat/dao/dao.h"

#include <QString>
#include <QStringList>
#include <functional>

enum class ResultadoLimpieza {
    Hecha,             // every step succeeded
    EnUsoAqui,         // refused: an operation of this station has a transaction open
    EnUsoOtraEstacion, // refused: another station uses the database
    SinNombreCopia,    // refused: MvxBak01.mdb to MvxBak99.mdb all exist
    Fallida,           // a step failed; the backup copy, when made, holds the database as it was
};

struct InformeLimpieza {
    ResultadoLimpieza resultado = ResultadoLimpieza::Fallida;
    QString copia;       // full path of the backup copy; empty when none was made
    int error = 0;       // the failed step's engine error
    QString descripcion; // and its description
    QString tabla;       // the weighings table whose rebuild failed, if one did
    bool hecha() const { return resultado == ResultadoLimpieza::Hecha; }
};

// The steps of a run, as an observer sees them. A table's steps from Borrado to Renombre run
// inside its transaction; Confirmada comes once it is committed.
enum class PasoLimpieza {
    Copia,        // the backup copy is made
    Sobrante,     // a leftover rebuilt copy was dealt with
    Borrado,      // invalid rows deleted
    Creacion,     // the rebuilt copy created
    Traspaso,     // the rows copied into it
    Eliminacion,  // the table deleted
    Renombre,     // the copy renamed to the table's name
    Confirmada,   // the table's transaction committed
    Compactacion, // the compaction starts
};
using ObservadorLimpieza = std::function<void(PasoLimpieza paso, const QString& tabla)>;
// Called after each step (tests stop or kill a process there); none by default.
void setObservadorLimpieza(ObservadorLimpieza observador);

// Weighings tables are named "PESADA" and anything after, letter case included; a rebuilt copy
// is "nw" and the table's name.
bool EsTablaPesadas(const QString& nombre);
bool EsTablaSobrante(const QString& nombre);
// The weighings tables of the database, in the order it lists them.
QStringList TablasPesadas(const dao::Database& db);

// Leftover rebuilt copies ("nwPESADA...") of an interrupted run: one whose table is gone takes
// its name back, one whose table exists (which then holds every row) is deleted, and one whose
// name another table holds in another letter case is left alone. Each in its own transaction.
void RecuperarTablasSobrantes(const dao::Database& db);
// Deletes the invalid rows of a weighings table: no platform number, no exit date, an exit date
// that rounds to day 0 of the date type, or both weights zero. The number of rows deleted.
qint64 BorrarPesadasNoValidas(const dao::Database& db, const QString& tabla);
// Cleans a weighings table and rebuilds it through the copy "nw" + tabla, with the full
// weighings layout, rows in ascending exit date (equal dates in their old order) and row ids
// numbered afresh; the fields ORIGEN and DESTINO of older tables are dropped. All in one
// transaction: on an engine error the table is as it was and the error goes to the caller.
void ReconstruirTablaPesadas(const dao::Database& db, const QString& tabla);

// The whole run on the database named by BaseDatos: backup copy, leftovers, every weighings
// table, compaction. Shows nothing; the report says what happened.
InformeLimpieza LimpiarBaseDatos();

// What the operator reads about a run that did not succeed (empty for one that did).
QString TextoInformeLimpieza(const InformeLimpieza& informe);
