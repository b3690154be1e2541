#pragma once
// The rules of the miscellaneous options tab and of the export-file settings, without their
// widgets.
#include <QString>
#include <cstdint>
#include <optional>

namespace OpcionesMazo {

// A VAT rate as its box shows it: one decimal at least one integer digit, with the settings'
// decimal separator.
QString TextoIVA(double tipo, const QString& separador);
// A VAT box read in the system's number format: an optional sign, digits and at most one
// decimal separator. An empty box is 0; anything else is not a number (none).
std::optional<double> LeerIVA(const QString& texto, const QString& separador);

// The item of the split-mode list for a setting; a value out of range shows the first.
int OpcionMedianeria(int16_t medianeria);

// Whether the export switch stays ticked once the export settings have closed.
bool AsciiTrasConfigurar(bool marcado, const QString& nombreTexto);

// "Description|*.txt|Other|*.*" as the file dialog takes it: "Description (*.txt);;Other (*.*)".
QString FiltroQt(const QString& filtro);

} // namespace OpcionesMazo
