#pragma once
// The amounts on the operating screen (NucleoOperativa::CalcularImportes and MostrarTotal, in
// importespantalla.cpp): price times the net after shrinkage, less the discount, plus VAT,
// each shown rounded while the next step works on the unrounded value. A change of the price,
// of the discount, or of the weight box during an exit recomputes them.
#include "operation/nucleooperativa.h"
