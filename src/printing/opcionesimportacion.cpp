/*
 * Converts the import layout between its stored numbers and the texts typed in the window.
 * EntradasDe fills the boxes, EntradasValidas decides whether they can be accepted, and FormatoDe
 * builds the layout. FormatoDe does not check: text that is no number becomes 0, so validation has
 * to come first.
 */
#include "printing/opcionesimportacion.h"

#include <optional>

namespace {

// A whole number of digits, blanks around it allowed, from 0 to 32767.
std::optional<int16_t> numero(const QString& texto) {
    const QString t = texto.trimmed();
    // Five digits at most keep v within 99999, far from overflowing int. Leading zeros count, so
    // "000001" is refused.
    if (t.isEmpty() || t.size() > 5) return std::nullopt;
    int v = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v > 32767) return std::nullopt;
    return static_cast<int16_t>(v);
}

bool valida(const EntradaColumna& c) {
    const auto p = numero(c.Posicion);
    const auto l = numero(c.Longitud);
    // numero accepts 0, but a used column needs at least 1 for both numbers.
    return p && l && *p >= 1 && *l >= 1;
}

} // namespace

// The other functions walk this array by index and treat 0 and 1 as mandatory, so code and name
// must stay first.
std::array<CfgColumnaTexto CfgImportarTexto::*, EntradasImportacion::kColumnas> ColumnasImportacion() {
    return {&CfgImportarTexto::Codigo,     &CfgImportarTexto::Nombre,     &CfgImportarTexto::Direccion1,
            &CfgImportarTexto::Direccion2, &CfgImportarTexto::Direccion3, &CfgImportarTexto::Direccion4,
            &CfgImportarTexto::NIF};
}

EntradasImportacion EntradasDe(const CfgImportarTexto& formato) {
    EntradasImportacion e;
    e.Extension = formato.Extension;
    const auto columnas = ColumnasImportacion();
    for (int i = 0; i < EntradasImportacion::kColumnas; ++i) {
        const CfgColumnaTexto& c = formato.*columnas[i];
        e.Columnas[i] = {i < 2 || c.Usada, QString::number(c.Posicion), QString::number(c.Longitud)};
    }
    return e;
}

bool EntradasValidas(const EntradasImportacion& e) {
    for (int i = 0; i < EntradasImportacion::kColumnas; ++i) {
        const EntradaColumna& c = e.Columnas[i];
        // An unticked column is not looked at, so nonsense in its boxes does not block the window.
        if ((i < 2 || c.Usada) && !valida(c)) return false;
    }
    return true;
}

CfgImportarTexto FormatoDe(const EntradasImportacion& e) {
    CfgImportarTexto f;
    f.Extension = e.Extension;
    const auto columnas = ColumnasImportacion();
    for (int i = 0; i < EntradasImportacion::kColumnas; ++i) {
        const EntradaColumna& c = e.Columnas[i];
        f.*columnas[i] = {i < 2 || c.Usada, numero(c.Posicion).value_or(0), numero(c.Longitud).value_or(0)};
    }
    return f;
}
