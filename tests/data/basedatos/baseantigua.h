#pragma once
// A database of the older layout, as the upgrade finds it in older installations: the
// master tables of today, but TRANSITO, VEHICU, PRODUC and the weighings tables without the
// columns the upgrade adds (BtoEnt of TRANSITO still a yes/no flag, the older price columns
// of PRODUC, weighings with their total in Dinero and no amounts), no PrecioCliente, an older
// QTRANS, and a few rows in each.
#include <QString>

void CrearBaseAntigua(const QString& ruta);

// What CrearBaseAntigua puts in: the weighings of PESADA and PESADA01 with their old totals.
struct PesadaAntigua {
    const char* tabla;
    int numpes;
    double dinero; // < 0: no value
};
extern const PesadaAntigua kPesadasAntiguas[];
extern const int kNumPesadasAntiguas;
