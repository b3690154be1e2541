#pragma once
// Rows of a table as the database's main file alone holds them, without its write-ahead log:
// what a power cut would leave of commits that were not yet synced. -1 when it cannot be read.
#include <QFile>
#include <QString>
#include <sqlite3.h>

inline int filasEnFicheroPrincipal(const QString& ruta, const char* tabla) {
    const QString copia = ruta + QStringLiteral(".principal");
    QFile::remove(copia);
    if (!QFile::copy(ruta, copia)) return -1;
    sqlite3* h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(copia.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + tabla;
        if (sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    QFile::remove(copia);
    return n;
}
