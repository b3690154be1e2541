#pragma once
// Vehicle plates. What an operator types (or another source gives) is split into groups of
// letters and of digits, checked against the installation's plate masks, digit groups padded
// with zeros, and joined again: with SeparadorMatriculas (the normalised form, "1234-BCD") or
// with nothing (the compact form the weighing records keep, "1234BCD").
//
// A plate mask is read from the left: "A" a letter, "N" a digit, any other character but a
// separator an optional position of the group it stands in ("NXXX": one to four digits).
// Mask separators are the characters from blank to "." and "_", ";", ":".
#include "compat/trebuc/variant.h"

#include <QChar>
#include <QString>

// The description of a mask: an array with one entry per group, each an array of
// {digit group (Boolean), minimum length, maximum length[, padding width for digit groups]}.
// A mask that cannot be read (empty, beginning with something other than "A" or "N", or with
// an optional position right after a separator) leaves descripcion unset (Empty).
void DividirMascaraMatricula(const QString& mascara, trebuc::Variant& descripcion);

// True when the plate's groups (an array of texts, each all letters or all digits) fit the
// mask group by group; the digit groups then come back padded with zeros on the left. On
// False the groups are left as they were.
bool CumpleMascaraMatricula(trebuc::Variant& grupos, const QString& mascara);

// True for a character whose Windows-1252 code lies between 130 and 254 (national letters
// such as "Ñ" and "Ç" count as plate letters this way).
bool EsLetraExtendida(QChar caracter);
bool EsLetraExtendida(const QString& caracter);

// Reads a plate: True when it is valid, with its normalised and compact texts. A Null plate
// gives False and leaves both texts alone; any other invalid plate leaves them empty. With
// NormalizarMatriculas on, a plate is valid when it fits at least one mask of
// MascaraMatriculas (each fitting mask pads the digit groups in turn); with it off, every
// plate that splits into groups is valid.
bool AnalizarMatricula(const trebuc::Variant& matricula, QString& normalizada, QString& compacta);

// The normalised text of a valid plate, Null for an invalid one; Empty and Null come back
// unchanged.
trebuc::Variant NormalizarMatricula(const trebuc::Variant& matricula);
