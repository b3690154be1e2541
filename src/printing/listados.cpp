/*
 * Holds the logic behind a report's options form, apart from any widget. FormulasListado turns the
 * chosen dates, code ranges and groupings into "name=value" texts, and PeticionListadoGeneral adds
 * the report file, the database and the catalogue's text formulas to make a complete request.
 * AgrupacionListado keeps the two grouping levels from using the same option, and MoverCaja works
 * out which code box a key leads to.
 */
#include "printing/listados.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"

#include <limits>

namespace {

constexpr int kFilas = 4;

QString fecha(bool marcada, const QDate& d) {
    if (!marcada || !d.isValid()) return QStringLiteral("Date(0, 0, 0)");
    return QStringLiteral("Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
}

// An empty box is 0; the number rounded to a whole one.
QString codigo(const QString& texto) {
    // Text that is not a number counts as 0, like an empty box. Halves round to even, so "12.5"
    // gives 12 and "13.5" gives 14.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok) return QStringLiteral("0");
    // The clamp must come before the cast, since converting a double outside the int32_t range is
    // undefined behaviour.
    const double r = std::clamp(trebuc::Vb::roundHalfEven(v), double(std::numeric_limits<int32_t>::min()),
                                double(std::numeric_limits<int32_t>::max()));
    return Utilidades::LargoATexto(static_cast<int32_t>(r)).trimmed();
}

} // namespace

// Option 0 has key 12, options 1 to 10 are their own key, and anything else, such as the -1 of a
// level with no choice, gives 0.
int ClaveAgrupacion(int opcion) {
    if (opcion == 0) return 12;
    if (opcion >= 1 && opcion <= 10) return opcion;
    return 0;
}

QStringList FormulasListado(const OpcionesListado& o, int16_t decimalesPrecio, int16_t decimalesImporte) {
    QStringList f;
    f << QStringLiteral("dpr=") + QString::number(decimalesPrecio);
    f << QStringLiteral("dim=") + QString::number(decimalesImporte);
    f << QStringLiteral("FchDd= ") + fecha(o.chkDd, o.FchDd);
    f << QStringLiteral("FchHt= ") + fecha(o.chkHt, o.FchHt);
    // The null entry lets the names share the index of txDd and txHt, whose rows are read from 1.
    const char* nombres[] = {nullptr, "Cli", "Prv", "Prd", "Trp"};
    for (int i = 1; i <= kFilas; ++i) {
        f << QString::fromLatin1(nombres[i]) + QStringLiteral("Dd= ") + codigo(o.txDd[i]);
        f << QString::fromLatin1(nombres[i]) + QStringLiteral("Ht= ") + codigo(o.txHt[i]);
    }
    f << QStringLiteral("EntoSal=") + QString::number(o.EoS);
    f << QStringLiteral("kyG1=") + QString::number(ClaveAgrupacion(o.Agrup1));
    f << QStringLiteral("kyG2=") + QString::number(ClaveAgrupacion(o.Agrup2));
    return f;
}

PeticionInforme PeticionListadoGeneral(const OpcionesListado& o) {
    PeticionInforme p;
    p.fichero = RutaPrograma(QStringLiteral("GENERAL.RPT"));
    p.datos = General().BaseDatos;
    p.formulas = FormulasListado(o, General().DecimalesPrecio, General().DecimalesImporte);
    for (const FormulaInforme& f : Literal::AplicarFormulasInforme(QStringLiteral("GeneralRPT"), 15))
        p.formulas << f.formula();
    p.destino = 0;
    p.accion = 1;
    return p;
}

// Works as a toggle: pressing the chosen option again leaves the level at -1 and hides the second
// one.
void AgrupacionListado::PulsarNivel1(int opcion) {
    if (opcion == m_nivel1) {
        // the second level's choice stays, hidden
        m_nivel1 = -1;
        m_nivel2Visible = false;
        return;
    }
    m_nivel1 = opcion;
    m_nivel2Visible = true;
    m_deshabilitada = opcion;
    // A second level already set to this option is cleared, so that one option never groups twice;
    // any other choice there is kept.
    if (m_nivel2 == opcion) m_nivel2 = -1;
}

void AgrupacionListado::PulsarNivel2(int opcion) {
    // Leaving before the toggle means a disabled option neither sets nor clears the choice.
    if (!Nivel2Habilitada(opcion)) return;
    m_nivel2 = opcion == m_nivel2 ? -1 : opcion;
}

// Rows run from 1 to 4 and wrap both ways. Intro goes from the lower box to the upper one of its
// row, then to the lower box of the next, so row 4 leads back to row 1. Left and right change box
// only when the cursor is at the edge of the text; otherwise nullopt says that the focus does not
// move.
std::optional<CajaCodigo> MoverCaja(CajaCodigo caja, TeclaCaja tecla, int cursor, int largo) {
    const auto siguiente = [](int fila) { return fila % kFilas + 1; };
    const auto anterior = [](int fila) { return fila == 1 ? kFilas : fila - 1; };
    switch (tecla) {
    case TeclaCaja::Intro:
        if (!caja.superior) return CajaCodigo{caja.fila, true};
        return CajaCodigo{siguiente(caja.fila), false};
    case TeclaCaja::Arriba:
        return CajaCodigo{anterior(caja.fila), caja.superior};
    case TeclaCaja::Abajo:
        return CajaCodigo{siguiente(caja.fila), caja.superior};
    case TeclaCaja::Derecha:
        if (!caja.superior && cursor >= largo) return CajaCodigo{caja.fila, true};
        return std::nullopt;
    case TeclaCaja::Izquierda:
        if (caja.superior && cursor <= 0) return CajaCodigo{caja.fila, false};
        return std::nullopt;
    }
    return std::nullopt;
}
