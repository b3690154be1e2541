/*
 * Walks through a list of kinds and keeps the text keyed for each. Definir sets the list and
 * resetEntradas starts it; then, for each kind, the caller sets the buffer and enters or skips the
 * datum. One index tells Tipo, Completo and Estado where the round stands, and without a list it
 * counts as complete.
 */
#include "terminals/clsacepto.h"

#include "compat/trebuc/vbconv.h"
#include "devices/drivers/tramas.h"

#include <cmath>
#include <limits>

using trebuc::Variant;

namespace {

// The nearest whole number of a value, 0 when it does not fit the type.
template <typename T> T entero(double v) {
    const double r = trebuc::Vb::roundHalfEven(v);
    // The range is checked before the cast, which is undefined for a value that does not fit:
    // 40000 as int16_t gives 0.
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) ||
        r > double(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(r);
}

bool soloBlancos(const QString& s) {
    for (const QChar c : s)
        if (c != u' ') return false;
    return true;
}

} // namespace

void clsAcepto::Definir(const Variant& X) {
    m_indice = 0;
    if (!X.isArray() || X.list().isEmpty()) {
        m_indefinido = true;
        m_tipos.clear();
        m_datos.clear();
        return;
    }
    m_tipos.clear();
    for (const Variant& v : X.list()) {
        const QString texto = v.isNull() || v.isArray() ? QString() : v.toString();
        m_tipos << entero<int16_t>(Tramas::ValorNumerico(texto));
    }
    // One empty datum per kind, so both lists share positions.
    m_datos = QStringList(QList<QString>(m_tipos.size()));
    m_indefinido = false;
}

void clsAcepto::resetEntradas() {
    if (m_indefinido) {
        m_indice = 0;
        return;
    }
    for (QString& d : m_datos)
        d.clear();
    m_indice = 1;
}

void clsAcepto::EntrarDato() {
    if (m_indefinido || m_indice < 1 || m_indice > m_tipos.size()) return;
    const QString b = Buffer();
    // An empty reading keeps the index, so the same kind is asked again.
    if (b.isEmpty()) return;
    m_datos[m_indice - 1] = b;
    ++m_indice;
}

void clsAcepto::AvanzarDato() {
    if (m_indefinido || m_indice < 1 || m_indice > m_tipos.size()) return;
    m_datos[m_indice - 1].clear();
    ++m_indice;
}

int16_t clsAcepto::Tipo() const {
    if (m_indefinido || m_indice < 1 || m_indice > m_tipos.size()) return 0;
    return m_tipos[m_indice - 1];
}

bool clsAcepto::Completo() const {
    return m_indefinido || m_indice > m_tipos.size();
}

Variant clsAcepto::Estado() const {
    if (m_indefinido) return Variant(int16_t(2));
    if (m_indice == 0) return Variant(int16_t(0));
    return Variant(int16_t(m_indice > m_tipos.size() ? 2 : 1));
}

QString clsAcepto::Dato(int16_t t) const {
    if (m_indefinido) return QString();
    // A kind listed twice answers with the datum of its first place.
    const qsizetype i = m_tipos.indexOf(t);
    return i < 0 ? QString() : m_datos[i];
}

QString clsAcepto::Buffer() const {
    const QString& r = m_buffer;
    if (r.isEmpty() || r == QString(QChar(NAK))) return QString();
    // An escape at the end discards the keys before it: "12" and ESC read as ESC alone.
    if (r.endsWith(QChar(ESC))) return QString(QChar(ESC));
    // Enter alone leaves an empty text, which EntrarDato ignores.
    if (r.endsWith(QChar(CR))) return r.left(r.size() - 1);
    if (Tramas::EsNumerico(r)) return r;
    // Blanks without an Enter count as a keyed 0.
    if (soloBlancos(r)) return QStringLiteral("0");
    return QString();
}

int32_t clsAcepto::BffLong() const {
    const QString& r = m_buffer;
    if (r.isEmpty() || r == QString(QChar(NAK)) || r.endsWith(QChar(ESC))) return 0;
    if (r.endsWith(QChar(CR))) return entero<int32_t>(Tramas::ValorNumerico(r.left(r.size() - 1)));
    if (Tramas::EsNumerico(r)) return entero<int32_t>(Tramas::ValorNumerico(r));
    return 0;
}
