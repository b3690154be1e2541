#pragma once
// The steps that bring a database of an older layout up to the current one, in order. Each
// step tests for what it adds (names compared exactly, letter case included) and runs in its
// own workspace transaction: an interrupted step leaves nothing of itself and is done again
// whole at the next start, and a database already up to date is not changed at all.
#include "compat/dao/dao.h"

#include <functional>

// Runs every step; the engine's error of a failing step reaches the caller, that step rolled
// back and the earlier ones kept.
void EjecutarActualizacion(const dao::Database& db);

// For tests: called with the step's number (1 to 18) inside each step's transaction once the
// step has changed something, before the commit. Empty: none.
void setObservadorActualizacion(std::function<void(int paso)> observador);
