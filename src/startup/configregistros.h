#pragma once
// The start-up values of the line, device and platform records and of the text-import layout.
#include <QStringList>
#include <functional>

// The names of the system's printers, in the system's order. The default asks Qt; tests and
// the printer catalogue install their own. An empty function puts the default back.
void setListaImpresorasSistema(std::function<QStringList()> lista);
QStringList ImpresorasSistema();
// The printer that writes each ticket as a PDF file into the general settings' CarpetaPDF; it
// ends the system's list, so a station without a print queue still has one.
QString ImpresoraPdf();

// Lines, indicators, printers, manoeuvres, remote displays, platforms and the import layout.
void RegistrosPorDefecto();
