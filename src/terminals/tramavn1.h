#pragma once
// The frames of the Senel VN1 terminal: pure functions on text of one character per line byte.
//
//   command   "S" + address digit  letter  [blank data]  CR
//   answer    address  letter  ...  CR, with "OK" somewhere
//   poll      address  "Q"  CR      answered  address "Q" status weight [R:card] [T:keys] CR
#include <QString>
#include <cstdint>
#include <optional>

namespace TramaVN1 {

constexpr char16_t CR = 13;
constexpr int kLargoVisor = 32;
constexpr int kLargoLinea = 24;

// "S" and the last hexadecimal digit of the address; address 0 counts as 1.
QString Direccion(int16_t direccion);
// The address, the letter, a blank and the data when there are any, CR.
QString ComponerTrama(const QString& direccion, QChar letra, const QString& datos = QString());
// The address, the expected letter, anything, CR at the end, and "OK" anywhere.
bool RespuestaValida(const QString& direccion, QChar letra, const QString& rx);

struct Lectura {
    bool estable = false;
    bool cero = false;
    bool negativo = false;
    float peso = 0.0f;
    QString tarjeta; // the "R:" field, "" when absent
    QString teclado; // the "T:" field, "" when absent
};
// A poll answer: address, "Q", status "[EX][ZX][NX]", the weight, then "R:" and "T:" fields in
// any order. Nothing when any part is wrong or the weight does not fit a Single.
std::optional<Lectura> AnalizarLectura(const QString& direccion, const QString& rx);

// The line to print as kept: fitted to 24 characters when it starts with its size digit, else
// "0" and the line fitted to 24; "" stays "".
QString AjustarLinea(const QString& s);
// The data of "B" for a kept line: the digit, a blank and the rest; "" for an empty line.
QString DatosLinea(const QString& linea);
// The eight characters "0"/"1" of bits 7 to 0.
QString Bits(int16_t msk);
// A display or prompt text fitted to 32 characters.
QString Ajustada(const QString& s);

} // namespace TramaVN1
