#include "printing/wordmerge.h"

bool WordMerge::NuevoDocumento(const QString& NomDoc, const QString& plantilla) {
    Q_UNUSED(NomDoc);
    Q_UNUSED(plantilla);
    return false;
}
