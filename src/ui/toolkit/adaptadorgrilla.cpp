/*
 * Reads and writes grid column widths and visible-column lists held as lists of texts. Both width
 * functions complete the caller's list before they check the index, so even a refused field number
 * leaves the list filled in.
 */
#include "ui/toolkit/adaptadorgrilla.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"

#include <cmath>
#include <limits>

namespace {

// Appends from the first missing field on, so stored widths stay and a longer list is not cut. At
// 15 twips per pixel, a default of 100 pixels is stored as "1500".
void completar(std::optional<QStringList>& lista, const QList<int>& defectosPixeles) {
    if (!lista) lista = QStringList();
    while (lista->size() < defectosPixeles.size()) {
        const double twips = defectosPixeles.at(lista->size()) * double(Utilidades::TwipsPixelX());
        lista->append(QString::number(std::lround(twips)));
    }
}

// The range is checked before the cast, since casting a double that does not fit is undefined; NaN
// fails the test too and gives 0.
int32_t numero(const QString& texto) {
    const double v = std::round(trebuc::Vb::Val(texto));
    if (!(v > std::numeric_limits<int32_t>::min() && v < std::numeric_limits<int32_t>::max())) return 0;
    return static_cast<int32_t>(v);
}

} // namespace

int32_t LeerAnchoColumna(std::optional<QStringList>& lista, const QList<int>& defectosPixeles, int16_t i) {
    completar(lista, defectosPixeles);
    if (i < 0 || i >= defectosPixeles.size()) return 0;
    return numero(lista->at(i));
}

void GrabarAnchoColumna(std::optional<QStringList>& lista, const QList<int>& defectosPixeles, int16_t i,
                        int32_t a) {
    completar(lista, defectosPixeles);
    if (i < 0 || i >= defectosPixeles.size()) return;
    (*lista)[i] = QString::number(a);
}

std::optional<QList<int16_t>> CamposVisibles(const std::optional<QStringList>& lista) {
    if (!lista) return std::nullopt;
    QList<int16_t> campos;
    for (const QString& t : *lista) {
        const int32_t n = numero(t);
        // a number no field can have shows an empty column
        campos.append(n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max()
                          ? int16_t(-1)
                          : static_cast<int16_t>(n));
    }
    return campos;
}
