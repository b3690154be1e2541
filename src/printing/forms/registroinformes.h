#pragma once
// The report runner the program registers at start: a list request from a browse form or the
// listing window runs through the report control, to the preview window or the printer.
#include "masterdata/listadomaestro.h"

// Runs one request; a report that cannot run shows its message and gives false.
bool EjecutarInforme(const PeticionInforme& peticion);

// Sets the report control's window and printer outputs and the program's report runner.
void RegistrarInformes();
