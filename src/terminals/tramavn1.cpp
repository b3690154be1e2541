/*
 * Composes commands for the terminal and reads its answers, which RespuestaValida and
 * AnalizarLectura both test through cabecera. AnalizarLectura takes all or nothing: a wrong field
 * discards the whole reading. A line to print passes through AjustarLinea, which makes sure it has
 * a size digit, and then DatosLinea, which relies on that digit being in front.
 */
#include "terminals/tramavn1.h"

#include "devices/drivers/tramas.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace TramaVN1 {

namespace {

QString recortada(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

bool cabecera(const QString& direccion, QChar letra, const QString& rx) {
    const qsizetype n = direccion.size();
    // The n + 2 leaves room for the letter and CR, and is tested first so that at(n) is within rx.
    return rx.size() >= n + 2 && rx.startsWith(direccion) && rx.at(n) == letra && rx.endsWith(QChar(CR));
}

} // namespace

QString Direccion(int16_t direccion) {
    // After 0 is turned into 1, only the low four bits count: 10 gives "SA", 17 gives "S1".
    const int d = direccion == 0 ? 1 : direccion;
    return QLatin1Char('S') + QString::number(d & 15, 16).toUpper();
}

QString ComponerTrama(const QString& direccion, QChar letra, const QString& datos) {
    QString t = direccion + letra;
    if (!datos.isEmpty()) t += QLatin1Char(' ') + datos;
    return t + QChar(CR);
}

bool RespuestaValida(const QString& direccion, QChar letra, const QString& rx) {
    return cabecera(direccion, letra, rx) && rx.contains(QLatin1String("OK"));
}

std::optional<Lectura> AnalizarLectura(const QString& direccion, const QString& rx) {
    if (!cabecera(direccion, u'Q', rx)) return std::nullopt;
    // Drops the address, the letter and CR: "SAQ EXX 120 R:77" leaves "EXX 120 R:77", which splits
    // into three fields.
    const QString cuerpo = recortada(rx.mid(direccion.size() + 1, rx.size() - direccion.size() - 2));
    const QStringList campos = cuerpo.split(QLatin1Char(' '));
    if (campos.size() < 2) return std::nullopt;
    const QString& estado = campos.at(0);
    // Each place holds its own letter or an X for not set: EXN is stable, not zero, negative.
    if (estado.size() != 3 || (estado[0] != u'E' && estado[0] != u'X') ||
        (estado[1] != u'Z' && estado[1] != u'X') || (estado[2] != u'N' && estado[2] != u'X'))
        return std::nullopt;
    if (!Tramas::EsNumerico(campos.at(1))) return std::nullopt;
    const double v = Tramas::ValorNumerico(campos.at(1));
    // a weight a Single cannot hold is no reading
    if (!std::isfinite(v) || std::abs(v) > double(std::numeric_limits<float>::max())) return std::nullopt;
    Lectura l;
    l.estable = estado[0] == u'E';
    l.cero = estado[1] == u'Z';
    l.negativo = estado[2] == u'N';
    l.peso = static_cast<float>(v);
    // Two blanks in a row between these fields make an empty one, which has neither prefix and
    // rejects the reading.
    for (qsizetype i = 2; i < campos.size(); ++i) {
        const QString& c = campos.at(i);
        if (c.startsWith(QLatin1String("R:")))
            l.tarjeta = c.mid(2);
        else if (c.startsWith(QLatin1String("T:")))
            l.teclado = c.mid(2);
        else
            return std::nullopt;
    }
    return l;
}

QString AjustarLinea(const QString& s) {
    if (s.isEmpty()) return s;
    const auto ajustada = [](const QString& t) {
        return t.left(kLargoLinea).leftJustified(kLargoLinea, u' ');
    };
    if (s.at(0) >= u'0' && s.at(0) <= u'9') return ajustada(s);
    // The added digit comes on top of the 24 characters, so this form has 25.
    return QLatin1Char('0') + ajustada(s);
}

QString DatosLinea(const QString& linea) {
    if (linea.isEmpty()) return QString();
    return linea.left(1) + QLatin1Char(' ') + linea.mid(1);
}

QString Bits(int16_t msk) {
    QString s;
    // Bit 7 comes first: 5 gives "00000101".
    for (int b = 7; b >= 0; --b)
        s += (msk >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

QString Ajustada(const QString& s) {
    return s.left(kLargoVisor).leftJustified(kLargoVisor, u' ');
}

} // namespace TramaVN1
