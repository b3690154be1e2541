/*
 * Copies the auxiliary names out of the general settings and writes them back with defaults for
 * the empty ones.
 */
#include "masterdata/nombresauxiliares.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"

namespace {

// A clase other than Singular or Plural gives the abbreviated list; the order must match that of
// nombres in De, since Poner uses one index for both.
std::array<QString, 7>& lista(ConfigGeneral& g, int clase) {
    return clase == NombresAuxiliares::Singular ? g.NombreAuxSingular
           : clase == NombresAuxiliares::Plural ? g.NombreAuxPlural
                                                : g.NombreAuxAbrev;
}

} // namespace

NombresAuxiliares NombresAuxiliares::De(const ConfigGeneral& g) {
    NombresAuxiliares n;
    n.nombres = {g.NombreAuxSingular, g.NombreAuxPlural, g.NombreAuxAbrev};
    return n;
}

void NombresAuxiliares::Poner(ConfigGeneral& g) const {
    for (int c = 0; c < 3; ++c)
        for (int16_t i = 1; i <= 6; ++i)
            lista(g, c)[i] = OPorDefecto(nombres[c][i], static_cast<Clase>(c), i);
}

QString NombresAuxiliares::PorDefecto(Clase clase, int16_t i) {
    // Plural of reference 2 is text 2 + 6 = 8.
    return Literal::ObtenerTexto(i + 6 * clase, QStringLiteral("DfltAux"));
}

QString NombresAuxiliares::OPorDefecto(const QString& texto, Clase clase, int16_t i) {
    return texto.isEmpty() ? PorDefecto(clase, i) : texto;
}
