#include "masterdata/listadomaestro.h"

#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

PeticionInforme PeticionListado(const QString& rpt, const QString& grupo) {
    PeticionInforme p;
    p.fichero = RutaPrograma(rpt);
    p.datos = General().BaseDatos;
    const QList<FormulaInforme> f = Literal::AplicarFormulasInforme(grupo, 0);
    for (const FormulaInforme& x : f)
        p.formulas << x.formula();
    return p;
}

EjecutorInformes& EjecutorInformesActual() {
    static EjecutorInformes e;
    return e;
}
