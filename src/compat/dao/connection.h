#pragma once
// One SQLite connection to one database file, shared by every Database opened on that file
// (so one transaction covers every writer). It holds the prepared-statement cache, the
// table schemas read so far, the cursors that still hold an open statement, and turns
// SQLite's errors into Jet's numbers.
#include "compat/dao/daoerror.h"
#include "compat/dao/tableschema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// A reader that keeps a statement stepping between calls; before anything writes on the
// connection it reads the rest of its rows and lets the statement go.
class LiveCursor {
public:
    virtual ~LiveCursor() = default;
    virtual void drain() = 0;
};

class Connection {
public:
    // Opens an existing file (create: makes a new one). Raises 3024, 3343, 3049 ...
    static std::shared_ptr<Connection> open(const QString& path, bool create);
    // How long a write waits for another process's lock before it fails with 3260.
    static int lockTimeoutMs;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db() const { return m_db; }
    const QString& path() const { return m_path; }

    // A prepared statement, reset and returned to the cache when it goes.
    class Statement {
    public:
        Statement() = default;
        struct Cached {
            sqlite3_stmt* stmt = nullptr;
            bool inUse = false;
        };
        Statement(Connection* c, sqlite3_stmt* s, Cached* cached) : m_conn(c), m_stmt(s), m_cached(cached) {}
        Statement(Statement&& o) noexcept { *this = std::move(o); }
        Statement& operator=(Statement&& o) noexcept;
        ~Statement() { release(); }
        sqlite3_stmt* get() const { return m_stmt; }
        Cached* cacheEntry() const { return m_cached; }
        operator sqlite3_stmt*() const { return m_stmt; }
        // Steps once: true for a row, false when done; raises the engine's error.
        bool step();
        void release();

    private:
        Connection* m_conn = nullptr;
        sqlite3_stmt* m_stmt = nullptr;
        Cached* m_cached = nullptr; // its entry in the cache; none for a statement outside it
    };

    // SQL in SQLite's dialect; raises on a preparation error; more than one statement is 3142.
    Statement prepare(const QString& sql);
    // A caller's hold on the cache entry of a statement it runs again and again: it finds the
    // statement without looking its text up, for as long as the cache has dropped nothing.
    struct CacheHold {
        Statement::Cached* entry = nullptr;
        quint64 generation = 0;
    };
    Statement prepare(const QString& sql, CacheHold& hold);
    // An uncached statement the caller finalizes.
    sqlite3_stmt* prepareOwn(const QString& sql);
    void exec(const QString& sql);
    // The same through the statement cache, for the few statements run again and again.
    void execCached(const QString& sql);
    [[noreturn]] void raise(int rc, const QString& sql = QString()) const;
    DaoError error(int rc, const QString& sql = QString()) const;
    // The error of a statement that failed while running; it notes whether the failure ended
    // the workspace's transaction.
    DaoError stepError(int rc, const QString& sql);

    // Called before anything changes data or schema through this connection: finishes the
    // open readers and, inside a workspace transaction, takes the file's write lock. Raises the
    // engine's error when the engine itself has ended the transaction (see ended()).
    void beforeWrite();
    // Reads the open readers to their end and lets their statements go.
    void drainLive();
    void addLive(LiveCursor* c) { m_live.append(c); }
    void removeLive(LiveCursor* c) { m_live.removeAll(c); }

    // Tables with open recordsets cannot be changed in their design (3211).
    void useTable(const QString& name, int delta);
    void checkTableFree(const QString& name) const;

    // The stored table, or null; schemas are re-read after any schema change.
    std::shared_ptr<const TableSchema> table(const QString& name);
    // "table", "view" or "" for a name (without regard to case), with its stored spelling.
    QString objectType(const QString& name, QString* stored = nullptr);
    QStringList names(const QString& type);
    void schemaChanged();

    // The workspace's transaction levels on this connection. Levels cost nothing until the
    // first write: that one takes the file's write lock (BEGIN IMMEDIATE, waiting at most the
    // lock timeout, then a SAVEPOINT for each level past the first). Until then a read sees
    // what is committed and holds no snapshot, so the later write never meets a stale one,
    // and an operation waiting inside its transaction blocks no other station.
    int workspaceDepth() const { return m_wsDepth; }
    bool workspaceWriting() const { return m_wsWriting; }
    // A file opened inside a transaction joins it at the workspace's level.
    void joinWorkspace(int depth);
    // The engine rolled the workspace's transaction back by itself (a full disk, an I/O
    // error): every later write and commit at any level raises the error that ended it, and
    // no level begins anything, until the outermost level is rolled back.
    bool ended() const;
    // Pages committed to the log since it was last copied into the file.
    int logPages() const { return m_logPages; }
    // Copies the log into the file, syncing both (what deferred commits left is then on the
    // disk). False when the engine could not.
    bool syncLog();
    // The log is copied into the file by the commit that brings it to this many pages.
    static constexpr int kAutoCheckpointPages = 1000;

    // durable false on the outermost level: its commit does not wait for the disk (Flush).
    void beginWorkspaceLevel(bool durable = true);
    void commitWorkspaceLevel();
    void rollbackWorkspaceLevel();

    // An internal all-or-nothing step: rolled back unless commit() is called. Outside a
    // transaction it takes the file's write lock at once, as a workspace transaction's write does.
    class Savepoint {
    public:
        explicit Savepoint(Connection& c);
        ~Savepoint();
        void commit();

    private:
        Connection& m_conn;
        bool m_done = false;
        bool m_own = false; // began the engine's transaction itself
        int m_id;
    };

    qint64 changes() const;
    qint64 lastInsertRowid() const;
    // Changes when another connection commits to the file.
    qint64 dataVersion();
    // The rows this connection has changed since it opened.
    qint64 totalChanges() const;

private:
    Connection() = default;
    sqlite3* m_db = nullptr;
    QString m_path;
    struct TextHash {
        size_t operator()(const QString& s) const { return qHash(s, QHashSeed::globalSeed()); }
    };
    // Entries keep their place while others come and go, so a statement in use holds its own
    // entry; one in use is never dropped.
    std::unordered_map<QString, Statement::Cached, TextHash> m_cache;
    quint64 m_cacheGeneration = 1; // counts the times entries were dropped
    QList<LiveCursor*> m_live;
    QHash<QString, int> m_tableUsers;
    QHash<QString, std::shared_ptr<const TableSchema>> m_schemas;
    int m_schemaVersion = -1;
    int m_savepoints = 0;
    int m_wsDepth = 0;
    bool m_wsWriting = false;
    bool m_deferred = false; // synchronous=NORMAL until the outermost level ends
    void endOfOutermostLevel();
    int m_logPages = 0;
    static int afterCommit(void* self, sqlite3* db, const char* name, int pages);
    bool checkpoint(sqlite3* db, const char* name);
    bool m_beginning = false;
    std::optional<DaoError> m_endedBy; // the error that ended the transaction, when seen
    [[noreturn]] void raiseEnded() const;
    void checkSchemaVersion();
    void beginWriting();
    bool needsBegin(sqlite3_stmt* s) const;
};

} // namespace dao::detail
