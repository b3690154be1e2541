#pragma once
// The frames of the Fidens-Wifols TRF1 terminal: pure functions on text of one character per
// line byte, as lines carry it.
//
//   command   address  STX  letters (3)  data  ETX
//   answer    address  STX  letters (3)  status (ACK good)  ETX      (anything before ignored)
//   poll      address  letters ("TDT" card, "KT0" keypad)  STX  data  ETX
#include <QString>
#include <cstdint>
#include <optional>

namespace TramaTRF1 {

constexpr char16_t STX = 2;
constexpr char16_t ETX = 3;
constexpr char16_t ACK = 6;
constexpr int kLargoLinea = 20;

QString ComponerTrama(QChar direccion, const QString& letras, const QString& datos = QString());

// The status character of an answer matching the pattern ("?" matches any one character): the
// first ETX at position 7 or later, preceded by the address, STX, three letters and the status.
// Nothing when it does not match.
std::optional<QChar> EstadoRespuesta(QChar direccion, const QString& patron, const QString& rx);
// A matching answer whose status is ACK.
bool RespuestaValida(QChar direccion, const QString& patron, const QString& rx);

struct RespuestaSondeo {
    QString letras; // "TDT" or "KT0"
    QString datos;  // between STX and the final ETX
};
// The answer to a poll: address, the letters of one of the two polls, STX, data, ETX at the end.
std::optional<RespuestaSondeo> LeerSondeo(QChar direccion, const QString& rx);

// The line to print as kept: a size digit and its characters ("" for a paper advance).
QString AjustarLinea(const QString& s);
// The command letters of a kept line: "PIN", "PIG", "PIS", or "PA1" for the empty one.
QString LetrasLinea(const QString& linea);

} // namespace TramaTRF1
