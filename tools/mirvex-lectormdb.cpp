// Reads a Jet file for the older-database import, in a process of its own:
//   mirvex-lectormdb --tablas FILE        the user tables
//   mirvex-lectormdb --tabla FILE NAME    a table's columns and rows
// written to standard output in the form data/volcadomdb.h gives.
#include "data/volcadomdb.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly)) return VolcadoMdb::Uso;
    int rc = VolcadoMdb::Uso;
    if (args.size() == 2 && args[0] == "--tablas") rc = VolcadoMdb::Tablas(args[1], out);
    else if (args.size() == 3 && args[0] == "--tabla") rc = VolcadoMdb::Tabla(args[1], args[2], out);
    else std::fprintf(stderr, "usage: mirvex-lectormdb --tablas FILE | --tabla FILE NAME\n");
    out.flush();
    return rc;
}
