/*
 * Shows one auxiliary reference at a time in a code and name browse form, with the reference
 * number choosing its table, captions, viewer kind and report. Mostrar keeps the single window in
 * g_unica and replaces it when another reference is asked for. RegistrarAuxiliares connects the
 * portal, the editor factory and the names dialog; it has to run before a window is built, because
 * the base form enables its buttons from the registered factories.
 */
#include "masterdata/forms/brwaux.h"

#include "masterdata/definicioneslistas.h"
#include "masterdata/forms/edinomref.h"
#include "masterdata/forms/editaux.h"
#include "masterdata/forms/fabricahijos.h"
#include "setup/abridoresopciones.h"
#include "setup/abridoresportal.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

namespace {

QPointer<BrwAux> g_unica;

bool valido(int16_t ix) {
    return ix >= 1 && ix <= 6;
}

BrwMaestro::Reglas reglas(int16_t ix) {
    BrwMaestro::Reglas r;
    // Kinds 1 to 4 belong to the master tables, so references 1 to 6 become 5 to 10; reference 2
    // gives kind 6 and LSTREF6.RPT.
    r.tipoVisor = static_cast<int16_t>(ix + 4);
    r.unaLista = true;
    r.pasoHijos = 16;
    r.listado = QStringLiteral("LSTREF%1.RPT").arg(ix + 4);
    r.grupoListado = QStringLiteral("LstRefxRPT");
    return r;
}

} // namespace

BrwAux::BrwAux(int16_t ix_, QWidget* dueno)
    : BrwCodigoNombre(QStringLiteral("BrwAux"), DefinicionAuxiliar(ix_), reglas(ix_), {240, 241}, dueno),
      ix(ix_) {
    // The check guards the index into the names. The base constructor has already run Cargar, so
    // the title is in place for the replacement.
    if (valido(ix)) setWindowTitle(windowTitle().replace(QLatin1String("@P"), General().NombreAuxPlural[ix]));
}

BrwAux* BrwAux::Instancia() {
    return g_unica;
}

BrwAux* BrwAux::Mostrar(QWidget* portal, int16_t ix) {
    // there is no table of such a reference
    if (!valido(ix)) return nullptr;
    if (g_unica && g_unica->ix != ix) {
        g_unica->close();
        // A window with WA_DeleteOnClose is deleted later, not inside close(), so the pointer must
        // be cleared by hand or the old window would be taken for the new one.
        g_unica = nullptr;
    }
    return MostrarBrowse(g_unica, portal, ix);
}

QList<QueryModel::Column> BrwAux::Columnas(const QStringList& campos, QList<int>& anchos) const {
    QList<QueryModel::Column> c = BrwCodigoNombre::Columnas(campos, anchos);
    // The base supplies the code column first and the name column second; their captions alone are
    // replaced.
    c[0].title = TextoReferenciaAuxiliar(240, ix);
    c[1].title = TextoReferenciaAuxiliar(241, ix);
    return c;
}

PeticionInforme BrwAux::PeticionListar() const {
    return PeticionListadoAuxiliar(ix);
}

void RegistrarAuxiliares() {
    AbridoresPortal::Registro().Auxiliares = [](QWidget* amo, int16_t ix) { BrwAux::Mostrar(amo, ix); };
    FabricasHijos::Registro().editores.insert(QStringLiteral("BrwAux"),
                                              [](QWidget* dueno, AmoHijos& amo) -> EditorHijo* {
                                                  // The factory receives the general owner type, so
                                                  // the reference number is recovered by a cast;
                                                  // another kind of owner gives 0.
                                                  const auto* b = dynamic_cast<BrwAux*>(&amo);
                                                  return new EditAux(b ? b->ix : int16_t(0), dueno, amo);
                                              });
    AbridoresOpciones::Registro().NombresAuxiliares = EdiNomRef::Mostrar;
}
