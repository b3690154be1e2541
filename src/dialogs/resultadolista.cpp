/*
 * Turns a row count and the operator's choice into the answer of a list. Cargar settles the state
 * first, and Transitos or Vehiculos then read the answer according to it.
 */
#include "dialogs/resultadolista.h"

#include <cmath>

using trebuc::Variant;

namespace ResultadoLista {

namespace {

bool ninguna(const Variant& v) {
    return v.isNull() || v.isEmpty();
}

// CLng of an identifier; false when it is no number in range.
bool identificador(const Variant& v, int32_t& id) {
    try {
        id = v.toLong();
        return true;
    } catch (const trebuc::VbError&) {
        return false;
    }
}

} // namespace

Carga Cargar(int32_t filas, bool asumir) {
    if (filas <= 0) return Carga::Vacia;
    if (filas == 1 && asumir) return Carga::Asumida;
    return Carga::Mostrar;
}

int32_t TextoVacia(bool transitos, bool mute) {
    if (mute) return 0;
    return transitos ? 260 : 261;
}

int16_t Transitos(Carga carga, const Variant& seleccion, int16_t accion, bool servicio, int32_t& id) {
    if (carga == Carga::Vacia || ninguna(seleccion)) return 0;
    // A row taken without a window ignores accion. The identifier is converted before id is
    // touched, so an answer of 0 leaves the caller's id as it was.
    const int16_t resultado = carga == Carga::Asumida ? int16_t(servicio ? 2 : 1) : accion;
    if (resultado < 1) return 0;
    int32_t n = 0;
    if (!identificador(seleccion, n)) return 0;
    id = n;
    return resultado;
}

bool Vehiculos(Carga carga, const Variant& seleccion, bool aceptado, QString& id) {
    if (carga == Carga::Vacia || ninguna(seleccion)) return false;
    // aceptado counts only for a list that was shown; a row taken without a window needs no
    // acceptance.
    if (carga == Carga::Mostrar && !aceptado) return false;
    id = seleccion.toString();
    return true;
}

int16_t AccionIntro(bool servicio) {
    return servicio ? 2 : 1;
}

int16_t AccionDarSalida(const Variant& seleccion) {
    return ninguna(seleccion) ? 0 : 1;
}

} // namespace ResultadoLista
