/*
 * Converts option values to the text or list position a control shows, and reads the VAT box back.
 * The functions keep no state and work from their arguments alone.
 */
#include "setup/opcionesmazo.h"

#include "compat/trebuc/vbconv.h"

#include <QRegularExpression>
#include <QStringList>

namespace OpcionesMazo {

QString TextoIVA(double tipo, const QString& separador) {
    QString s = QString::number(trebuc::Vb::roundHalfAway(tipo, 1), 'f', 1);
    // A small negative rate such as -0.04 can round to a zero that keeps its sign.
    if (s == QLatin1String("-0.0")) s = QStringLiteral("0.0");
    s.replace('.', separador.isEmpty() ? QStringLiteral(".") : separador);
    return s;
}

std::optional<double> LeerIVA(const QString& texto, const QString& separador) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0.0;
    // Escaped because a bare point would match any character in the pattern.
    const QString sep = QRegularExpression::escape(separador.isEmpty() ? QStringLiteral(".") : separador);
    // With a comma as separator, "21", "21,5", "21," and ",5" match; "1.234,5" does not, as
    // grouping is refused.
    const QRegularExpression forma(QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)$").arg(sep));
    if (!forma.match(t).hasMatch()) return std::nullopt;
    QString c = t;
    c.replace(separador, QStringLiteral("."));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

int OpcionMedianeria(int16_t medianeria) {
    return medianeria >= 0 && medianeria <= 2 ? medianeria : 0;
}

bool AsciiTrasConfigurar(bool marcado, const QString& nombreTexto) {
    return marcado && !nombreTexto.isEmpty();
}

QString FiltroQt(const QString& filtro) {
    const QStringList partes = filtro.split('|');
    QStringList out;
    // Pieces are taken in pairs and an unpaired last one is dropped; "Data|*.txt;*.csv" gives
    // "Data (*.txt *.csv)".
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(';', ' ');
        out << partes[i] + QStringLiteral(" (") + patrones + ')';
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace OpcionesMazo
