#include "daofixture.h"
#include "support/ficheroprincipal.h"

#include <QFile>
#include <sqlite3.h>

using WorkspaceTest = DaoTest;

TEST_F(WorkspaceTest, SecondOpenOfTheSameFileSharesTheConnection) {
    makeCustomers();
    // Another path to the same file (a link in another folder) counts as the same file.
    ASSERT_TRUE(QFile::link(path, folder.file("link.mdb")));
    dao::Database other = ws().OpenDatabase(folder.file("link.mdb"));
    ws().BeginTrans();
    addCustomer(1, "GARCIA");
    // The second user sees the first one's uncommitted row: one connection, one transaction.
    EXPECT_EQ(other.OpenRecordset("SELECT count(*) FROM CLIENTE", dao::dbOpenSnapshot).Value(0).toLong(), 1);
    other.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (?, ?)", {Variant(2), Variant("LOPEZ")});
    ws().Rollback();
    EXPECT_EQ(count("CLIENTE"), 0) << "the second user's write belonged to the transaction";
    other.Close();
    EXPECT_TRUE(ws().isOpen(path)) << "closing one user leaves the other's connection open";
}

TEST_F(WorkspaceTest, TransactionsNestAndTheLevelIsReadable) {
    makeCustomers();
    ws().BeginTrans();
    addCustomer(1, "A");
    ws().BeginTrans();
    EXPECT_EQ(ws().TransactionLevel(), 2);
    addCustomer(2, "B");
    ws().Rollback(); // only B
    ws().BeginTrans();
    addCustomer(3, "C");
    ws().CommitTrans(); // C into the outer one
    EXPECT_EQ(ws().TransactionLevel(), 1);
    EXPECT_EQ(count("CLIENTE"), 2);
    ws().CommitTrans();
    EXPECT_EQ(ws().TransactionLevel(), 0);
    db.Close();
    db = ws().OpenDatabase(path);
    EXPECT_EQ(count("CLIENTE"), 2);
    EXPECT_EQ(daoError([] { ws().CommitTrans(); }), 3034);
    EXPECT_EQ(daoError([] { ws().Rollback(); }), 3034);
    EXPECT_EQ(ws().TransactionLevel(), 0);
}

TEST_F(WorkspaceTest, AGuardPutsTheLevelBackAfterAnError) {
    makeCustomers();
    addCustomer(1, "GARCIA");
    ws().BeginTrans(); // an outer transaction of the caller
    const int code = daoError([&] {
        dao::Transaction tx;
        addCustomer(2, "LOPEZ");
        addCustomer(1, "DUPLICATE"); // 3022 leaves the guard's scope
        tx.Commit();
    });
    EXPECT_EQ(code, 3022);
    EXPECT_EQ(ws().TransactionLevel(), 1);
    EXPECT_EQ(count("CLIENTE"), 1) << "LOPEZ went with the guard's transaction";
    ws().CommitTrans();
    {
        dao::Transaction tx;
        addCustomer(3, "PEREZ");
        tx.Commit();
    }
    EXPECT_EQ(count("CLIENTE"), 2);
}

TEST_F(WorkspaceTest, AFileOpenedInsideATransactionJoinsIt) {
    makeCustomers();
    db.Close();
    ws().BeginTrans();
    db = ws().OpenDatabase(path);
    addCustomer(1, "A");
    db.Close(); // the workspace keeps the connection until the transaction ends
    ws().Rollback();
    db = ws().OpenDatabase(path);
    EXPECT_EQ(count("CLIENTE"), 0);
}

TEST_F(WorkspaceTest, OpeningWhatIsNoDatabaseFails) {
    EXPECT_EQ(daoError([&] { ws().OpenDatabase(folder.file("missing.mdb")); }), 3024);
    folder.write("text.mdb", QByteArray("this is not a database file at all, only some text").repeated(100));
    const int n = daoError([&] { ws().OpenDatabase(folder.file("text.mdb")); });
    EXPECT_TRUE(n == 3343 || n == 3049) << n;
    EXPECT_EQ(daoError([&] { ws().CreateDatabase(path); }), 3204);
    EXPECT_FALSE(QFile::exists(folder.file("missing.mdb"))) << "opening never creates a file";
}

TEST_F(WorkspaceTest, AWriteLockedByAnotherWriterIs3260AndLeavesNothing) {
    makeCustomers();
    dao::DBEngine::setLockTimeout(50);
    // Another writer of the file (as another station would be) holds its write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int code = daoError([&] {
        dao::Transaction tx;
        addCustomer(1, "GARCIA");
        tx.Commit();
    });
    EXPECT_EQ(code, 3260);
    EXPECT_EQ(ws().TransactionLevel(), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    dao::DBEngine::setLockTimeout(1000);
    addCustomer(1, "GARCIA");
    EXPECT_EQ(count("CLIENTE"), 1);
}

// A deferred commit is committed for every reader at once and leaves the connection durable for
// the next one; syncing puts what it left in the log into the database file itself.
TEST_F(WorkspaceTest, ADeferredCommitIsSeenAtOnceAndSyncedIntoTheFileWhenAsked) {
    makeCustomers();
    const auto synchronous = [this] {
        return db.OpenRecordset("PRAGMA synchronous", dao::dbOpenSnapshot).Value(0).toLong();
    };
    ASSERT_EQ(synchronous(), 2);
    const auto inMainFile = [this] { return filasEnFicheroPrincipal(path, "CLIENTE"); };
    ASSERT_TRUE(ws().SyncDeferred());
    ASSERT_EQ(inMainFile(), 0);

    {
        dao::Transaction t(dao::Flush::Deferred);
        addCustomer(1, "A");
        t.Commit();
    }
    EXPECT_EQ(synchronous(), 2) << "the next commit must wait for the disk again";
    {
        dao::Transaction t(dao::Flush::Deferred);
        addCustomer(9, "GONE");
        EXPECT_EQ(synchronous(), 1);
    } // rolled back
    EXPECT_EQ(synchronous(), 2);
    {
        dao::Transaction outer(dao::Flush::Deferred);
        dao::Transaction inner;
        addCustomer(2, "B");
        inner.Commit();
        outer.Commit();
    }
    EXPECT_EQ(synchronous(), 2);
    {
        // nested, a deferred transaction is its durable outer one's
        dao::Transaction outer;
        dao::Transaction inner(dao::Flush::Deferred);
        EXPECT_EQ(synchronous(), 2);
        inner.Commit();
        outer.Commit();
    }
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT count(*) FROM CLIENTE", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2) << "another process reads a deferred commit at once";
    sqlite3_finalize(s);
    sqlite3_close(reader);

    EXPECT_TRUE(ws().SyncDeferred());
    EXPECT_EQ(inMainFile(), 2);
}
