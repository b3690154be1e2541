// A child process writes through the layer and is killed (SIGKILL) in the middle of its
// work; the file must then hold every committed transaction and nothing of the one that
// was going on. The child is this same test program, started again with a filter that
// runs only DaoCrashChild and an environment that tells it what to do.
#include "daofixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kBatch = 40;

void makeTable(dao::Database& db) {
    dao::TableDef td = db.CreateTableDef("PESADA");
    dao::Field id = td.CreateField("ID", dao::dbLong);
    id.setAttributes(dao::dbAutoIncrField);
    td.Fields().Append(id);
    td.Fields().Append(td.CreateField("BATCH", dao::dbLong));
    td.Fields().Append(td.CreateField("MATRIC", dao::dbText, 12));
    db.TableDefs().Append(td);
}

// One transaction of kBatch rows; the child tells the parent through the pipe how far it got.
void writeBatch(dao::Database& db, int batch, int fd, bool stopHalfway) {
    dao::Transaction tx;
    dao::Recordset rs = db.OpenRecordset("PESADA");
    for (int i = 0; i < kBatch; ++i) {
        rs.AddNew();
        rs.setValue("BATCH", batch);
        rs.setValue("MATRIC", QString("%1-%2").arg(batch).arg(i));
        rs.Update();
        if (stopHalfway && i == kBatch / 2) {
            const char m = 'M';
            (void)!::write(fd, &m, 1);
            for (;;) ::pause(); // killed here, inside the transaction
        }
    }
    rs.Close();
    tx.Commit();
    const char c = 'C';
    (void)!::write(fd, &c, 1);
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
};

Child startChild(const QString& dbPath, const char* mode) {
    int p[2];
    if (::pipe(p) != 0) return {};
    const QByteArray exe = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray envDb = "DAO_CRASH_DB=" + dbPath.toLocal8Bit();
    const QByteArray envFd = "DAO_CRASH_FD=" + QByteArray::number(p[1]);
    const QByteArray envMode = QByteArray("DAO_CRASH_MODE=") + mode;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        char* argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>("--gtest_filter=DaoCrashChild.*"),
                        nullptr};
        char* envp[] = {const_cast<char*>(envDb.constData()), const_cast<char*>(envFd.constData()),
                        const_cast<char*>(envMode.constData()), const_cast<char*>("QT_QPA_PLATFORM=offscreen"),
                        const_cast<char*>("ASAN_OPTIONS=detect_leaks=0"), nullptr};
        ::execve(argv[0], argv, envp);
        ::_exit(127);
    }
    ::close(p[1]);
    return {pid, p[0]};
}

// Reads signals from the child until n of kind have come; false on a time-out (generous).
bool waitFor(int fd, char kind, int n) {
    QElapsedTimer t;
    t.start();
    int seen = 0;
    while (seen < n) {
        if (t.elapsed() > 60000) return false;
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 1000) <= 0) continue;
        char c;
        if (::read(fd, &c, 1) != 1) return false;
        if (c == kind) ++seen;
    }
    return true;
}

void kill(Child& c) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.fd);
}

} // namespace

TEST(DaoCrashChild, WritesUntilKilled) {
    const QByteArray path = qgetenv("DAO_CRASH_DB");
    if (path.isEmpty()) {
        GTEST_SKIP() << "runs only as the child of the crash tests";
    }
    const int fd = qgetenv("DAO_CRASH_FD").toInt();
    const bool halfway = qgetenv("DAO_CRASH_MODE") == "halfway";
    dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(QString::fromLocal8Bit(path));
    const Variant last =
        db.OpenRecordset("SELECT max(BATCH) FROM PESADA", dao::dbOpenSnapshot).Value(0);
    const int first = last.isNull() ? 1 : last.toLong() + 1;
    for (int batch = first;; ++batch) writeBatch(db, batch, fd, halfway && batch == 4);
}

class CrashTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        makeTable(db);
        db.Close();
    }
    void checkFile(int minimumBatches, int exactBatches = -1) {
        db = ws().OpenDatabase(path);
        dao::Recordset ok = db.OpenRecordset("SELECT count(*) FROM PESADA", dao::dbOpenSnapshot);
        const qint64 rows = ok.Value(0).toLong();
        EXPECT_EQ(rows % kBatch, 0) << rows << " rows: a transaction was half written";
        EXPECT_GE(rows / kBatch, minimumBatches);
        if (exactBatches >= 0) {
            EXPECT_EQ(rows / kBatch, exactBatches);
        }
        dao::Recordset whole = db.OpenRecordset(
            "SELECT count(*) FROM (SELECT BATCH FROM PESADA GROUP BY BATCH HAVING count(*) <> ?)", dao::dbOpenSnapshot,
            {kBatch});
        EXPECT_EQ(whole.Value(0).toLong(), 0);
        // The file is sound and takes new work.
        writeBatch(db, 1000, -1, false);
    }
};

TEST_F(CrashTest, KilledInsideATransactionLeavesNoneOfIt) {
    Child c = startChild(path, "halfway");
    ASSERT_GT(c.pid, 0);
    const bool reached = waitFor(c.fd, 'M', 1);
    kill(c);
    ASSERT_TRUE(reached) << "the child did not get halfway";
    checkFile(3, 3);
}

TEST_F(CrashTest, KilledAtAnyMomentLeavesWholeTransactions) {
    for (int round = 0; round < 3; ++round) {
        Child c = startChild(path, "loop");
        ASSERT_GT(c.pid, 0);
        const bool reached = waitFor(c.fd, 'C', 2 + round);
        kill(c);
        ASSERT_TRUE(reached);
    }
    checkFile(2 + 3 + 4);
}
