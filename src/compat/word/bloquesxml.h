#pragma once
// Blocks of a document body: the paragraphs between a paragraph "@@" + name and the next one
// "@@" + another name, cut out whole (paragraph and run properties with them) and put into
// another body. Positions count the body's top-level elements, so they hold across a rewrite.
#include <QByteArray>
#include <QString>

namespace word {

// Cuts from xml (a body part) the marker paragraph "@@" desde, the marker paragraph "@@" hasta
// that follows it, and what lies between them, which goes to bloque. posicion is where the
// block stood. False, xml untouched, when either marker is missing or xml is not well formed.
bool CortarBloqueXml(QByteArray& xml, const QString& desde, const QString& hasta, QByteArray& bloque,
                     int& posicion);

// Puts bloque into xml before its top-level element number posicion (at the body's end, before
// its section properties, when there are fewer). False when xml is not well formed or the
// result would not be.
bool PegarBloqueXml(QByteArray& xml, int posicion, const QByteArray& bloque);

} // namespace word
