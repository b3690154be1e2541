/*
 * Turns a weight into the text a configurable display expects. Trama splits the setting into
 * number format and mask, puts the formatted weight in place of the first valid PESOn, and then
 * replaces the sign and control tokens over the whole text.
 */
#include "devices/drivers/sensorepx.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbformat.h"
#include "startup/formatos.h"

#include <cmath>

namespace {
const QString kPeso = QStringLiteral("PESO");

// Position of the first PESO followed by a digit 1 to 9, or -1.
qsizetype posicionPeso(const QString& mascara) {
    // A PESO without a digit 1 to 9 after it stays literal text, and the search goes on behind it.
    for (qsizetype p = mascara.indexOf(kPeso); p >= 0; p = mascara.indexOf(kPeso, p + 1)) {
        const qsizetype d = p + kPeso.size();
        if (d < mascara.size() && mascara[d] >= QLatin1Char('1') && mascara[d] <= QLatin1Char('9')) return p;
    }
    return -1;
}
} // namespace

QString SensoRepX::Trama(float Peso, const QString& mascaraProtocolo) {
    QString formato;
    QString mascara;
    if (mascaraProtocolo.isEmpty()) {
        formato = MascaraPeso();
        mascara = QStringLiteral("+PESO7CR");
    } else if (!mascaraProtocolo.contains(QLatin1Char('|'))) {
        formato = MascaraPeso();
        mascara = mascaraProtocolo;
    } else {
        mascara = mascaraProtocolo;
        // CortaHasta works on mascara itself: the format comes out and the mask stays, so mascara
        // must be assigned first.
        formato = Utilidades::CortaHasta(mascara, QStringLiteral("|"));
    }

    const qsizetype p = posicionPeso(mascara);
    // This test precedes the error ones, so a mask without a weight stays silent even for a weight
    // that is not finite.
    if (p < 0) return QString();
    if (!std::isfinite(Peso)) return Error();
    const int n = mascara[p + kPeso.size()].digitValue();
    const QString texto = trebuc::Vb::Format(trebuc::Variant(Peso), formato);
    if (texto.size() > n) return Error();

    // The + 1 skips the digit of PESOn. With "+PESO7CR", format "0" and weight 125, the frame is
    // "+", four blanks, "125" and CR.
    QString trama = mascara.left(p) + Utilidades::AjustaDerecha(texto, n) + mascara.mid(p + kPeso.size() + 1);
    Utilidades::Reemplaza(QStringLiteral("+"), Peso < 0 ? QStringLiteral("-") : QStringLiteral("+"), trama);
    Utilidades::Reemplaza(QStringLiteral("STX"), QString(QChar(0x02)), trama);
    Utilidades::Reemplaza(QStringLiteral("ETX"), QString(QChar(0x03)), trama);
    Utilidades::Reemplaza(QStringLiteral("CR"), QString(QChar(0x0D)), trama);
    Utilidades::Reemplaza(QStringLiteral("LF"), QString(QChar(0x0A)), trama);
    return trama;
}

QString SensoRepX::Error() { return QStringLiteral("ERROR\r\n"); }

QString SensoRepX::TramaPeso(bool, bool, bool, float Peso) const {
    return Trama(Peso, Cfg().MascaraProtocolo);
}
