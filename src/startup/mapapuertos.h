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
