#pragma once
// The engine and its one workspace. OpenDatabase opens a file once: a second open of the
// same file (by any path that leads to it) shares the first one's connection. The
// workspace's transactions cover every open connection, so whatever any Database writes
// while one is open belongs to it; they nest, and TransactionLevel tells how deep. A
// transaction takes a file's write lock at its first write to that file, not when it begins:
// one left open while the operator waits holds nothing, and its reads before that write see
// what is committed. Files are SQLite databases in WAL mode with synchronous=FULL, so a committed
// transaction survives a crash or a power cut and an uncommitted one leaves nothing.
//
// The file operations know the side files of a database in WAL mode ("-wal", "-shm"):
// a database is copied, moved or compacted whole, never as its main file alone.
//
// No file on a network file system is opened, created, copied, compacted or moved: each of
// them raises NetworkFileSystemError (3050) first and writes nothing (filesystemguard.h).
#include "compat/dao/database.h"

#include <QString>

namespace dao {

// How the commit of an outermost transaction reaches the disk, chosen when it begins. Durable: on
// the disk when the commit returns. Deferred: committed at once for every reader, on the disk
// with the next durable commit or checkpoint (or SyncDeferred); a power cut before that can lose
// it whole, never corrupt the file, and a crash of the program loses nothing. For bulk work
// that can be redone (an import's ticks), never for a weighing. Nested, it is the outer one's.
enum class Flush { Durable, Deferred };

class Workspace {
public:
    static Workspace& instance();

    QString Name() const { return QStringLiteral("#Default Workspace#"); }
    // An existing database file; 3024 when it does not exist, 3343 when it is not a database.
    Database OpenDatabase(const QString& path);
    // A new, empty database file; 3204 when the file exists.
    Database CreateDatabase(const QString& path);

    void BeginTrans(Flush flush = Flush::Durable);
    void CommitTrans(); // 3034 without a transaction
    void Rollback();     // 3034 without a transaction
    int TransactionLevel() const { return m_level; }

    // Puts on the disk what deferred commits left in memory, on every open file, copying
    // each file's log into it. False when a file could not be synced.
    bool SyncDeferred();
    // The most pages an open file has in its log since it was last copied into the file:
    // what SyncDeferred (or the commit that copies it by itself at 1000 pages) has to write.
    int PagesToSync() const;

    // Whether the file is open in this process (through any path).
    bool isOpen(const QString& path) const;

private:
    Workspace() = default;
    int m_level = 0;
};

class DBEngine {
public:
    static Workspace& Workspaces(int index = 0);
    // Compacts a database file that is not open into a new file (VACUUM INTO): 3204 when the
    // destination exists, 3045 when the source is open, 3024 when it does not exist. The
    // new file is on disk (synced) when this returns.
    static void CompactDatabase(const QString& source, const QString& destination);
    // A consistent copy of a database, open or not, replacing destination (synced).
    static void CopyDatabase(const QString& source, const QString& destination);
    // Moves a database file that is not open, with anything its WAL still held written
    // into it first; 3045 when open. False when the file could not be moved.
    static bool MoveDatabase(const QString& source, const QString& destination);
    // Deletes a database file that is not open, with its side files; 3045 when open.
    static bool DeleteDatabase(const QString& path);

    // How long a write (or a transaction's first write) waits for another process's lock
    // before it fails with 3260.
    static void setLockTimeout(int ms);
};

// A workspace transaction that rolls back unless committed: whatever throws between its
// start and Commit leaves the level where it was.
class Transaction {
public:
    explicit Transaction(Workspace& ws = DBEngine::Workspaces(0), Flush flush = Flush::Durable);
    explicit Transaction(Flush flush) : Transaction(DBEngine::Workspaces(0), flush) {}
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    void Rollback();

private:
    Workspace& m_ws;
    int m_level;
    bool m_done = false;
};

} // namespace dao
