#pragma once
// The database at start-up: created from the template when missing, compacted, upgraded to
// the current layout and closed again; and the translation of engine errors into the texts
// the operator reads.
//
// Stations may share one database file (the service edition takes it from a remote folder).
// Every station holds the file's lock (CerrojoBaseDatos) shared while it runs; compaction
// needs it exclusive, so it never runs while another station could be using the file, and
// the file is compacted in place (VACUUM, all or nothing), never moved aside. A database
// that another station may use is never created from the empty template either: when it
// is missing, that is reported.
#include "compat/dao/dao.h"

#include <QString>
#include <QStringList>

// The start of the database: compaction, upgrade, and the station's shared lock on the file
// for the rest of the run. False when the program cannot go on; the operator has been told
// why (general text 257 with the path, or the engine's error). A database on a network file
// system is refused first, with nothing written beside it (no lock file, no template copy).
bool IniciarBaseDatos();

// Compacts the database at ruta in place; true when it was compacted. Nothing happens while
// the file is open in this process or another station holds its lock. A "preCompact.mdb"
// left in the program folder by an interrupted run is put back at ruta when ruta is
// missing, else kept under the first free name "preCompact" + two digits + ".mdb".
bool CompactarBaseDatos(const QString& ruta);

// The station's lock on the database at ruta, the one the start takes shared. A maintenance
// run makes it exclusive for its time and gives it back as it was.
class CerrojoBaseDatos;
CerrojoBaseDatos& CerrojoEstacion(const QString& ruta);

// Opens the database named by BaseDatos into db (false, db empty, when it cannot). A
// missing file is first copied from the template, which is generated in the program folder
// when it is missing too; never for a file in a folder other stations share.
bool AbrirBaseDatos(dao::Database& db);

// True for a database path other stations may use: the service edition's, or one in the
// station's remote folder.
bool EsBaseDatosCompartida(const QString& ruta);

// Opens the database and brings it to the current layout. On failure the operator is told
// (general text 257, or the engine's error) and false is returned.
bool ActualizarEsquema();

// The text the operator reads for an engine error: general texts 0 to 3 for errors 7, 3188,
// 3260 and 3022, the description itself for 3050 (a file on a network file system), else
// "(number)-description".
QString TextoErrorBaseDatos(int numero, const QString& descripcion);
// The same for a raised error; a file refused on a network file system gets TextoBaseEnRed.
QString TextoErrorBaseDatos(const trebuc::VbError& error);
// Why a database on a network file system is not opened, naming the file, the kind of file
// system and what to do instead (general text 300, which only a language file gives; the
// program's own text otherwise). "#" is the file, "@" the kind.
QString TextoBaseEnRed(const QString& ruta, const QString& tipo);
// Shows the error in the program's message box, titled with the program's name.
void MostrarErrorBaseDatos(const trebuc::VbError& error);

// Table names and short codes of the reference kinds 0 to 4 ("" for kind 0).
const QStringList& TablasReferencia();
const QStringList& CodigosReferencia();

// The station lets go of the database's lock (at the end of the run, and in tests).
void LiberarBaseDatos();
