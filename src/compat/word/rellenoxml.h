#pragma once
// Filling the field tokens of a word-processing part (body, header or footer XML): "$" and two
// digits 00 to 93 in the joined text of a paragraph's runs, whichever runs the characters sit in.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace word {

constexpr int kCodigosCampo = 94;

// xml with every token replaced by valores[code] (a missing value is empty). The value takes the
// place of the "$" in its run, with that run's formatting; a CR LF in it ends the paragraph and
// the rest goes into a new paragraph with the same paragraph and run properties. Tokens are read
// from the original text once, so a value that looks like a token is printed as written.
// Bytes outside the text of the touched runs are kept as they were. cambiado tells whether
// anything was replaced; false on return and an empty result when xml is not well formed.
// marca is the token's first character: "$" for tickets, "@" for the block documents.
QByteArray RellenarXml(const QByteArray& xml, const QStringList& valores, bool* cambiado = nullptr,
                       bool* correcto = nullptr, char16_t marca = u'$');

// Text for an XML text node: markup characters escaped, characters that XML 1.0 forbids dropped.
QString EscaparTextoXml(const QString& texto);

} // namespace word
