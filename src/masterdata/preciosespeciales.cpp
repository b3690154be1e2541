/*
 * Holds one customer's prices while they are edited and turns them back into the set to store.
 * Cargar fills m_filas, Escribir and Dejar change the text of single rows, and Guardar sends what
 * Pares makes of them all. Cargar must have succeeded first, because Guardar writes under the
 * customer code kept there.
 */
#include "masterdata/preciosespeciales.h"

#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"
#include "masterdata/edicionregistro.h"
#include "startup/formatos.h"

#include <Qt>

using trebuc::Variant;
using trebuc::VariantList;

bool PreciosEspeciales::Cargar(SvrDat& servicio, int32_t cliente) {
    m_filas.clear();
    const QString nombre = Utilidades::TextoDe(servicio.ServicioNombre(1, Variant(cliente)));
    if (nombre.isEmpty()) return false;
    m_cliente = cliente;
    m_nombre = nombre;
    const Variant lista = servicio.getPreciosCliente(cliente);
    if (!lista.isArray()) return true;
    for (const Variant& e : lista.list()) {
        const VariantList& p = e.list();
        if (p.size() < 3) continue;
        const QString texto = FormatoPrecioNoCero(p[2]);
        // The same text goes into precio and mostrado, so a freshly loaded row is not Editada.
        m_filas.append({static_cast<int32_t>(p[0].toLong()), Utilidades::TextoDe(p[1]), texto, p[2], texto});
    }
    return true;
}

namespace {

// A typed price as the cells show prices, so that what is stored is what the operator sees.
std::optional<double> precioTecleado(const QString& texto) {
    // Text that is no number passes through as nothing. A number is formatted and read back: if
    // the cells show two decimals, 1.5 comes back as 1.50.
    const std::optional<double> v = NumeroDeCaja(texto);
    if (!v) return v;
    return NumeroDeCaja(FormatoPrecio(Variant(*v)));
}

} // namespace

Variant PreciosEspeciales::Pares() const {
    VariantList pares;
    for (const FilaPrecio& f : m_filas) {
        // an untouched cell shows its price rounded; the price itself stays as stored
        if (!f.Editada() && f.guardado.isNumeric()) {
            pares << Variant(VariantList{Variant(f.producto), Variant(f.guardado.toDouble())});
            continue;
        }
        // A typed cell without a number gives no pair, so emptying it leaves the product out of
        // the replacing list.
        if (const std::optional<double> precio = precioTecleado(f.precio))
            pares << Variant(VariantList{Variant(f.producto), Variant(*precio)});
    }
    return Variant(pares);
}

void PreciosEspeciales::Escribir(int fila, const QString& texto) {
    if (fila < 0 || fila >= m_filas.size()) return;
    m_filas[fila].precio = texto;
    // Set even when the typed text equals the shown one: retyping a rounded price stores the
    // rounded value.
    m_filas[fila].tecleada = true;
}

void PreciosEspeciales::Dejar(int fila) {
    if (fila < 0 || fila >= m_filas.size()) return;
    FilaPrecio& f = m_filas[fila];
    // Reformatting an untouched cell could make precio differ from mostrado, and the row would
    // then count as edited.
    if (!f.Editada()) return;
    if (const std::optional<double> precio = precioTecleado(f.precio))
        f.precio = FormatoPrecio(Variant(*precio));
}

void PreciosEspeciales::Guardar(SvrDat& servicio) const {
    servicio.setPreciosCliente(m_cliente, Pares());
}

std::optional<int> PreciosEspeciales::Mover(int fila, int n, int tecla) {
    switch (tecla) {
    case Qt::Key_Up:
        // At an end the same row is returned, not nothing, so the caller still sees a move key:
        // with n = 5, down on row 4 gives 4.
        return fila > 0 ? fila - 1 : fila;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return fila < n - 1 ? fila + 1 : fila;
    default:
        return std::nullopt;
    }
}
