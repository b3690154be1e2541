#pragma once
// The utility operations every subsystem uses (Null-safe conversions, texts of Booleans and
// numbers, counters, fitting, token helpers, lists, whole-file I/O, paths, passwords, twips).
// The helpers that place widgets are in ui/toolkit/disenotwips.h.
#include "compat/trebuc/variant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Utilidades {

using trebuc::Variant;

// The text before the first separator, cut together with the separator from source;
// with no separator the whole source, which becomes empty.
QString CortaHasta(QString& source, const QString& separator);
// Appends value as the last element; a list that is not an array becomes a one-element one.
void AgregaElemento(Variant& list, const Variant& value);
// Appends item to a text list, the separator only between items.
void AgregaLista(QString& list, const QString& separator, const QString& item);
void Reemplaza(const QString& find, const QString& replacement, QString& target);

// INI text of a Boolean: "Si" for True, "No" for False. Reading takes a text beginning with
// "S"/"s", "T"/"t" (True), "Y"/"y", "V"/"v" (Verdadero), "-1" or "1" as True.
QString BoolATexto(bool value);
bool TextoABool(const QString& text);

QString EnteroATexto(int16_t n);
QString LargoATexto(int32_t n);
QString CerosIzquierda(qint64 value, int digits);
QString HexaDosCifras(int byte);
void SumaUno(int16_t& n);
void RestaUno(int16_t& n);

// The value; 0, 0 and "" for Null or Empty (EnteroDe rounds halves to even, saturating).
double NumeroDe(const Variant& v);
int16_t EnteroDe(const Variant& v);
QString TextoDe(const Variant& v);

// Exactly width characters: cut at the right, or blanks added (left: after; right: before).
QString AjustaIzquierda(const QString& text, int width);
QString AjustaDerecha(const QString& text, int width);

// Folder and file joined by one separator ("/" here; a "\" already ending the folder counts).
QString UneRuta(const QString& folder, const QString& file);

// Whole files in Windows-1252 (bytes kept as they are).
bool LeeFichero(const QString& path, QString& text);
// Replaces the file through a temporary file and a rename, so a failed write leaves the old one.
bool EscribeFichero(const QString& path, const QString& text);
bool LeeBytes(const QString& path, QByteArray& bytes);
bool EscribeBytes(const QString& path, const QByteArray& bytes);

// Passwords are never stored reversibly: the stored form is 16 characters holding a salt and
// a PBKDF2 hash of the upper-cased password. ok is false only when hashing failed.
void CodificaClave(const QString& plain, QString& stored, bool& ok);
// True when plain hashes to stored with its salt. A stored text that is not a valid hash never
// matches anything.
bool CompruebaClave(const QString& plain, const QString& stored);
// True when stored is a valid hash of the empty password (the "no password" form).
bool EsClaveVacia(const QString& stored);
bool EsClaveValida(const QString& stored);
// A reversible 16-character form for short values that are no secret (the access level):
// up to 4 characters in, 16 out, no line break; ok false when stored is not such a form.
QString CodificaNivel(const QString& plain);
QString DecodificaNivel(const QString& stored, bool& ok);

// Screen units: 15 twips per pixel on the program's screens.
float TwipsPixelX();
float TwipsPixelY();
int TwipsAPixeles(double twips);
double PixelesATwips(int pixels);
// Inside a key handler: a key that is neither a digit nor one of extra is cancelled (0).
// Backspace and control keys pass.
void FiltroNumerico(int& keyAscii, const QString& extra = QString());

} // namespace Utilidades
