#pragma once
// The tables the program defines itself (the weighings tables, one per work series, and the
// special prices with their two relations), the two stored queries, and the procedures that
// create and change table definitions on an open database. None of them opens or closes the
// database; apart from AgregarCampo they let the engine's errors through to the caller.
//
// Names are spelled exactly: the program's own existence tests compare them letter case
// included, while the engine matches them without regard to case.
#include "compat/dao/dao.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

// One field of a table layout: name, DAO type, size (Text only).
struct CampoTabla {
    const char* nombre;
    int16_t tipo;
    int16_t tamano;
};

// The 40 fields of every weighings table, in ordinal order.
const std::vector<CampoTabla>& CamposPesadas();
// The names of the indexes of every weighings table, in the order they are created (each
// index is named after its one field).
const std::vector<const char*>& IndicesPesadas();

// The default weighings table, and the prefix that marks a weighings table for the upgrade.
inline constexpr const char* kTablaPesadas = "PESADA";
inline constexpr const char* kPrefijoPesadas = "PESAD";
inline constexpr const char* kTablaPrecioCliente = "PrecioCliente";
// Export lines committed with their weighing and not yet appended to the export file.
inline constexpr const char* kTablaExportacionPendiente = "ExportacionPendiente";

// The stored queries and the text they are built from ("@TABLA" stands for the active
// weighings table in QPESA).
inline constexpr const char* kConsultaPesadas = "QPESA";
inline constexpr const char* kConsultaTransitos = "QTRANS";
QString TextoConsultaPesadas();
QString TextoConsultaTransitos();

// Deletes every index of td.
void BorrarIndices(const dao::TableDef& td);
// Appends a field (Text: of tamano characters, zero-length text allowed; other types ignore
// tamano) at ordinal posicion (-1: where the engine puts it), with defecto as its default value
// unless defecto is Empty. When the table has a field of that name already (in any letter
// case) only its position is set, to posicion when that is 0 or more; its type, size and
// default stay. Never raises: a field that cannot be appended is simply missing afterwards.
void AgregarCampo(const dao::TableDef& td, const QString& nombre, int16_t posicion, int16_t tipo, int16_t tamano,
                  const trebuc::Variant& defecto = trebuc::Variant());
// A new one-field index named campo. A primary index never ignores nulls.
void CrearIndiceAscendente(const dao::TableDef& td, const QString& campo, bool primario, bool unico,
                           bool ignorarNulos);
void CrearIndiceDescendente(const dao::TableDef& td, const QString& campo, bool primario, bool unico,
                            bool ignorarNulos);
// The relation tablaAjena_tabla from tabla.campo to tablaAjena.campoAjeno; it always carries
// a changed key over, and deletes the related rows with their primary row when enCascada.
void CrearRelacion(const dao::Database& db, const QString& tabla, const QString& campo, const QString& tablaAjena,
                   const QString& campoAjeno, bool enCascada);

// Makes td the weighings table nombre with the full layout and indexes: the stored table of
// that exact name when there is one (its rows kept, missing fields added, its row id left as
// it is), else a new table appended to db. MERMA without value becomes 0.
void PrepararTablaPesadas(const dao::Database& db, dao::TableDef& td, const QString& nombre);
void CrearTablaPesadas(const dao::Database& db, const QString& nombre);
// Deletes the table nombre with all its rows.
void BorrarTabla(const dao::Database& db, const QString& nombre);
// The special-price table with its two relations to CLIENTE and PRODUC (cascading updates and
// deletes); the database must not have it yet.
void CrearTablaPrecioCliente(const dao::Database& db);
// The export outbox: ID (counter), ESTACION (host name and program folder of the station that
// queued the line), FICHERO, LINEA (memo), DESPLAZAMIENTO (the file's length when the line was
// last tried, no value before). The database must not have it yet.
void CrearTablaExportacionPendiente(const dao::Database& db);

// Points QPESA at the weighings table tabla (a name the engine accepts, else error 3125 and
// the query is left as it was).
void ActualizarConsultaPesadas(const dao::Database& db, const QString& tabla);
void ActualizarConsultaTransitos(const dao::Database& db);

// Pieces of Jet SQL text: "(origen) LEFT JOIN tabla ON campoOrigen=tabla.campoTabla" and a
// date literal "#m/d/yyyy#". They give only the text: queries of this program never paste a
// value into SQL; dates, codes and plates travel as bound parameters.
QString UnionIzquierdaSQL(const QString& origen, const QString& tabla, const QString& campoOrigen,
                          const QString& campoTabla);
QString FechaSQL(const QDateTime& fecha);
