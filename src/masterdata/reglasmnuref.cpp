/*
 * Builds the lookup statement for a reference kind, places and titles its window, and decides what
 * a keystroke in the name box does. FilasHastaDos runs the statement of ConsultaLista, and the row
 * count, code and name it gives are what Escritura::Cambio takes. Between changes only m_prefijo
 * is remembered; the free functions keep no state here.
 */
#include "masterdata/reglasmnuref.h"

#include "compat/trebuc/utilidades.h"
#include "data/ordenescarga.h"
#include "data/tablasreferencia.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

using trebuc::Variant;

namespace ReglasMnuRef {

namespace {
constexpr int16_t kUsoEntradaLibre = 32;
}

bool Tabla(int16_t ref, QString& tabla, QString& codigo, QString& nombre) {
    return TablaReferente(ref, tabla, codigo, nombre);
}

int16_t PalabraUso(int16_t ref) {
    return General().UsoReferencia(ref);
}

bool EntradaLibre(int16_t ref) {
    // Tests one bit of the use word; its other bits do not matter here.
    return (PalabraUso(ref) & kUsoEntradaLibre) != 0;
}

QString Titulo(int16_t ref, bool teclado) {
    if (teclado) return QString();
    // Kinds 1 to 4 take texts 156 to 159.
    if (ref >= 1 && ref <= 4) return Literal::ObtenerTexto(155 + ref);
    return Literal::ObtenerTexto(0, GrupoTextos(QStringLiteral("MnuRef")));
}

QRect Colocacion(const QRect& pantalla, const QSize& tamano, bool teclado, int altoTeclado) {
    if (teclado) {
        const int alto = pantalla.height() - altoTeclado;
        // QRect's right() is the last pixel inside, hence the + 1: on a screen 1920 wide from 0, a
        // window 400 wide starts at 1520. The height in tamano is ignored here.
        return QRect(pantalla.right() + 1 - tamano.width(), pantalla.top(), tamano.width(), alto);
    }
    return QRect(pantalla.right() + 1 - tamano.width() - 32, pantalla.bottom() + 1 - tamano.height() - 80,
                 tamano.width(), tamano.height());
}

QString Codigo6(int32_t codigo) {
    // 42 gives "000042"; a longer code is not cut.
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

QString ConsultaLista(int16_t ref, const QString& texto, trebuc::VariantList& params) {
    QString tabla, codigo, nombre;
    if (!Tabla(ref, tabla, codigo, nombre)) return QString();
    QString sql = QStringLiteral("SELECT %1 AS Codigo, %2 AS Nombre FROM %3").arg(codigo, nombre, tabla);
    params.clear();
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 LIKE ?").arg(nombre);
        // Escaping comes before the star is added, so that the star alone acts as a wildcard.
        params << Variant(EscaparPatron(texto) + QLatin1Char('*'));
    }
    return sql;
}

int FilasHastaDos(const dao::Database& db, int16_t ref, const QString& texto, int32_t& codigo,
                  QString& nombre) {
    trebuc::VariantList params;
    const QString sql = ConsultaLista(ref, texto, params);
    if (sql.isEmpty()) return 0;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    int filas = 0;
    // Two rows are enough to know the name is not unique. With no row, codigo and nombre keep the
    // caller's values.
    for (; !rs.Eof() && filas < 2; rs.MoveNext()) {
        if (filas == 0) {
            codigo = rs.Value(0).toLong();
            nombre = Utilidades::TextoDe(rs.Value(1));
        }
        ++filas;
    }
    rs.Close();
    return filas;
}

Respuesta Escritura::Cambio(const QString& texto, int filas, int32_t codigo, const QString& nombre) {
    Respuesta r;
    // With no row or several, the label comes back empty and the box is left as typed.
    if (filas != 1) {
        m_prefijo = texto;
        return r;
    }
    if (texto.size() <= m_prefijo.size()) {
        // a deletion: the code only on the exact name, letter case included
        if (texto == nombre) r.etiqueta = Codigo6(codigo);
        // The prefix shrinks with the text, so the next typed character makes it longer again and
        // may complete.
        m_prefijo = texto;
        return r;
    }
    const QString a = texto.toUpper(), b = nombre.toUpper();
    int pos = 1;
    // Typing "gar" with the one name "GARCIA" stops at pos 4: selection from 3, 3 long, prefix
    // "gar". Deleting that selection leaves "gar", no longer than the prefix, so it counts as a
    // deletion.
    while (pos <= b.size() && pos <= a.size() && a.at(pos - 1) == b.at(pos - 1))
        ++pos;
    r.etiqueta = Codigo6(codigo);
    r.completar = true;
    r.texto = nombre;
    r.selInicio = pos - 1;
    r.selLargo = nombre.size() - (pos - 1);
    m_prefijo = texto.left(pos - 1);
    return r;
}

} // namespace ReglasMnuRef
