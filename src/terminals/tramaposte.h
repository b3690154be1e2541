#pragma once
// The framed protocol of the Microgram posts (MBP-1 self-service, DSF-1 dosing): pure
// functions on text of one character per line byte, as lines carry it.
//
//   command   STX  address  letter  data  checksum  ETX    (checksum only with data)
//   answer    STX  "0"  letter  [result]  ETX              (the post always answers as "0")
//   record    STX  "0"  "0"  x  weight block (10)  card (16) or data field (24)  checksum  ETX
#include "devices/drivers/tramas.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace TramaPoste {

constexpr char16_t STX = 2;
constexpr char16_t ETX = 3;
constexpr int kLargoLinea = 20; // characters of one display line
constexpr int kLargoCorto = 33; // a short record, STX to ETX
constexpr int kLargoLargo = 41; // a long record (dosing post)

// STX, the character 48 + direccion, the letter, the data, their checksum (with data) and ETX.
QString ComponerTrama(int16_t direccion, QChar letra, const QString& datos = QString());
// Sum of the data's byte codes modulo 256, two upper-case hexadecimal digits.
QString SumaControl(const QString& datos);

// Where the STX of a valid answer to command `letra` stands (0-based), or -1: the first ETX at
// position 4 or later, the last STX at least three places before it, then "0" and the letter.
qsizetype RespuestaValida(QChar letra, const QString& rx);
// The print result of a valid answer to "4": the character after the letter; '\0' when missing.
QChar ResultadoImpresion(const QString& rx);

struct Registro {
    bool largo = false;
    QString bloquePeso; // 10 characters
    QString campo;      // the card (16) or the dosing post's data field (24)
};
// The poll record ending at the first ETX; a long one only when largo is allowed. Nothing when
// there is no record there or its checksum differs.
std::optional<Registro> LeerRegistro(const QString& rx, bool admiteLargo);

// The weight block; nothing when its trailing zeros take the weight beyond 32 bits.
std::optional<LecturaPeso> LeerPeso(const QString& bloque);
// Value of one hexadecimal position as the post writes it ("0"-"9", "A"-"F", "a"-"f").
int ValorHexa(QChar c);

struct DatosPoste {
    QString tarjeta;         // blanks around removed; empty: no card
    int32_t numero = 0;      // typed on the keypad
    bool tecla1 = false;     // first function key
    bool tecla2 = false;     // second function key
    int16_t dosificando = 0; // dosing digit; 0 not dosing
};
// The card of a short record or the data field of a long one (the parts a short one lacks
// read as empty).
DatosPoste LeerDatosPoste(const QString& campo);

// Data of the commands.
QString DatosDisplay(const QString& linea1, const QString& linea2);
QString DatosDosis(double peso, int16_t tolva);
QString DatosSalidas(int16_t msk);

} // namespace TramaPoste
