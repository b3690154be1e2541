/*
 * Holds one SQLite handle and lets it serve callers written for DAO: it opens the file, hands out
 * prepared statements from a cache, translates engine errors into DaoError numbers and runs nested
 * workspace transactions. Workspace levels are at first only counted; the first write, noticed in
 * step() or exec() or announced through beforeWrite(), takes the write lock and creates the
 * savepoints for the levels already begun. From then on m_wsWriting and SQLite's autocommit flag
 * are compared to detect a transaction the engine rolled back by itself. Each level begun has to
 * be closed by one commit or one rollback. Schema snapshots and cached statements are dropped
 * together when the schema may have changed.
 */
#include "compat/dao/connection.h"

#include "compat/dao/filesystemguard.h"
#include "compat/dao/jetcollation.h"
#include "compat/dao/jetfunctions.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace dao::detail {

// Milliseconds to wait for another connection's lock. It is read when a connection opens, so a
// change leaves connections already open as they are.
int Connection::lockTimeoutMs = 1000;

namespace {

// Statements kept before a new one triggers a sweep of the idle ones. Statements in use survive
// the sweep, so the cache can grow past this figure.
constexpr int kCacheLimit = 256;

// With the prefix "failed:", the message "NOT NULL constraint failed: T.F" gives "T.F"; a message
// without the prefix gives an empty string.
QString afterPrefix(const QString& msg, const QString& prefix) {
    const qsizetype i = msg.indexOf(prefix);
    return i < 0 ? QString() : msg.mid(i + prefix.size()).trimmed();
}

QString stripSchema(QString name) {
    if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
    return name;
}

// The field of "T.F" or of a CHECK constraint name "size:F".
QString fieldOf(const QString& s) {
    // The last separator counts, so "T.F" and "zls:F" both give "F", and a text with neither
    // separator comes back whole.
    const qsizetype i = s.lastIndexOf(QRegularExpression(QStringLiteral("[.:]")));
    return i < 0 ? s : s.mid(i + 1);
}

} // namespace

std::shared_ptr<Connection> Connection::open(const QString& path, bool create) {
    // before SQLite touches the file or its folder: a refusal leaves no log or journal behind
    FileSystemGuard::check(path);
    std::shared_ptr<Connection> c(new Connection);
    c->m_path = path;
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not use one
    // Connection at the same time. Without the CREATE flag a missing file is an error instead of a
    // new empty database.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                      SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &c->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // Opening may return an extended code; the low byte holds the primary code that the
        // comparisons below need.
        const int primary = rc & 0xFF;
        const QString detail = c->m_db ? QString::fromUtf8(sqlite3_errmsg(c->m_db)) : QString();
        // SQLite usually hands back a handle even when opening fails. Its message is read first,
        // then it is closed and the pointer cleared so that the destructor does not close it
        // again.
        if (c->m_db) sqlite3_close_v2(c->m_db);
        c->m_db = nullptr;
        // SQLITE_CANTOPEN covers a missing file as well as one that cannot be opened, so the disk
        // is asked which of the two it is.
        if (primary == SQLITE_CANTOPEN && !QFileInfo::exists(path))
            throw DaoError(errFileNotFound, DaoError::text(errFileNotFound).replace('|', path), detail);
        if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM)
            throw DaoError(errCannotOpenFile, DaoError::text(errCannotOpenFile).replace('|', path), detail);
        throw DaoError(errCannotOpen, DaoError::text(errCannotOpen).replace('|', path), detail);
    }
    // error() tells a duplicate key from a missing value or a failed CHECK by the extended code.
    sqlite3_extended_result_codes(c->m_db, 1);
    sqlite3_wal_hook(c->m_db, &Connection::afterCommit, c.get());
    sqlite3_busy_timeout(c->m_db, lockTimeoutMs);
    // Collations and functions belong to the handle, not to the file, so each connection installs
    // them before it prepares statements that use them.
    JetCollation::install(c->m_db);
    JetFunctions::install(c->m_db);
    try {
        // Reading the header here finds a file that is no database before anyone uses it.
        c->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        c->exec(QStringLiteral("PRAGMA synchronous=FULL"));
        c->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Renaming a table leaves the text of views and triggers alone, as Jet left query text.
        c->exec(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    } catch (const DaoError& e) {
        // The caller sees one of two numbers: a file that is no database keeps
        // errUnrecognizedFormat, and other failures, a busy lock for instance, become
        // errCannotOpen. The engine's text stays in the detail.
        const int n = e.Number() == errCannotOpen || e.Number() == errUnrecognizedFormat ? e.Number() : errCannotOpen;
        throw DaoError(n, DaoError::text(n).replace('|', path), e.Detail());
    }
    return c;
}

// Cached statements are finalized even if marked in use, so a Statement taken from the cache must
// not outlive its Connection.
Connection::~Connection() {
    for (auto& [sql, cached] : m_cache) sqlite3_finalize(cached.stmt);
    if (m_db) sqlite3_close_v2(m_db);
}

Connection::Statement& Connection::Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        // The statement held so far goes back first; the source is then emptied so that only one
        // object ever releases the statement taken over.
        release();
        m_conn = o.m_conn;
        m_stmt = o.m_stmt;
        m_cached = o.m_cached;
        o.m_conn = nullptr;
        o.m_stmt = nullptr;
        o.m_cached = nullptr;
    }
    return *this;
}

// True means a row is ready and false that the statement has finished; an error resets the
// statement and is thrown.
bool Connection::Statement::step() {
    if (m_conn->needsBegin(m_stmt)) m_conn->beforeWrite();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is built before the reset, while the connection still holds the message of the
    // failed step.
    const DaoError e = m_conn->stepError(rc, QString::fromUtf8(sqlite3_sql(m_stmt)));
    sqlite3_reset(m_stmt);
    throw e;
}

void Connection::Statement::release() {
    if (!m_stmt) return;
    if (m_cached) {
        // Reset ends the statement's read or write, and clearing the bindings keeps the next user
        // of the same SQL from inheriting old values.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_cached->inUse = false;
    } else {
        sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_conn = nullptr;
    m_cached = nullptr;
}

// Each SQL text has at most one cached statement. If it is in use, as when a loop runs the same
// query inside itself, the second caller gets a statement of its own that is finalized on release.
Connection::Statement Connection::prepare(const QString& sql) {
    auto it = m_cache.find(sql);
    if (it != m_cache.end() && !it->second.inUse) {
        it->second.inUse = true;
        return Statement(this, it->second.stmt, &it->second);
    }
    // Compiled before the cache is touched, so invalid SQL throws without evicting anything.
    sqlite3_stmt* s = prepareOwn(sql);
    if (it != m_cache.end()) return Statement(this, s, nullptr); // the cached one is busy
    if (m_cache.size() >= kCacheLimit) {
        // A CacheHold keeps a bare pointer to an entry. Raising the generation makes holders look
        // it up again instead of following a pointer to an erased entry.
        ++m_cacheGeneration;
        for (auto c = m_cache.begin(); c != m_cache.end();) {
            if (!c->second.inUse) {
                sqlite3_finalize(c->second.stmt);
                c = m_cache.erase(c);
            } else {
                ++c;
            }
        }
    }
    Statement::Cached& cached = m_cache[sql];
    cached = Statement::Cached{s, true};
    return Statement(this, s, &cached);
}

Connection::Statement Connection::prepare(const QString& sql, CacheHold& hold) {
    // Saves the lookup by SQL text for a caller that repeats one statement. The generation has to
    // be compared before inUse is read, because an outdated entry may no longer exist.
    if (hold.entry && hold.generation == m_cacheGeneration && !hold.entry->inUse) {
        hold.entry->inUse = true;
        return Statement(this, hold.entry->stmt, hold.entry);
    }
    Statement s = prepare(sql);
    hold.entry = s.cacheEntry();
    hold.generation = m_cacheGeneration;
    return s;
}

sqlite3_stmt* Connection::prepareOwn(const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &s, &tail);
    if (rc != SQLITE_OK) raise(rc, sql);
    // SQLite reports success with a null statement when the text is empty or holds only a comment.
    if (!s) throw DaoError::make(errInvalidSql);
    // Semicolons and blanks may follow the statement, so "SELECT 1; ;" passes, while "SELECT 1;
    // SELECT 2" is refused rather than having its second half silently ignored.
    if (tail && QByteArray(tail).trimmed().replace(';', "").trimmed().size() > 0) {
        sqlite3_finalize(s);
        throw DaoError::make(errTextAfterStatement);
    }
    return s;
}

// Runs a statement once, outside the cache, and finalizes it on the failing paths too.
void Connection::exec(const QString& sql) {
    sqlite3_stmt* s = prepareOwn(sql);
    if (needsBegin(s)) {
        try {
            beforeWrite();
        } catch (...) {
            sqlite3_finalize(s);
            throw;
        }
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const DaoError e = stepError(rc, sql);
        sqlite3_finalize(s);
        throw e;
    }
    sqlite3_finalize(s);
}

void Connection::execCached(const QString& sql) {
    Statement s = prepare(sql);
    while (s.step()) {
    }
}

void Connection::raise(int rc, const QString& sql) const { throw error(rc, sql); }

DaoError Connection::error(int rc, const QString& sql) const {
    const int ext = sqlite3_extended_errcode(m_db);
    // The extended code is used only if it belongs to the same primary error as rc. For a
    // duplicate key rc may be 19 and ext 2067, whose low byte is 19, so 2067 is kept and selects
    // the UNIQUE case.
    const int code = (ext & 0xFF) == (rc & 0xFF) ? ext : rc;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    auto make = [&](int number, const QString& arg = QString()) {
        DaoError e = DaoError::make(number, arg);
        return DaoError(e.Number(), e.Description(), msg);
    };
    // Errors raised by our own triggers and functions: "dao:NNNN[:argument]".
    const qsizetype tag = msg.indexOf(QLatin1String("dao:"));
    // "dao:3265:Clients" becomes error 3265 with the argument "Clients". The argument ends at the
    // next colon, and a tag without a valid number falls through to the ordinary mapping.
    if (tag >= 0) {
        const QStringList parts = msg.mid(tag + 4).split(':');
        bool ok = false;
        const int n = parts.value(0).toInt(&ok);
        if (ok) return make(n, parts.value(1));
    }
    switch (code & 0xFF) {
    case SQLITE_CONSTRAINT:
        switch (code) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return make(errDuplicateKey);
        case SQLITE_CONSTRAINT_NOTNULL: return make(errRequired, fieldOf(afterPrefix(msg, QStringLiteral("failed:"))));
        case SQLITE_CONSTRAINT_CHECK: {
            const QString name = afterPrefix(msg, QStringLiteral("failed:"));
            // The CHECK constraint's name carries its meaning: "size:" is a value too long for the
            // field, "zls:" a forbidden empty string, and other names are reported as a validation
            // rule.
            if (name.startsWith(QLatin1String("size:"))) return make(errFieldTooSmall);
            if (name.startsWith(QLatin1String("zls:"))) return make(errZeroLength, fieldOf(name));
            return make(errValidationRule, name);
        }
        default: return make(errValidationRule, msg);
        }
    case SQLITE_BUSY: return make(errLockedByUser);
    case SQLITE_LOCKED: return make(errLocked);
    case SQLITE_NOMEM: return make(errOutOfMemory);
    case SQLITE_READONLY: return make(errReadOnly);
    case SQLITE_FULL: return make(errDiskFull);
    case SQLITE_IOERR: return make(errDiskIo);
    case SQLITE_CORRUPT: return make(errCannotOpen, m_path);
    case SQLITE_NOTADB: return make(errUnrecognizedFormat, m_path);
    case SQLITE_CANTOPEN: return make(errFileNotFound, m_path);
    case SQLITE_MISMATCH: return make(errTypeMismatch);
    case SQLITE_TOOBIG: return make(errFieldTooSmall);
    case SQLITE_RANGE: return make(errInvalidArgument);
    default: break;
    }
    if (msg.startsWith(QLatin1String("no such table:")))
        return make(errNoSuchTable, stripSchema(afterPrefix(msg, QStringLiteral("no such table:"))));
    // Jet took an unknown name in a query for a parameter without a value, so an unknown column is
    // reported as one missing parameter.
    if (msg.startsWith(QLatin1String("no such column:"))) return make(errTooFewParameters, QStringLiteral("1"));
    if (msg.startsWith(QLatin1String("no such function:")))
        return make(errUndefinedFunction, afterPrefix(msg, QStringLiteral("no such function:")));
    if (msg.contains(QLatin1String("already exists"))) {
        static const QRegularExpression re(QStringLiteral(R"re(^(table|index|view|trigger) "?([^"\s]+)"? already exists)re"));
        const auto m = re.match(msg);
        const QString kind = m.captured(1);
        const QString name = stripSchema(m.captured(2));
        if (kind == QLatin1String("table")) return make(errTableExists, name);
        // The index name is taken from after the dot: "Clients.ByName" gives "ByName".
        if (kind == QLatin1String("index")) return make(errIndexExists, name.section('.', 1, 1));
        return make(errObjectExists, name);
    }
    if (msg.startsWith(QLatin1String("there is already another table or index with this name:")))
        return make(errObjectExists, afterPrefix(msg, QStringLiteral("name:")));
    if (msg.startsWith(QLatin1String("no such index:")) || msg.startsWith(QLatin1String("no such view:")))
        return make(errItemNotFound, stripSchema(afterPrefix(msg, QStringLiteral(":"))));
    if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input")) ||
        msg.startsWith(QLatin1String("unrecognized token"))) {
        // The first word of the SQL selects the syntax error number, since DAO has separate ones
        // for INSERT and UPDATE.
        const QString head = sql.trimmed().section(' ', 0, 0).toUpper();
        if (head == QLatin1String("INSERT")) return make(errSyntaxInInsert);
        if (head == QLatin1String("UPDATE")) return make(errSyntaxInUpdate);
        return make(errSyntaxInExpression, sql.trimmed().left(200));
    }
    return DaoError(errReserved, msg, msg);
}

DaoError Connection::stepError(int rc, const QString& sql) {
    DaoError e = error(rc, sql);
    // Autocommit being on while a write transaction should be open means this error made SQLite
    // roll everything back. Only the first such error is kept, so that raiseEnded() later reports
    // the cause and not a consequence.
    if (m_wsDepth > 0 && m_wsWriting && !m_endedBy && sqlite3_get_autocommit(m_db)) m_endedBy = e;
    return e;
}

bool Connection::ended() const { return m_wsDepth > 0 && m_wsWriting && sqlite3_get_autocommit(m_db); }

void Connection::raiseEnded() const {
    if (m_endedBy) throw *m_endedBy;
    // ended by something that raised no error here (a reader's failure, say)
    throw DaoError::make(errDiskIo);
}

void Connection::drainLive() {
    // The loop runs over a copy, so m_live may change while cursors are drained.
    const QList<LiveCursor*> live = m_live;
    for (LiveCursor* c : live) c->drain();
}

// The order matters: cursors are drained first, then a transaction the engine ended is refused,
// and only then is a pending one opened. Outside a workspace transaction no lock is taken here.
void Connection::beforeWrite() {
    drainLive();
    if (ended()) raiseEnded();
    if (m_wsDepth > 0 && !m_wsWriting) beginWriting();
}

// A write that was not announced still takes the lock before it runs (or, in a transaction
// the engine ended, raises instead of committing on its own).
bool Connection::needsBegin(sqlite3_stmt* s) const {
    // A statement already under way is left alone, and m_beginning keeps BEGIN IMMEDIATE, itself a
    // write, from calling beginWriting() again without end.
    return m_wsDepth > 0 && (!m_wsWriting || ended()) && !m_beginning && !sqlite3_stmt_busy(s) &&
           !sqlite3_stmt_readonly(s);
}

namespace {
// Level 2 gives "dao_ws2". Level 1 has no savepoint, because BEGIN and COMMIT stand for it.
QString workspaceSavepoint(int level) { return QStringLiteral("dao_ws%1").arg(level); }
} // namespace

void Connection::beginWriting() {
    // Waits for another station's lock as long as the busy timeout lets it; past that 3260,
    // and nothing of the transaction has been written. (BEGIN IMMEDIATE counts as a write.)
    m_beginning = true;
    try {
        execCached(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        m_beginning = false;
        throw;
    }
    try {
        // Levels begun before the first write sent nothing to the engine. At depth 3 this creates
        // dao_ws2 and dao_ws3, so that each can later be rolled back separately.
        for (int level = 2; level <= m_wsDepth; ++level)
            execCached(QStringLiteral("SAVEPOINT ") + workspaceSavepoint(level));
    } catch (...) {
        m_beginning = false;
        // Gives the lock back. It goes straight to SQLite so that a failure here cannot replace
        // the exception being passed on.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    m_beginning = false;
    m_wsWriting = true;
    m_endedBy.reset();
}

// Adopts a depth without sending a statement; the first write then opens the transaction and its
// savepoints. It must not be called while a write transaction is open here, as clearing
// m_wsWriting would make the next write try a second BEGIN.
void Connection::joinWorkspace(int depth) {
    m_wsDepth = depth;
    m_wsWriting = false;
    m_endedBy.reset();
}

int Connection::afterCommit(void* self, sqlite3* db, const char* name, int pages) {
    auto* c = static_cast<Connection*>(self);
    c->m_logPages = pages;
    // the engine's own automatic checkpoint, which a hook of our own replaces
    if (pages >= kAutoCheckpointPages) c->checkpoint(db, name);
    // The commit has already happened, so a failed checkpoint is not reported; an error returned
    // here would make the committed statement look failed.
    return SQLITE_OK;
}

bool Connection::checkpoint(sqlite3* db, const char* name) {
    int log = 0;
    int done = 0;
    // a checkpoint syncs the log before it copies it into the file
    if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &log, &done) != SQLITE_OK) return false;
    // A passive checkpoint waits for nobody, and a reader may hold part of the log back. With 1200
    // pages in the log and 800 copied the count stays; with all 1200 copied it returns to 0.
    if (done >= log) m_logPages = 0;
    return true;
}

// True does not mean the whole log was copied into the file, only that the checkpoint ran without
// error.
bool Connection::syncLog() { return checkpoint(m_db, nullptr); }

void Connection::beginWorkspaceLevel(bool durable) {
    // In WAL mode, synchronous=NORMAL commits without syncing the log; the next durable commit
    // or checkpoint syncs it with everything before it. The engine takes the setting only
    // outside its transactions, so it is chosen when the outermost level begins.
    if (m_wsDepth == 0 && sqlite3_get_autocommit(m_db)) {
        if (!durable) {
            execCached(QStringLiteral("PRAGMA synchronous=NORMAL"));
            m_deferred = true;
        } else if (m_deferred) {
            // the end of the last deferred transaction could not put it back
            execCached(QStringLiteral("PRAGMA synchronous=FULL"));
            m_deferred = false;
        }
    }
    // (in a transaction the engine ended, a SAVEPOINT would begin a new one)
    if (m_wsWriting && !ended()) execCached(QStringLiteral("SAVEPOINT ") + workspaceSavepoint(m_wsDepth + 1));
    // Counted last, so a SAVEPOINT that fails leaves the depth as it was. In a transaction the
    // engine ended the level is still counted, to match the rollback that will close it.
    ++m_wsDepth;
}

void Connection::endOfOutermostLevel() {
    // The setting cannot change inside a transaction, so nothing is done until the last level has
    // closed and the engine is back in autocommit.
    if (m_wsDepth != 0 || !m_deferred || !sqlite3_get_autocommit(m_db)) return;
    // kept until it took, so that the next level's end tries again
    execCached(QStringLiteral("PRAGMA synchronous=FULL"));
    m_deferred = false;
}

void Connection::commitWorkspaceLevel() {
    // all or nothing: what the engine took back is not committed in part
    if (ended()) raiseEnded();
    if (m_wsWriting) {
        if (m_wsDepth == 1) {
            // an error that ends the engine's transaction here leaves the level to roll back
            execCached(QStringLiteral("COMMIT"));
            m_wsWriting = false;
        } else {
            // Releasing an inner savepoint makes nothing permanent: its changes join the level
            // outside and are still lost if that one rolls back.
            execCached(QStringLiteral("RELEASE ") + workspaceSavepoint(m_wsDepth));
        }
    }
    // Reached only once the statement has succeeded; after an exception the level remains open and
    // the caller has to roll it back.
    --m_wsDepth;
    endOfOutermostLevel();
}

void Connection::rollbackWorkspaceLevel() {
    // An engine error may have rolled the whole transaction back already: the levels go
    // without a statement, and the outermost one ends the state.
    if (ended()) {
        // Inner levels leave m_wsWriting set, so ended() stays true and an outer level that tries
        // to commit gets the original error.
        if (m_wsDepth == 1) {
            m_wsWriting = false;
            m_endedBy.reset();
            schemaChanged();
        }
        --m_wsDepth;
        endOfOutermostLevel();
        return;
    }
    if (m_wsWriting) {
        // Rolling back can abort statements that are still reading, so live cursors are drained
        // beforehand.
        drainLive();
        if (m_wsDepth == 1) {
            execCached(QStringLiteral("ROLLBACK"));
            m_wsWriting = false;
        } else {
            const QString name = workspaceSavepoint(m_wsDepth);
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes
            // it.
            execCached(QStringLiteral("ROLLBACK TO ") + name);
            execCached(QStringLiteral("RELEASE ") + name);
        }
        // The rollback may have undone table changes, which would leave snapshots and statements
        // describing a schema that no longer exists.
        schemaChanged();
    }
    --m_wsDepth;
    endOfOutermostLevel();
}

// Counts the users of a table without regard to case, delta being added to the count. An entry
// that falls to zero or below is removed, and checkTableFree() then lets the table pass.
void Connection::useTable(const QString& name, int delta) {
    const QString key = name.toUpper();
    const int n = m_tableUsers.value(key) + delta;
    if (n <= 0) m_tableUsers.remove(key);
    else m_tableUsers.insert(key, n);
}

void Connection::checkTableFree(const QString& name) const {
    if (m_tableUsers.value(name.toUpper()) > 0) throw DaoError::make(errTableInUse, name);
}

// SQLite raises schema_version with each schema change, including those made by other connections,
// so comparing it shows when the snapshots are out of date. If it cannot be read, version stays -1
// and snapshots taken under a known version are dropped.
void Connection::checkSchemaVersion() {
    sqlite3_stmt* s = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA schema_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (version != m_schemaVersion) {
        m_schemas.clear();
        m_schemaVersion = version;
    }
}

// Returns null for a table that cannot be read and does not remember the failure, so one created
// later is found. A snapshot already handed out stays valid for its holder after m_schemas is
// cleared.
std::shared_ptr<const TableSchema> Connection::table(const QString& name) {
    checkSchemaVersion();
    const QString key = name.toUpper();
    auto it = m_schemas.find(key);
    if (it != m_schemas.end()) return *it;
    auto t = std::make_shared<TableSchema>();
    if (!SchemaSql::readTable(m_db, name, *t)) return nullptr;
    m_schemas.insert(key, t);
    return t;
}

// Gives "table", "view" or an empty string. If an object is found, stored receives its name as
// spelled in the schema; otherwise it is left untouched.
QString Connection::objectType(const QString& name, QString* stored) {
    Statement s = prepare(QStringLiteral(
        "SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE"));
    const QByteArray b = name.toUtf8();
    sqlite3_bind_text(s, 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    if (!s.step()) return QString();
    if (stored) *stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
}

QStringList Connection::names(const QString& type) {
    Statement s = prepare(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = ?1 AND name NOT LIKE 'sqlite*' "
                                         "AND name NOT LIKE 'MSysDao*' ORDER BY rowid"));
    const QByteArray b = type.toUtf8();
    sqlite3_bind_text(s, 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    QStringList out;
    while (s.step()) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    return out;
}

void Connection::schemaChanged() {
    m_schemas.clear();
    // No real version matches -1, so the next table() call reads the version and the definition
    // afresh.
    m_schemaVersion = -1;
    ++m_cacheGeneration;
    for (auto c = m_cache.begin(); c != m_cache.end();) {
        // Statements in use belong to a caller and cannot be finalized here; they stay in the
        // cache.
        if (!c->second.inUse) {
            sqlite3_finalize(c->second.stmt);
            c = m_cache.erase(c);
        } else {
            ++c;
        }
    }
}

// Makes one operation all or nothing at any depth. Because beforeWrite() runs first, a pending
// workspace transaction is already open and this becomes a savepoint within it; with no
// transaction open it begins its own.
Connection::Savepoint::Savepoint(Connection& c) : m_conn(c), m_id(c.m_savepoints + 1) {
    m_conn.beforeWrite();
    if (sqlite3_get_autocommit(m_conn.m_db)) {
        m_conn.execCached(QStringLiteral("BEGIN IMMEDIATE"));
        m_own = true;
    } else {
        m_conn.execCached(QStringLiteral("SAVEPOINT dao_op%1").arg(m_id));
    }
    // Counted once the statement has succeeded: if the constructor throws, the destructor does not
    // run and would not take the count back.
    ++m_conn.m_savepoints;
}

Connection::Savepoint::~Savepoint() {
    if (!m_done) {
        const QString sql = m_own ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TO dao_op%1; RELEASE dao_op%1").arg(m_id);
        // If the engine has already rolled back an own transaction there is nothing left to undo.
        // sqlite3_exec is used because it accepts two statements at once and throws nothing from a
        // destructor.
        if (!m_own || !sqlite3_get_autocommit(m_conn.m_db))
            sqlite3_exec(m_conn.m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        m_conn.schemaChanged();
    }
    --m_conn.m_savepoints;
}

void Connection::Savepoint::commit() {
    m_conn.execCached(m_own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE dao_op%1").arg(m_id));
    // Set only after success, so a COMMIT that fails is still rolled back by the destructor.
    m_done = true;
}

qint64 Connection::changes() const { return sqlite3_changes64(m_db); }
qint64 Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(m_db); }
qint64 Connection::totalChanges() const { return sqlite3_total_changes64(m_db); }

// The value changes when another connection commits to the file, not when this one does, so
// comparing two readings reveals outside changes.
qint64 Connection::dataVersion() {
    Statement s = prepare(QStringLiteral("PRAGMA data_version"));
    s.step();
    return sqlite3_column_int64(s, 0);
}

} // namespace dao::detail
