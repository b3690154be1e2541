#pragma once
// The export line of a weighing held in a weighing buffer.
#include "printing/lineaexportacion.h"

class BuffPes;

// The values of the buffer that an export line carries.
DatosExportacion DatosExportacionDe(const BuffPes& pesada);
// The line of the buffer's weighing under the current general setting MascaraTexto.
QString LineaExportacion(const BuffPes& pesada);
