#pragma once
// The program folder: the executable's folder, or the one given with --folder. It holds the
// INI files, the database, masks and language files.
#include <QString>

const QString& CarpetaPrograma();
void setCarpetaPrograma(const QString& carpeta);
// The full path of a file of the program folder.
QString RutaPrograma(const QString& fichero);

// Set when the system asks the program to end (SIGTERM, SIGINT): a window that waits for an
// answer gives up instead of refusing to close.
bool ProgramaTerminando();
void setProgramaTerminando(bool terminando);
