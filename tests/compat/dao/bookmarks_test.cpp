// A table-type recordset's current record and bookmarks name one record for its whole life:
// a record that has gone is 3167, never the record that took its row id over.
#include "daofixture.h"

#include "compat/dao/jetcollation.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace {

// Another station: its own connection to the file.
class OtherStation {
public:
    explicit OtherStation(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        dao::JetCollation::install(m_db);
    }
    ~OtherStation() { sqlite3_close(m_db); }
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;
    bool run(const char* sql) {
        const bool ok = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) ADD_FAILURE() << sqlite3_errmsg(m_db);
        return ok;
    }

private:
    sqlite3* m_db = nullptr;
};

class BookmarksTest : public DaoTest {
public:
    const QString& file() const { return path; }
    // Customers as the master tables hold them: no AutoNumber, so SQLite's row id is all
    // that numbers the rows; with a unique code, or (keyed false) no index at all.
    void makeTable(bool keyed) {
        dao::TableDef td = db.CreateTableDef("CLIENTE");
        td.Fields().Append(td.CreateField("CODCLI", dao::dbLong));
        td.Fields().Append(td.CreateField("NOMCLI", dao::dbText, 30));
        if (keyed) {
            dao::Index code = td.CreateIndex("CODCLI");
            code.setFields("+CODCLI");
            code.setUnique(true);
            td.Indexes().Append(code);
        }
        db.TableDefs().Append(td);
    }
    void add(int code, const QString& name) {
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODCLI", code);
        rs.setValue("NOMCLI", name);
        rs.Update();
    }
    QStringList rows() {
        QStringList out;
        for (const auto& r : db.ReadRows("SELECT CODCLI, NOMCLI FROM CLIENTE ORDER BY CODCLI"))
            out << r[0].toString() + ' ' + r[1].toString();
        return out;
    }
    // Stands on the customer with that code, walking the table.
    static void find(dao::Recordset& rs, int code) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Value("CODCLI").toLong() == code) return;
        FAIL() << "no customer " << code;
    }
};

struct Gone {
    const char* name;
    bool keyed;
    // Customers 1 and 2 are stored (2 last), except where the case stores 2 itself; rs
    // stands on customer 2 when this returns, and its record has been replaced by 7.
    std::function<void(BookmarksTest&, dao::Recordset& rs, qint64& mark)> replace;
};

class GoneRecordTest : public BookmarksTest, public ::testing::WithParamInterface<Gone> {};

TEST_P(GoneRecordTest, WritesToAGoneRecordAre3167AndTouchNothing) {
    makeTable(GetParam().keyed);
    add(1, "UNO");
    dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
    qint64 mark = -1;
    GetParam().replace(*this, rs, mark);
    ASSERT_EQ(rows(), (QStringList{"1 UNO", "7 SIETE"}));
    ASSERT_EQ(rs.Value("CODCLI").toLong(), 2) << "the recordset still shows the record it read";

    rs.Edit();
    rs.setValue("NOMCLI", "CAMBIADO");
    EXPECT_EQ(daoError([&] { rs.Update(); }), 3167);
    rs.CancelUpdate();
    EXPECT_EQ(daoError([&] { rs.Delete(); }), 3167);
    EXPECT_EQ(daoError([&] { rs.setBookmark(mark); }), 3167);
    EXPECT_EQ(rows(), (QStringList{"1 UNO", "7 SIETE"})) << "the record that took the row id is untouched";

    // the new record has a bookmark of its own
    find(rs, 7);
    EXPECT_NE(rs.Bookmark(), mark);
    rs.Delete();
    EXPECT_EQ(rows(), QStringList{"1 UNO"});
}

void deletedAndAdded(BookmarksTest& t, dao::Recordset& rs, qint64& mark, const QString& path) {
    t.add(2, "DOS");
    BookmarksTest::find(rs, 2);
    mark = rs.Bookmark();
    OtherStation other(path);
    // SQLite gives the deleted last row's id to the next insert
    other.run("DELETE FROM CLIENTE WHERE CODCLI = 2");
    other.run("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (7, 'SIETE')");
}

void insertRolledBack(BookmarksTest& t, dao::Recordset& rs, qint64& mark) {
    dao::DBEngine::Workspaces(0).BeginTrans();
    rs.AddNew();
    rs.setValue("CODCLI", 2);
    rs.setValue("NOMCLI", "DOS");
    rs.Update();
    rs.setBookmark(rs.LastModified());
    mark = rs.Bookmark();
    dao::DBEngine::Workspaces(0).Rollback();
    t.add(7, "SIETE");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoneRecordTest,
    ::testing::Values(
        Gone{"DeletedAndAnotherAddedByAnotherStation", true,
             [](BookmarksTest& t, dao::Recordset& rs, qint64& m) { deletedAndAdded(t, rs, m, t.file()); }},
        Gone{"DeletedAndAnotherAddedInATableWithoutKey", false,
             [](BookmarksTest& t, dao::Recordset& rs, qint64& m) { deletedAndAdded(t, rs, m, t.file()); }},
        Gone{"InsertRolledBackAndAnotherAdded", true, insertRolledBack},
        Gone{"InsertRolledBackInATableWithoutKey", false, insertRolledBack}),
    [](const ::testing::TestParamInfo<Gone>& i) { return std::string(i.param.name); });

// A dynaset's row is checked the same way: its record, read by key, went and another took
// its row id.
TEST_F(BookmarksTest, ADynasetRowWhoseRecordWentIs3167) {
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "unique code" : "no index");
        if (!keyed) db.TableDefs().Delete("CLIENTE");
        makeTable(keyed);
        add(1, "UNO");
        add(2, "DOS");
        dao::Recordset rs = db.OpenRecordset("SELECT * FROM CLIENTE WHERE CODCLI = ?", dao::dbOpenDynaset, {2});
        ASSERT_TRUE(rs.Updatable());
        {
            OtherStation other(file());
            other.run("DELETE FROM CLIENTE WHERE CODCLI = 2");
            other.run("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (7, 'SIETE')");
        }
        rs.Edit();
        rs.setValue("NOMCLI", "CAMBIADO");
        EXPECT_EQ(daoError([&] { rs.Update(); }), 3167);
        rs.CancelUpdate();
        EXPECT_EQ(daoError([&] { rs.Delete(); }), 3167);
        EXPECT_EQ(rows(), (QStringList{"1 UNO", "7 SIETE"}));
        rs.Close();
    }
    // a row edited here is still its record
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM CLIENTE WHERE CODCLI = ?", dao::dbOpenDynaset, {7});
    rs.Edit();
    rs.setValue("NOMCLI", "SIETE BIS");
    rs.Update();
    rs.Edit();
    rs.setValue("CODCLI", 8);
    rs.Update();
    rs.Delete();
    EXPECT_EQ(rows(), QStringList{"1 UNO"});
}

// What is still the same record keeps its bookmark: changed by this recordset (its key
// included) or by another station.
TEST_F(BookmarksTest, ABookmarkFollowsItsRecordThroughChanges) {
    makeTable(true);
    add(1, "UNO");
    add(2, "DOS");
    dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
    dao::Recordset copy = rs.Clone();
    find(rs, 2);
    const qint64 mark = rs.Bookmark();
    rs.Edit();
    rs.setValue("CODCLI", 20);
    rs.Update();
    EXPECT_EQ(rs.LastModified(), mark);
    copy.setBookmark(mark);
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 20);
    EXPECT_EQ(copy.Bookmark(), mark) << "one record, one bookmark in a recordset and its clones";

    OtherStation other(path);
    other.run("UPDATE CLIENTE SET NOMCLI = 'OTRO' WHERE CODCLI = 20");
    copy.setBookmark(mark);
    EXPECT_EQ(copy.Value("NOMCLI").toString(), "OTRO");
    copy.Edit();
    copy.setValue("NOMCLI", "MIO");
    copy.Update();
    EXPECT_EQ(rows(), (QStringList{"1 UNO", "20 MIO"}));
    EXPECT_EQ(daoError([&] { copy.setBookmark(12345); }), 3159);
}

} // namespace
