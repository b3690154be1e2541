/*
 * Composes command frames and recognises two kinds of answer. A command's answer is looked for
 * just before the first ETX, so anything ahead of it is skipped, while a poll's answer must fill
 * rx from end to end. AjustarLinea and LetrasLinea go together: the size digit the former leaves
 * in front decides the letters the latter returns.
 */
#include "terminals/tramatrf1.h"

namespace TramaTRF1 {

namespace {

QString ajustada(const QString& s, int largo) {
    return s.left(largo).leftJustified(largo, u' ');
}

bool coincide(const QString& patron, QStringView letras) {
    if (patron.size() != letras.size()) return false;
    for (qsizetype i = 0; i < patron.size(); ++i)
        if (patron.at(i) != u'?' && patron.at(i) != letras.at(i)) return false;
    return true;
}

} // namespace

QString ComponerTrama(QChar direccion, const QString& letras, const QString& datos) {
    return QString(direccion) + QChar(STX) + letras + datos + QChar(ETX);
}

std::optional<QChar> EstadoRespuesta(QChar direccion, const QString& patron, const QString& rx) {
    const qsizetype p = rx.indexOf(QChar(ETX)); // 0-based
    if (p < 6) return std::nullopt;
    // The six characters before ETX are address, STX, three letters and status; p >= 6 keeps the
    // window inside rx.
    const QStringView v = QStringView(rx).mid(p - 6, 6);
    if (v.at(0) != direccion || v.at(1) != QChar(STX) || !coincide(patron, v.mid(2, 3))) return std::nullopt;
    return v.at(5);
}

bool RespuestaValida(QChar direccion, const QString& patron, const QString& rx) {
    const std::optional<QChar> estado = EstadoRespuesta(direccion, patron, rx);
    return estado && *estado == QChar(ACK);
}

std::optional<RespuestaSondeo> LeerSondeo(QChar direccion, const QString& rx) {
    // Address, three letters, STX and ETX make the six characters of an answer with empty data.
    if (rx.size() < 6 || rx.at(0) != direccion || rx.at(4) != QChar(STX) || !rx.endsWith(QChar(ETX)))
        return std::nullopt;
    const QString letras = rx.mid(1, 3);
    if (letras != QLatin1String("TDT") && letras != QLatin1String("KT0")) return std::nullopt;
    return RespuestaSondeo{letras, rx.mid(5, rx.size() - 6)};
}

QString AjustarLinea(const QString& s) {
    if (s.isEmpty()) return QString();
    // The size digit is part of the fitted length: 24, 12 or 6 characters of text follow it.
    switch (s.at(0).unicode()) {
    case u'0':
        return ajustada(s, 25);
    case u'1':
        return ajustada(s, 13);
    case u'2':
        return ajustada(s, 7);
    default:
        return QLatin1Char('0') + ajustada(s, 24);
    }
}

QString LetrasLinea(const QString& linea) {
    if (linea.isEmpty()) return QStringLiteral("PA1");
    switch (linea.at(0).unicode()) {
    case u'1':
        return QStringLiteral("PIG");
    case u'2':
        return QStringLiteral("PIS");
    default:
        return QStringLiteral("PIN");
    }
}

} // namespace TramaTRF1
