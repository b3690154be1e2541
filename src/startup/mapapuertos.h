#pragma once
// The device paths of serial and parallel ports, from the sections [PUERTOS SERIE]
// ("COM3= /dev/ttyUSB0") and [PUERTOS PARALELO] ("LPT1= /dev/usb/lp0") of the main INI file.
// A port that is not mapped keeps its standard device (/dev/ttyS<N-1>, /dev/lp<N-1>); the line
// core keeps the registry, the start-up fills it from here.
#include <QMap>
#include <QString>

// Port number (from 1) -> device path. Empty when the file cannot be read or has no mapping;
// of a repeated port the last line wins.
QMap<int, QString> LeerPuertosSerie();
QMap<int, QString> LeerPuertosParalelo();

// The serial mapping in force, program-wide: read at start, edited by the line settings and
// written by the installation diagram.
QMap<int, QString>& PuertosSerie();
// Writes [PUERTOS SERIE] from PuertosSerie() (an empty map removes the section). False when the
// file was not written.
bool GrabarPuertosSerie();
// Makes the line core open PuertosSerie()'s devices (every other port on its standard device).
void AplicarPuertosSerie();
// The device serial port n opens under mapa: its mapping, else /dev/ttyS<n-1>.
QString DispositivoSerie(const QMap<int, QString>& mapa, int n);
