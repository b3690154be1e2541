/*
 * Moves a remote display's type and address between its record and the texts of a page; Guardar
 * tests the type before writing, so a refusal changes nothing.
 */
#include "setup/edicionrepetidor.h"

#include "devices/catalogomodelos.h"
#include "startup/catalogotextos.h"
#include "startup/formasini.h"

namespace EdicionRepetidor {

namespace {
constexpr int32_t kTextoSinTipo = 3;
} // namespace

Pagina Cargar(int16_t ix, const CfgRepetidor& repetidor) {
    Pagina p;
    p.numero = QString::number(ix + 1);
    // A stored type that is not offered leaves tipo empty, and Guardar refuses the page until one
    // is chosen.
    if (CatalogoModelos::TiposRepetidorOfrecidos().contains(repetidor.Tipo)) p.tipo = repetidor.Tipo;
    p.direccion = repetidor.Direccion == 0 ? QString() : QString::number(repetidor.Direccion);
    return p;
}

QString Guardar(const Pagina& p, CfgRepetidor& repetidor) {
    if (p.tipo.isEmpty()) return Literal::ObtenerTexto(kTextoSinTipo, u"EditRep");
    repetidor.Tipo = p.tipo;
    repetidor.Direccion = FormasIni::Numero<int16_t>(p.direccion);
    return QString();
}

} // namespace EdicionRepetidor
