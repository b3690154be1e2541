#include "data/lectormdb.h"

#include "compat/dao/daoconstants.h"
#include "compat/dao/daoerror.h"
#include "compat/dao/jetvalue.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <mdbtools.h>

using trebuc::Variant;

namespace {

// Room for one bound value: a memo of 64K characters in UTF-8 fits.
constexpr size_t kTamanoValor = 256 * 1024;

MdbHandle* handle(void* p) { return static_cast<MdbHandle*>(p); }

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

// A number as the library writes it; a comma is taken as the decimal point too.
double numero(const QByteArray& texto, bool& ok) {
    QByteArray t = texto.trimmed();
    t.replace(',', '.');
    return t.toDouble(&ok);
}

class TablaMdb : public TablaAntigua {
public:
    explicit TablaMdb(MdbTableDef* tabla) : m_tabla(tabla) {
        mdb_read_columns(m_tabla);
        mdb_rewind_table(m_tabla);
        const unsigned n = m_tabla->num_cols;
        m_buffers.resize(n);
        m_longitudes.assign(n, 0);
        for (unsigned i = 0; i < n; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_tabla->columns, i));
            m_campos.push_back({QString::fromUtf8(col->name), tipoDao(col->col_type)});
            m_buffers[i].assign(kTamanoValor + 1, '\0');
            mdb_bind_column(m_tabla, static_cast<int>(i + 1), m_buffers[i].data(), &m_longitudes[i]);
        }
    }
    ~TablaMdb() override { mdb_free_tabledef(m_tabla); }
    TablaMdb(const TablaMdb&) = delete;
    TablaMdb& operator=(const TablaMdb&) = delete;

    const std::vector<CampoAntiguo>& Campos() const override { return m_campos; }
    bool Siguiente() override {
        // past the last row the library would start again from the first
        if (m_fin) return false;
        m_fila = mdb_fetch_row(m_tabla) != 0;
        m_fin = !m_fila;
        return m_fila;
    }
    Variant Valor(int campo) const override {
        if (!m_fila || campo < 0 || campo >= static_cast<int>(m_campos.size())) return Variant::null();
        const int16_t tipo = m_campos[campo].tipo;
        const int longitud = m_longitudes[campo];
        // The library gives no length for a missing value (nor for an empty text); a yes/no
        // flag always has one.
        if (tipo != dao::dbBoolean && longitud <= 0) return Variant::null();
        const std::vector<char>& b = m_buffers[campo];
        const qsizetype n = std::min<qsizetype>(qstrnlen(b.data(), kTamanoValor), kTamanoValor);
        return ValorJet(tipo, QByteArray(b.data(), n));
    }

private:
    MdbTableDef* m_tabla;
    std::vector<CampoAntiguo> m_campos;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_longitudes;
    bool m_fila = false;
    bool m_fin = false;
};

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

Variant ValorJet(int16_t tipo, const QByteArray& texto) {
    bool ok = true;
    switch (tipo) {
    case dao::dbBoolean: return Variant(texto.trimmed() != "0" && !texto.trimmed().isEmpty());
    case dao::dbByte:
    case dao::dbInteger: {
        const int n = texto.trimmed().toInt(&ok);
        return ok && n >= INT16_MIN && n <= INT16_MAX ? Variant(int16_t(n)) : Variant::null();
    }
    case dao::dbLong: {
        const int32_t n = texto.trimmed().toInt(&ok);
        return ok ? Variant(n) : Variant::null();
    }
    case dao::dbSingle: {
        const double d = numero(texto, ok);
        return ok ? Variant(float(d)) : Variant::null();
    }
    case dao::dbCurrency:
    case dao::dbDouble: {
        const double d = numero(texto, ok);
        return ok ? Variant(d) : Variant::null();
    }
    case dao::dbDate: {
        QDateTime fecha;
        return dao::JetValue::parseIsoDate(QString::fromLatin1(texto.trimmed()), fecha) ? Variant(fecha)
                                                                                          : Variant::null();
    }
    case dao::dbText:
    case dao::dbMemo: return Variant(QString::fromUtf8(texto));
    default: return Variant::null();
    }
}

LectorMdb::LectorMdb() = default;

LectorMdb::~LectorMdb() { Cerrar(); }

void LectorMdb::Abrir(const QString& ruta) {
    Cerrar();
    if (!QFileInfo(ruta).isFile()) throw dao::DaoError::make(dao::errFileNotFound, ruta);
    MdbHandle* mdb = mdb_open(QFile::encodeName(ruta).constData(), MDB_NOFLAGS);
    if (!mdb) throw dao::DaoError::make(dao::errUnrecognizedFormat, ruta);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        throw dao::DaoError::make(dao::errUnrecognizedFormat, ruta);
    }
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    mdb_set_bind_size(mdb, kTamanoValor);
    m_mdb = mdb;
    m_ruta = ruta;
}

void LectorMdb::Cerrar() {
    if (m_mdb) mdb_close(handle(m_mdb));
    m_mdb = nullptr;
}

QStringList LectorMdb::Tablas() const {
    QStringList nombres;
    if (!m_mdb) return nombres;
    for (MdbCatalogEntry* e : tablasUsuario(handle(m_mdb))) nombres << QString::fromUtf8(e->object_name);
    return nombres;
}

std::unique_ptr<TablaAntigua> LectorMdb::AbrirTabla(const QString& nombre) {
    if (!m_mdb) throw dao::DaoError::make(dao::errObjectInvalid);
    for (MdbCatalogEntry* e : tablasUsuario(handle(m_mdb))) {
        if (QString::fromUtf8(e->object_name).compare(nombre, Qt::CaseInsensitive) != 0) continue;
        MdbTableDef* tabla = mdb_read_table(e);
        if (!tabla) throw dao::DaoError::make(dao::errUnrecognizedFormat, m_ruta);
        return std::make_unique<TablaMdb>(tabla);
    }
    throw dao::DaoError::make(dao::errNoSuchTable, nombre);
}

std::unique_ptr<LectorBaseAntigua> CrearLectorMdb() { return std::make_unique<LectorMdb>(); }
