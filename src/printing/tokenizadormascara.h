#pragma once
// The one reader of ticket mask syntax: lines, header tags, field tokens and the line-advance
// suffix. Masks are Windows-1252 bytes. The printer and the graphical editor read tokens and
// advances slightly differently, so each call names its dialect.
#include <QByteArray>
#include <QList>
#include <utility>

namespace TokenizadorMascara {

enum class Dialecto {
    // "$" and two digits "00" to "93"; the token ends before CR, blank, "$" or ":"; the advance
    // is the run of digits after ":LF".
    Impresora,
    // "$" and up to two characters that read as a number (blanks, sign and decimal separator
    // allowed) rounding to 0..93; the token ends before a blank or "$"; the advance is read
    // from at most three characters after ":LF".
    Editor,
};

// The lines of a text: each runs to the next CR LF, which is consumed; the last may lack it.
// A text ending in CR LF has no empty line after it.
QList<QByteArray> Lineas(const QByteArray& texto);
// The same lines as start index and length in the text.
QList<std::pair<int, int>> RangosLineas(const QByteArray& texto);

enum class Etiqueta { Ninguna, Fechas, Horas, Codigos, Pesos, Copias, Word };

// The header tag a line is (its start compared without regard to case), with its value as
// written: the text between the tag's "=" and the first ">" of the line. "<COPIAS=" takes
// exactly one or two digits before ">"; any other shape is Ninguna (a body line).
Etiqueta EtiquetaCabecera(const QByteArray& linea, QByteArray* valor = nullptr);

struct Campo {
    int codigo = -1;
    int inicio = 0; // index of the "$"
    int ancho = 0;  // "$", code characters and filler
    bool operator==(const Campo&) const = default;
};

// The field code of a token whose "$" is at inicio, or -1 when no token starts there.
int CodigoEn(const QByteArray& texto, int inicio, Dialecto d);
// Every token of a text, left to right.
QList<Campo> Campos(const QByteArray& texto, Dialecto d);

// A text cut into literal runs and field tokens, in order; adjacent literal bytes form one run.
struct Trozo {
    bool esCampo = false;
    QByteArray texto; // the literal bytes, or the token as written
    int codigo = -1;
    int ancho = 0;
    int inicio = 0; // index of its first byte in the text
};
QList<Trozo> Trozos(const QByteArray& texto, Dialecto d);

struct Avance {
    int posicion = -1; // index of the first ":LF" (exact case), -1 when there is none
    int avance = 10;   // tenths of a line; 10 without suffix
};
// The line-advance suffix of one line: the printed text is everything before posicion.
Avance LeerAvance(const QByteArray& linea, Dialecto d);

} // namespace TokenizadorMascara
