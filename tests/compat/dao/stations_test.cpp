// Two stations on one database file: this process and another one with its own connection.
#include "daofixture.h"
#include "support/procesohijo.h"

#include <functional>
#include <unistd.h>

namespace {

// The other station's orders: b begin, w insert the next customer code, c commit, r roll
// back, C answer at once and commit after 400 ms, t / T a short (100 ms) / long (10 s) lock
// timeout. Each is answered k (done), L (3260) or E (another error).
constexpr const char* kOrders = "bwcrCtT";

char run(const std::function<void()>& fn) {
    try {
        fn();
        return 'k';
    } catch (const dao::DaoError& e) {
        return e.Number() == dao::errLockedByUser ? 'L' : 'E';
    }
}

class OtherStation {
public:
    explicit OtherStation(const QString& folder)
        : m_child(LanzarHijo(QStringLiteral("DaoOtherStation.*"), folder, QString())) {}
    ~OtherStation() { MatarHijo(m_child); }
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    bool started() const { return m_child.pid > 0; }
    char order(char c) {
        OrdenAlHijo(m_child, c);
        return answer();
    }
    char answer() { return EsperarSenalHijo(m_child.fd, "kLE"); }

private:
    ProcesoHijo m_child;
};

class StationsTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        makeCustomers();
        addCustomer(1, "A");
    }
    void TearDown() override {
        DaoTest::TearDown();
        dao::DBEngine::setLockTimeout(1000);
    }
    qint64 customers(const QString& name) {
        return db.OpenRecordset("SELECT count(*) FROM CLIENTE WHERE NOMCLI = ?", dao::dbOpenSnapshot, {name})
            .Value(0)
            .toLong();
    }
    qint64 highestCode() {
        return db.OpenRecordset("SELECT MAX(CODCLI) FROM CLIENTE", dao::dbOpenSnapshot).Value(0).toLong();
    }
};

} // namespace

// The other station: opens the folder's test.mdb and runs the orders of its parent.
TEST(DaoOtherStation, RunsOrders) {
    const EncargoHijo task = EncargoDelHijo();
    if (task.carpeta.isEmpty()) GTEST_SKIP() << "runs only as the child of the two-station tests";
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    dao::Database db = ws.OpenDatabase(task.carpeta + QStringLiteral("/test.mdb"));
    for (;;) {
        const char c = EsperarSenalHijo(task.fdOrden, kOrders);
        char answer = 'k';
        switch (c) {
        case 'b':
            answer = run([&] { ws.BeginTrans(); });
            break;
        case 'w':
            answer = run([&] {
                db.Execute("INSERT INTO CLIENTE (CODCLI, NOMCLI) SELECT MAX(CODCLI) + 1, 'B' FROM CLIENTE");
            });
            break;
        case 'c':
            answer = run([&] { ws.CommitTrans(); });
            break;
        case 'r':
            answer = run([&] { ws.Rollback(); });
            break;
        case 'C':
            SenalAlPadre(task.fd, 'k');
            ::usleep(400000);
            answer = run([&] { ws.CommitTrans(); });
            break;
        case 't':
            dao::DBEngine::setLockTimeout(100);
            break;
        case 'T':
            dao::DBEngine::setLockTimeout(10000);
            break;
        default:
            return; // the parent has gone
        }
        SenalAlPadre(task.fd, answer);
    }
}

TEST_F(StationsTest, AnOpenTransactionThatHasNotWrittenBlocksNoOtherStation) {
    OtherStation other(folder.path());
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.order('t'), 'k');
    ws().BeginTrans(); // an operation waiting for a stable weight
    EXPECT_EQ(other.order('w'), 'k') << "nothing held: the other station writes without waiting";
    EXPECT_EQ(highestCode(), 2) << "a read inside the transaction sees what is committed";
    EXPECT_EQ(other.order('w'), 'k') << "a read holds nothing either";
    // the write after the read starts from what is committed now, not from the read's snapshot
    addCustomer(highestCode() + 1, "A");
    ws().CommitTrans();
    EXPECT_EQ(highestCode(), 4);
    EXPECT_EQ(customers("A"), 2);
    EXPECT_EQ(customers("B"), 2);
}

TEST_F(StationsTest, AWriteWaitsForTheOtherStationsTransactionWithinTheBound) {
    OtherStation other(folder.path());
    ASSERT_TRUE(other.started());
    dao::DBEngine::setLockTimeout(10000);
    ASSERT_EQ(other.order('b'), 'k');
    ASSERT_EQ(other.order('w'), 'k'); // holds the write lock with code 2
    ws().BeginTrans();
    EXPECT_EQ(highestCode(), 1) << "the other station's row is not committed yet";
    ASSERT_EQ(other.order('C'), 'k'); // commits in 400 ms
    // a duplicate code would be 3022; the wait ends with the other's row committed
    EXPECT_EQ(daoError([&] { addCustomer(2, "A"); }), 3022);
    EXPECT_EQ(ws().TransactionLevel(), 1);
    addCustomer(highestCode() + 1, "A");
    ws().CommitTrans();
    EXPECT_EQ(other.answer(), 'k');
    EXPECT_EQ(highestCode(), 3);
    EXPECT_EQ(customers("B"), 1);
}

TEST_F(StationsTest, PastTheBoundAWriteFailsWith3260AndTheTransactionCanTryAgain) {
    OtherStation other(folder.path());
    ASSERT_TRUE(other.started());
    dao::DBEngine::setLockTimeout(100);
    ASSERT_EQ(other.order('b'), 'k');
    ASSERT_EQ(other.order('w'), 'k');
    ws().BeginTrans();
    ws().BeginTrans();
    EXPECT_EQ(daoError([&] { addCustomer(10, "A"); }), 3260);
    EXPECT_EQ(ws().TransactionLevel(), 2) << "the caller's levels stay for its Rollback or a retry";
    EXPECT_EQ(other.order('c'), 'k');
    EXPECT_EQ(customers("A"), 1) << "nothing of the failed write";
    addCustomer(10, "A");
    ws().CommitTrans();
    ws().CommitTrans();
    EXPECT_EQ(customers("A"), 2);
    EXPECT_EQ(customers("B"), 1);

    // the same for a design change outside any transaction
    ASSERT_EQ(other.order('b'), 'k');
    ASSERT_EQ(other.order('w'), 'k');
    EXPECT_EQ(daoError([&] { db.TableDefs()["CLIENTE"].Fields().Delete("PRECIO"); }), 3260);
    EXPECT_TRUE(db.TableDefs()["CLIENTE"].Fields().Contains("PRECIO"));
    EXPECT_EQ(other.order('c'), 'k');
    db.TableDefs()["CLIENTE"].Fields().Delete("PRECIO");
    EXPECT_FALSE(db.TableDefs()["CLIENTE"].Fields().Contains("PRECIO"));
    EXPECT_EQ(count("CLIENTE"), 4);
}

TEST_F(StationsTest, ARolledBackTransactionLetsTheOtherStationGoOn) {
    OtherStation other(folder.path());
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.order('t'), 'k');
    ws().BeginTrans();
    addCustomer(2, "A");
    EXPECT_EQ(other.order('w'), 'L') << "this station holds the lock from its first write";
    ws().BeginTrans();
    addCustomer(3, "A");
    ws().Rollback();
    EXPECT_EQ(other.order('w'), 'L') << "the outer level still holds it";
    ws().Rollback();
    EXPECT_EQ(other.order('w'), 'k');
    EXPECT_EQ(customers("A"), 1);
    EXPECT_EQ(highestCode(), 2);
}

// A list still reading when the operation first writes: its reader is finished on the data it
// started on, and the write then begins on what the other station has committed since.
TEST_F(StationsTest, AReaderLeftOpenBeforeTheFirstWriteDoesNotMakeItFail) {
    for (int code = 2; code <= 300; ++code) addCustomer(code, "A");
    OtherStation other(folder.path());
    ASSERT_TRUE(other.started());
    ASSERT_EQ(other.order('t'), 'k');
    ws().BeginTrans();
    dao::Recordset list = db.OpenRecordset("SELECT CODCLI FROM CLIENTE ORDER BY CODCLI", dao::dbOpenDynaset);
    ASSERT_EQ(list.Value(0).toLong(), 1); // only the first rows are read yet
    EXPECT_EQ(other.order('w'), 'k') << "an open reader holds no lock";
    addCustomer(302, "A");
    EXPECT_EQ(other.order('w'), 'L') << "this station holds the lock from its first write";
    list.MoveLast();
    EXPECT_EQ(list.Value(0).toLong(), 300) << "the reader ends on the data it started on";
    list.Close();
    ws().CommitTrans();
    EXPECT_EQ(highestCode(), 302);
    EXPECT_EQ(customers("B"), 1);
}
