// The queue of units of work outside an operation, over a real database file: a unit that
// comes while a transaction is open waits, and runs alone once none is open.
#include "compat/dao/dao.h"
#include "data/writequeue.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>
#include <stdexcept>

using trebuc::Variant;

namespace {

class WriteQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = dao::DBEngine::Workspaces(0).CreateDatabase(dir.file("cola.db"));
        db.Execute("CREATE TABLE T (V TEXT)");
    }
    void TearDown() override {
        EXPECT_EQ(q().Count(), 0);
        db.Close();
    }
    static WriteQueue& q() { return WriteQueue::instance(); }
    // A unit that stores v in a transaction of its own, noting the level it found.
    WriteQueue::Unit guardar(const QString& v) {
        return [this, v] {
            niveles << dao::DBEngine::Workspaces(0).TransactionLevel();
            dao::Transaction t;
            db.Execute("INSERT INTO T (V) VALUES (?)", {Variant(v)});
            t.Commit();
        };
    }
    QStringList valores() {
        QStringList out;
        for (const Variant& v : db.ReadColumn("SELECT V FROM T ORDER BY rowid"))
            out << v.toString();
        return out;
    }

    TempFolder dir;
    dao::Database db;
    QList<int> niveles;
    const int duenoA = 0, duenoB = 0;
};

TEST_F(WriteQueueTest, AUnitRunsAtOnceWhenNothingIsOpen) {
    EXPECT_FALSE(WriteQueue::MustWait());
    EXPECT_TRUE(q().Submit(&duenoA, guardar("uno")));
    EXPECT_EQ(valores(), QStringList{"uno"});
    EXPECT_FALSE(q().Waiting(&duenoA));
}

TEST_F(WriteQueueTest, UnitsWaitForTheOpenTransactionAndItsRollbackTakesNoneOfThem) {
    {
        dao::Transaction operacion;
        db.Execute("INSERT INTO T (V) VALUES ('de la operacion')");
        EXPECT_TRUE(WriteQueue::MustWait());
        EXPECT_FALSE(q().Submit(&duenoA, guardar("uno")));
        EXPECT_FALSE(q().Submit(&duenoB, guardar("dos")));
        EXPECT_TRUE(q().Waiting(&duenoA));
        EXPECT_EQ(q().Count(), 2);
        q().Drain(); // still open: nothing runs
        EXPECT_EQ(valores(), QStringList{"de la operacion"});
    } // cancelled
    EXPECT_TRUE(valores().isEmpty());
    q().Drain();
    EXPECT_EQ(valores(), (QStringList{"uno", "dos"})) << "in the order they came";
    EXPECT_EQ(niveles, (QList<int>{0, 0})) << "each alone";
    EXPECT_FALSE(q().Waiting(&duenoA));
}

TEST_F(WriteQueueTest, AUnitAfterOthersWaitingTakesItsTurnBehindThem) {
    dao::Transaction operacion;
    EXPECT_FALSE(q().Submit(&duenoA, guardar("uno")));
    operacion.Commit();
    // nothing open now, but one waits before it
    EXPECT_FALSE(q().Submit(&duenoB, guardar("dos")));
    q().Drain();
    EXPECT_EQ(valores(), (QStringList{"uno", "dos"}));
}

TEST_F(WriteQueueTest, ADroppedOwnersUnitsNeverRun) {
    {
        dao::Transaction operacion;
        q().Submit(&duenoA, guardar("uno"));
        q().Submit(&duenoB, guardar("dos"));
        q().Submit(&duenoA, guardar("tres"));
        q().Drop(&duenoA);
        EXPECT_EQ(q().Count(), 1);
    }
    q().Drain();
    EXPECT_EQ(valores(), QStringList{"dos"});
}

TEST_F(WriteQueueTest, AUnitThatThrowsLeavesTheOthersTheirTurn) {
    {
        dao::Transaction operacion;
        q().Submit(nullptr, [] { throw std::runtime_error("falla"); });
        q().Submit(nullptr, guardar("dos"));
    }
    q().Drain();
    EXPECT_EQ(valores(), QStringList{"dos"});
}

// Whoever ends the transaction, the queue looks again by itself while units wait: the event
// loop runs meanwhile.
TEST_F(WriteQueueTest, WaitingUnitsRunOnTheirOwnOnceTheTransactionEnds) {
    auto* operacion = new dao::Transaction();
    q().Submit(&duenoA, guardar("uno"));
    runFor(50);
    EXPECT_TRUE(valores().isEmpty());
    operacion->Commit();
    delete operacion;
    EXPECT_TRUE(waitFor([this] { return q().Count() == 0; }, 5000));
    EXPECT_EQ(valores(), QStringList{"uno"});
}

} // namespace
