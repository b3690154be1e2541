/*
 * Holds the one shared options object, created on the first call.
 */
#include "printing/opcionesexportacion.h"

OpcionesExportacion& OpcionesExportacion::Registro() {
    static OpcionesExportacion registro;
    return registro;
}
