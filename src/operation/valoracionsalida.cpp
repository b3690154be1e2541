/*
 * Values a load from the screen's texts, and a share of it as the difference between two
 * cumulative amounts. DePantalla reads the boxes once; Importe, BaseImponible and Dinero then give
 * the amount for the first x units, each rounded by formatting it and reading it back.
 * ValorarMedia subtracts the amount at desde from the one at hasta, so neighbouring shares use the
 * same rounded boundary and it cancels out when they are added.
 */
#include "operation/valoracionsalida.h"

#include "operation/valornumerico.h"
#include "startup/formatos.h"
#include "startup/procedimientos.h"

using trebuc::Variant;

namespace {

// An amount as the screen shows it and reads it back.
double comoSeMuestra(double x) {
    return ValorNumerico(FormatoImporte(Variant(x)));
}

} // namespace

ValoracionSalida ValoracionSalida::DePantalla(const QString& precio, const QString& descuento,
                                              const QString& iva, double neto) {
    ValoracionSalida v;
    // The flag is kept beside the value because a box without a number and a box holding 0 both
    // leave Precio at 0.
    v.conPrecio = TextoNumerico(precio);
    v.Precio = v.conPrecio ? ValorNumerico(precio) : 0;
    v.Descuento = descuento;
    v.conIVA = TextoNumerico(iva);
    v.PcIVA = v.conIVA ? ValorNumerico(iva) : 0;
    v.NetoCarga = neto;
    return v;
}

double ValoracionSalida::Importe(double x) const {
    return comoSeMuestra(Precio * x);
}

namespace {

// The unrounded amount after discount of the first x units of a load of neto.
double trasDescuento(double precio, const QString& descuento, double neto, double x) {
    double a = precio * x;
    const double antes = a;
    QString d = descuento;
    double v = 0;
    if (!AplicarDescuento(a, d, v) && v != 0) {
        // an amount off the whole load: each unit of weight bears its part
        const double parte = neto > 0 ? x / neto : 1.0;
        // Starts again from the amount before the call. With price 2, a load of 100, x = 25 and a
        // discount of 10, the part is 0.25 and the result 50 - 2.5 = 47.5.
        a = antes - v * parte;
    }
    return a;
}

} // namespace

double ValoracionSalida::BaseImponible(double x) const {
    return comoSeMuestra(trasDescuento(Precio, Descuento, NetoCarga, x));
}

double ValoracionSalida::Dinero(double x) const {
    const double a = trasDescuento(Precio, Descuento, NetoCarga, x);
    // VAT goes on the unrounded base and the result is rounded once.
    return comoSeMuestra(conIVA ? (PcIVA / 100 + 1) * a : a);
}

void ValoracionSalida::ValorarMedia(BuffPes& bff, double desde, double hasta) const {
    const bool p = conPrecio;
    const double importe = Importe(hasta) - Importe(desde);
    const double base = BaseImponible(hasta) - BaseImponible(desde);
    bff.Pre_E = bff.stpe > 0 && p ? Variant(static_cast<float>(Precio)) : Variant();
    bff.Imp_E = bff.stie > 0 && p ? Variant(static_cast<float>(importe)) : Variant();
    bff.Desct = Variant();
    bff.DesctPc = Variant();
    if (bff.stdc > 0 && p) {
        // The amount of 0 is a dummy: this call only tells a percentage from an amount and yields
        // its value.
        double a = 0, v = 0;
        QString d = Descuento;
        const bool porcentaje = AplicarDescuento(a, d, v);
        if (v != 0) {
            // the share's discount is what its amount lost, so amount less discount is its base
            if (porcentaje) {
                bff.DesctPc = Variant(static_cast<float>(v));
                bff.Desct = Variant(importe - base);
            } else {
                bff.Desct = Variant(static_cast<float>(importe - base));
            }
        }
    }
    bff.Im2_E = Variant();
    bff.IVAPc = Variant();
    bff.IVA = Variant();
    bff.Total = Variant();
    if (bff.st2e > 0 && p) {
        bff.Im2_E = Variant(static_cast<float>(base));
        if (conIVA) {
            bff.IVAPc = Variant(static_cast<float>(PcIVA));
            // Worked out from the single-precision values just stored, so it agrees with them and
            // not with the wider base.
            bff.IVA = Variant(bff.Im2_E.toDouble() * bff.IVAPc.toDouble() / 100);
        } else {
            bff.IVA = Variant(int16_t(0));
        }
        bff.Total = Variant(static_cast<float>(Dinero(hasta) - Dinero(desde)));
    }
}
