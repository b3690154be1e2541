/*
 * Holds one row being edited apart from the browse list and stores it under an optimistic check.
 * Iniciar clones the recordset, remembers the values read and begins a new row or an edit; Valor
 * serves those values to the boxes; Guardar writes the new ones and commits. Cerrar drops what was
 * not stored and also runs on destruction and before another Iniciar. The free functions turn box
 * text into numbers and codes for the checks and the row.
 */
#include "masterdata/edicionregistro.h"

#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"

#include <cmath>
#include <limits>

using trebuc::Variant;

std::optional<double> NumeroDeTexto(const QString& texto) {
    bool ok = false;
    const double v = trebuc::Vb::textoANumero(texto, &ok);
    if (ok) return v;
    QString t = texto.trimmed();
    // Without an exponent the first conversion's refusal stands. With one, a decimal comma is
    // accepted too: "1,5e3" becomes "1.5e3" and gives 1500.
    if (!t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double e = t.toDouble(&ok);
    if (!ok || !std::isfinite(e)) return std::nullopt;
    return e;
}

std::optional<int32_t> CodigoDeTexto(const QString& texto) {
    const std::optional<double> v = NumeroDeTexto(texto);
    if (!v) return std::nullopt;
    // Rounding comes before the range check, so 0.5 rounds to 0 and is refused while 2.5 gives 2.
    // The check must precede the cast, since converting an out-of-range double to int32_t is
    // undefined.
    const double r = trebuc::Vb::roundHalfEven(*v);
    if (r < 1 || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(r);
}

int ValidarCodigoNombre(const QString& codigo, const QString& nombre) {
    const std::optional<double> v = NumeroDeTexto(codigo);
    if (!v) return 1;
    // Both tests are needed: "0.4" is above zero but rounds to code 0, which CodigoDeTexto
    // refuses.
    if (*v <= 0 || !CodigoDeTexto(codigo)) return 2;
    if (nombre.trimmed().isEmpty()) return 3;
    return 0;
}

EdicionRegistro::~EdicionRegistro() {
    Cerrar();
}

void EdicionRegistro::Iniciar(bool nuevo, const dao::Recordset& r, const QStringList& columnas) {
    Cerrar();
    m_copia = r.Clone();
    m_nuevo = nuevo;
    m_guardado = false;
    m_leidos.clear();
    if (nuevo) {
        m_copia.AddNew();
        return;
    }
    // A clone shares its bookmarks with the recordset it came from, so r's position can be set on
    // the copy and used again in Guardar.
    m_bookmark = r.Bookmark();
    m_copia.setBookmark(m_bookmark);
    for (const QString& c : columnas)
        m_leidos.insert(c, m_copia.Value(c));
    m_copia.Edit();
}

// A column that was not passed to Iniciar also reads as Null, so the column list must cover what
// the boxes show.
Variant EdicionRegistro::Valor(const QString& columna) const {
    return m_nuevo ? Variant::null() : m_leidos.value(columna, Variant::null());
}

void EdicionRegistro::Guardar(const ValoresColumnas& valores) {
    if (m_guardado || m_copia.isNothing()) return;
    // a refused store leaves the row pending: values are written again on each try
    if (m_copia.EditMode() == dao::dbEditNone) {
        if (m_nuevo)
            m_copia.AddNew();
        else {
            m_copia.setBookmark(m_bookmark);
            m_copia.Edit();
        }
    }
    for (const auto& [columna, valor] : valores)
        m_copia.setValue(columna, valor);
    dao::Transaction t;
    if (!m_nuevo) {
        // A second clone is needed because m_copia already carries the new values in its edit
        // buffer; this one reads the row as it stands now.
        dao::Recordset ahora = m_copia.Clone();
        try {
            ahora.setBookmark(m_bookmark);
        } catch (const dao::DaoError&) {
            throw dao::DaoError::make(dao::errRecordDeleted);
        }
        for (auto it = m_leidos.cbegin(); it != m_leidos.cend(); ++it) {
            const Variant v = ahora.Value(it.key());
            // Two Nulls count as equal and a Null against a value as a change; just two real
            // values are compared with ==.
            const bool igual =
                v.isNull() || it.value().isNull() ? v.isNull() == it.value().isNull() : v == it.value();
            if (!igual) throw dao::DaoError::make(dao::errLockedByUser);
        }
        ahora.Close();
    }
    m_copia.Update();
    t.Commit();
    // Set after the commit, so an error on the way leaves the row open to another try.
    m_guardado = true;
}

void EdicionRegistro::Cerrar() {
    if (m_copia.isNothing()) return;
    // Errors are swallowed because the destructor comes through here, and an exception leaving it
    // would end the program.
    try {
        if (m_copia.EditMode() != dao::dbEditNone) m_copia.CancelUpdate();
        m_copia.Close();
    } catch (const dao::DaoError&) {
    }
    m_copia = dao::Recordset();
}

std::optional<double> NumeroDeCaja(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QChar miles = trebuc::Vb::separadorMiles();
    const QChar decimal = trebuc::Vb::separadorDecimal();
    // When both separators are the same character, removing it would lose the decimals: "1,5"
    // would turn into 15.
    if (!miles.isNull() && miles != decimal) t.remove(miles);
    t.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}
