/*
 * Keeps formula texts by index and reads them only when a value is asked for. A lookup splits each
 * text at its "=", compares the names and passes the matching value to ValorFormula, which decides
 * the type from how the text is written.
 */
#include "compat/report/formulasinforme.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

using trebuc::Variant;

namespace report {

namespace {

// Name and value of "name= value"; false without "=".
bool partir(const QString& texto, QString& nombre, QString& valor) {
    // Only the first "=" splits, so a value may contain more of them.
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0) return false;
    nombre = texto.left(igual).trimmed();
    valor = texto.mid(igual + 1).trimmed();
    return !nombre.isEmpty();
}

} // namespace

Variant ValorFormula(const QString& valor) {
    static const QRegularExpression fecha(
        QStringLiteral("^Date\\s*\\(\\s*(-?\\d{1,5})\\s*,\\s*(-?\\d{1,3})\\s*,\\s*(-?\\d{1,3})\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString v = valor.trimmed();
    if (const QRegularExpressionMatch m = fecha.match(v); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // The pattern lets zeros and negatives through on purpose of shape alone; QDate rejects
        // Date(0, 0, 0), which becomes Null.
        if (!d.isValid()) return Variant::null();
        return Variant(QDateTime(d, QTime(0, 0)));
    }
    if (v.startsWith(u'"')) {
        const qsizetype ultima = v.lastIndexOf(u'"');
        // Without a closing quote the rest of the text is taken.
        QString texto = ultima > 0 ? v.mid(1, ultima - 1) : v.mid(1);
        texto.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return Variant(texto);
    }
    if (v.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return Variant(true);
    if (v.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return Variant(false);
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok) return Variant(n);
    return Variant(v);
}

void FormulasInforme::Poner(int indice, const QString& texto) {
    m_textos.insert(indice, texto);
}

Variant FormulasInforme::Valor(const QString& nombre) const {
    Variant r;
    // No early exit: the map runs by ascending index, so the last match is the highest one.
    for (const QString& t : m_textos) {
        QString n, v;
        if (partir(t, n, v) && n.compare(nombre, Qt::CaseInsensitive) == 0) r = ValorFormula(v);
    }
    return r;
}

bool FormulasInforme::Existe(const QString& nombre) const {
    for (const QString& t : m_textos) {
        QString n, v;
        if (partir(t, n, v) && n.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace report
