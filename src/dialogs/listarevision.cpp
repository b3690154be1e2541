/*
 * Describes the thirty columns of the revision grid and works out the grid's size and place on the
 * screen. ColumnasRevision gives titles, widths, formats and visibility from the general
 * configuration; MedirRevision adds up the visible widths and sets the form against the right and
 * bottom edges.
 */
#include "dialogs/listarevision.h"

#include "startup/catalogotextos.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/procedimientos.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kFormatoCodigo = QStringLiteral("000000;######;######");
constexpr int kBarra = 18; // a scroll bar's room
} // namespace

QList<ColumnaRevision> ColumnasRevision() {
    const ConfigGeneral& g = General();
    QList<ColumnaRevision> c(kCamposRevision);
    auto poner = [&c](int i, int texto, int ancho, const QString& formato) {
        c[i].titulo = Literal::ObtenerTexto(texto);
        c[i].ancho = ancho;
        c[i].formato = formato;
    };
    poner(0, 216, 75, kFormatoCodigo);
    poner(1, 217, 132, QString());
    poner(2, 218, 92, MascaraPeso());
    poner(3, 219, 92, MascaraPeso());
    poner(4, 220, 92, MascaraPeso());
    poner(5, 221, 110, MascaraDecimales(g.DecimalesPrecio));
    poner(6, 222, 110, MascaraDecimales(g.DecimalesImporte));
    poner(7, 223, 128, QStringLiteral("dd/mm/yyyy"));
    poner(8, 224, 75, QStringLiteral("hh:nn"));
    poner(9, 225, 75, QStringLiteral("hh:nn"));
    for (int r = 0; r < 4; ++r) {
        poner(10 + 2 * r, 226 + 2 * r, 75, kFormatoCodigo);
        poner(11 + 2 * r, 227 + 2 * r, 192, QString());
    }
    // Even indexes are codes, odd ones names, in pairs for auxiliaries 1 to 6: i = 21 gives (21 -
    // 18) / 2 + 1 = 2, the name of auxiliary 2.
    for (int i = 18; i < 30; ++i) {
        const auto aux = static_cast<int16_t>((i - 18) / 2 + 1);
        const bool codigo = i % 2 == 0;
        c[i].titulo = TextoReferenciaAuxiliar(codigo ? 234 : 235, aux);
        c[i].ancho = codigo ? 75 : 192;
        c[i].formato = codigo ? kFormatoCodigo : QString();
    }
    // Without a list no column is visible. Entries are rounded down, and those outside 0 to 29 are
    // ignored.
    if (g.PesadasVisible) {
        for (double v : *g.PesadasVisible) {
            const double i = std::floor(v);
            if (i >= 0 && i < 30) c[static_cast<int>(i)].visible = true;
        }
    }
    return c;
}

MedidasRevision MedirRevision(const QList<ColumnaRevision>& columnas, int anchoPantalla, int altoPantalla,
                              int altoFila, int altoPanel) {
    MedidasRevision m;
    int w = kBarra;
    for (const ColumnaRevision& c : columnas)
        if (c.visible) w += c.ancho;
    m.barraHorizontal = w >= anchoPantalla;
    m.anchoGrilla = m.barraHorizontal ? anchoPantalla : w;
    m.izquierdaGrilla = anchoPantalla - m.anchoGrilla;
    // Whole rows only: a 600-pixel screen, a panel of 70 and rows of 25 give 530 / 25 = 21 rows,
    // 525 pixels. A row height of 0 gives no rows instead of a division by zero.
    const int filas = altoFila > 0 ? std::max(0, altoPantalla - altoPanel) / altoFila : 0;
    m.altoGrilla = altoFila * filas + (m.barraHorizontal ? kBarra : 0);
    m.altoForma = m.altoGrilla + altoPanel + 2;
    m.arribaForma = altoPantalla - m.altoForma;
    return m;
}
