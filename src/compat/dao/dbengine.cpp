/*
 * Keeps one shared SQLite connection per database file, steps the open connections through the
 * workspace's transaction levels together, and does the whole-file work of compacting, copying,
 * moving and deleting. The registry finds connections by canonical path through weak pointers, so
 * the Database objects own them; the held list owns them too while a transaction is open. A
 * connection opened in mid-transaction is first brought to the current level, after which
 * BeginTrans, CommitTrans and Rollback move it along with m_level. The file operations ask the
 * registry whether a file is open before they touch it.
 */
#include "compat/dao/dbengine.h"

#include "compat/dao/filesystemguard.h"
#include "compat/dao/objects.h"

#include <algorithm>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <unistd.h>

namespace dao {

using detail::Connection;

namespace {

// Open files by canonical path; while a transaction is open the workspace holds them.
QHash<QString, std::weak_ptr<Connection>>& registry() {
    static QHash<QString, std::weak_ptr<Connection>> r;
    return r;
}
std::vector<std::shared_ptr<Connection>>& held() {
    static std::vector<std::shared_ptr<Connection>> h;
    return h;
}

// canonicalFilePath resolves links but is empty for a file that does not exist, so a missing file
// falls back to its absolute path and still gives a usable key.
QString canonical(const QString& path) {
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Returns owning pointers, so no connection can close while a caller loops over them, and drops
// registry entries whose connection is gone on the way.
std::vector<std::shared_ptr<Connection>> openConnections() {
    std::vector<std::shared_ptr<Connection>> out;
    for (auto it = registry().begin(); it != registry().end();) {
        if (auto c = it->lock()) {
            out.push_back(c);
            ++it;
        } else {
            it = registry().erase(it);
        }
    }
    return out;
}

// Best effort: a path that cannot be opened is passed over without an error. Read-only is enough
// for fsync and is the only way to open a folder.
void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new, renamed or removed name is an entry in the folder, so the folder needs its own sync for
// that change to outlast a power cut.
void syncFolder(const QString& path) { syncFile(QFileInfo(path).absolutePath()); }

const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

void removeWithSideFiles(const QString& path) {
    QFile::remove(path);
    for (const char* s : kSideFiles) QFile::remove(path + QLatin1String(s));
}

// Writes a consistent copy of the committed content of source into destination (a new file).
void vacuumInto(const QString& source, const QString& destination) {
    FileSystemGuard::check(destination);
    auto c = Connection::open(source, false);
    try {
        Connection::Statement s = c->prepare(QStringLiteral("VACUUM INTO ?1"));
        const QByteArray dest = QFile::encodeName(destination);
        sqlite3_bind_text(s, 1, dest.constData(), static_cast<int>(dest.size()), SQLITE_TRANSIENT);
        s.step();
    } catch (...) {
        // A failed VACUUM INTO can leave a partial file, which must not be taken for a finished
        // copy.
        removeWithSideFiles(destination);
        throw;
    }
    c.reset();
    syncFile(destination);
    syncFolder(destination);
}

// Each call makes its own state around the shared connection, so two Database objects on one file
// can carry different names and be closed separately.
Database databaseOn(const std::shared_ptr<Connection>& c, const QString& path) {
    auto state = std::make_shared<detail::DatabaseState>();
    state->conn = c;
    state->name = path;
    return Database(state);
}

} // namespace

Workspace& Workspace::instance() {
    static Workspace ws;
    return ws;
}

Database Workspace::OpenDatabase(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) throw DaoError::make(errFileNotFound, path);
    const QString key = canonical(path);
    // An entry whose last Database has gone yields null here, so the file is opened afresh and the
    // insert below replaces the stale entry.
    std::shared_ptr<Connection> c = registry().value(key).lock();
    if (!c) {
        c = Connection::open(path, false);
        // A file opened inside a transaction joins it at the current depth.
        c->joinWorkspace(m_level);
        // Without this strong reference, dropping the last Database in mid-transaction would close
        // the connection before the commit.
        if (m_level > 0) held().push_back(c);
        registry().insert(key, c);
    }
    return databaseOn(c, path);
}

Database Workspace::CreateDatabase(const QString& path) {
    if (QFileInfo::exists(path)) throw DaoError::make(errDatabaseExists, path);
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) throw DaoError::make(errNotValidPath, path);
    std::shared_ptr<Connection> c = Connection::open(path, true);
    c->joinWorkspace(m_level);
    if (m_level > 0) held().push_back(c);
    // Registered only after the file exists, so that canonical gives the resolved path a later
    // OpenDatabase will look up.
    registry().insert(canonical(path), c);
    return databaseOn(c, path);
}

// Starts a level on every open connection or on none: m_level rises only once all have begun, and
// a failure takes back those that had.
void Workspace::BeginTrans(Flush flush) {
    const auto conns = openConnections();
    std::vector<std::shared_ptr<Connection>> done;
    try {
        for (const auto& c : conns) {
            c->beginWorkspaceLevel(flush == Flush::Durable);
            done.push_back(c);
        }
    } catch (...) {
        for (const auto& c : done) {
            try {
                c->commitWorkspaceLevel(); // releases the empty level again
            } catch (...) {
            }
        }
        throw;
    }
    ++m_level;
    for (const auto& c : conns)
        if (std::find(held().begin(), held().end(), c) == held().end()) held().push_back(c);
}

void Workspace::CommitTrans() {
    if (m_level == 0) throw DaoError::make(errCommitWithoutBegin);
    // m_level drops only after the whole loop, so a throw leaves it as it was and the call can be
    // repeated. With two files at level 1 and the second failing, the first is at depth 0 on the
    // next call and is skipped.
    for (const auto& c : held()) {
        if (c->workspaceDepth() != m_level) continue; // already released by an earlier attempt
        c->commitWorkspaceLevel();
    }
    if (--m_level == 0) held().clear();
}

void Workspace::Rollback() {
    if (m_level == 0) throw DaoError::make(errCommitWithoutBegin);
    for (const auto& c : held()) {
        if (c->workspaceDepth() != m_level) continue;
        c->rollbackWorkspaceLevel();
    }
    if (--m_level == 0) held().clear();
}

bool Workspace::SyncDeferred() {
    bool ok = true;
    // syncLog stands before ok in the expression so that one file's failure does not keep the
    // later ones from being synced.
    for (const auto& c : openConnections()) ok = c->syncLog() && ok;
    return ok;
}

int Workspace::PagesToSync() const {
    int most = 0;
    // The largest single log, not the sum: logs of 300 and 120 pages give 300, and no open file
    // gives 0.
    for (const auto& c : openConnections()) most = std::max(most, c->logPages());
    return most;
}

bool Workspace::isOpen(const QString& path) const {
    // An unknown path yields an empty weak pointer, which counts as expired, so it reads as not
    // open.
    return !registry().value(canonical(path)).expired();
}

Workspace& DBEngine::Workspaces(int index) {
    if (index != 0) throw DaoError::make(errItemNotFound, QString::number(index));
    return Workspace::instance();
}

void DBEngine::CompactDatabase(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) throw DaoError::make(errFileNotFound, source);
    if (Workspace::instance().isOpen(source)) throw DaoError::make(errFileInUse, source);
    if (QFileInfo::exists(destination)) throw DaoError::make(errDatabaseExists, destination);
    vacuumInto(source, destination);
}

void DBEngine::CopyDatabase(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) throw DaoError::make(errFileNotFound, source);
    if (Workspace::instance().isOpen(destination)) throw DaoError::make(errFileInUse, destination);
    FileSystemGuard::check(destination);
    // Into a new file beside the destination, then renamed over it: the old copy stays
    // whole until the new one is.
    const QString tmp = destination + QStringLiteral(".dao-copy");
    // VACUUM INTO refuses a target that already has content, so what an interrupted copy left
    // behind has to go first.
    removeWithSideFiles(tmp);
    vacuumInto(source, tmp);
    // QFile::rename does not overwrite, and an old "-wal" left beside the new file would not
    // belong to it.
    removeWithSideFiles(destination);
    if (!QFile::rename(tmp, destination)) {
        removeWithSideFiles(tmp);
        throw DaoError::make(errDiskIo);
    }
    syncFolder(destination);
}

bool DBEngine::MoveDatabase(const QString& source, const QString& destination) {
    if (!QFileInfo(source).isFile()) throw DaoError::make(errFileNotFound, source);
    if (Workspace::instance().isOpen(source)) throw DaoError::make(errFileInUse, source);
    if (QFileInfo::exists(destination)) return false;
    FileSystemGuard::check(destination);
    try {
        // Opening and closing it writes what its WAL still holds into the file.
        Connection::open(source, false).reset();
    } catch (const NetworkFileSystemError&) {
        throw;
    } catch (const DaoError& e) {
        if (e.Number() == errLockedByUser || e.Number() == errLocked) return false;
        // A file that is no database moves as it is.
    }
    // A WAL left behind belongs to another process that has the database open.
    if (QFileInfo(source + QStringLiteral("-wal")).size() > 0) return false;
    // Only an empty or missing log gets this far, so removing it loses no committed data.
    QFile::remove(source + QStringLiteral("-wal"));
    QFile::remove(source + QStringLiteral("-shm"));
    if (!QFile::rename(source, destination)) return false;
    // The move changes two folders, one gaining the name and one losing it.
    syncFolder(destination);
    syncFolder(source);
    return true;
}

bool DBEngine::DeleteDatabase(const QString& path) {
    if (Workspace::instance().isOpen(path)) throw DaoError::make(errFileInUse, path);
    if (!QFileInfo::exists(path)) return false;
    // The main file goes first: if it cannot be removed, its log stays beside it and the database
    // remains whole.
    const bool ok = QFile::remove(path);
    if (ok)
        for (const char* s : kSideFiles) QFile::remove(path + QLatin1String(s));
    syncFolder(path);
    return ok;
}

void DBEngine::setLockTimeout(int ms) {
    // The static value serves connections opened later; those already open have to be told one by
    // one.
    Connection::lockTimeoutMs = ms;
    for (const auto& c : openConnections()) sqlite3_busy_timeout(c->db(), ms);
}

// m_level is read before BeginTrans raises it, so it is the level to return to. Begun at level 1,
// the transaction runs at 2, and a nested one left open at 3 is rolled back as well, 3 to 2 to 1.
Transaction::Transaction(Workspace& ws, Flush flush) : m_ws(ws), m_level(ws.TransactionLevel()) {
    m_ws.BeginTrans(flush);
}

// An exception must not leave a destructor, and catching it outside the loop also ends the loop
// when a rollback keeps failing.
Transaction::~Transaction() {
    if (m_done) return;
    try {
        while (m_ws.TransactionLevel() > m_level) m_ws.Rollback();
    } catch (...) {
        // Nothing more can be done here; the connection keeps what it has.
    }
}

void Transaction::Commit() {
    m_ws.CommitTrans();
    // Set only after CommitTrans returns: if that throws, the destructor still rolls back.
    m_done = true;
}

void Transaction::Rollback() {
    while (m_ws.TransactionLevel() > m_level) m_ws.Rollback();
    m_done = true;
}

} // namespace dao
