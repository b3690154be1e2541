/*
 * Supplies field names, number formats and separators to the mask code. The constructor makes sure
 * the text catalogue is loaded before copying the names, and the format methods apply the decimals
 * currently set. SeparadoresMascara swaps the program-wide separators for the length of a scope.
 */
#include "printing/serviciosmascara.h"

#include "startup/catalogotextos.h"
#include "startup/formatos.h"

#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"

ServiciosMascara::ServiciosMascara() {
    // the names come from the catalogue; a program that has not loaded it yet gets the built-in texts
    if (Literal::ObtenerTexto(0, "campoLargo").isEmpty()) Literal::CargarTextosBase();
    // Appended in code order, so the list index is the field code.
    for (int n = 0; n < kCamposTicket; ++n) {
        campoLargo << Literal::ObtenerTexto(n, "campoLargo");
        campoMnemo << Literal::ObtenerTexto(n, "campoMnemo");
    }
}

QString ServiciosMascara::MascaraPeso() const { return MascaraDecimales(DecimalesPeso); }

QString ServiciosMascara::FormatoPeso(const trebuc::Variant& valor) const {
    return FormatoConDecimales(valor, DecimalesPeso);
}

QString ServiciosMascara::FormatoPrecio(const trebuc::Variant& valor) const {
    return FormatoConDecimales(valor, DecimalesPrecio);
}

QString ServiciosMascara::FormatoImporte(const trebuc::Variant& valor) const {
    return FormatoConDecimales(valor, DecimalesImporte);
}

// The previous separators are saved in the initialiser list, before the body replaces them. A null
// setting passes the saved one back and so changes nothing.
SeparadoresMascara::SeparadoresMascara(const ServiciosMascara& s)
    : m_decimal(trebuc::Vb::separadorDecimal()), m_miles(trebuc::Vb::separadorMiles()) {
    trebuc::Vb::setSeparadores(s.SeparadorDecimal.isNull() ? m_decimal : s.SeparadorDecimal,
                               s.SeparadorMiles.isNull() ? m_miles : s.SeparadorMiles);
}

// Nested objects must end in reverse order, as locals do, or an inner setting would be left in
// force.
SeparadoresMascara::~SeparadoresMascara() { trebuc::Vb::setSeparadores(m_decimal, m_miles); }
