/*
 * Recomputes the amount boxes from the texts held in the screen model, and registers the field
 * reactions that set this off.
 */
#include "operation/importespantalla.h"

#include "operation/valornumerico.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

using trebuc::Variant;

void NucleoOperativa::MostrarTotal(bool ver) {
    Pantalla.setVisible(Campo::Total, ver);
}

// With price 0.10, Neto1 1000, txMerma 50, a Rendimiento above zero, a numeric Neto2, no discount
// and 21 % VAT: Neto2 becomes 950, Importe 95, Total 95 and TotalOficial 114.95.
void NucleoOperativa::CalcularImportes() {
    DatosPantalla& d = Pantalla;
    // Without a numeric price and net, or with no platform held, the amounts are blanked, so that
    // figures of an earlier weighing do not stay on screen.
    if (!TextoNumerico(d.Texto(Campo::Precio)) || !TextoNumerico(d.Texto(Campo::Neto1)) ||
        PlataformaEnOperacion < 0) {
        for (Campo c : {Campo::Importe, Campo::Total, Campo::TotalOficial})
            d.setTexto(c, QString());
        d.setTexto(Campo::Descuento, QStringLiteral(" %"));
        MostrarTotal(false);
        return;
    }
    double n = ValorNumerico(d.Texto(Campo::Neto1));
    if (General().Rendimiento > 0 && TextoNumerico(d.Texto(Campo::Neto2)) &&
        TextoNumerico(d.Texto(Campo::txMerma))) {
        n -= ValorNumerico(d.Texto(Campo::txMerma));
        d.setTexto(Campo::Neto2, FormatoPeso(Variant(n)));
    }
    double a = ValorNumerico(d.Texto(Campo::Precio)) * n;
    d.setTexto(Campo::Importe, FormatoImporte(Variant(a)));
    // the discount box keeps what was typed
    QString descuento = d.Texto(Campo::Descuento);
    double v = 0;
    // Total and VAT below start from a as the discount leaves it.
    AplicarDescuento(a, descuento, v);
    d.setTexto(Campo::Total, FormatoImporte(Variant(a)));
    if (TextoNumerico(d.Texto(Campo::lbPcIVA))) {
        const double r = ValorNumerico(d.Texto(Campo::lbPcIVA));
        d.setTexto(Campo::TotalOficial, FormatoImporte(Variant((r / 100 + 1) * a)));
        MostrarTotal(true);
    } else {
        // Without a VAT rate both totals are equal, so the separate Total box is hidden.
        d.setTexto(Campo::TotalOficial, d.Texto(Campo::Total));
        MostrarTotal(false);
    }
}

void NucleoOperativa::ReaccionesImportes() {
    Pantalla.AlCambiar(Campo::Precio, [this] { CalcularImportes(); });
    Pantalla.AlCambiar(Campo::Descuento, [this] { CalcularImportes(); });
    Pantalla.AlCambiar(Campo::Pes, [this] {
        if (ModoSalida) CalcularImportes();
    });
}
