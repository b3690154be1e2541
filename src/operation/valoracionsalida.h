#pragma once
// How an exit's load is valued, as the operating screen values it: the price, the discount as
// typed and the VAT rate shown, over the load's net after shrinkage. A share of a split load
// is valued on its own net: each amount of the load's first x units of weight, rounded as the
// screen shows amounts, is taken at the share's end less at its start. So every amount of a
// share is its own net's to within one unit of the last decimal, and the shares of a load add
// up to exactly what the screen shows for the whole net. An amount typed as the discount is
// shared out by weight; a percentage applies to every share alike.
#include "data/buffpes.h"

#include <QString>

struct ValoracionSalida {
    bool conPrecio = false; // the price box held a number
    double Precio = 0;
    QString Descuento; // as typed
    bool conIVA = false;
    double PcIVA = 0;
    double NetoCarga = 0; // the load's net after shrinkage

    // From the texts of the price, discount and VAT-rate boxes, for a load of neto.
    static ValoracionSalida DePantalla(const QString& precio, const QString& descuento, const QString& iva,
                                       double neto);

    // The amounts of the load's first x units as the screen shows them.
    double Importe(double x) const;
    double BaseImponible(double x) const; // after the discount
    double Dinero(double x) const;        // with VAT when there is a rate

    // The valuation of the share from desde to hasta (units of the load's net after shrinkage)
    // into bff: amount, discount, taxable base, VAT and total, each present as bff's statuses
    // say (Empty without a price), as the exit stores them.
    void ValorarMedia(BuffPes& bff, double desde, double hasta) const;
};
