/*
 * Turns a report's rows into a flat list of lines, cuts that list into pages and paints them in
 * points scaled to the device. The constructor does the whole layout: it resolves headings,
 * formats and groups against the formulas, sizes the columns, sorts the rows, adds subtotals and
 * fixes the page cuts. The painting methods are const and only read that result, so pages can be
 * painted singly and in whatever sequence is asked. EscribirPdf goes through Pintar, which calls
 * PintarPagina for each page, and that one hands the body lines to pintarLinea.
 */
#include "compat/report/documentoinforme.h"

#include "compat/report/consultainforme.h"
#include "compat/trebuc/vbformat.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

using trebuc::Variant;

namespace report {

namespace {

// Empty, Null and a zero-length text count as the same nothing; the number 0 and False do not, so
// they are still printed and still stop the search for a column's source.
bool vacio(const Variant& v) {
    return v.isEmpty() || v.isNull() || (v.type() == Variant::Type::String && v.toString().isEmpty());
}

// Text for headings and group titles only; cells go through Vb::Format with their column's format
// instead.
QString textoFormula(const Variant& v) {
    if (vacio(v)) return QString();
    if (v.type() == Variant::Type::Date) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.type() == Variant::Type::Boolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

int entero(const Variant& v) {
    if (!v.isNumeric()) return 0;
    const double d = v.toDouble();
    return d >= -1000 && d <= 1000 ? static_cast<int>(d) : 0;
}

// Null first, numbers by value, dates by time, texts without case.
int comparar(const Variant& a, const Variant& b) {
    const bool na = vacio(a), nb = vacio(b);
    // Two blanks are equal, a blank against a value gives -1 and a value against a blank gives 1;
    // past this line both sides hold something.
    if (na || nb) return int(nb) - int(na) == 0 ? 0 : (na ? -1 : 1);
    if (a.isNumeric() && b.isNumeric()) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type() == Variant::Type::Date && b.type() == Variant::Type::Date) {
        const QDateTime x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Pairs of different types also end here and are compared by their text.
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// An unknown or blank name falls back to A4 instead of failing.
QPageSize::PageSizeId papel(const QString& nombre) {
    if (nombre.compare(QStringLiteral("A3"), Qt::CaseInsensitive) == 0) return QPageSize::A3;
    if (nombre.compare(QStringLiteral("Letter"), Qt::CaseInsensitive) == 0) return QPageSize::Letter;
    if (nombre.compare(QStringLiteral("Legal"), Qt::CaseInsensitive) == 0) return QPageSize::Legal;
    return QPageSize::A4;
}

// A group's key and title in one row.
struct ClaveGrupo {
    // Both are indexes into a row, -1 when the query lacks the column. clave and texto index
    // without checking, so the constructor drops such groups before using them.
    int rompe = -1, titulo = -1;
    bool mes = false;
    Variant clave(const QVector<Variant>& fila) const {
        const Variant& v = fila[rompe];
        if (!mes) return v;
        // A month group's row without a date gets an Empty key: those rows sort first and share
        // one group with a blank title.
        if (v.type() != Variant::Type::Date) return Variant();
        const QDate d = v.toDate().date();
        // Year and month packed in one number keep calendar order: March 2024 is 202403, before
        // 202404, and December 2023 is 202312, before both.
        return Variant(int32_t(d.year() * 100 + d.month()));
    }
    QString texto(const QVector<Variant>& fila) const {
        if (mes) {
            const Variant& v = fila[rompe];
            return v.type() == Variant::Type::Date ? v.toDate().toString(QStringLiteral("MM/yyyy"))
                                                   : QString();
        }
        const QString codigo = textoFormula(fila[rompe]);
        const QString nombre = textoFormula(fila[titulo]);
        // With the same column as key and title the text is shown once; otherwise key and title
        // are joined by two blanks, and a blank one is left out.
        if (rompe == titulo || nombre.isEmpty()) return codigo;
        if (codigo.isEmpty()) return nombre;
        return codigo + QStringLiteral("  ") + nombre;
    }
};

} // namespace

// Picks the groups by the numbers the two key formulas hold, outer level first. Without a valid
// first group the second is not looked at, so the result has at most two entries and the second
// never stands alone.
QList<GrupoInforme> GruposActivos(const PlantillaInforme& p, const FormulasInforme& formulas) {
    QList<GrupoInforme> out;
    if (p.clave1.isEmpty()) return out;
    const int k1 = entero(formulas.Valor(p.clave1));
    // 0 is what entero gives for a missing or unusable formula, so a group numbered 0 in the
    // template can't be chosen.
    if (!p.grupos.contains(k1) || k1 == 0) return out;
    out << p.grupos.value(k1);
    if (p.clave2.isEmpty()) return out;
    const int k2 = entero(formulas.Valor(p.clave2));
    if (k2 != 0 && k2 != k1 && p.grupos.contains(k2)) out << p.grupos.value(k2);
    return out;
}

QString Sustituir(const QString& texto, const FormulasInforme& formulas, bool* vacia) {
    static const QRegularExpression marca(QStringLiteral("\\{(\\w+)\\}"));
    QString out;
    qsizetype desde = 0;
    bool alguna = false, llena = false;
    // Copies the text between matches as it stands and puts values in place of the matches; braces
    // around anything but word characters are not a match and stay literal.
    for (QRegularExpressionMatchIterator it = marca.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += texto.mid(desde, m.capturedStart() - desde);
        const QString valor = textoFormula(formulas.Valor(m.captured(1)));
        alguna = true;
        llena = llena || !valor.isEmpty();
        out += valor;
        desde = m.capturedEnd();
    }
    out += texto.mid(desde);
    // "From {a} to {b}" with both blank sets vacia to true; one value is enough for false, and a
    // text with no placeholder is false too, so fixed headings are kept.
    if (vacia) *vacia = alguna && !llena;
    return out;
}

// Handles two shapes. "{n}" alone builds the whole format: 2 gives "#,##0.00" and 0 gives "#,##0".
// Within a pattern only the placeholder changes: "0.{n}" gives "0.000" for 3 and "0" for 0. The
// decimals are held between 0 and 10 in both.
QString FormatoColumna(const QString& formato, const FormulasInforme& formulas) {
    static const QRegularExpression sola(QStringLiteral("^\\{(\\w+)\\}$"));
    if (const QRegularExpressionMatch m = sola.match(formato.trimmed()); m.hasMatch()) {
        const int n = std::clamp(entero(formulas.Valor(m.captured(1))), 0, 10);
        return n > 0 ? QStringLiteral("#,##0.") + QString(n, u'0') : QStringLiteral("#,##0");
    }
    // The optional point is captured with the placeholder so that it can be left out together with
    // the zeros; otherwise "0.{n}" with no decimals would end in a bare point.
    static const QRegularExpression marca(QStringLiteral("(\\.?)\\{(\\w+)\\}"));
    QString out;
    qsizetype desde = 0;
    for (QRegularExpressionMatchIterator it = marca.globalMatch(formato); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += formato.mid(desde, m.capturedStart() - desde);
        const int n = std::clamp(entero(formulas.Valor(m.captured(2))), 0, 10);
        if (n > 0) out += m.captured(1) + QString(n, u'0');
        desde = m.capturedEnd();
    }
    return out + formato.mid(desde);
}

// The steps depend on each other: column positions and source indexes come first, then sorting,
// then the lines with their sums, and last the page cuts, which need the final count of lines. The
// page layout has zero margins because the template's margins are added to the coordinates by
// hand.
DocumentoInforme::DocumentoInforme(const PlantillaInforme& p, const FormulasInforme& formulas,
                                   QList<QVector<Variant>> filas, const QStringList& nombres,
                                   const QDate& fecha)
    : m_pagina(QPageSize(papel(p.papel)), p.apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
               QMarginsF(0, 0, 0, 0)),
      m_letra(p.letra), m_puntos(p.puntos), m_fecha(fecha) {
    m_alto = m_puntos * 1.45;
    // Finds a query column by name in any letter case; the first match wins and -1 means absent.
    const auto indice = [&](const QString& nombre) {
        for (qsizetype i = 0; i < nombres.size(); ++i)
            if (nombres[i].compare(nombre, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    };

    // A heading line is dropped, not left blank, when its condition fails or all its placeholders
    // are empty, so the lines below move up.
    for (const LineaCabecera& l : p.cabecera) {
        if (!Aplica(l.si, formulas)) continue;
        bool vacia = false;
        const QString t = Sustituir(l.texto, formulas, &vacia);
        if (!vacia) m_cabecera << t;
    }

    // columns: widths in characters, stretched or shrunk to the width between the margins
    const QRectF papelPt = m_pagina.fullRectPoints();
    // Template margins are millimetres: 25.4 mm are 72 points, so 10 mm become about 28.3.
    const double izquierda = p.margenes.left() * 72 / 25.4;
    const double util = papelPt.width() - izquierda - p.margenes.right() * 72 / 25.4;
    m_izquierda = izquierda;
    m_derecha = izquierda + util;
    const double caracter = m_puntos * 0.65;
    int caracteres = 0;
    for (const ColumnaInforme& c : p.columnas)
        caracteres += c.ancho;
    // Widths are shares of the usable width. With 8 point type a character counts 5.2, so columns
    // adding up to 100 characters take 520; on 780 usable points the factor is 1.5 and a column of
    // 20 gets 156. The floor of 1.0 avoids a division by zero when there are no columns.
    const double factor = util / std::max(1.0, caracteres * caracter);
    double x = izquierda;
    for (const ColumnaInforme& c : p.columnas) {
        Columna col;
        // A source missing from the query stays in the list as -1; cells and sums skip it and go
        // on to the next one.
        for (const QString& f : c.fuentes)
            col.fuentes << indice(f);
        col.cabecera = Sustituir(c.cabecera, formulas);
        col.formato = FormatoColumna(c.formato, formulas);
        col.alineacion =
            c.alineacion == u'D' ? Qt::AlignRight : (c.alineacion == u'C' ? Qt::AlignHCenter : Qt::AlignLeft);
        col.suma = c.suma;
        col.x = x;
        col.ancho = c.ancho * caracter * factor;
        x += col.ancho;
        m_columnas << col;
    }

    // the groups' order over the query's: a stable sort keeps the query's order inside a group
    QList<ClaveGrupo> grupos;
    for (const GrupoInforme& g : GruposActivos(p, formulas))
        grupos << ClaveGrupo{indice(g.rompe), indice(g.titulo), g.mes};
    // Levels are numbered from what is left here, so if the outer group is dropped the inner one
    // becomes level 1.
    grupos.removeIf([](const ClaveGrupo& g) { return g.rompe < 0 || g.titulo < 0; });
    // every row's keys are read once, for the sort and for the breaks
    const qsizetype g = grupos.size();
    QVector<Variant> claves;
    if (g > 0) {
        // Keys lie flat, g per row: level k of row i is at i * g + k, so with two groups the inner
        // key of row 3 is at 7.
        QVector<Variant> leidas(filas.size() * g);
        for (qsizetype i = 0; i < filas.size(); ++i)
            for (qsizetype k = 0; k < g; ++k)
                leidas[i * g + k] = grupos[k].clave(filas[i]);
        QVector<int> orden(filas.size());
        std::iota(orden.begin(), orden.end(), 0);
        // Sorts indexes, not rows, so the keys stay aligned with them while comparing. The first
        // level that differs decides; equal rows return false, as a strict ordering requires.
        std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
            for (qsizetype k = 0; k < g; ++k)
                if (const int c = comparar(leidas[a * g + k], leidas[b * g + k])) return c < 0;
            return false;
        });
        m_filas.reserve(filas.size());
        claves.reserve(leidas.size());
        // orden holds each index once, so each row and key is moved out once. claves ends up in
        // the sorted order, matching m_filas, which the break test below relies on.
        for (int i : orden) {
            m_filas << std::move(filas[i]);
            for (qsizetype k = 0; k < g; ++k)
                claves << std::move(leidas[i * g + k]);
        }
    } else {
        m_filas = std::move(filas);
    }

    // lines: group headers and footers around the rows, the grand total last
    const qsizetype ncol = m_columnas.size();
    QVector<double> total(ncol, 0.0);
    QList<QVector<double>> sumas(g, QVector<double>(ncol, 0.0));
    QStringList titulos(g);
    // Writes the footers from the innermost level out to level desde and zeroes their sums, ready
    // for the next group.
    const auto cerrar = [&](qsizetype desde) {
        for (qsizetype k = g - 1; k >= desde; --k) {
            m_lineas << Linea{Tipo::PieGrupo, -1, int(k) + 1, titulos[k], sumas[k]};
            sumas[k].fill(0.0);
        }
    };
    m_lineas.reserve(m_filas.size() + 8);
    for (qsizetype i = 0; i < m_filas.size(); ++i) {
        const QVector<Variant>& fila = m_filas[i];
        // cambia is the outermost level whose key differs from the previous row's, or g when none
        // does. The first row opens all levels. A change in an outer level also reopens the inner
        // ones, even if their own key is the same.
        qsizetype cambia = g;
        for (qsizetype k = 0; k < g && cambia == g; ++k)
            if (i == 0 || comparar(claves[i * g + k], claves[(i - 1) * g + k]) != 0) cambia = k;
        if (cambia < g) {
            // Closing must come before the loop below, since the footers still need the old titles
            // that it overwrites.
            if (i > 0) cerrar(cambia);
            for (qsizetype k = cambia; k < g; ++k) {
                titulos[k] = grupos[k].texto(fila);
                m_lineas << Linea{Tipo::CabeceraGrupo, -1, int(k) + 1, titulos[k], {}};
            }
        }
        m_lineas << Linea{Tipo::Fila, int(i), 0, {}, {}};
        for (qsizetype c = 0; c < ncol; ++c) {
            if (!m_columnas[c].suma) continue;
            double v = 0;
            // Sums the same source that celda prints, the first one not blank. If that one is not
            // numeric the row adds 0; later sources are not tried.
            for (int f : m_columnas[c].fuentes)
                if (f >= 0 && !vacio(fila[f])) {
                    if (fila[f].isNumeric()) v = fila[f].toDouble();
                    break;
                }
            // The grand total grows row by row, not from the group sums, so it is also right when
            // there are no groups.
            total[c] += v;
            for (QVector<double>& s : sumas)
                s[c] += v;
        }
    }
    if (!m_filas.isEmpty()) cerrar(0);
    // a list with nothing summed and no caption has no total line
    const bool sumada =
        std::any_of(m_columnas.begin(), m_columnas.end(), [](const Columna& c) { return c.suma; });
    if (sumada || !p.total.isEmpty())
        m_lineas << Linea{Tipo::Total, -1, 0, Sustituir(p.total, formulas), total};

    // pages: the heading, the page's number and date, the column headings, then the body
    const double arriba = p.margenes.top() * 72 / 25.4;
    const double abajo = papelPt.height() - p.margenes.bottom() * 72 / 25.4;
    // Two lines are the least the heading takes, since the page number and the date need them; the
    // other two are a blank line and the column headings. PintarPagina undoes this same sum to
    // find the top, so both must change together.
    m_cuerpo = arriba + (std::max<qsizetype>(m_cabecera.size(), 2) + 2) * m_alto + 2;
    // At least three lines go on a page, so large margins or type can't bring the count to zero or
    // below.
    const int porPagina = std::max(3, int((abajo - m_cuerpo) / m_alto));
    int inicio = 0, usadas = 0;
    for (int i = 0; i < m_lineas.size(); ++i) {
        // a group's heading does not stay alone at the foot of a page
        const bool huerfana = m_lineas[i].tipo == Tipo::CabeceraGrupo && usadas >= porPagina - 1;
        // usadas > 0 keeps a page from being closed empty. With 40 lines a page, a group heading
        // that would be the 40th starts the next page instead.
        if (usadas > 0 && (usadas >= porPagina || huerfana)) {
            m_paginas << qMakePair(inicio, i);
            inicio = i;
            usadas = 0;
        }
        ++usadas;
    }
    // Added even when there are no lines, so a report has at least one page; Pintar counts on that
    // when it limits its range.
    m_paginas << qMakePair(inicio, int(m_lineas.size()));
}

QString DocumentoInforme::celda(const QVector<Variant>& fila, const Columna& c) const {
    // Later sources are fallbacks for blank ones; with all of them blank the cell is an empty
    // text, which Celda does not draw.
    for (int f : c.fuentes)
        if (f >= 0 && !vacio(fila[f])) return trebuc::Vb::Format(fila[f], c.formato);
    return QString();
}

// A text in its box, cut with an ellipsis when it does not fit. Placed by hand: a box and
// alignment flags go through the text layout engine, many times slower on a long report.
static void Celda(QPainter& p, const QRectF& r, Qt::Alignment a, const QString& t) {
    if (t.isEmpty()) return;
    // Measured for the painter's own device, so that the advance is in the same units as the box.
    const QFontMetricsF m(p.font(), p.device());
    QString s = t;
    double ancho = m.horizontalAdvance(s);
    if (ancho > r.width()) {
        s = m.elidedText(t, Qt::ElideRight, r.width());
        ancho = m.horizontalAdvance(s);
    }
    double x = r.left();
    if (a & Qt::AlignRight)
        x = r.right() - ancho;
    else if (a & Qt::AlignHCenter)
        x = r.center().x() - ancho / 2;
    // drawText takes the baseline, not the top: the text is centred in the box's height and then
    // lowered by the ascent.
    p.drawText(QPointF(x, r.top() + (r.height() - m.height()) / 2 + m.ascent()), s);
}

// y comes in points and e is device units per point; only the rectangles built here are scaled.
// The caller sets the font and makes sure there is at least one column, as first() and last()
// need.
void DocumentoInforme::pintarLinea(QPainter& p, const Linea& l, double y, double e) const {
    const auto rect = [&](double x, double ancho) { return QRectF(x * e, y * e, ancho * e, m_alto * e); };
    const auto texto = [&](const QRectF& r, Qt::Alignment a, const QString& t) {
        // One point is taken off each side so that neighbouring columns' texts don't touch.
        Celda(p, r.adjusted(e, 0, -e, 0), a, t);
    };
    const double izquierda = m_columnas.first().x;
    const double derecha = m_columnas.last().x + m_columnas.last().ancho;
    switch (l.tipo) {
    case Tipo::Fila: {
        const QVector<Variant>& fila = m_filas[l.fila];
        for (const Columna& c : m_columnas)
            texto(rect(c.x, c.ancho), c.alineacion, celda(fila, c));
        return;
    }
    case Tipo::CabeceraGrupo:
        // Level 1 starts at the left edge and level 2 is indented by one font size.
        texto(rect(izquierda + (l.nivel - 1) * m_puntos, derecha - izquierda), Qt::AlignLeft, l.texto);
        return;
    case Tipo::PieGrupo:
    case Tipo::Total: {
        // the caption runs up to the first summed column
        double hasta = derecha;
        for (const Columna& c : m_columnas)
            if (c.suma) {
                hasta = c.x;
                break;
            }
        const QString caption = l.tipo == Tipo::Total ? l.texto : QStringLiteral("Total ") + l.texto;
        texto(rect(izquierda, hasta - izquierda), Qt::AlignLeft, caption);
        for (qsizetype c = 0; c < m_columnas.size(); ++c)
            if (m_columnas[c].suma)
                texto(rect(m_columnas[c].x, m_columnas[c].ancho), m_columnas[c].alineacion,
                      trebuc::Vb::Format(Variant(l.sumas[c]), m_columnas[c].formato));
        // The rule runs along the top of the line, parting the sums from the rows above.
        p.drawLine(QPointF(izquierda * e, y * e), QPointF(derecha * e, y * e));
        return;
    }
    }
}

void DocumentoInforme::PintarPagina(QPainter& p, int n) const {
    // A page out of range or a report without columns paints nothing, with no error.
    if (n < 0 || n >= Paginas() || m_columnas.isEmpty()) return;
    // On a 600 dpi device a point is about 8.33 units. Fonts are set in points and Qt scales those
    // itself, so e is applied to coordinates and pen widths only.
    const double e = p.device()->logicalDpiY() / 72.0;
    p.save();
    QFont normal(m_letra);
    normal.setPointSizeF(m_puntos);
    QFont negrita = normal;
    negrita.setBold(true);
    p.setPen(QPen(Qt::black, 0.5 * e));

    const double izquierda = m_columnas.first().x;
    const double derecha = m_columnas.last().x + m_columnas.last().ancho;
    // Back from the body's start to the top margin, with the same sum the constructor used.
    double y = m_cuerpo - (std::max<qsizetype>(m_cabecera.size(), 2) + 2) * m_alto - 2;
    const auto rect = [&](double x, double w) { return QRectF(x * e, y * e, w * e, m_alto * e); };

    // the heading; the page's number and the printing date on the right
    const QStringList derechaTextos{QStringLiteral("Página %1 de %2").arg(n + 1).arg(Paginas()),
                                    m_fecha.toString(QStringLiteral("dd/MM/yyyy"))};
    // Runs at least twice so that the page number and the date come out even with fewer heading
    // lines. The left text gets 80% of the width and the right one 20%.
    for (qsizetype i = 0; i < std::max<qsizetype>(m_cabecera.size(), 2); ++i) {
        p.setFont(i == 0 ? negrita : normal);
        const double ancho = m_derecha - m_izquierda;
        if (i < m_cabecera.size()) Celda(p, rect(m_izquierda, ancho * 0.8), Qt::AlignLeft, m_cabecera[i]);
        if (i < 2) {
            p.setFont(normal);
            Celda(p, rect(m_izquierda + ancho * 0.8, ancho * 0.2), Qt::AlignRight, derechaTextos[i]);
        }
        y += m_alto;
    }
    y += m_alto;
    p.setFont(negrita);
    for (const Columna& c : m_columnas) {
        const QRectF r = rect(c.x, c.ancho).adjusted(e, 0, -e, 0);
        Celda(p, r, c.alineacion, c.cabecera);
    }
    y += m_alto;
    p.drawLine(QPointF(izquierda * e, y * e), QPointF(derecha * e, y * e));
    // Leaves the two points the constructor reserved between the rule and the first body line.
    y = m_cuerpo;

    for (int i = m_paginas[n].first; i < m_paginas[n].second; ++i) {
        const Linea& l = m_lineas[i];
        p.setFont(l.tipo == Tipo::Fila ? normal : negrita);
        pintarLinea(p, l, y, e);
        y += m_alto;
    }
    p.restore();
}

bool DocumentoInforme::Pintar(QPagedPaintDevice& d, int desde, int hasta) const {
    // Set before the painter begins, because the layout of a page already started can't be
    // changed.
    d.setPageLayout(m_pagina);
    // hasta beyond the last page, like a negative one, means the last page; desde is then held
    // between 0 and hasta, so at least one page is painted.
    if (hasta < 0 || hasta >= Paginas()) hasta = Paginas() - 1;
    desde = std::clamp(desde, 0, hasta);
    QPainter p;
    if (!p.begin(&d)) return false;
    for (int i = desde; i <= hasta; ++i) {
        // begin already opens the first page, so a new one is asked for only between pages.
        if (i > desde && !d.newPage()) return false;
        PintarPagina(p, i);
    }
    return p.end();
}

bool DocumentoInforme::EscribirPdf(const QString& ruta, QString& error) const {
    QPdfWriter w(ruta);
    w.setCreator(QStringLiteral("Mirvex"));
    // Must be set before Pintar, as PintarPagina takes its scale from the device's resolution.
    w.setResolution(600);
    if (!Pintar(w)) {
        error = QStringLiteral("%1: cannot be written").arg(ruta);
        return false;
    }
    return true;
}

} // namespace report
