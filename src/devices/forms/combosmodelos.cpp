/*
 * Fills the installation pickers from the model catalogue and translates between catalogue codes
 * and combo items. The letter in front of each code keeps makers and models apart in one key
 * space, so maker 6 is "F6" and model 6 is "I6". An item uses the same key for itself and for its
 * picture, which ties the two lists together. Selecting a model builds its key and searches for
 * it; reading one back strips the letter and parses the number.
 */
#include "devices/forms/combosmodelos.h"

#include "compat/trebuc/vbconv.h"
#include "devices/catalogomodelos.h"

#include <QLineEdit>

namespace CombosModelos {

namespace {
constexpr int kSangriaModelo = 3;
// A maker and a model the picker shows pictures of but offers no item for.
constexpr int16_t kFabricanteOculto = 16;
constexpr int16_t kModeloOculto = 29;
// The hidden maker's logo and the hidden model's icon enter the image list right after this
// maker's group.
constexpr int16_t kFabricanteAntesDeOcultos = 6;

QString claveFabricante(int16_t f) {
    return QStringLiteral("F") + QString::number(f);
}
QString claveModelo(int16_t m) {
    return QStringLiteral("I") + QString::number(m);
}
} // namespace

void AgregarLogoLista(ComboImagenes* combo, int16_t fabricante) {
    combo->AgregarImagen(claveFabricante(fabricante), QIcon(CatalogoModelos::LogoFabricante(fabricante)));
}

void AgregarIconoLista(ComboImagenes* combo, int16_t modelo) {
    combo->AgregarImagen(claveModelo(modelo), QIcon(CatalogoModelos::IconoModelo(modelo)));
}

void AgregarFabricanteCombo(ComboImagenes* combo, int16_t fabricante) {
    const QString clave = claveFabricante(fabricante);
    combo->AgregarElemento(clave, CatalogoModelos::NombreFabricante(fabricante), clave, 0, false);
}

void AgregarModeloCombo(ComboImagenes* combo, int16_t modelo) {
    const QString clave = claveModelo(modelo);
    combo->AgregarElemento(clave, CatalogoModelos::NombreModelo(modelo), clave, kSangriaModelo);
}

// Works in two passes because AgregarElemento copies the picture at once: an item added before its
// picture would stay without one.
void LlenarComboModelos(ComboImagenes* combo) {
    combo->clear();
    combo->VaciarImagenes();
    const auto& orden = CatalogoModelos::OrdenSelector();
    for (const auto& grupo : orden) {
        AgregarLogoLista(combo, grupo.fabricante);
        for (int16_t m : grupo.modelos)
            AgregarIconoLista(combo, m);
        if (grupo.fabricante == kFabricanteAntesDeOcultos) {
            AgregarLogoLista(combo, kFabricanteOculto);
            AgregarIconoLista(combo, kModeloOculto);
        }
    }
    for (const auto& grupo : orden) {
        AgregarFabricanteCombo(combo, grupo.fabricante);
        for (int16_t m : grupo.modelos)
            AgregarModeloCombo(combo, m);
    }
    // Qt selects the first item put into an empty combo, which here would be a maker heading, so
    // the selection is removed at the end.
    combo->setCurrentIndex(-1);
}

// A missing key gives index -1, which also deselects; only an editable combo has text to clear.
void SeleccionarModeloCombo(ComboImagenes* combo, int16_t modelo) {
    const int i = combo->IndiceDeClave(claveModelo(modelo));
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable()) combo->clearEditText();
}

int16_t ModeloDeCombo(const ComboImagenes* combo) {
    const QString clave = combo->ClaveSeleccionada();
    if (clave.isEmpty()) return 0;
    // Skips the letter, so "I29" gives 29. The range test comes before the cast because converting
    // a double that does not fit in int16_t is undefined; such a value gives 0.
    const double v = trebuc::Vb::roundHalfEven(trebuc::Vb::Val(clave.mid(1)));
    return v >= INT16_MIN && v <= INT16_MAX ? static_cast<int16_t>(v) : int16_t(0);
}

void DesplegarCombo(QComboBox* combo) {
    combo->showPopup();
}

void SeleccionarEnCombo(QComboBox* combo, const QString& texto) {
    // findText gives -1 when nothing matches, and that index removes the selection.
    combo->setCurrentIndex(combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TextoDeCombo(const QComboBox* combo) {
    // Text typed into an editable combo without a selected entry is not returned.
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

void LlenarComboRepetidores(QComboBox* combo) {
    combo->clear();
    combo->addItems(CatalogoModelos::TiposRepetidorOfrecidos());
    combo->setCurrentIndex(-1);
}

} // namespace CombosModelos
