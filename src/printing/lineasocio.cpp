/*
 * Turns the raw bytes of an import file into checked records. LectorLineas strips the line end and
 * hands over bytes, AnalizarLineaSocio cuts them with CortarCampo, and only the cut piece is
 * decoded, so positions stay byte positions. A bad code or an empty name clears Valida, but the
 * other fields are still filled.
 */
#include "printing/lineasocio.h"

#include "compat/trebuc/codec1252.h"

#include <QIODevice>
#include <limits>

namespace {

// Only the space character is removed; tabs stay. Text made up of blanks alone gives an empty
// string.
QString sinBlancos(QString s) {
    qsizetype inicio = 0;
    qsizetype fin = s.size();
    while (inicio < fin && s.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && s.at(fin - 1) == u' ')
        --fin;
    return s.mid(inicio, fin - inicio);
}

// 0 unless texto is digits whose value fits a code.
int32_t codigo(const QString& texto) {
    if (texto.isEmpty()) return 0;
    qint64 valor = 0;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9') return 0;
        valor = valor * 10 + (c.unicode() - u'0');
        // Checking after each digit keeps valor far from overflowing 64 bits however long the
        // field is; "2147483648" gives 0.
        if (valor > std::numeric_limits<int32_t>::max()) return 0;
    }
    return static_cast<int32_t>(valor);
}

} // namespace

QString CortarCampo(const QByteArray& linea, const CfgColumnaTexto& columna) {
    if (!columna.Usada || columna.Posicion < 1 || columna.Longitud < 1) return QString();
    // Posicion counts from 1. A column at 11 with length 5 on a 13-byte line yields the 3 bytes
    // there are.
    const qsizetype desde = columna.Posicion - 1;
    if (desde >= linea.size()) return QString();
    return sinBlancos(trebuc::Cp1252::decode(linea.mid(desde, columna.Longitud)));
}

LineaSocio AnalizarLineaSocio(const QByteArray& linea, const CfgImportarTexto& formato) {
    LineaSocio l;
    l.Codigo = codigo(CortarCampo(linea, formato.Codigo));
    l.Nombre = CortarCampo(linea, formato.Nombre);
    l.Direccion1 = CortarCampo(linea, formato.Direccion1);
    l.Direccion2 = CortarCampo(linea, formato.Direccion2);
    l.Direccion3 = CortarCampo(linea, formato.Direccion3);
    l.Direccion4 = CortarCampo(linea, formato.Direccion4);
    l.NIF = CortarCampo(linea, formato.NIF);
    l.Valida = l.Codigo > 0 && !l.Nombre.isEmpty();
    return l;
}

bool LectorLineas::Siguiente(QByteArray& linea) {
    linea.clear();
    if (m_fichero.atEnd()) return false;
    // The extra byte leaves room for the LF of a line of exactly kLargoMaximo bytes.
    linea = m_fichero.readLine(kLargoMaximo + 1);
    if (linea.isEmpty() && !m_fichero.atEnd()) return false; // a read error
    if (linea.endsWith('\n')) {
        linea.chop(1);
    } else if (linea.size() >= kLargoMaximo) {
        // too long: the rest of the line is skipped
        char c = 0;
        while (m_fichero.getChar(&c) && c != '\n') {
        }
    }
    if (linea.endsWith('\r')) linea.chop(1);
    return true;
}
