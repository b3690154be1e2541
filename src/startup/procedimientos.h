#pragma once
// Small procedures every screen shares: captions and column names of the reference kinds,
// values of packed settings, the record counter, discounts, the EAN-13 check digit, protocol
// characters and accelerator keys. None of them shows a message or raises an error.
#include "compat/trebuc/variant.h"

#include <QString>
#include <cstdint>

class QObject;

// Kinds 1 to 4: "Cliente", "Proveedor", "Producto", "Transportista"; 5 to 10 the singular
// name of auxiliary reference 1 to 6; 11 "Vehículo"; any other kind Empty.
trebuc::Variant NombreTipoReferencia(int16_t tipo);
// General text numero with "@S", "@P" and "@A" replaced by the singular, plural and short
// name of auxiliary reference 1 to 6 (exact letter case). Any other reference leaves the
// markers as they are.
QString TextoReferenciaAuxiliar(int32_t numero, int16_t auxiliar);
// Code and name columns of kinds 0 to 4: "COD"/"NOM" and "CLI", "PRV", "PRD", "TRP";
// "" for any other kind, so that no wrong column is ever named.
QString CampoCodigoReferencia(int16_t tipo);
QString CampoNombreReferencia(int16_t tipo);

// The explanation of a line that would not open: 14 and 18 have one, other codes "".
QString DetalleErrorCanal(int32_t codigo);

// False for Null and for a value that is no Boolean; otherwise the value as a Boolean.
bool BooleanoNuloFalso(const trebuc::Variant& valor);
// The three lowest bits of a packed setting (UsoCliente ...).
int16_t TresBitsBajos(int16_t valor);
// The next record number: record numbers run from 0 to 999999 and then start again at 0.
// A number out of that range (999999 or more, or below 0) also goes to 0.
void AvanzarContador(int32_t& numero);
// Applies a discount text to an amount. "10%" (anything after the first "%" dropped) takes
// 10 % off and rewrites the text as "10 %"; "15" takes 15 off. A text that does not read as a
// number discounts nothing and becomes " %" (percentage) or "" (amount). True when the text
// held "%".
bool AplicarDescuento(double& importe, QString& descuento, double& valor);
// The 12-character code followed by its EAN-13 check digit; "" for any other length. A
// character that is not a digit counts as 0.
QString AgregarDigitoEAN13(const QString& codigo);

// The character a protocol character description stands for: a decimal code 0 to 255
// ("13"), two upper-case hexadecimal digits and "H" ("0DH"), a character between double
// quotes, or any single character as itself. "NO" (any case) gives "" (no character);
// anything else (a negative or too large code, the empty description) the character of
// code 0. Codes above 127 are Windows-1252 bytes.
QString CaracterProtocolo(const QString& especificacion);
// True when tecla is the accelerator of the control's caption (the character after its first
// "&"), without regard to letter case. The caption is the "Caption" property when the object
// has one, else the text of a button, label or action, or the title of a group box; any other
// object has none and gives False.
bool EsTeclaAceleradora(const QString& tecla, const QObject* control);
