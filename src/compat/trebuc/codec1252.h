#pragma once
// Windows-1252 text: every INI, language, mask, export and import file is in it.
#include <QByteArray>
#include <QString>

namespace trebuc::Cp1252 {

// Bytes 0x80-0x9F are not Latin-1: 0x80 is the euro sign, 0x8A S-caron and so on. The five
// bytes Windows leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 code points of
// the same value, so every byte round-trips.
QString decode(const QByteArray& bytes);
// Characters with no Windows-1252 byte become "?".
QByteArray encode(const QString& text);
QChar toUnicode(unsigned char byte);
// -1 when the character has no byte.
int fromUnicode(QChar c);

} // namespace trebuc::Cp1252
