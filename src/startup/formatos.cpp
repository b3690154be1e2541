/*
 * Turns variants into grouped decimal text. Every formatter passes through numero, which reads the
 * value and says whether it counts as a number. Those for weight, price and amount take their
 * decimals from General() at each call, so a changed setting shows in the next text.
 */
#include "startup/formatos.h"

#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "startup/general.h"

#include <cmath>

using trebuc::Variant;

namespace {

bool numero(const Variant& valor, double& v) {
    v = 0;
    if (valor.isEmpty()) return true;
    bool ok = false;
    if (valor.isNumeric()) {
        v = valor.toDouble();
        ok = true;
    } else if (valor.type() == Variant::Type::String) {
        v = trebuc::Vb::textoANumero(valor.toString(), &ok);
    }
    // Infinity and NaN are refused here, so they are shown like any text that is not a number.
    return ok && std::isfinite(v);
}

} // namespace

bool EsNumerico(const Variant& valor) {
    double v = 0;
    return numero(valor, v);
}

QString FormatoConDecimales(const Variant& valor, int16_t decimales) {
    double v = 0;
    if (!numero(valor, v)) return QStringLiteral("0");
    return trebuc::Vb::Format(Variant(v), MascaraDecimales(decimales));
}

QString MascaraDecimales(int16_t decimales) {
    QString m = QStringLiteral("#,###,##0");
    // Two decimals give "#,###,##0.00"; zero or a negative count adds no decimal point.
    if (decimales > 0) m += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return m;
}

QString MascaraPeso() {
    return MascaraDecimales(General().DecimalesPeso);
}

QString FormatoPeso(const Variant& valor) {
    return FormatoConDecimales(valor, General().DecimalesPeso);
}

QString FormatoPrecio(const Variant& valor) {
    return FormatoConDecimales(valor, General().DecimalesPrecio);
}

QString FormatoImporte(const Variant& valor) {
    return FormatoConDecimales(valor, General().DecimalesImporte);
}

QString FormatoPrecioNoCero(const Variant& valor) {
    double v = 0;
    // The test looks at the unrounded value: 0.001 under two decimals still gives a text of zeros,
    // not "".
    if (!numero(valor, v) || v == 0) return QString();
    return FormatoConDecimales(valor, General().DecimalesPrecio);
}
