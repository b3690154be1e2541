/*
 * Checks a weighing against the screen's fields and the general settings, both before an operation
 * starts and while an exit's weight is being judged. The start check runs in a fixed order and
 * returns the first failure, so later checks can count on the earlier ones having passed. The
 * weight checks first settle whether the live weight is the gross, then derive net and gross from
 * it and the entry weight. The core's steps at the end build a new checker for each call, so it
 * follows the current screen, database and exit mode.
 */
#include "operation/datosobligatorios.h"

#include "compat/dao/jetcollation.h"
#include "data/basedatos.h"
#include "operation/nucleooperativa.h"
#include "operation/valornumerico.h"
#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

using trebuc::Variant;

namespace {

// Text n with "@" standing for auxiliary reference i's singular name.
QString textoAuxiliar(int n, int i) {
    // i goes in unshifted, so the array is read at 1 to 6, the same numbering txAux and lbAux
    // take.
    return Literal::ObtenerTexto(n).replace(QLatin1Char('@'),
                                            General().NombreAuxSingular[static_cast<size_t>(i)]);
}

bool esNumero(const QString& texto) {
    return EsNumerico(Variant(texto));
}

} // namespace

DatosObligatorios::DatosObligatorios(const DatosPantalla& pantalla, const dao::Database& db, bool modoSalida)
    : m_pantalla(pantalla), m_db(db), m_modoSalida(modoSalida) {}

bool DatosObligatorios::UsoObligatorio(bool entrada, int16_t uso) {
    // Being in use is a condition of its own: 9 (1 + 8) is obligatory on an entry only, 25 (1 + 8
    // + 16) on both, and 8 alone on neither.
    return (uso & EnUso) && (uso & (entrada ? ObligatorioEntrada : ObligatorioSalida));
}

DatosObligatorios::Rechazo DatosObligatorios::ComprobarObligatorios(bool entrada) const {
    const ConfigGeneral& g = General();
    const DatosPantalla& d = m_pantalla;
    QString normalizada, compacta;

    if (UsoObligatorio(entrada, g.UsoMatricula)) {
        // Only the verdict counts here; the two forms of the plate are thrown away, and
        // matriculaEnTransito works out the compact one again.
        if (!AnalizarMatricula(Variant(d.Texto(Campo::Matri)), normalizada, compacta))
            return {Literal::ObtenerTexto(14), Campo::Matri};
        // The trailer has no use word of its own: it is checked under the plate's, and an empty
        // one never stops the operation.
        if (!d.Vacio(Campo::txRemq) &&
            !AnalizarMatricula(Variant(d.Texto(Campo::txRemq)), normalizada, compacta))
            return {Literal::ObtenerTexto(14), Campo::txRemq};
    }
    // The test is on the name caption while the focus goes to the code box, so a typed code whose
    // caption stayed empty counts as missing.
    const struct {
        int16_t uso;
        Campo etiqueta, foco;
        int texto;
    } referencias[] = {{g.UsoCliente, Campo::LbCli, Campo::cdCli, 15},
                       {g.UsoProveedor, Campo::LbPrv, Campo::CdPrv, 16},
                       {g.UsoProducto, Campo::LbPrd, Campo::CdPrd, 17},
                       {g.UsoTransportista, Campo::LbTrp, Campo::CdTrp, 18}};
    for (const auto& r : referencias)
        if (UsoObligatorio(entrada, r.uso) && d.Vacio(r.etiqueta))
            return {Literal::ObtenerTexto(r.texto), r.foco};
    for (int i = 1; i <= 6; ++i)
        if (UsoObligatorio(entrada, g.UsoAuxiliar[static_cast<size_t>(i)]) &&
            d.Vacio(DatosPantalla::lbAux(i)))
            return {textoAuxiliar(19, i), DatosPantalla::txAux(i)};
    if (UsoObligatorio(entrada, g.Valorar) && !esNumero(d.Texto(Campo::Precio)))
        return {Literal::ObtenerTexto(21), Campo::Precio};
    if (UsoObligatorio(entrada, g.Rendimiento) && !esNumero(d.Texto(Campo::txMerma)))
        return {Literal::ObtenerTexto(215), Campo::txMerma};

    if (entrada) {
        QString error;
        // A false result means either no such transit or a search that failed; only the error text
        // tells them apart, so it has to be tested before going on.
        if (matriculaEnTransito(error)) return {Literal::ObtenerTexto(22), std::nullopt};
        // the operation must not start on a transit table it could not search
        if (!error.isEmpty()) return {error, std::nullopt};
    } else if (g.Medianeria == 1 && d.Vacio(Campo::LbCli)) {
        // This setting asks for the name whatever the use words say, and the refusal carries no
        // field, so the focus stays where it is.
        return {Literal::ObtenerTexto(15), std::nullopt};
    } else if (g.Medianeria == 2 && d.Vacio(Campo::LbPrv)) {
        return {Literal::ObtenerTexto(16), std::nullopt};
    }

    // Patterns are checked for entries and exits alike, whether or not the reference is
    // obligatory.
    for (int i = 1; i <= 6; ++i)
        if (!FormatoAuxiliarValido(i)) return {textoAuxiliar(279, i), DatosPantalla::txAux(i)};
    return {};
}

bool DatosObligatorios::matriculaEnTransito(QString& error) const {
    QString normalizada, compacta;
    // an empty or unreadable plate has no compact form: no transit holds it
    if (!AnalizarMatricula(Variant(m_pantalla.Texto(Campo::Matri)), normalizada, compacta) ||
        compacta.isEmpty())
        return false;
    try {
        // Index and Seek need a table-type recordset, and the index has to be chosen before the
        // Seek.
        dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("TRANSITO"), dao::dbOpenTable);
        rs.setIndex(QStringLiteral("MATRIC"));
        rs.Seek(QStringLiteral("="), Variant(compacta));
        const bool hallada = !rs.NoMatch();
        rs.Close();
        return hallada;
    } catch (const trebuc::VbError& e) {
        // Only a DaoError carries a description; any other error falls back to its what() text.
        const auto* dao = dynamic_cast<const dao::DaoError*>(&e);
        error = TextoErrorBaseDatos(e.numero, dao ? dao->Description() : QString::fromStdString(e.what()));
        return false;
    }
}

bool DatosObligatorios::FormatoAuxiliarValido(int i) const {
    // Must come before the arrays are indexed; a number outside 1 to 6 has nothing to fit and
    // passes.
    if (i < 1 || i > 6) return true;
    const ConfigGeneral& g = General();
    const auto ix = static_cast<size_t>(i);
    const std::optional<QStringList>& formatos = g.UsoDirecto[ix].Formatos;
    if (!(g.UsoAuxiliar[ix] & EntradaDirecta) || !formatos || formatos->isEmpty()) return true;
    // The caption's text is matched, not the box's. An empty value is matched too, so it passes
    // only if some pattern accepts an empty text.
    const QString& valor = m_pantalla.Texto(DatosPantalla::lbAux(i));
    for (const QString& patron : *formatos)
        if (dao::JetCollation::likeBinary(valor, patron)) return true;
    return false;
}

bool DatosObligatorios::pesoVivoEsBruto() const {
    // a transit that recorded its entry's side says it; otherwise the scene does
    if (!m_pantalla.BtoEntTransito.isNull()) return m_pantalla.TaraEnEntrada;
    // A truck that was loaded on the entry side is weighed empty now, so the live weight is then
    // the tare.
    return !m_pantalla.EntradaCargada;
}

double DatosObligatorios::BrutoDe(double peso) const {
    // When the live weight is the tare, the gross is the entry weight and peso plays no part.
    return pesoVivoEsBruto() ? peso : ValorNumerico(m_pantalla.Texto(Campo::Peso_E));
}

// With an entry of 12000 and a live weight of 30000 the net is 18000 if the live weight is the
// gross, and -18000 if it is the tare. The sign is kept because NetoNegativo relies on it.
double DatosObligatorios::NetoDe(double peso) const {
    const double entrada = ValorNumerico(m_pantalla.Texto(Campo::Peso_E));
    return pesoVivoEsBruto() ? peso - entrada : entrada - peso;
}

bool DatosObligatorios::NetoNegativo(double peso) const {
    return m_modoSalida && NetoDe(peso) < 0;
}

namespace {

// Limits with a maximum of 0, or below the minimum, are off; the limits themselves pass.
bool fueraDeCotas(double valor, float minimo, float maximo) {
    if (maximo == 0 || maximo < minimo) return false;
    // The value is narrowed to the limits' own type so that an equal one passes: 0.1 as a double
    // is below 0.1f and would fail a minimum of 0.1.
    const auto v = static_cast<float>(valor);
    return v < minimo || v > maximo;
}

} // namespace

bool DatosObligatorios::NetoFueraDeCotas(double peso) const {
    return m_modoSalida && fueraDeCotas(NetoDe(peso), General().NetoMinimo, General().NetoMaximo);
}

bool DatosObligatorios::BrutoFueraDeCotas(double peso) const {
    return m_modoSalida && fueraDeCotas(BrutoDe(peso), General().BrutoMinimo, General().BrutoMaximo);
}

// ---- the core's steps ----------------------------------------------------------------------------

DatosObligatorios NucleoOperativa::Obligatorios() const {
    return DatosObligatorios(Pantalla, Almacen.Base(), ModoSalida);
}

QString NucleoOperativa::ComprobarObligatorios(bool entrada) {
    const DatosObligatorios::Rechazo r = Obligatorios().ComprobarObligatorios(entrada);
    if (r.foco) {
        // Each field a refusal can name lies in the ring, so the place is never -1. The model and
        // the view are both given it, to keep them in step.
        Pantalla.PosicionFoco = DatosPantalla::PosicionAnillo(*r.foco);
        m_vista.EnfocarCampo(Pantalla.PosicionFoco);
    }
    return r.texto;
}

bool NucleoOperativa::NetoNegativo(double w) {
    return Obligatorios().NetoNegativo(w);
}

bool NucleoOperativa::NetoFueraDeCotas(double w) {
    return Obligatorios().NetoFueraDeCotas(w);
}

bool NucleoOperativa::BrutoFueraDeCotas(double w) {
    return Obligatorios().BrutoFueraDeCotas(w);
}
