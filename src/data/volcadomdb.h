#pragma once
// The library's side of reading a Jet file, run in a process of its own (mirvex-lectormdb):
// mdbtools reads past its buffers or loops for ever on some damaged files, and the program
// must outlive any file the operator picks. What it reads goes to out as a QDataStream:
//   tables: qint32 count, then each name (QString);
//   a table: qint32 column count, each column's name (QString) and DAO type (qint16), then per
//   row the byte 1 and each column's value (bool present, QByteArray as the library renders
//   it), and the byte 0 after the last row.
#include <QIODevice>
#include <QString>

namespace VolcadoMdb {

// Exit codes of the child; anything else (a signal, a sanitizer's report) is a damaged file.
enum Salida { Bien = 0, Uso = 2, NoEsBase = 3, SinTabla = 4 };

int Tablas(const QString& ruta, QIODevice& out);
int Tabla(const QString& ruta, const QString& nombre, QIODevice& out);

} // namespace VolcadoMdb
