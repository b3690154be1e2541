/*
 * Gives the table, code column and name column of a reference kind through its output arguments.
 */
#include "data/tablasreferencia.h"

bool TablaReferente(int16_t tipo, QString& tabla, QString& codigo, QString& nombre) {
    static const char* const kTablas[][3] = {{"CLIENTE", "CODCLI", "NOMCLI"},
                                             {"PROVEE", "CODPRV", "NOMPRV"},
                                             {"PRODUC", "CODPRD", "NOMPRD"},
                                             {"TRANSP", "CODTRP", "NOMTRP"}};
    if (tipo >= 1 && tipo <= 4) {
        // Kinds start at 1 and the array at 0, hence the subtraction.
        tabla = QString::fromLatin1(kTablas[tipo - 1][0]);
        codigo = QString::fromLatin1(kTablas[tipo - 1][1]);
        nombre = QString::fromLatin1(kTablas[tipo - 1][2]);
        return true;
    }
    if (tipo >= 5 && tipo <= 10) {
        // Kinds 5 to 10 are numbered from 1 in the table name: kind 7 gives REFER3.
        tabla = QStringLiteral("REFER%1").arg(tipo - 4);
        codigo = QStringLiteral("CODAUX");
        nombre = QStringLiteral("NOMAUX");
        return true;
    }
    return false;
}
