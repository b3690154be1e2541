/*
 * Builds a fixed-width text line by overwriting columns of a blank one, with the mask serving only
 * as a map of positions. LineaExportacion starts with as many blanks as the mask has characters
 * and hands each value with its field letter to PonerCampoEnLinea, which replaces the columns of
 * that letter. TextoCampo picks the format from the Variant's type. Its result must be exactly as
 * wide as asked, or every column to the right would shift. The overloads without a mask read
 * MascaraTexto at each call.
 */
#include "printing/lineaexportacion.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "startup/general.h"

#include <QDateTime>
#include <cmath>

using trebuc::Variant;

namespace {

QString Desbordado(int ancho) { return QString(ancho, QLatin1Char('*')); }

// The sign takes one of the columns: in six columns, -12.5 rounds to -12 and gives "-00012", while
// 12 gives "000012". A value such as -0.4 rounds to zero before the sign is tested, so it prints
// without one.
QString TextoNumero(double valor, int ancho) {
    if (std::isnan(valor)) return QString(ancho, QLatin1Char(' '));
    if (std::isinf(valor)) return Desbordado(ancho);
    const double r = trebuc::Vb::roundHalfEven(valor);
    const bool negativo = r < 0;
    const QString cifras = QString::number(std::fabs(r), 'f', 0);
    const int sitio = negativo ? ancho - 1 : ancho;
    // Cutting digits would give a wrong but plausible figure; a filled column is plainly wrong.
    if (cifras.size() > sitio) return Desbordado(ancho);
    return (negativo ? QStringLiteral("-") : QString()) + cifras.rightJustified(sitio, QLatin1Char('0'));
}

// One character per column once written in Windows-1252: a character without a byte becomes
// "?", and control characters (a line break in a plate) become blanks so the line stays whole.
QString TextoPlano(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A surrogate pair is two QChars but one character, so both halves are consumed together
        // and fill one column instead of two.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            ++i;
            out.append(QLatin1Char('?'));
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out.append(QLatin1Char(' '));
        } else if (trebuc::Cp1252::fromUnicode(c) < 0) {
            out.append(QLatin1Char('?'));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString TextoHora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// Milliseconds are not looked at, so half a second past midnight still counts as midnight and
// TextoCampo prints the day.
bool EsMedianoche(const QTime& t) { return t.hour() == 0 && t.minute() == 0 && t.second() == 0; }

QString TextoCampo(const Variant& valor, int ancho) {
    switch (valor.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Single:
    case Variant::Type::Double:
        return TextoNumero(valor.toDouble(), ancho);
    case Variant::Type::String:
        return Utilidades::AjustaIzquierda(TextoPlano(valor.toString()), ancho);
    case Variant::Type::Date: {
        const QDateTime dt = valor.toDate();
        // An invalid date leaves the switch and ends as blanks of the full width.
        if (!dt.isValid()) break;
        const QString t = EsMedianoche(dt.time()) ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : TextoHora(dt.time());
        return Utilidades::AjustaIzquierda(t, ancho);
    }
    default:
        break;
    }
    return QString(ancho, QLatin1Char(' '));
}

// The time of day of a date-time, as text so that midnight stays "00:00:00"; Null otherwise.
Variant HoraDelDia(const Variant& fecha) {
    if (fecha.type() != Variant::Type::Date) return Variant::null();
    const QDateTime dt = fecha.toDate();
    if (!dt.isValid()) return Variant::null();
    return Variant(TextoHora(dt.time()));
}

} // namespace

void PonerCampoEnLinea(QString& linea, const QString& letra, const Variant& valor, const QString& mascara) {
    if (letra.isEmpty()) return;
    const QChar l = letra.at(0);
    // The match is case-sensitive and takes the first run only: in "NNN LL N" the last N marks
    // nothing, and its column stays as it was.
    const qsizetype p = mascara.indexOf(l);
    if (p < 0) return;
    qsizetype fin = p;
    while (fin < mascara.size() && mascara.at(fin) == l) ++fin;
    const int ancho = static_cast<int>(fin - p);
    // A line shorter than the mask (built elsewhere) is widened so the field still lands in place.
    if (linea.size() < fin) linea = linea.leftJustified(fin, QLatin1Char(' '));
    linea.replace(p, ancho, TextoCampo(valor, ancho));
}

void PonerCampoEnLinea(QString& linea, const QString& letra, const Variant& valor) {
    PonerCampoEnLinea(linea, letra, valor, General().MascaraTexto);
}

QString LineaExportacion(const DatosExportacion& d, const QString& mascara) {
    QString linea(mascara.size(), QLatin1Char(' '));
    const auto poner = [&](const char* letra, const Variant& valor) {
        PonerCampoEnLinea(linea, QString::fromLatin1(letra), valor, mascara);
    };
    poner("L", d.NUMBAS);
    poner("N", d.NUMPES);
    poner("C", d.CODCLI);
    poner("V", d.CODPRV);
    poner("D", d.CODPRD);
    poner("R", d.CODTRP);
    poner("M", d.MATRIC);
    poner("Q", d.REMOLQ);
    poner("H", d.CODVEH);
    poner("F", d.Fecha);
    // Entry and exit go in as text because a date at exactly midnight would print as a day. Being
    // text, they are cut to the width: five columns keep "14:05" of "14:05:09".
    poner("E", HoraDelDia(d.FCH_ENT));
    poner("S", HoraDelDia(d.FCH_SAL));
    poner("B", d.Bruto);
    poner("T", d.Tara);
    poner("P", d.Precio);
    poner("I", d.BaseImponible);
    poner("K", d.NETOM);
    poner("%", d.PORCEN);
    // The digit is both the mask letter and the index, so element 0 of CdAux is never read.
    for (int n = 1; n <= 6; ++n) poner(QByteArray::number(n).constData(), d.CdAux[static_cast<size_t>(n)]);
    return linea;
}

QString LineaExportacion(const DatosExportacion& pesada) { return LineaExportacion(pesada, General().MascaraTexto); }
