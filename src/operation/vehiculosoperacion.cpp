// Operations prepared for a vehicle found by its code or its plate.

#include "operation/nucleooperativa.h"

int16_t NucleoOperativa::OperarVehiculo(dao::Recordset& rs, trebuc::Variant& lista, int16_t ptf) {
    (void)rs;
    (void)lista;
    (void)ptf;
    return 0;
}

int16_t NucleoOperativa::OperarMatricula(const QString& matricula) {
    (void)matricula;
    return 0;
}
