// A transaction the engine itself ended (the disk full mid-way): what follows in it must not
// be stored on its own, and its commit stores nothing.
#include "daofixture.h"

#include "compat/dao/objects.h"

#include <sqlite3.h>

namespace {

class EndedTransactionTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        dao::TableDef td = db.CreateTableDef("NOTAS");
        td.Fields().Append(td.CreateField("CODIGO", dao::dbLong));
        dao::Field texto = td.CreateField("TEXTO", dao::dbMemo);
        texto.setAllowZeroLength(true);
        td.Fields().Append(texto);
        db.TableDefs().Append(td);
    }
    void TearDown() override {
        diskFull(false);
        DaoTest::TearDown();
    }
    // The file may grow no further than it is now (as on a full disk).
    void diskFull(bool full) {
        sqlite3* h = db.state()->connection().db();
        const QByteArray sql = full ? QByteArray("PRAGMA max_page_count = ") + QByteArray::number(pages())
                                    : QByteArray("PRAGMA max_page_count = 1073741823");
        ASSERT_EQ(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    qint64 pages() { return db.OpenRecordset("PRAGMA page_count", dao::dbOpenSnapshot).Value(0).toLong(); }
    // Stores a note as the imports store their rows: AddNew, values, Update.
    int note(int code, int size) {
        return daoError([&] {
            dao::Recordset rs = db.OpenRecordset("NOTAS", dao::dbOpenTable);
            rs.AddNew();
            rs.setValue("CODIGO", code);
            rs.setValue("TEXTO", QString(size, QLatin1Char('x')));
            rs.Update();
        });
    }
    QStringList codes() {
        QStringList out;
        for (const Variant& v : db.ReadColumn("SELECT CODIGO FROM NOTAS ORDER BY CODIGO")) out << v.toString();
        return out;
    }
};

TEST_F(EndedTransactionTest, LaterWritesAndTheCommitFailUntilTheCallerRollsBack) {
    ASSERT_EQ(note(1, 10), 0);
    ws().BeginTrans();
    diskFull(true);
    EXPECT_EQ(note(2, 10), 0) << "a small row fits the free room of the last page";
    EXPECT_EQ(note(3, 200000), 3026);
    EXPECT_EQ(note(4, 10), 3026) << "the engine rolled the transaction back: this row must not commit alone";
    EXPECT_EQ(daoError([] { ws().CommitTrans(); }), 3026) << "a commit is all or nothing";
    EXPECT_EQ(ws().TransactionLevel(), 1);
    ws().Rollback();
    EXPECT_EQ(codes(), QStringList{"1"});

    diskFull(false);
    {
        dao::Transaction t;
        EXPECT_EQ(note(5, 10), 0) << "the next transaction begins afresh";
        t.Commit();
    }
    EXPECT_EQ(codes(), (QStringList{"1", "5"}));
}

// The imports' shape: a transaction for the batch, one nested in it for each row.
TEST_F(EndedTransactionTest, NestedLevelsBeginNothingAndTheBatchKeepsNothing) {
    ws().BeginTrans();
    diskFull(true);
    const auto row = [](int code, int size, auto&& store) {
        dao::Transaction line;
        const int n = store(code, size);
        if (n == 0) line.Commit();
        return n;
    };
    const auto store = [this](int code, int size) { return note(code, size); };
    EXPECT_EQ(row(1, 10, store), 0);
    EXPECT_EQ(row(2, 200000, store), 3026);
    EXPECT_EQ(row(3, 10, store), 3026);
    EXPECT_EQ(daoError([] {
                  dao::Transaction line;
                  line.Commit(); // a level with no write of its own
              }),
              3026);
    EXPECT_EQ(ws().TransactionLevel(), 1);
    EXPECT_EQ(daoError([] { ws().CommitTrans(); }), 3026);
    ws().Rollback();
    EXPECT_TRUE(codes().isEmpty());
}

} // namespace
