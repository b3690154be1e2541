#pragma once
// The frames of the Epelsa BI-7000 terminal: pure functions on text of one character per line
// byte.
//
//   frame     STX  letter  data  check(2)  ETX     both directions
//   address   one byte, 160 + address: answered with itself (idle) or with a frame
//
// The two check characters hold the XOR of STX, the letter and the data, XOR their length, as
// two digits of 16 written from "0" on ("0".."9" then ":".."?").
#include "compat/trebuc/variant.h"
#include "devices/drivers/tramas.h"

#include <QString>
#include <optional>

namespace TramaBI7000 {

constexpr char16_t STX = 2;
constexpr char16_t ETX = 3;
constexpr char16_t ACK = 6;
constexpr int kLargoLinea = 20;  // display line
constexpr int kLargoTicket = 21; // text of a recooked ticket line

// The two check characters of s.
QString ControlXor(const QString& s);
QString ComponerTrama(QChar letra, const QString& datos = QString());
// The byte that addresses the terminal.
QChar CaracterDireccion(int16_t direccion);

struct Trama {
    QChar codigo;
    QString datos;
};
// The frame up to the first ETX, when its check holds (the first character is checked, not
// compared with STX).
std::optional<Trama> LeerTrama(const QString& rx);

// The weight text of a "T" frame: the last 7 characters, comma as decimal point; flags only
// when the text is exactly 9 characters.
LecturaPeso LeerPeso(const QString& datos);

// Ticket lines (an array of texts) as the terminal prints them: attribute digit, count digit,
// text fitted to 21. Empty when otr is no array.
trebuc::Variant Recocinado(const trebuc::Variant& otr);

} // namespace TramaBI7000
