/*
 * Exercises the operations on whole database files: compacting, copying, moving and deleting.
 * Compacting and moving need the database closed first, while a copy may be taken from an open
 * one. Some refusals raise an engine error number and others just return false, and the tests keep
 * the two apart.
 */
#include "daofixture.h"

#include <QFile>
#include <QFileInfo>

using FilesTest = DaoTest;

TEST_F(FilesTest, CompactionWritesAWholeNewFile) {
    makeCustomers();
    for (int i = 1; i <= 200; ++i) addCustomer(i, QString("NAME %1").arg(i));
    db.Execute("DELETE FROM CLIENTE WHERE CODCLI > 10");
    const QString compacted = folder.file("compact.mdb");
    EXPECT_EQ(daoError([&] { dao::DBEngine::CompactDatabase(path, compacted); }), 3045) << "not while it is open";
    db.Close();
    dao::DBEngine::CompactDatabase(path, compacted);
    // The target now exists, and compaction refuses to overwrite it; a missing source gives 3024
    // instead.
    EXPECT_EQ(daoError([&] { dao::DBEngine::CompactDatabase(path, compacted); }), 3204);
    EXPECT_EQ(daoError([&] { dao::DBEngine::CompactDatabase(folder.file("none.mdb"), folder.file("x.mdb")); }), 3024);
    db = ws().OpenDatabase(compacted);
    EXPECT_EQ(count("CLIENTE"), 10);
    EXPECT_TRUE(db.TableDefs()["CLIENTE"].Indexes()["ID"].Primary());
    // Rows 11 to 200 are gone, yet the next ID is 201, not 11.
    EXPECT_EQ(addCustomer(500, "NEXT"), 201) << "AutoNumbers go on after the compaction";
    ws().BeginTrans();
    // Compacting in place is refused inside a transaction, so the rollback must come first.
    EXPECT_EQ(daoError([&] { db.Compact(); }), 3219);
    ws().Rollback();
    db.Compact();
    EXPECT_EQ(count("CLIENTE"), 11);
}

TEST_F(FilesTest, ACopyOfAnOpenDatabaseHoldsWhatWasCommitted) {
    makeCustomers();
    addCustomer(1, "COMMITTED");
    ws().BeginTrans();
    addCustomer(2, "PENDING");
    const QString copy = folder.file("MvxBak01.mdb");
    // The copy has to replace a file already there.
    folder.write("MvxBak01.mdb", "an older copy");
    // Taken while the second customer is still uncommitted; the commit afterwards must not reach
    // the copy.
    dao::DBEngine::CopyDatabase(path, copy);
    ws().CommitTrans();
    // The file on disk alone (its WAL not yet written back) would not hold the rows.
    dao::Database c = ws().OpenDatabase(copy);
    dao::Recordset rs = c.OpenRecordset("SELECT NOMCLI FROM CLIENTE", dao::dbOpenSnapshot);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(0).toString(), "COMMITTED");
    rs.Close();
    c.Close();
}

TEST_F(FilesTest, MovingAndDeletingTakeTheWalAlong) {
    makeCustomers();
    addCustomer(1, "A");
    const QString moved = folder.file("preCompact.mdb");
    EXPECT_EQ(daoError([&] { dao::DBEngine::MoveDatabase(path, moved); }), 3045);
    db.Close();
    folder.write("taken.mdb", "x");
    // An occupied target returns false and leaves the source where it was, so the next move can
    // succeed.
    EXPECT_FALSE(dao::DBEngine::MoveDatabase(path, folder.file("taken.mdb")));
    ASSERT_TRUE(dao::DBEngine::MoveDatabase(path, moved));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    db = ws().OpenDatabase(moved);
    EXPECT_EQ(count("CLIENTE"), 1);
    db.Close();
    EXPECT_TRUE(dao::DBEngine::DeleteDatabase(moved));
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_FALSE(dao::DBEngine::DeleteDatabase(moved));
    // A file that is no database moves as it is.
    folder.write("garbage.mdb", "not a database");
    EXPECT_TRUE(dao::DBEngine::MoveDatabase(folder.file("garbage.mdb"), folder.file("garbage2.mdb")));
    EXPECT_EQ(folder.read("garbage2.mdb"), QByteArray("not a database"));
}
