/*
 * Dumps an Access database through mdbtools into a QDataStream: Tablas writes the count and names
 * of the user tables, Tabla the columns and rows of one table. Both open the file with abrir,
 * which also fixes the text format of values, and close it before returning a status code.
 */
#include "data/volcadomdb.h"

#include "compat/dao/daoconstants.h"

#include <QDataStream>
#include <QFile>
#include <mdbtools.h>
#include <vector>

namespace VolcadoMdb {

namespace {

// Room for one bound value: a memo of 64K characters in UTF-8 fits.
constexpr size_t kTamanoValor = 256 * 1024;

// Kinds that give 0 still occupy their place in the column list and in each row, so positions stay
// aligned.
int16_t tipoDao(int tipoJet) {
    switch (tipoJet) {
    case MDB_BOOL: return dao::dbBoolean;
    case MDB_BYTE: return dao::dbByte;
    case MDB_INT: return dao::dbInteger;
    case MDB_LONGINT: return dao::dbLong;
    case MDB_MONEY: return dao::dbCurrency;
    case MDB_FLOAT: return dao::dbSingle;
    case MDB_DOUBLE:
    case MDB_NUMERIC: return dao::dbDouble;
    case MDB_DATETIME: return dao::dbDate;
    case MDB_TEXT:
    case MDB_REPID: return dao::dbText;
    case MDB_MEMO: return dao::dbMemo;
    default: return 0; // binary and OLE: not read
    }
}

MdbHandle* abrir(const QString& ruta) {
    MdbHandle* mdb = mdb_open(QFile::encodeName(ruta).constData(), MDB_NOFLAGS);
    if (!mdb) return nullptr;
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        return nullptr;
    }
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    // Must not exceed the buffers made in Tabla, which add one byte for a terminator.
    mdb_set_bind_size(mdb, kTamanoValor);
    return mdb;
}

// The user tables of the catalogue, in its order.
std::vector<MdbCatalogEntry*> tablasUsuario(MdbHandle* mdb) {
    std::vector<MdbCatalogEntry*> out;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e)) out.push_back(e);
    }
    return out;
}

} // namespace

int Tablas(const QString& ruta, QIODevice& out) {
    MdbHandle* mdb = abrir(ruta);
    if (!mdb) return NoEsBase;
    const std::vector<MdbCatalogEntry*> tablas = tablasUsuario(mdb);
    QDataStream s(&out);
    s << qint32(tablas.size());
    for (MdbCatalogEntry* e : tablas) s << QString::fromUtf8(e->object_name);
    mdb_close(mdb);
    return Bien;
}

int Tabla(const QString& ruta, const QString& nombre, QIODevice& out) {
    MdbHandle* mdb = abrir(ruta);
    if (!mdb) return NoEsBase;
    MdbTableDef* tabla = nullptr;
    for (MdbCatalogEntry* e : tablasUsuario(mdb)) {
        // The first user table whose name matches, whatever its letter case, is taken.
        if (QString::fromUtf8(e->object_name).compare(nombre, Qt::CaseInsensitive) != 0) continue;
        tabla = mdb_read_table(e);
        if (!tabla) {
            mdb_close(mdb);
            return NoEsBase;
        }
        break;
    }
    if (!tabla) {
        mdb_close(mdb);
        return SinTabla;
    }
    mdb_read_columns(tabla);
    mdb_rewind_table(tabla);
    const unsigned n = tabla->num_cols;
    // Sized once and never resized, because the library keeps the addresses bound below and writes
    // each fetched row into them.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(kTamanoValor + 1, '\0'));
    std::vector<int> longitudes(n, 0);
    QDataStream s(&out);
    s << qint32(n);
    for (unsigned i = 0; i < n; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(tabla->columns, i));
        s << QString::fromUtf8(col->name) << tipoDao(col->col_type);
        // The library numbers bound columns from 1, the array from 0.
        mdb_bind_column(tabla, static_cast<int>(i + 1), buffers[i].data(), &longitudes[i]);
    }
    while (mdb_fetch_row(tabla)) {
        // The number of rows is not known beforehand, so a 1 precedes each row and a 0 ends the
        // list.
        s << quint8(1);
        for (unsigned i = 0; i < n; ++i) {
            // the library gives no length for a missing value (nor for an empty text)
            const qsizetype largo = qstrnlen(buffers[i].data(), kTamanoValor);
            // Each value is a flag and its bytes; the flag is false for a missing value and for an
            // empty text alike.
            s << (longitudes[i] > 0) << QByteArray(buffers[i].data(), largo);
        }
    }
    s << quint8(0);
    mdb_free_tabledef(tabla);
    mdb_close(mdb);
    return Bien;
}

} // namespace VolcadoMdb
