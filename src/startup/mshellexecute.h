#pragma once
// Opening a file with its program. A program file (a binary or a script with "#!") is started
// directly with the parameters as its argument list, never through a shell; any other file,
// and a folder, goes to the desktop's handler for its type. Documents are never executed,
// whatever their permission bits say.
#include <QString>
#include <QtGlobal>
#include <cstdint>

// Carries out operacion ("open" or empty, "edit", "explore") on fichero; "" on success,
// otherwise the text of the failure for the caller to show. parametros are split into
// arguments the way a command line quotes them (no shell expansion of any kind); carpeta is
// the program's working folder (the current one when empty). The window mode and the owner
// window have no meaning here and are ignored.
QString EjecutarArchivo(const QString& fichero, int32_t modoVentana, const QString& parametros,
                        const QString& carpeta, const QString& operacion, quintptr ventana = 0);

// The failure text of a shell result code (0 to 32); "" for a code that means success.
QString TextoErrorEjecucion(int32_t codigo);
