#pragma once
// One libpq connection to a PostgreSQL database: the engine layer's server backend, for
// installations whose stations share one database (a database file is never shared through
// a network mount). It speaks the layer's terms: Jet's error numbers, nested workspace levels
// as a transaction and savepoints, AutoNumber columns, text keys in the JET collation's order.
//
// A failed statement inside a transaction leaves the transaction as it was, as Jet left it
// (PostgreSQL would abort the whole transaction): each statement there runs inside a savepoint
// of its own.
#include "compat/dao/daoerror.h"
#include "compat/trebuc/variant.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct pg_conn;
struct pg_result;

namespace dao {

// The rows of one statement, read as the layer's values.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result* r);
    int rows() const;
    int columns() const;
    QString columnName(int column) const;
    // By the column's type: booleans, 16- and 32-bit integers, reals, dates (timestamp and
    // date) and text; a wider integer is a Long when it fits, else a Double; SQL NULL is Null.
    trebuc::Variant value(int row, int column) const;
    trebuc::Variant value(int row, const QString& column) const;
    // Rows written by an INSERT, UPDATE or DELETE.
    qint64 affected() const;

private:
    std::shared_ptr<pg_result> m_res;
};

class PgConnection {
public:
    // conninfo is libpq's ("host=/run/postgresql dbname=mirvex user=mirvex"). Raises 3049 when
    // the server cannot be reached or refuses the database, with the server's text as detail.
    static std::shared_ptr<PgConnection> open(const QString& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // How long a statement waits for another session's row or table lock before it fails
    // with 3260 (set on open from the layer's lock timeout).
    void setLockTimeout(int ms);

    // One statement with $1, $2 ... bound to params; raises the engine's error with Jet's number.
    PgResult exec(const QString& sql, const trebuc::VariantList& params = {});

    // The workspace's levels, as the SQLite backend has them: a level costs nothing until the
    // first statement inside it, which sends BEGIN (and a savepoint for each deeper level).
    // durable false on the outermost level: its commit does not wait for the server's disk.
    void beginLevel(bool durable = true);
    void commitLevel();
    void rollbackLevel();
    int depth() const { return m_depth; }
    bool inTransaction() const { return m_begun > 0; }

    // An internal all-or-nothing step: rolled back unless commit() is called.
    class Savepoint {
    public:
        explicit Savepoint(PgConnection& c);
        ~Savepoint();
        void commit();

    private:
        PgConnection& m_conn;
        bool m_done = false;
        bool m_own = false; // began the server's transaction itself
        int m_id = 0;
    };

    // The functions the layer's SQL uses (jet_key, the AutoNumber trigger); idempotent.
    void installFunctions();
    // Makes column an AutoNumber: numbered by the server, and an explicit value above the last
    // one moves the numbering on past it (the next row gets one more), as Jet did. A number
    // taken by a row that was refused or rolled back is not given again (Jet's gaps).
    void makeAutoNumber(const QString& table, const QString& column);

    // Jet's number for a server error (SQLSTATE and message); 0 when none fits.
    static int jetNumber(const QByteArray& sqlstate, const QString& message = QString());
    // A name that may be pasted into statement text (letters, digits, "_", not starting with a digit).
    static bool isPlainName(const QString& name);

private:
    PgConnection() = default;
    pg_result* run(const QByteArray& sql, const trebuc::VariantList& params);
    void command(const char* sql);
    void ensureBegun();
    [[noreturn]] void raise(pg_result* r, const QString& sql);
    pg_conn* m_conn = nullptr;
    int m_depth = 0;  // the workspace's levels
    int m_begun = 0;  // levels the server has been told of
    bool m_durable = true;
    int m_savepoints = 0; // internal savepoints open
};

} // namespace dao
