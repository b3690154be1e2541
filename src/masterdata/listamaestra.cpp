/*
 * Runs a browse list on two cursors over one table: m_rs is the row the operator stands on, and
 * its clone m_porCodigo turns codes into bookmarks and back without moving m_rs. A change of
 * order, a row stored by another window and a delete each end in RefrescarLista, which notes the
 * keys of the current row, re-reads and seeks them again. Those methods therefore first put m_rs
 * on the row to be kept. Abrir has to come first; until then the lookups find nothing and the
 * moves do nothing.
 */
#include "masterdata/listamaestra.h"

#include "compat/trebuc/vbconv.h"
#include "data/basedatos.h"
#include "masterdata/usosreferencia.h"
#include "startup/catalogotextos.h"
#include "startup/procedimientos.h"
#include "startup/serviciomensajes.h"

using trebuc::Variant;

namespace {

// A typed text as a number the way the operator means it; exponent forms ("9E+9") too.
bool leerNumero(const QString& texto, double& valor) {
    // The normal conversion goes first. Only a text with an e in it gets a second try, with the
    // comma read as a decimal point: "1,5e3" gives 1500. On false, valor means nothing.
    bool ok = false;
    valor = trebuc::Vb::textoANumero(texto, &ok);
    if (ok) return true;
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return false;
    valor = t.toDouble(&ok);
    return ok;
}

} // namespace

ListaMaestra::ListaMaestra(DefinicionLista definicion) : m_def(std::move(definicion)) {}

ListaMaestra::~ListaMaestra() {
    Cerrar();
}

void ListaMaestra::Abrir(const dao::Database& db) {
    Cerrar();
    m_db = db;
    // Seek and a chosen index need a table-type recordset. The clone shares its bookmarks but has
    // its own current row and index.
    m_rs = m_db.OpenRecordset(m_def.tabla, dao::dbOpenTable);
    m_porCodigo = m_rs.Clone();
    m_porCodigo.setIndex(m_def.campoCodigo);
    m_orden = 0;
    // Keys remembered from an earlier opening must not move the list off its first row, so the
    // seek is held back for this one call.
    m_primeraCarga = true;
    RefrescarLista();
    m_primeraCarga = false;
}

void ListaMaestra::Cerrar() {
    if (!m_porCodigo.isNothing()) m_porCodigo.Close();
    if (!m_rs.isNothing()) m_rs.Close();
    // Fresh recordsets make isNothing true, which is what Abierta and the other methods test. The
    // selection goes too, since its bookmarks belong to the recordset just closed.
    m_porCodigo = dao::Recordset();
    m_rs = dao::Recordset();
    m_seleccion.clear();
}

void ListaMaestra::setOrden(int orden) {
    if (orden < 0 || orden >= m_def.ordenes.size()) return;
    m_orden = orden;
    RefrescarLista();
}

bool ListaMaestra::Fin() const {
    // An unopened list counts as at its end, so callers need no separate test before reading a
    // row.
    if (m_rs.isNothing()) return true;
    try {
        if (m_rs.Eof() || m_rs.Bof()) return true;
        m_rs.Value(0); // a row deleted under the cursor is no current row
        return false;
    } catch (const dao::DaoError&) {
        return true;
    }
}

void ListaMaestra::recordarClaves() {
    // Keys are kept for all orders, not just the current one: setOrden changes m_orden before the
    // refresh, and the seek then needs the key of the new order.
    m_recordado.clear();
    for (const OrdenLista& o : std::as_const(m_def.ordenes)) {
        Variant v = m_rs.Value(o.indice);
        // a text key is sought as text, an empty plate as an empty text
        if (!o.numerico && v.isNull()) v = QString();
        m_recordado.insert(o.indice, v);
    }
}

Variant ListaMaestra::claveDeOrden() const {
    return m_recordado.value(OrdenActual().indice);
}

void ListaMaestra::RefrescarLista() {
    if (m_rs.isNothing()) return;
    // When the current row has gone, the keys of the last good row stay and lead the seek below.
    if (!Fin()) recordarClaves();
    m_rs.Requery();
    m_rs.setIndex(OrdenActual().indice);
    try {
        m_rs.MoveFirst();
    } catch (const dao::DaoError&) {
        return; // no rows
    }
    if (Fin() || m_primeraCarga || m_recordado.isEmpty()) return;
    const Variant clave = claveDeOrden();
    if (clave.isNull() || clave.isEmpty()) return;
    try {
        // With codes 10, 20 and 30 and the list on 20: if 20 was deleted it lands on 30, and if 30
        // went as well, on the last row, 10.
        m_rs.Seek(QStringLiteral("="), clave);
        // the row went meanwhile: its place in the order
        if (m_rs.NoMatch()) m_rs.Seek(QStringLiteral(">="), clave);
        if (m_rs.NoMatch()) m_rs.MoveLast();
    } catch (const dao::DaoError&) {
        m_rs.MoveFirst();
    }
}

void ListaMaestra::RefrescoRemto(const ValoresFila& fila) {
    if (m_rs.isNothing()) return;
    // The move comes before the refresh so that RefrescarLista remembers the stored row; otherwise
    // it would go back to the row that was current before.
    const Variant clave = fila.value(OrdenActual().indice);
    try {
        m_rs.Seek(QStringLiteral(">="), clave);
        if (m_rs.NoMatch()) m_rs.MoveLast();
    } catch (const dao::DaoError&) {
        m_rs.MoveLast();
    }
    RefrescarLista();
}

void ListaMaestra::Buscar(const QString& texto) {
    if (texto.isEmpty() || Fin()) return;
    // Each search drops the oldest pick and adds the row it ends on, so a single selection follows
    // the typing: [A] becomes [B], while [A, B] becomes [B, C].
    if (!m_seleccion.isEmpty()) m_seleccion.removeFirst();
    bool buscado = false;
    try {
        if (OrdenActual().numerico) {
            double n = 0;
            if (leerNumero(texto, n)) {
                buscado = true;
                m_rs.Seek(QStringLiteral(">="), n);
            }
        } else {
            buscado = true;
            m_rs.Seek(QStringLiteral(">="), texto);
        }
    } catch (const dao::DaoError&) {
        // a number beyond what the column holds follows every row
        buscado = true;
        m_rs.MoveLast();
    }
    // A seek past the last key leaves no current row, so the last one is taken.
    if (buscado && Fin()) m_rs.MoveLast();
    AgregarActualASeleccion();
}

Variant ListaMaestra::CodigoActual() const {
    return ValorActual(m_def.campoCodigo);
}

Variant ListaMaestra::ValorActual(const QString& campo) const {
    if (Fin()) return Variant::null();
    return m_rs.Value(campo);
}

qint64 ListaMaestra::BookmarkDeCodigo(const Variant& codigo) const {
    if (m_porCodigo.isNothing() || codigo.isNull() || codigo.isEmpty()) return -1;
    try {
        // The search runs on the clone, so the row the list stands on does not change.
        dao::Recordset r = m_porCodigo;
        r.Seek(QStringLiteral("="), codigo);
        return r.NoMatch() ? -1 : r.Bookmark();
    } catch (const dao::DaoError&) {
        return -1;
    }
}

Variant ListaMaestra::CodigoDeBookmark(qint64 bookmark) const {
    if (m_porCodigo.isNothing()) return Variant::null();
    try {
        dao::Recordset r = m_porCodigo;
        // A row deleted since fails either here or at the read below, and both end as Null.
        r.setBookmark(bookmark);
        return r.Value(m_def.campoCodigo);
    } catch (const dao::DaoError&) {
        return Variant::null();
    }
}

bool ListaMaestra::IrACodigo(const Variant& codigo) {
    const qint64 bm = BookmarkDeCodigo(codigo);
    if (bm < 0) return false;
    try {
        // The bookmark came from the clone and is valid here because clones share bookmarks.
        m_rs.setBookmark(bm);
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}

void ListaMaestra::setSeleccion(const QList<qint64>& seleccion) {
    // Goes through AgregarSeleccion, which drops repeats and the -1 of a row not found: 5, 5, -1,
    // 8 leaves 5, 8.
    m_seleccion.clear();
    for (const qint64 b : seleccion)
        AgregarSeleccion(b);
}

void ListaMaestra::AgregarSeleccion(qint64 bookmark) {
    if (bookmark >= 0 && !m_seleccion.contains(bookmark)) m_seleccion.append(bookmark);
}

void ListaMaestra::QuitarSeleccion(qint64 bookmark) {
    m_seleccion.removeAll(bookmark);
}

void ListaMaestra::AgregarActualASeleccion() {
    if (!Fin()) AgregarSeleccion(m_rs.Bookmark());
}

QString ListaMaestra::texto(int numero) const {
    return TextoReferenciaAuxiliar(numero, m_def.auxiliar);
}

QString ListaMaestra::TextoConfirmacion(int n, const QString& usos) const {
    // One row takes a fixed text; three rows give the opening text, "3" and the plural text. The
    // uses follow on a line of their own.
    QString t = texto(m_def.textoBorrar);
    if (n == 1)
        t += texto(m_def.textoUno);
    else
        t += QString::number(n) + texto(m_def.textoVarios);
    if (!usos.isEmpty()) t += QLatin1Char('\n') + usos;
    return t;
}

bool ListaMaestra::Borrar(const QString& titulo, const std::function<bool(const Variant&)>& abierto) {
    const int n = static_cast<int>(m_seleccion.size());
    if (n == 0 || m_rs.isNothing()) return false;
    QString usos;
    if (!m_def.columnaUsos.isEmpty()) {
        trebuc::VariantList codigos;
        for (const qint64 b : std::as_const(m_seleccion)) {
            const Variant c = CodigoDeBookmark(b);
            if (!c.isNull()) codigos << c;
        }
        try {
            const UsosReferencia u = ContarUsos(m_db, m_def.columnaUsos, codigos);
            if (!u.ninguno()) usos = TextoUsos(m_def.grupo, u);
        } catch (const trebuc::VbError& e) {
            MostrarErrorBaseDatos(e);
            return false;
        }
    }
    if (MensajeModal(TextoConfirmacion(n, usos),
                     BotonesMensaje::AceptarCancelar + BotonesMensaje::Exclamacion,
                     titulo) != RespuestaMensaje::Aceptar)
        return false;
    if (Fin()) return false;

    // rows deleted by another station meanwhile are no longer there to delete
    const qint64 actual = m_rs.Bookmark();
    QList<qint64> filas;
    for (const qint64 b : std::as_const(m_seleccion)) {
        try {
            m_rs.setBookmark(b);
        } catch (const dao::DaoError&) {
            continue;
        }
        filas << b;
        if (abierto && abierto(CodigoActual())) {
            MensajeModal(texto(m_def.textoAlguno) + texto(m_def.textoEditado),
                         BotonesMensaje::Stop, titulo);
            // nothing deleted: the row the grid shows as current stays current
            m_rs.setBookmark(actual);
            return false;
        }
    }

    // all or none: a row another station holds keeps every row
    try {
        // Leaving this block without reaching Commit undoes the deletes already made.
        dao::Transaction t;
        for (const qint64 b : std::as_const(filas)) {
            m_rs.setBookmark(b);
            m_rs.Delete();
        }
        t.Commit();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        try {
            // Puts the list on the first row that was to go, so the refresh remembers that one.
            m_rs.setBookmark(filas.first());
        } catch (const dao::DaoError&) {
        }
        RefrescarLista();
        return false;
    }
    m_seleccion.clear();
    try {
        // Steps off the deleted row to the next one, or to the last when none follows, so
        // RefrescarLista has a neighbour to remember. An emptied table fails here, which is
        // harmless.
        m_rs.MoveNext();
        if (m_rs.Eof()) m_rs.MoveLast();
    } catch (const dao::DaoError&) {
    }
    RefrescarLista();
    return true;
}
