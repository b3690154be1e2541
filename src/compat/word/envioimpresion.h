#pragma once
// Handing a PDF to the system's print service: one request with the copy count. The program's
// way is the CUPS client (lp -d NAME -n COPIES FILE); tests put their own in its place.
#include <QString>
#include <functional>

namespace word {

using FinEnvio = std::function<void(bool ok, const QString& error)>;
// Submits pdf to the printer nombre with copias copies; fin comes once, from the event loop.
using Envio = std::function<void(const QString& nombre, int copias, const QString& pdf, FinEnvio fin)>;

// An empty function puts lp back.
void setEnvio(Envio envio);
void Enviar(const QString& nombre, int copias, const QString& pdf, FinEnvio fin);
// lp's path on PATH; empty when the CUPS client is not installed.
QString ProgramaLp();
// True when a submission can be made: another function is in place, or lp is there.
bool EnvioDisponible();

} // namespace word
