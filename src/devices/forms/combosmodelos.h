#pragma once
// The pickers of the installation screens filled from the model catalogue: the model picker
// (makers with their models under them, each with its picture) and the remote-display types.
#include "devices/forms/comboimagenes.h"

#include <QComboBox>
#include <QString>
#include <cstdint>

namespace CombosModelos {

// The image list gets every logo and icon, then the items follow in the picker's order. Maker
// headings cannot be chosen.
void LlenarComboModelos(ComboImagenes* combo);
// Pictures under "F" & maker code and "I" & model code.
void AgregarLogoLista(ComboImagenes* combo, int16_t fabricante);
void AgregarIconoLista(ComboImagenes* combo, int16_t modelo);
// Items keyed and pictured "F" & code (indentation 0) and "I" & code (indentation 3).
void AgregarFabricanteCombo(ComboImagenes* combo, int16_t fabricante);
void AgregarModeloCombo(ComboImagenes* combo, int16_t modelo);
// Selects the model's item; without one (a model the picker does not offer) nothing is
// selected and the text is cleared.
void SeleccionarModeloCombo(ComboImagenes* combo, int16_t modelo);
// The code of the selected item; 0 when none is selected.
int16_t ModeloDeCombo(const ComboImagenes* combo);

// Opens the drop-down list.
void DesplegarCombo(QComboBox* combo);
// Selects the first entry equal to texto (letter case counts); none when there is no such entry.
void SeleccionarEnCombo(QComboBox* combo, const QString& texto);
// The text of the selected entry; "" when none is selected.
QString TextoDeCombo(const QComboBox* combo);
// The offered remote-display types, in order, in place of what the list held; none selected.
void LlenarComboRepetidores(QComboBox* combo);

} // namespace CombosModelos
