#pragma once
// The exit's weighing buffer gathered from the transit row and from what the screen shows
// (NucleoOperativa::CargarBufferSalida, in buffersalida.cpp): the entry's statuses from the
// row, this weighing on its side of the scene, the net, the shrinkage, and the amounts as the
// screen shows them, so that what the operator sees is what is recorded.
#include "operation/nucleooperativa.h"
