#pragma once
// The kill tests' checks, run by the parent on the folder a killed station left.
#include "compat/dao/dao.h"

#include <QMap>
#include <QString>

namespace matar {

struct Cifras {
    int filas = 0;             // weighing rows stored
    int salidasEnteras = 0;    // vehicles gone out in one row holding their whole net
    int salidasRepartidas = 0; // vehicles gone out whose last split wrote two or more shares
    int netosCuadrados = 0;    // vehicles whose rows and pending weight add up to their net
    int muertesEnTransaccion = 0;
    int muertesEnArranque = 0;
    int filasDeshechas = 0;     // rows of a transaction cut by a kill, found rolled back
    QMap<QString, int> caminos; // the paths the station noted as taken (P lines), by name
};

// Right after a kill, before anything starts again: every row the child added in the
// transaction it was killed in is gone once the engine opens the file. Reads the journal from
// desde on (moved past what it read). The rule broken, empty when none; pendientes gets the
// outbox's rows.
QString ComprobarTrasMuerte(const QString& carpeta, qint64& desde, Cifras& cifras, int& pendientes);

// After a start that recovered (outbox delivered, compaction done): every journalled row stored
// once, every transit whole, every net accounted for in rows plus what its transit keeps pending,
// every share the net the split editor gave it and every share of a vehicle's last split stored
// once it is out, every amount its row's net's and the shares' amounts their load's, no number
// given twice, one export line per row and nothing left in the outbox. The rule
// broken, empty when all hold.
QString Comprobar(dao::Database& db, const QString& carpeta, bool numeroPorMedia, Cifras& cifras);

} // namespace matar
