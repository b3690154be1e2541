/*
 * Builds and checks the text of IE-152 frames and decodes the weight data they carry. Construir
 * advances the sequence number and passes the conversation's values to Componer, which takes the
 * check from ValorControl; Leer goes the other way, through Analizar, and then judges addresses
 * and sequence. Both directions sum the data through CodigoCaracter, so the check covers byte
 * codes and not Unicode values. The two sequence numbers are independent: sending a frame does not
 * change what counts as a repetition.
 */
#include "devices/drivers/protocoloie152.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"

namespace {
constexpr QChar kSTX(2);
constexpr QChar kETX(3);
constexpr QChar kCR(13);

// 0..15 for a hex digit, -1 otherwise; lower case only where it is allowed.
int digitoHex(QChar c, bool minusculas) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (minusculas && u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// The byte of two hex digits at index i, -1 when they are not hex digits.
int byteHex(const QString& r, qsizetype i, bool minusculas) {
    // Both digits must lie inside the text, so a cut pair gives -1 just as a bad digit does. "3B"
    // gives 3 * 16 + 11 = 59.
    if (i < 0 || i + 1 >= r.size()) return -1;
    const int alto = digitoHex(r[i], minusculas);
    const int bajo = digitoHex(r[i + 1], minusculas);
    return alto < 0 || bajo < 0 ? -1 : alto * 16 + bajo;
}

int sumaDatos(const QString& datos) {
    int suma = 0;
    for (const QChar c : datos) suma += ProtocoloIE152::CodigoCaracter(c);
    return suma;
}
} // namespace

void ProtocoloIE152::setDirecciones(int ordenador, int indicador) {
    m_ordenador = ordenador & 0xFF;
    m_indicador = indicador & 0xFF;
}

QString ProtocoloIE152::Construir(int comando, const QString& datos) {
    // The number advances before the frame is built, so Secuencia() afterwards names the frame
    // just made; a new object's first frame carries 1.
    m_secuencia = (m_secuencia + 1) % 256;
    return Componer(m_ordenador, m_indicador, m_secuencia, comando, datos);
}

ProtocoloIE152::Resultado ProtocoloIE152::Leer(const QString& r, int& comando, QString& datos) {
    const std::optional<Trama> t = Analizar(r);
    if (!t) return Invalida;
    comando = t->comando;
    datos = t->datos;
    // A foreign frame leaves before the sequence is looked at, so its number cannot make the
    // indicator's next frame look repeated. The initial -1 equals no frame's number (0 to 255), so
    // the first frame accepted is Nueva.
    if (t->destino != m_ordenador || t->origen != m_indicador) return Ajena;
    if (t->secuencia == m_ultimaAceptada) return Repetida;
    m_ultimaAceptada = t->secuencia;
    return Nueva;
}

QString ProtocoloIE152::Componer(int origen, int destino, int secuencia, int comando, const QString& datos) {
    QString t;
    t.reserve(kLargoSinDatos + datos.size());
    t += kSTX;
    t += Utilidades::HexaDosCifras(origen);
    t += Utilidades::HexaDosCifras(destino);
    t += Utilidades::HexaDosCifras(secuencia);
    t += Utilidades::HexaDosCifras(comando);
    t += datos;
    t += kETX;
    t += Utilidades::HexaDosCifras(ValorControl(origen, destino, secuencia, comando, datos));
    t += kCR;
    return t;
}

int ProtocoloIE152::ValorControl(int origen, int destino, int secuencia, int comando, const QString& datos) {
    const int suma = (origen & 0xFF) + (destino & 0xFF) + (secuencia & 0xFF) + (comando & 0xFF) + sumaDatos(datos);
    // Source 1, destination 2, sequence 3, command 59 and no data sum 65, so the check is 256 - 65
    // = 191, "BF" on the line.
    return 256 - suma % 256;
}

std::optional<ProtocoloIE152::Trama> ProtocoloIE152::Analizar(const QString& r) {
    // the whole text: STX, anything, ETX, two upper-case hex digits, CR
    const qsizetype n = r.size();
    // The length test goes first: it keeps the index n - 4 in range.
    if (n < 5 || r[0] != kSTX || r[n - 1] != kCR || r[n - 4] != kETX) return std::nullopt;
    if (byteHex(r, n - 3, false) < 0) return std::nullopt;

    // the header ends before the first ETX, which the check follows
    const qsizetype etx = r.indexOf(kETX);
    // The header digits fill indexes 1 to 8, so an earlier ETX cuts them; at exactly 9 the data is
    // empty.
    if (etx < 9) return std::nullopt;
    Trama t;
    t.origen = byteHex(r, 1, true);
    t.destino = byteHex(r, 3, true);
    t.secuencia = byteHex(r, 5, true);
    t.comando = byteHex(r, 7, true);
    t.control = byteHex(r, etx + 1, false);
    // A -1 has to stop here, or it would enter the sum as if it were a value.
    if (t.origen < 0 || t.destino < 0 || t.secuencia < 0 || t.comando < 0 || t.control < 0) return std::nullopt;
    t.datos = r.mid(9, etx - 9);
    const int suma = t.origen + t.destino + t.secuencia + t.comando + t.control + sumaDatos(t.datos);
    if (suma % 256 != 0) return std::nullopt;
    return t;
}

int ProtocoloIE152::CodigoCaracter(QChar c) {
    const int b = trebuc::Cp1252::fromUnicode(c);
    return b < 0 ? int('?') : b;
}

std::optional<ProtocoloIE152::Lectura> ProtocoloIE152::LeerPeso(const QString& datos) {
    if (datos.size() < kLargoLectura) return std::nullopt;
    const QString campos = datos.right(kLargoLectura);
    Lectura l;
    // The weight is the first field minus the second, over 1000: 12500 and 2500 give 10.0.
    l.peso = static_cast<float>((ValorNumerico(campos.mid(0, 8)) - ValorNumerico(campos.mid(8, 8))) / 1000.0);
    // The flags are bits of the distance from "0": "9" gives 9 = 8 + 1, stable and negative. The
    // negative flag does not touch peso.
    const int s = CodigoCaracter(campos[16]) - '0';
    l.estable = (s & 1) != 0;
    l.cero = (s & 2) != 0;
    l.negativo = (s & 8) != 0;
    return l;
}

double ProtocoloIE152::ValorNumerico(const QString& campo) {
    QString limpio;
    for (const QChar c : campo)
        if (c != QLatin1Char(' ')) limpio += c;
    qsizetype i = 0;
    bool negativo = false;
    if (i < limpio.size() && (limpio[i] == QLatin1Char('+') || limpio[i] == QLatin1Char('-'))) {
        negativo = limpio[i] == QLatin1Char('-');
        ++i;
    }
    double valor = 0;
    double escala = 0; // 0 before the decimal point
    for (; i < limpio.size(); ++i) {
        const char16_t u = limpio[i].unicode();
        if (u >= '0' && u <= '9') {
            if (escala == 0) {
                valor = valor * 10 + (u - '0');
            } else {
                // In "12.5" the point sets escala to 1 and the 5 then adds 5 * 0.1. A second point
                // finds escala nonzero and ends the number.
                escala /= 10;
                valor += (u - '0') * escala;
            }
        } else if (u == '.' && escala == 0) {
            escala = 1;
        } else {
            break;
        }
    }
    return negativo ? -valor : valor;
}

QString ProtocoloIE152::EscaparTexto(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // "ñ" has code 241 in Windows-1252, so it becomes "\241".
        const int b = trebuc::Cp1252::fromUnicode(c);
        if (b < 0)
            out += QLatin1Char('?'); // the line would send it as "?" anyway
        else if (b > 127)
            out += QLatin1Char('\\') + Utilidades::CerosIzquierda(b, 3);
        else
            out += c;
    }
    return out;
}
