#pragma once
// The program-wide picture object (`Marca`), created from the picture library by name.
#include "pictures/marca.h"

#include <QString>

// Loads the library that serves progId ("Fenlo.clsMarca" -> "fenlo" in the program folder)
// and creates the object into Marca(). False, and Marca() stays null, on any failure.
bool CrearObjetoMarca(const QString& programFolder);
ObjetoMarca* Marca();
void LiberarObjetoMarca();
