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
        m_filas.append(
            {static_cast<int32_t>(p[0].toLong()), Utilidades::TextoDe(p[1]), FormatoPrecioNoCero(p[2])});
    }
    return true;
}

Variant PreciosEspeciales::Pares() const {
    VariantList pares;
    for (const FilaPrecio& f : m_filas)
        if (const std::optional<double> precio = NumeroDeCaja(f.precio))
            pares << Variant(VariantList{Variant(f.producto), Variant(*precio)});
    return Variant(pares);
}

void PreciosEspeciales::Guardar(SvrDat& servicio) const {
    servicio.setPreciosCliente(m_cliente, Pares());
}

std::optional<int> PreciosEspeciales::Mover(int fila, int n, int tecla) {
    switch (tecla) {
    case Qt::Key_Up:
        return fila > 0 ? fila - 1 : fila;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return fila < n - 1 ? fila + 1 : fila;
    default:
        return std::nullopt;
    }
}
