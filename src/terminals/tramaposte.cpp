/*
 * Composes commands for the posts and takes their answers and poll records apart. LeerRegistro
 * finds a record by counting back from the first ETX and checks its sum; the weight block it cuts
 * out is what LeerPeso reads, and the rest is what LeerDatosPoste reads. The Datos functions give
 * data text for ComponerTrama to frame.
 */
#include "terminals/tramaposte.h"

#include "compat/trebuc/vbconv.h"

#include <cmath>
#include <limits>

namespace TramaPoste {

namespace {

constexpr QChar kCero(u'0');

QString hex2(int v) {
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, kCero);
}

QString ajustada(const QString& s, int largo) {
    return s.left(largo).leftJustified(largo, u' ');
}

// Blanks around removed; other characters kept.
QString sinBlancosAlrededor(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

} // namespace

QString SumaControl(const QString& datos) {
    int suma = 0;
    for (const QChar c : datos)
        suma = (suma + Tramas::Codigo(c)) & 0xFF;
    return hex2(suma);
}

QString ComponerTrama(int16_t direccion, QChar letra, const QString& datos) {
    QString t;
    t += QChar(STX);
    t += Tramas::Caracter((48 + direccion) & 0xFF);
    t += letra;
    if (!datos.isEmpty()) t += datos + SumaControl(datos);
    t += QChar(ETX);
    return t;
}

qsizetype RespuestaValida(QChar letra, const QString& rx) {
    const qsizetype etx = rx.indexOf(QChar(ETX)); // 0-based
    if (etx < 3) return -1;
    // Searching back from etx - 3 skips anything before the last STX and leaves room for the "0"
    // and the letter, so the two reads below stay inside rx.
    const qsizetype stx = rx.lastIndexOf(QChar(STX), etx - 3);
    if (stx < 0) return -1;
    if (rx.at(stx + 1) != kCero || rx.at(stx + 2) != letra) return -1;
    return stx;
}

QChar ResultadoImpresion(const QString& rx) {
    const qsizetype stx = RespuestaValida(QChar(u'4'), rx);
    if (stx < 0 || stx + 3 >= rx.size()) return QChar();
    return rx.at(stx + 3);
}

// Positions count back from ETX. In a short record with p = 33, STX stands at 1, the weight block
// at 5 to 14, the card at 15 to 30 and the checksum at 31 and 32; the sum covers 4 to 30.
std::optional<Registro> LeerRegistro(const QString& rx, bool admiteLargo) {
    const qsizetype p = rx.indexOf(QChar(ETX)) + 1; // 1-based; 0 when there is none
    const auto cabeza = [&](qsizetype desde) {      // STX "0" "0" at 1-based position desde
        return rx.at(desde - 1) == QChar(STX) && rx.at(desde) == kCero && rx.at(desde + 1) == kCero;
    };
    const auto comprobado = [&](qsizetype desde, qsizetype largo) {
        return SumaControl(rx.mid(desde - 1, largo)) == rx.mid(p - 3, 2);
    };
    if (p >= kLargoCorto && cabeza(p - 32)) {
        if (!comprobado(p - 29, 27)) return std::nullopt;
        return Registro{false, rx.mid(p - 29, 10), rx.mid(p - 19, 16)};
    }
    if (admiteLargo && p >= kLargoLargo && cabeza(p - 40)) {
        if (!comprobado(p - 37, 35)) return std::nullopt;
        return Registro{true, rx.mid(p - 37, 10), rx.mid(p - 27, 24)};
    }
    return std::nullopt;
}

int ValorHexa(QChar c) {
    const int codigo = Tramas::Codigo(c);
    // Upper and lower case agree in the low four bits: "A" (65) and "a" (97) both give 1 + 9 = 10.
    return codigo < 65 ? (codigo & 15) : (codigo & 15) + 9;
}

std::optional<LecturaPeso> LeerPeso(const QString& bloque) {
    if (bloque.size() < 10) return std::nullopt;
    const auto d = [&](int posicion) { return ValorHexa(bloque.at(posicion - 1)); };
    // The lowest digit comes first: a block starting "2100" gives 1 * 16 + 2 = 18.
    int64_t bruto = int64_t(d(4)) * 4096 + d(3) * 256 + d(2) * 16 + d(1);
    if (bruto > 32767) bruto = bruto - 65536 + 3; // the divisor is added back, as the post counts
    // Int((raw + 1) / 3): rounded toward minus infinity
    const int64_t n = bruto + 1;
    // C++ division cuts toward zero, so negatives need their own formula: raw 65530 becomes -3, n
    // is -2 and the result is -(4 / 3) = -1.
    const int64_t cociente = n >= 0 ? n / 3 : -((-n + 2) / 3);
    int64_t w = cociente * d(9);
    // Position 10 is the number of zeros to append. Testing after each one also keeps w far from
    // the 64-bit limit.
    for (int i = d(10); i > 0; --i) {
        w *= 10;
        // a weight beyond 32 bits is no weight: never a wrapped one
        if (w > std::numeric_limits<int32_t>::max() || w < std::numeric_limits<int32_t>::min())
            return std::nullopt;
    }
    LecturaPeso l;
    l.Estable = (d(5) & 1) != 0;
    l.Negativo = (d(5) & 8) != 0;
    l.Cero = (d(8) & 2) != 0;
    l.Peso = static_cast<float>(w);
    return l;
}

DatosPoste LeerDatosPoste(const QString& campo) {
    DatosPoste dp;
    dp.tarjeta = sinBlancosAlrededor(campo.left(16));
    const QString numero = Tramas::SinBlancos(campo.mid(16, 6));
    const double v = trebuc::Vb::roundHalfEven(Tramas::ValorNumerico(numero));
    // The range is tested before the cast, which is undefined for a value int32_t cannot hold;
    // such a number counts as 0.
    dp.numero = std::abs(v) < 2147483648.0 ? static_cast<int32_t>(v) : 0;
    const QChar tecla = campo.size() > 22 ? campo.at(22) : QChar();
    dp.tecla1 = tecla == u'1';
    dp.tecla2 = tecla == u'2';
    const QChar digito = campo.size() > 23 ? campo.at(23) : QChar();
    dp.dosificando = digito >= u'0' && digito <= u'9' ? static_cast<int16_t>(digito.unicode() - u'0') : 0;
    return dp;
}

QString DatosDisplay(const QString& linea1, const QString& linea2) {
    return ajustada(linea1, kLargoLinea) + ajustada(linea2, kLargoLinea);
}

// The weight goes in thousandths over eight characters, followed by tolva. For -1.5 and tolva 3,
// "00001500" becomes "-0001500", the sign taking the place of a zero, and the result is
// "-00015003".
QString DatosDosis(double peso, int16_t tolva) {
    const double milesimas = trebuc::Vb::roundHalfEven(peso * 1000.0);
    const int64_t v = std::abs(milesimas) < 9e18 ? static_cast<int64_t>(milesimas) : 0;
    QString s = QString::number(std::abs(v)).rightJustified(8, kCero);
    if (v < 0) s = QLatin1Char('-') + s.mid(1);
    return s + QString::number(tolva & 15);
}

QString DatosSalidas(int16_t msk) {
    return QString::number(msk & 15, 16).toUpper();
}

} // namespace TramaPoste
