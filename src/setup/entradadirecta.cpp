/*
 * Converts direct-entry parameters between the settings and text rows: Cargar builds a row, Leer
 * turns one back into parameters, and Guardar does so for the rows marked visible.
 */
#include "setup/entradadirecta.h"

#include "compat/trebuc/utilidades.h"
#include "startup/general.h"
#include "startup/palabrauso.h"

#include <cmath>

namespace EntradaDirecta {

Fila Cargar(const ConfigGeneral& g, int i) {
    Fila f;
    const auto n = static_cast<size_t>(i);
    f.visible = (g.UsoAuxiliar[n] & UsoActivo) != 0;
    if (!f.visible) return f;
    const CfgEntradaDirecta& d = g.UsoDirecto[n];
    f.nombre = g.NombreAuxPlural[n];
    f.alineacion = d.Alineacion == 1 ? 1 : 0;
    f.longitud = d.Longitud == 0 ? QString() : QString::number(d.Longitud);
    f.formatos = UnirFormatos(d.Formatos);
    return f;
}

QString UnirFormatos(const std::optional<QStringList>& formatos) {
    return formatos ? formatos->join('|') : QString();
}

std::optional<QStringList> PartirFormatos(const QString& texto) {
    if (texto.isEmpty()) return std::nullopt;
    QStringList lista;
    QString resto = texto;
    // CortaHasta takes its piece off the front of resto, so the loop ends when the text is used
    // up: "A||B" gives "A", "" and "B".
    while (!resto.isEmpty())
        lista.append(Utilidades::CortaHasta(resto, QStringLiteral("|")));
    return lista;
}

CfgEntradaDirecta Leer(const Fila& f) {
    CfgEntradaDirecta d;
    d.Alineacion = static_cast<int16_t>(f.alineacion == 1 ? 1 : 0);
    bool ok = false;
    const double n = f.longitud.trimmed().toDouble(&ok);
    // Text that is no number stores 0, and a decimal is rounded: "2.5" gives 3.
    d.Longitud = ok ? static_cast<int16_t>(std::lround(n)) : int16_t(0);
    d.Formatos = PartirFormatos(f.formatos);
    return d;
}

void Guardar(ConfigGeneral& g, const Fila (&filas)[7]) {
    // Rows share the numbers of the references, so place 0 of the array is not read.
    for (size_t i = 1; i <= 6; ++i)
        if (filas[i].visible) g.UsoDirecto[i] = Leer(filas[i]);
}

} // namespace EntradaDirecta
