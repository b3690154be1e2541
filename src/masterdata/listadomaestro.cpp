/*
 * Builds the requests that print a master table through a report template, and holds the one
 * function object that runs them.
 */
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

PeticionInforme PeticionListadoAuxiliar(int16_t ix) {
    const QString grupo = QStringLiteral("LstRefxRPT");
    PeticionInforme p = PeticionListado(QStringLiteral("LSTREF%1.RPT").arg(ix + 4), grupo);
    QString titulo = Literal::ObtenerTexto(1, grupo);
    // For ix 2 the template is LSTREF6.RPT and the @ in the title becomes NombreAuxPlural[2]; an
    // ix outside 1 to 6 leaves the @ in place.
    if (ix >= 1 && ix <= 6) titulo.replace(QLatin1Char('@'), General().NombreAuxPlural[ix]);
    // a quote in the name is doubled so the formula stays one string
    titulo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString formula = QStringLiteral("TXT01= \"%1\"").arg(titulo);
    if (p.formulas.size() > 1)
        p.formulas[1] = formula;
    else
        p.formulas << formula;
    return p;
}

EjecutorInformes& EjecutorInformesActual() {
    // Starts as an empty function and is handed out by reference, so a caller registers by
    // assigning to it.
    static EjecutorInformes e;
    return e;
}
