/*
 * Checks the PostgreSQL connection against a running server: server errors become DaoError
 * numbers, values keep their types, transaction levels nest, and text keys sort as the program's
 * own collation does. The fixture gives each test a fresh database in db, and a test that needs a
 * second station opens another connection with the same conninfo. Expected failures go through
 * daoError(), which turns the exception into its number so that it can be compared like a value.
 * Several tests go on using the connection after a failure, because staying usable is part of what
 * they check.
 */
#include "compat/dao/jetcollation.h"
#include "compat/dao/jetsortkey.h"
#include "compat/dao/pgconnection.h"
#include "support/jetstrings.h"
#include "pgdatabasetest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// Gives 0 when fn returns normally, so 0 can be expected as "no error". Exceptions of other types
// pass through and fail the test; description is written only when a DaoError is caught.
template <typename Fn>
int daoError(Fn fn, QString* description = nullptr) {
    try {
        fn();
    } catch (const dao::DaoError& e) {
        if (description) *description = e.Description();
        return e.Number();
    }
    return 0;
}

} // namespace

class PgConnectionTest : public PgDatabaseTest {
protected:
    qint64 count(const QString& table, dao::PgConnection* c = nullptr) {
        return (c ? c : db.get())->exec("SELECT count(*) FROM " + table).value(0, 0).toLong();
    }
    // Sorted by code, so that the lists can be compared whatever order the server stores the rows
    // in.
    QList<int> codes(dao::PgConnection* c = nullptr) {
        const dao::PgResult r = (c ? c : db.get())->exec("SELECT code FROM t ORDER BY code");
        QList<int> out;
        for (int i = 0; i < r.rows(); ++i) out << r.value(i, 0).toLong();
        return out;
    }
};

TEST_F(PgConnectionTest, AnUnreachableServerOrDatabaseIs3049) {
    // section() keeps what stands before " dbname=", so this reaches the running server and asks
    // it for a database it does not have. The next line names a socket folder that does not exist,
    // and both must give the same number.
    EXPECT_EQ(daoError([&] { dao::PgConnection::open(conninfo.section(" dbname=", 0, 0) + " dbname=none"); }), 3049);
    EXPECT_EQ(daoError([] { dao::PgConnection::open("host=/nonexistent port=1 user=x dbname=y"); }), 3049);
}

TEST_F(PgConnectionTest, ServerErrorsCarryJetsNumbers) {
    db->exec("CREATE TABLE master (id integer PRIMARY KEY)");
    // Both named constraints are CHECKs, which the server reports as the same kind of error, so
    // the constraint's name is what differs: an empty note breaks "zls:NOTE" and must give 3315, a
    // weight of -1 breaks "PESO POSITIVO" and must give 3317.
    db->exec("CREATE TABLE c (code integer PRIMARY KEY, name varchar(5), needed integer NOT NULL DEFAULT 0, "
             "master integer REFERENCES master(id), note varchar(10) CONSTRAINT \"zls:NOTE\" CHECK (note <> ''), "
             "weight integer CONSTRAINT \"PESO POSITIVO\" CHECK (weight >= 0))");
    db->exec("INSERT INTO master VALUES (1)");
    // Two cases below lean on this row: code 1 makes the duplicate key, and its master 1 keeps the
    // DELETE from master from going through.
    db->exec("INSERT INTO c (code, name, master) VALUES (1, 'ab', 1)");
    // The failing inserts with a new key use codes 2 to 6, one each, so none can fail as a
    // duplicate instead of for its own reason. An empty inText checks nothing, since every text
    // contains it.
    const struct {
        const char* name;
        const char* sql;
        VariantList params;
        int number;
        const char* inText; // a piece of the description
    } cases[] = {
        {"duplicate key", "INSERT INTO c (code) VALUES ($1)", {1}, 3022, ""},
        {"text longer than its field", "INSERT INTO c (code, name) VALUES (2, $1)", {"abcdef"}, 3163, ""},
        {"required field", "INSERT INTO c (code, needed) VALUES (3, $1)", {Variant::null()}, 3314, "needed"},
        {"related record required", "INSERT INTO c (code, master) VALUES (4, $1)", {7}, 3201, "master"},
        {"related records", "DELETE FROM master WHERE id = $1", {1}, 3200, "'c'"},
        {"zero-length text", "INSERT INTO c (code, note) VALUES (5, $1)", {""}, 3315, "NOTE"},
        {"validation rule", "INSERT INTO c (code, weight) VALUES (6, $1)", {-1}, 3317, "PESO POSITIVO"},
        {"no such table", "SELECT * FROM nothere", {}, 3078, "nothere"},
        {"no such field", "SELECT nofield FROM c", {}, 3061, ""},
        {"syntax", "SELECT FROM WHERE", {}, 3075, "SELECT FROM WHERE"},
        {"no such function", "SELECT nofunction(1)", {}, 3085, "nofunction"},
        {"table exists", "CREATE TABLE c (x integer)", {}, 3010, "c"},
        {"type mismatch", "INSERT INTO c (code) VALUES ($1::text::integer)", {"abc"}, 3464, ""},
        {"the layer's own error", "DO $$ BEGIN RAISE EXCEPTION 'dao:3317:Regla'; END $$", {}, 3317, "Regla"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        EXPECT_EQ(daoError([&] { db->exec(c.sql, c.params); }, &text), c.number) << text.toStdString();
        EXPECT_TRUE(text.contains(c.inText)) << text.toStdString();
    }
    EXPECT_EQ(count("c"), 1) << "nothing failed wrote a row";
}

TEST_F(PgConnectionTest, ValuesGoAndComeBackAsTheLayersTypes) {
    db->exec("CREATE TABLE v (b boolean, i smallint, l integer, s real, d double precision, t varchar(20), "
             "f timestamp(0), n integer)");
    // Whole seconds, because timestamp(0) keeps no fraction and the value must come back equal.
    const QDateTime when(QDate(2026, 12, 18), QTime(13, 45, 7));
    db->exec("INSERT INTO v VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
             {true, int16_t(-7), int32_t(100000), 1.5f, 2.25, QString("Ñandú €"), when, Variant::null()});
    const dao::PgResult r = db->exec("SELECT * FROM v");
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.value(0, "b").type(), Variant::Type::Boolean);
    EXPECT_TRUE(r.value(0, "b").toBool());
    EXPECT_EQ(r.value(0, "i").type(), Variant::Type::Integer);
    EXPECT_EQ(r.value(0, "i").toInteger(), -7);
    EXPECT_EQ(r.value(0, "l").toLong(), 100000);
    // 1.5 and 2.25 are exact in binary, so plain equality is enough for both floating types.
    EXPECT_EQ(r.value(0, "s").toSingle(), 1.5f);
    EXPECT_EQ(r.value(0, "d").toDouble(), 2.25);
    EXPECT_EQ(r.value(0, "t").toString(), "Ñandú €");
    EXPECT_EQ(r.value(0, "f").toDate(), when);
    EXPECT_TRUE(r.value(0, "n").isNull());
    // count(*) is a bigint on the server, yet callers get the layer's Long.
    EXPECT_EQ(db->exec("SELECT count(*) FROM v").value(0, 0).type(), Variant::Type::Long);
    EXPECT_EQ(daoError([&] { r.value(0, "none"); }), 3265);
}

TEST_F(PgConnectionTest, LevelsNestAsTheWorkspacesTransactions) {
    db->exec("CREATE TABLE t (code integer PRIMARY KEY)");
    auto other = dao::PgConnection::open(conninfo);
    // Row 1 belongs to this outer level, row 2 goes with the first inner rollback, and row 3 is
    // committed into the outer level. The duplicate 1 fails alone and row 4 follows it, so the
    // outer commit publishes 1, 3 and 4.
    db->beginLevel();
    EXPECT_FALSE(db->inTransaction()) << "a level costs nothing until its first statement";
    db->exec("INSERT INTO t VALUES (1)");
    db->beginLevel();
    db->exec("INSERT INTO t VALUES (2)");
    db->rollbackLevel();
    db->beginLevel();
    db->exec("INSERT INTO t VALUES (3)");
    db->commitLevel();
    // a failed statement takes back itself only, as in Jet
    EXPECT_EQ(daoError([&] { db->exec("INSERT INTO t VALUES (1)"); }), 3022);
    // PostgreSQL by itself refuses further statements in a transaction after one has failed, so
    // this insert works only if the layer has undone the failed one separately.
    db->exec("INSERT INTO t VALUES (4)");
    EXPECT_EQ(codes(other.get()), QList<int>()) << "nothing is seen before the commit";
    db->commitLevel();
    EXPECT_EQ(db->depth(), 0);
    EXPECT_EQ(codes(other.get()), QList<int>({1, 3, 4}));
    db->beginLevel();
    db->exec("DELETE FROM t");
    db->beginLevel();
    db->exec("INSERT INTO t VALUES (9)");
    db->commitLevel();
    db->rollbackLevel();
    EXPECT_EQ(codes(), QList<int>({1, 3, 4})) << "the outer rollback takes the inner commit with it";
    // No level is open by now, so there is nothing to end and both calls must raise 3034 instead
    // of passing quietly.
    EXPECT_EQ(daoError([&] { db->commitLevel(); }), 3034);
    EXPECT_EQ(daoError([&] { db->rollbackLevel(); }), 3034);
    // a deferred level is committed for every reader all the same
    db->beginLevel(false);
    db->exec("INSERT INTO t VALUES (5)");
    db->commitLevel();
    EXPECT_EQ(codes(other.get()), QList<int>({1, 3, 4, 5}));
}

TEST_F(PgConnectionTest, AStepIsAllOrNothingInsideAndOutsideATransaction) {
    db->exec("CREATE TABLE t (code integer PRIMARY KEY)");
    {
        // No level is open here, and the step leaves its scope without commit(), so row 1 must be
        // gone although no transaction was begun by hand.
        dao::PgConnection::Savepoint step(*db);
        db->exec("INSERT INTO t VALUES (1)");
    }
    EXPECT_EQ(codes(), QList<int>());
    {
        dao::PgConnection::Savepoint step(*db);
        db->exec("INSERT INTO t VALUES (2)");
        step.commit();
    }
    db->beginLevel();
    db->exec("INSERT INTO t VALUES (3)");
    {
        // Inside a level the uncommitted step takes back row 4 but not row 3, which was written
        // before it. The duplicate of 2 also shows that a step can still be undone after a
        // statement in it has failed.
        dao::PgConnection::Savepoint step(*db);
        db->exec("INSERT INTO t VALUES (4)");
        EXPECT_EQ(daoError([&] { db->exec("INSERT INTO t VALUES (2)"); }), 3022);
    }
    db->commitLevel();
    EXPECT_EQ(codes(), QList<int>({2, 3}));
}

TEST_F(PgConnectionTest, ARowLockedByAnotherStationIs3260AndLeavesBothGoing) {
    db->exec("CREATE TABLE t (code integer PRIMARY KEY, n integer)");
    db->exec("INSERT INTO t VALUES (1, 0)");
    auto other = dao::PgConnection::open(conninfo);
    // A short wait, as db keeps the row locked until its commit further down and the update from
    // other has to give up first.
    other->setLockTimeout(100);
    db->beginLevel();
    db->exec("UPDATE t SET n = n + 1 WHERE code = 1");
    other->beginLevel();
    EXPECT_EQ(daoError([&] { other->exec("UPDATE t SET n = n + 10 WHERE code = 1"); }), 3260);
    // The level opened on other must survive the 3260: this insert is part of it and is counted at
    // the end.
    other->exec("INSERT INTO t VALUES (2, 0)");
    db->commitLevel();
    other->exec("UPDATE t SET n = n + 10 WHERE code = 1");
    other->commitLevel();
    // The retry builds on the committed value: 0 + 1 from db, then + 10 from other, gives 11.
    // Working from the old 0 would give 10 and lose an update.
    EXPECT_EQ(db->exec("SELECT n FROM t WHERE code = 1").value(0, 0).toLong(), 11);
    EXPECT_EQ(count("t"), 2);
}

// The server killed as a crash would and started again: what was committed is there, what was
// not is gone, and the connection that lost its server says so with Jet's network error.
TEST_F(PgConnectionTest, ACommitOutlivesAServerCrashAndWorkInProgressDoesNot) {
    db->exec("CREATE TABLE t (code integer PRIMARY KEY)");
    db->exec("INSERT INTO t VALUES (1)");
    db->beginLevel();
    db->exec("INSERT INTO t VALUES (2)");
    PgCluster* cluster = PgCluster::shared();
    ASSERT_TRUE(cluster->crashAndRestart());
    // A connection that loses its server reports 3043, unlike the 3049 of one that could not be
    // opened. Reading the table afterwards takes a new connection.
    EXPECT_EQ(daoError([&] { db->exec("INSERT INTO t VALUES (3)"); }), 3043);
    auto again = dao::PgConnection::open(conninfo);
    EXPECT_EQ(codes(again.get()), QList<int>({1}));
}

TEST_F(PgConnectionTest, AutoNumbersGoOnPastExplicitValuesAndAreNeverShared) {
    db->exec("CREATE TABLE CLIENTE (ID integer PRIMARY KEY, NOMCLI varchar(30))");
    db->makeAutoNumber("CLIENTE", "ID");
    auto other = dao::PgConnection::open(conninfo);
    // An empty Variant, the default, leaves ID out of the INSERT so that the server numbers the
    // row; RETURNING hands back the number used in either case.
    auto add = [](dao::PgConnection& c, const Variant& id = Variant()) {
        const dao::PgResult r = id.isEmpty() ? c.exec("INSERT INTO CLIENTE (NOMCLI) VALUES ('x') RETURNING ID")
                                             : c.exec("INSERT INTO CLIENTE (ID, NOMCLI) VALUES ($1, 'x') RETURNING ID", {id});
        return r.value(0, 0).toLong();
    };
    // The numbering is shared by both connections: 1 and 2 are given, an explicit 10 makes the
    // next one 11, an explicit 5 changes nothing, so 12 follows, and 13 is used up by the
    // rollback.
    EXPECT_EQ(add(*db), 1);
    EXPECT_EQ(add(*other), 2);
    EXPECT_EQ(add(*db, 10), 10);
    EXPECT_EQ(add(*other), 11) << "an explicit value moves the numbering past it";
    EXPECT_EQ(add(*db, 5), 5);
    EXPECT_EQ(add(*db), 12) << "a lower explicit value leaves it";
    db->beginLevel();
    EXPECT_EQ(add(*db), 13);
    db->rollbackLevel();
    EXPECT_EQ(add(*other), 14) << "a number taken back is not given again";
    EXPECT_EQ(daoError([&] { db->makeAutoNumber("CLIENTE; DROP TABLE x", "ID"); }), 3125);
}

// The server orders and compares text keys through jet_key exactly as the program's collation.
TEST_F(PgConnectionTest, TextKeysFollowTheJetCollation) {
    db->exec("CREATE TABLE k (id serial PRIMARY KEY, s varchar(20))");
    db->exec("CREATE INDEX k_s ON k (jet_key(s))");
    const QStringList texts = jetTrickyTexts();
    for (const QString& s : texts) db->exec("INSERT INTO k (s) VALUES ($1)", {s});
    // Texts with equal keys come back by id, that is in insertion order, which is what stable_sort
    // keeps in the expected list. Without the second sort column the comparison could fail on
    // ties.
    const dao::PgResult r = db->exec("SELECT s, encode(jet_key(s), 'hex') FROM k ORDER BY jet_key(s), id");
    ASSERT_EQ(r.rows(), texts.size());
    QStringList ordered;
    for (int i = 0; i < r.rows(); ++i) {
        const QString s = r.value(i, 0).toString();
        EXPECT_EQ(r.value(i, 1).toString().toLatin1(), dao::JetSortKey::of(s).toHex()) << s.toStdString();
        ordered << s;
    }
    QStringList expected = texts;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return dao::JetCollation::compare(a, b) < 0; });
    EXPECT_EQ(ordered, expected);
    // a seek: the first key at or after a text
    const dao::PgResult seek =
        db->exec("SELECT s FROM k WHERE jet_key(s) >= jet_key($1) ORDER BY jet_key(s), id LIMIT 1", {"garcia"});
    // Lower-case "garcia" finds "GARCIA", since case does not count in the key; id decides between
    // rows whose keys are equal.
    EXPECT_EQ(seek.value(0, 0).toString(), "GARCIA");
    // a unique key refuses what the collation calls equal, and only that
    db->exec("CREATE TABLE u (s varchar(20))");
    db->exec("CREATE UNIQUE INDEX u_s ON u (jet_key(s))");
    db->exec("INSERT INTO u VALUES ('García')");
    // "García" and "GARCÍA" differ in case alone and collide, while "Garcia" on the next line
    // lacks the accent, has another key and is let in.
    EXPECT_EQ(daoError([&] { db->exec("INSERT INTO u VALUES ($1)", {"GARCÍA"}); }), 3022);
    db->exec("INSERT INTO u VALUES ($1)", {"Garcia"});
    db->exec("INSERT INTO u VALUES ($1)", {"Straße"});
    EXPECT_EQ(daoError([&] { db->exec("INSERT INTO u VALUES ($1)", {"STRASSE"}); }), 0)
        << "ß and SS differ by their mark";
}
