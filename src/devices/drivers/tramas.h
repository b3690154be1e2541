#pragma once
// Small pieces the protocol drivers share to read and build frames: byte codes of frame
// characters, the numeric test and value of weight texts, and one weight reading.
//
// Weight texts are read by one fixed rule on every machine, never by the regional settings:
// blanks around, an optional sign, digits and at most one decimal separator. The point is
// always a decimal separator; the comma only where the protocol sends one (comaDecimal).
#include <QChar>
#include <QString>
#include <cstdint>

struct LecturaPeso {
    bool Estable = false;
    bool Negativo = false;
    bool Cero = false;
    float Peso = 0.0f;

    // What a driver reports when the indicator shows no number: the screen shows dashes.
    static LecturaPeso SinPeso() { return LecturaPeso{false, true, false, 0.0f}; }
    bool operator==(const LecturaPeso&) const = default;
};

namespace Tramas {

// The line byte (0 to 255) a frame character stands for, and back.
int Codigo(QChar c);
QChar Caracter(int codigo);
// XOR of the byte codes of the characters of s.
int Xor(const QString& s);

// Blanks around, then an optional sign, digits with at most one decimal separator, and at
// least one digit.
bool EsNumerico(const QString& texto, bool comaDecimal = false);
// Blanks anywhere ignored: an optional sign, digits and at most one decimal point, up to the
// first other character; no digits give 0. With comaDecimal, commas count as points.
double ValorNumerico(const QString& texto, bool comaDecimal = false);
// The text without any blank.
QString SinBlancos(const QString& texto);

} // namespace Tramas
