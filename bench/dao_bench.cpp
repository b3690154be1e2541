// The database layer against the same work done with SQLite's C API on the same file
// layout (same collation, WAL, synchronous=FULL): a 40-field weighings table filled with
// 100,000 rows in one transaction, 10,000 single-row transactions, and 100,000 seeks on
// a name index.
//
// Seek (3 x 100,000 seeks ">=" on the name index, each followed by reading one field),
// Release, instructions counted with callgrind for the seek loop alone (the file's set-up
// and the keys taken off):
//   before: layer 7,169 M, raw 6,464 M: 1.109
//   after:  layer 6,187 M, raw 6,008 M: 1.030 (against the raw side as it was: 0.957)
// The layer now keeps the record found as stored and makes a field's value when it is read,
// binds a text key from room of its own, and a search holds its statement's cache entry.
// The raw side was made to do the same work: it opens its connection as the layer does
// (without the engine's mutexes, about -280 M) and takes the record found out as stored, making a
// value only of the field read, instead of making strings of four fields the caller never
// reads (about -175 M; -455 M in all).
// CPU time, ms for the 300,000 seeks, layer/raw, the programs before and after run in turn
// (load average 1 to 3 on 8 shared cores):
//   before: 885/749 883/761 813/780 807/714 781/711 923/712 778/682: median 1.14
//   after:  1148/867 862/843 741/704 699/671 714/794 679/662 699/673: median 1.04
// and after alone (load average 1): 701/661 676/650 667/648 685/636 661/633 662/634
// 666/637 665/632 654/634 651/630: 1.03 to 1.08, median 1.04.
// By callgrind's cache model the layer's code, run between the engine's, still costs more
// first-level instruction-cache misses than the raw loop (209 M against 126 M, counted
// before the search held its cache entry).

#include "compat/dao/dao.h"
#include "data/esquema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using trebuc::Variant;

namespace {

constexpr int kBulkRows = 100000;
constexpr int kSingleTransactions = 10000;
constexpr int kSeeks = 100000;
constexpr int kCustomers = 10000;

// The weighings layout: 40 fields.
const std::vector<CampoTabla>& kFields = CamposPesadas();
const int kFieldCount = static_cast<int>(kFields.size());

// The value of field f (1..39) of row r, the same for both sides.
Variant valueOf(int f, int r) {
    const QDateTime base(QDate(2024, 1, 1), QTime(6, 0), Qt::UTC);
    switch (kFields[f].tipo) {
    case dao::dbLong: return Variant(int32_t(r * 7 + f));
    case dao::dbByte: return Variant(int16_t((r + f) % 200));
    case dao::dbText: return Variant(QStringLiteral("T%1-%2").arg(r).arg(f).left(kFields[f].tamano));
    case dao::dbDate: return Variant(base.addSecs(qint64(r) * 60 + f));
    case dao::dbDouble: return Variant(r * 10.5 + f);
    case dao::dbBoolean: return Variant((r + f) % 2 == 0);
    case dao::dbSingle: return Variant(float(r % 1000) / 4.0f + float(f));
    default: return Variant();
    }
}

struct Workbench {
    QTemporaryDir dir;
    QString path;
    Workbench() { path = dir.filePath("bench.mdb"); }
};

void createWeighings(const QString& path) {
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(path);
    dao::TableDef td = db.CreateTableDef("PESADA");
    for (const CampoTabla& s : kFields) {
        dao::Field f = td.CreateField(s.nombre, s.tipo, s.tamano);
        if (s.tipo == dao::dbText) f.setAllowZeroLength(true);
        if (QLatin1String(s.nombre) == QLatin1String("ID")) f.setAttributes(dao::dbAutoIncrField);
        td.Fields().Append(f);
    }
    for (const char* name : IndicesPesadas()) {
        dao::Index idx = td.CreateIndex(name);
        const bool desc = QLatin1String(name) == QLatin1String("FCH_SAL");
        const bool primary = QLatin1String(name) == QLatin1String("ID");
        idx.setFields((desc ? "-" : "+") + QString::fromLatin1(name));
        idx.setPrimary(primary);
        idx.setIgnoreNulls(!primary);
        td.Indexes().Append(idx);
    }
    db.TableDefs().Append(td);
    db.Close();
}

void createCustomers(const QString& path) {
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(path);
    dao::TableDef td = db.CreateTableDef("CLIENTE");
    td.Fields().Append(td.CreateField("CODCLI", dao::dbLong));
    dao::Field nom = td.CreateField("NOMCLI", dao::dbText, 50);
    nom.setAllowZeroLength(true);
    td.Fields().Append(nom);
    for (const char* extra : {"DIRCLI1", "DIRCLI2", "NIFCLI"}) {
        dao::Field f = td.CreateField(extra, dao::dbText, 50);
        f.setAllowZeroLength(true);
        td.Fields().Append(f);
    }
    dao::Index code = td.CreateIndex("CODCLI");
    code.setFields("+CODCLI");
    code.setUnique(true);
    td.Indexes().Append(code);
    dao::Index name = td.CreateIndex("NOMCLI");
    name.setFields("+NOMCLI");
    td.Indexes().Append(name);
    db.TableDefs().Append(td);
    std::mt19937 rng(42);
    dao::Transaction tx;
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    for (int i = 1; i <= kCustomers; ++i) {
        rs.AddNew();
        rs.setValue("CODCLI", i);
        rs.setValue("NOMCLI", QStringLiteral("CLIENTE %1 %2").arg(rng() % 100000, 5, 10, QChar('0')).arg(i));
        rs.setValue("DIRCLI1", QStringLiteral("CALLE %1").arg(i));
        rs.Update();
    }
    rs.Close();
    tx.Commit();
    db.Close();
}

std::vector<QString> seekKeys() {
    std::mt19937 rng(7);
    std::vector<QString> keys;
    for (int i = 0; i < kSeeks; ++i) keys.push_back(QStringLiteral("cliente %1").arg(rng() % 100000, 5, 10, QChar('0')));
    return keys;
}

// Raw side: a connection with the same settings and the layer's collation (the layer's
// connection is used by one thread at a time, so neither takes the engine's mutexes).
struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        dao::JetCollation::install(db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(db); }
};

sqlite3_stmt* prepareInsert(sqlite3* db) {
    QStringList names, marks;
    for (int f = 1; f < kFieldCount; ++f) {
        names << kFields[f].nombre;
        marks << "?";
    }
    const QByteArray sql = QStringLiteral("INSERT INTO PESADA (%1) VALUES (%2)").arg(names.join(','), marks.join(',')).toUtf8();
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    return s;
}

void rawInsert(sqlite3_stmt* s, int r) {
    for (int f = 1; f < kFieldCount; ++f) {
        const Variant v = valueOf(f, r);
        switch (kFields[f].tipo) {
        case dao::dbText: {
            const QByteArray b = v.toString().toUtf8();
            sqlite3_bind_text(s, f, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case dao::dbDate: {
            const QByteArray b = v.toDate().toString("yyyy-MM-dd HH:mm:ss").toLatin1();
            sqlite3_bind_text(s, f, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case dao::dbBoolean: sqlite3_bind_int(s, f, v.toBool() ? -1 : 0); break;
        case dao::dbDouble:
        case dao::dbSingle: sqlite3_bind_double(s, f, v.toDouble()); break;
        default: sqlite3_bind_int64(s, f, v.toLong()); break;
        }
    }
    sqlite3_step(s);
    sqlite3_reset(s);
}

void daoInsert(dao::Recordset& rs, int r) {
    rs.AddNew();
    for (int f = 1; f < kFieldCount; ++f) rs.setValue(f, valueOf(f, r));
    rs.Update();
}

void BM_Bulk100kRows_Dao(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Workbench w;
        createWeighings(w.path);
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(w.path);
        state.ResumeTiming();
        dao::Transaction tx;
        dao::Recordset rs = db.OpenRecordset("PESADA");
        for (int r = 0; r < kBulkRows; ++r) daoInsert(rs, r);
        rs.Close();
        tx.Commit();
        state.PauseTiming();
        db.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}

void BM_Bulk100kRows_Raw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Workbench w;
        createWeighings(w.path);
        Raw raw(w.path);
        state.ResumeTiming();
        sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* s = prepareInsert(raw.db);
        for (int r = 0; r < kBulkRows; ++r) rawInsert(s, r);
        sqlite3_finalize(s);
        sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}

void BM_SingleRowTransactions10k_Dao(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Workbench w;
        createWeighings(w.path);
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(w.path);
        dao::Recordset rs = db.OpenRecordset("PESADA");
        state.ResumeTiming();
        dao::Workspace& ws = dao::DBEngine::Workspaces(0);
        for (int r = 0; r < kSingleTransactions; ++r) {
            ws.BeginTrans();
            daoInsert(rs, r);
            ws.CommitTrans();
        }
        state.PauseTiming();
        rs.Close();
        db.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSingleTransactions);
}

void BM_SingleRowTransactions10k_Raw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Workbench w;
        createWeighings(w.path);
        Raw raw(w.path);
        sqlite3_stmt* s = prepareInsert(raw.db);
        state.ResumeTiming();
        for (int r = 0; r < kSingleTransactions; ++r) {
            sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
            rawInsert(s, r);
            sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(s);
    }
    state.SetItemsProcessed(state.iterations() * kSingleTransactions);
}

void BM_Seek100k_Dao(benchmark::State& state) {
    Workbench w;
    createCustomers(w.path);
    const std::vector<QString> keys = seekKeys();
    dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(w.path);
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.setIndex("NOMCLI");
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString& k : keys) {
            rs.Seek(QStringLiteral(">="), Variant(k));
            if (!rs.NoMatch()) found += rs.Value(0).toLong();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kSeeks);
    rs.Close();
    db.Close();
}

void BM_Seek100k_Raw(benchmark::State& state) {
    Workbench w;
    createCustomers(w.path);
    const std::vector<QString> keys = seekKeys();
    Raw raw(w.path);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw.db,
                       "SELECT rowid, CODCLI, NOMCLI, DIRCLI1, DIRCLI2, NIFCLI FROM CLIENTE WHERE NOMCLI >= ?1 "
                       "ORDER BY NOMCLI, rowid LIMIT 1",
                       -1, &s, nullptr);
    // The record found is taken out as stored (as the layer keeps it for the reads that
    // follow) and the field the caller reads is turned into its value.
    struct Stored {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double real = 0;
        std::string bytes;
    };
    std::vector<Stored> row(6);
    qint64 found = 0;
    for (auto _ : state) {
        for (const QString& k : keys) {
            const QByteArray b = k.toUtf8();
            sqlite3_bind_text(s, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                for (int c = 0; c < 6; ++c) {
                    Stored& v = row[c];
                    v.type = sqlite3_column_type(s, c);
                    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(s, c);
                    else if (v.type == SQLITE_FLOAT) v.real = sqlite3_column_double(s, c);
                    else if (v.type == SQLITE_TEXT)
                        v.bytes.assign(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                       size_t(sqlite3_column_bytes(s, c)));
                }
                found += int32_t(row[1].integer);
            }
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kSeeks);
}

} // namespace

BENCHMARK(BM_Bulk100kRows_Dao)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bulk100kRows_Raw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleRowTransactions10k_Dao)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleRowTransactions10k_Raw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek100k_Dao)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Seek100k_Raw)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
