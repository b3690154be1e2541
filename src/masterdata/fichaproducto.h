#pragma once
// The boxes of the product editor and their row of PRODUC: code, name, price, stock, the VAT
// entry, the auxiliary description and the dosing data.
#include "masterdata/edicionregistro.h"

#include <QString>
#include <QStringList>

struct FichaProducto {
    QString Cod = QStringLiteral("000000");
    QString Nom;
    QString pre;
    QString stk;
    bool chkDosf = false;
    QString txTva;    // silo number
    QString txPesCol; // tail weight
    bool chkEnPlata = false;
    // The VAT entry: 0 none, 1 to 4 the rates; -1 no entry chosen (a stored type outside
    // them, which is stored back unchanged).
    int lstIVA = 0;
    QString txAux;
    trebuc::Variant ivaLeido; // TipoIVA as it was read

    static QStringList Columnas();
    static FichaProducto DeFila(const EdicionRegistro& e);
    ValoresColumnas AFila() const;
    int Validar() const { return ValidarCodigoNombre(Cod, Nom); }

    // The entries of the VAT list: "" and the four rates as "#0.0 %" in the locale.
    static QStringList EntradasIVA();
    // The characters the price and tail boxes take besides digits.
    static QString ExtraPrecio();
};
