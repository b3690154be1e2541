#pragma once
// The kill tests' stops inside the child: the engine's statements are traced, and at the point
// and occurrence the parent chose the child notes where it stands in its journal, tells the
// parent and waits to be killed.
#include <QString>

namespace matar {

// Traces every connection opened from now on and the settings files' writes; the journal is
// the folder's diario.txt.
void InstalarParadas(int fd, char punto, int vez, const QString& carpeta);
// The start-up is over: stops from now on are not in it.
void ArranqueHecho();
// One fact into the journal.
void Anotar(const QString& linea);
// Sends senal to the parent and waits to be killed.
[[noreturn]] void Esperar(char senal);

} // namespace matar
