/*
 * Drives Recordset on a real database file and checks values, cursor moves and error numbers.
 * Table recordsets walk an index and can Seek, while dynasets and snapshots come from SQL and keep
 * the rows they selected. A change runs from AddNew or Edit through setValue to Update or
 * CancelUpdate. After an insert, Update returns the new record's number, and LastModified is the
 * bookmark that leads to it, since the cursor does not move there by itself. Many tests fill the
 * fixture's CLIENTE table, and some write through a second SQLite connection to play another
 * station.
 */
#include "compat/dao/jetcollation.h"
#include "compat/dao/jetfunctions.h"
#include "daofixture.h"

#include <QFile>
#include <QStringList>
#include <iterator>
#include <sqlite3.h>

using RecordsetTest = DaoTest;

namespace {
// Reads the whole recordset in its current order and leaves it at the end, so callers must move or
// seek before reading a value. A Null becomes a null string, which compares equal to "".
QStringList names(dao::Recordset& rs, const QString& field) {
    QStringList out;
    // MoveFirst on an empty recordset raises 3021, so that case returns early.
    if (rs.Bof() && rs.Eof()) return out;
    rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant v = rs.Value(field);
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}
} // namespace

TEST_F(RecordsetTest, AddNewAndUpdateReturnTheAutoNumber) {
    makeCustomers();
    EXPECT_EQ(addCustomer(10, "A"), 1);
    EXPECT_EQ(addCustomer(11, "B"), 2);
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    // A bare table name opens a table recordset, the type that setIndex and Seek work on. A
    // dynaset answers Seek with 3251.
    EXPECT_EQ(rs.Type(), dao::dbOpenTable);
    rs.setIndex("CODCLI");
    rs.Seek("=", 11);
    ASSERT_FALSE(rs.NoMatch());
    rs.Delete();
    rs.Close();
    // Numbers are not given again after the last row was deleted, as with Jet.
    EXPECT_EQ(addCustomer(12, "C"), 3);
}

TEST_F(RecordsetTest, ValuesRoundTripWithJetTypes) {
    makeCustomers();
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.AddNew();
    rs.setValue("codcli", 7); // names without regard to case
    rs.setValue("NOMCLI", "");
    rs.setValue("PRECIO", 2.675);
    // This is day zero of the date type, a number of 0 inside. It must come back as a date and not
    // be mistaken for a missing one.
    rs.setValue("ALTA", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    rs.setValue("ACTIVO", true);
    const qint64 id = rs.Update();
    // After adding, the current record is not the new one, so the bookmark has to be set before
    // its values can be read.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Value("ID"), Variant(int32_t(id)));
    EXPECT_EQ(rs.Value(1), Variant(int32_t(7)));
    EXPECT_EQ(rs.Value("NOMCLI"), Variant(""));
    EXPECT_EQ(rs.Value("PRECIO").type(), Variant::Type::Single);
    // Compared with the float 2.675f, because the double 2.675 is a different number once the
    // value was rounded to a Single.
    EXPECT_EQ(rs.Value("PRECIO").toSingle(), 2.675f);
    EXPECT_EQ(rs.Value("ALTA").toDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(rs.Value("ACTIVO").toDouble(), -1) << "True is -1";
    // Stored forms that SQL sees: Booleans -1, dates as ISO text, Singles rounded.
    dao::Recordset raw = db.OpenRecordset(
        "SELECT ACTIVO = True, ALTA = #12/30/1899#, PRECIO = ?, typeof(ALTA) FROM CLIENTE", dao::dbOpenSnapshot,
        {Variant(2.675f)});
    // The comparisons themselves give 1 in SQLite, whatever the stored True is. A 0 or Null would
    // mean that the stored form differs from the literal or the parameter.
    EXPECT_EQ(raw.Value(0).toLong(), 1);
    EXPECT_EQ(raw.Value(1).toLong(), 1);
    EXPECT_EQ(raw.Value(2).toLong(), 1);
    EXPECT_EQ(raw.Value(3).toString(), "text");
    rs.Edit();
    // An empty Variant and a Null one both have to end up as Null in the file.
    rs.setValue("ALTA", Variant());
    rs.setValue("PRECIO", Variant::null());
    rs.Update();
    EXPECT_TRUE(rs.Value("ALTA").isNull());
    EXPECT_TRUE(rs.Value("PRECIO").isNull());
    // Update has ended the edit, so setting a value now needs a new Edit or AddNew.
    EXPECT_EQ(daoError([&] { rs.setValue("PRECIO", 1); }), 3020);
    EXPECT_EQ(daoError([&] { rs.Value("NOSUCH"); }), 3265);
    EXPECT_EQ(rs.Fields().Count(), 6);
    EXPECT_EQ(rs.Fields(2).Name(), "NOMCLI");
    EXPECT_EQ(rs.Fields("nomcli").Size(), 30);
}

TEST_F(RecordsetTest, DuplicateKeyAndLongTextStoreNothing) {
    makeCustomers();
    addCustomer(1, "GARCIA");
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.AddNew();
    rs.setValue("CODCLI", 1);
    rs.setValue("NOMCLI", "LOPEZ");
    // CODCLI 1 is already taken by GARCIA and its index allows no duplicates.
    EXPECT_EQ(daoError([&] { rs.Update(); }), 3022);
    // The new record is still pending, as the store's retry with the next number needs.
    EXPECT_EQ(rs.EditMode(), dao::dbEditAdd);
    rs.setValue("CODCLI", 2);
    // The number is 2, so the failed attempt did not use one up. NOMCLI was kept from the first
    // try as well and is stored as LOPEZ.
    EXPECT_EQ(rs.Update(), 2);
    rs.AddNew();
    // The field holds 30 characters, so 31 are refused when the value is set, before any Update.
    // The next line shows that exactly 30 pass.
    EXPECT_EQ(daoError([&] { rs.setValue("NOMCLI", QString(31, 'x')); }), 3163);
    rs.setValue("NOMCLI", QString(30, 'x'));
    rs.CancelUpdate();
    rs.Close();
    EXPECT_EQ(count("CLIENTE"), 2);
    // The same limits hold for SQL: a statement is all or nothing.
    EXPECT_EQ(daoError([&] { db.Execute("UPDATE CLIENTE SET NOMCLI = NOMCLI & ? ", {Variant(QString(27, 'y'))}); }),
              3163);
    // Both rows would get 5. The first could be stored, but the second breaks the unique index,
    // and the whole statement is undone, so the first row still has 1 below.
    EXPECT_EQ(daoError([&] { db.Execute("UPDATE CLIENTE SET CODCLI = 5"); }), 3022);
    dao::Recordset check = db.OpenRecordset("SELECT CODCLI, NOMCLI FROM CLIENTE ORDER BY CODCLI", dao::dbOpenSnapshot);
    EXPECT_EQ(check.Value("CODCLI").toLong(), 1);
    EXPECT_EQ(check.Value("NOMCLI").toString(), "GARCIA");
}

TEST_F(RecordsetTest, SeekOnANameIndex) {
    makeCustomers();
    const QStringList input = {"GARCIAS", "Lopez", "GARCIA", "GÁLVEZ", "ARANDA", "garcía", "ÑANDU", "NUÑO"};
    int code = 1;
    for (const QString& n : input) addCustomer(code++, n);
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.setIndex("NOMCLI");
    // Case does not separate names, but accents do once the letters are equal: GARCIA, then
    // garcía, then GARCIAS. Ñ is a letter of its own after N, so NUÑO comes before ÑANDU.
    EXPECT_EQ(names(rs, "NOMCLI"),
              QStringList({"ARANDA", "GÁLVEZ", "GARCIA", "garcía", "GARCIAS", "Lopez", "NUÑO", "ÑANDU"}));
    struct Case {
        const char* op;
        const char* key;
        const char* found; // nullptr: NoMatch
    };
    // With >= and > the first matching entry from the start of the index is found, with <= and <
    // the last one. "GARCÍA" passes over GARCIA and finds "garcía", since the accent counts and
    // the case does not. "GARCIAZ" with <= falls back to GARCIAS, and "<" with ARANDA finds
    // nothing, as no entry lies before it.
    const Case cases[] = {
        {">=", "GARC", "GARCIA"},  {">=", "garc", "GARCIA"},  {">=", "GÁRC", "GARCIA"},
        {">=", "GARCÍA", "garcía"}, {">", "GARCIA", "garcía"}, {"=", "lopez", "Lopez"},
        {"=", "LOPES", nullptr},    {"<=", "GARCIAZ", "GARCIAS"}, {"<", "GARCIA", "GÁLVEZ"},
        {"<", "ARANDA", nullptr},   {">", "ÑANDU", nullptr},   {">=", "N", "NUÑO"},
        {">=", "O", nullptr},       {"<", "O", "ÑANDU"},
    };
    for (const Case& c : cases) {
        rs.Seek(c.op, Variant(QString::fromUtf8(c.key)));
        // A seek that fails sets NoMatch and also leaves the recordset at Eof, so there is no
        // record to read.
        EXPECT_EQ(rs.NoMatch(), c.found == nullptr) << c.op << " " << c.key;
        if (c.found) EXPECT_EQ(rs.Value("NOMCLI").toString(), QString::fromUtf8(c.found)) << c.op << " " << c.key;
        else EXPECT_TRUE(rs.Eof());
    }
    // From a seek the moves go on in the index order.
    rs.Seek(">=", "GARC");
    // From GARCIA one step forward reaches garcía, and two steps back pass GARCIA again and stop
    // at GÁLVEZ.
    rs.MoveNext();
    EXPECT_EQ(rs.Value("NOMCLI").toString(), QString::fromUtf8("garcía"));
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.Value("NOMCLI").toString(), QString::fromUtf8("GÁLVEZ"));
    EXPECT_EQ(daoError([&] { rs.setIndex("NOSUCH"); }), 3015);
    rs.setIndex("");
    EXPECT_EQ(daoError([&] { rs.Seek("=", 1); }), 3019);
}

TEST_F(RecordsetTest, DescendingIndexWithNullsAndDuplicates) {
    dao::TableDef td = db.CreateTableDef("P");
    td.Fields().Append(td.CreateField("N", dao::dbLong));
    td.Fields().Append(td.CreateField("F", dao::dbDate));
    dao::Index byDate = td.CreateIndex("F");
    // The minus sign makes the index run from high to low.
    byDate.setFields("-F");
    td.Indexes().Append(byDate);
    dao::Index all = td.CreateIndex("N");
    all.setFields("N");
    td.Indexes().Append(all);
    db.TableDefs().Append(td);
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
    dao::Recordset rs = db.OpenRecordset("P");
    // Days to add to the base date, where -1 stands for a Null date. Records 1 and 4 share a date,
    // and records 2 and 5 have none.
    const QList<int> days = {3, -1, 1, 3, -1, 2};
    for (int i = 0; i < days.size(); ++i) {
        rs.AddNew();
        rs.setValue("N", i + 1);
        rs.setValue("F", days[i] < 0 ? Variant::null() : Variant(base.addDays(days[i])));
        rs.Update();
    }
    // Walks the whole recordset one way and joins the N values, so one string shows the order of
    // the index. It leaves the cursor past an end.
    auto order = [&](bool backward) {
        QStringList out;
        if (backward) {
            rs.MoveLast();
            for (; !rs.Bof(); rs.MovePrevious()) out << rs.Value("N").toString();
        } else {
            rs.MoveFirst();
            for (; !rs.Eof(); rs.MoveNext()) out << rs.Value("N").toString();
        }
        return out.join(',');
    };
    rs.setIndex("F");
    // Newest first, equal dates in the order they were added, no date last.
    EXPECT_EQ(order(false), "1,4,6,3,2,5");
    // The exact reverse, also among equal dates and Nulls. Ties must not keep their forward order
    // when walking back.
    EXPECT_EQ(order(true), "5,2,3,6,4,1");
    // The operators follow the order of the index, not that of the dates. Only record 6 lies at
    // base + 2 days, so both >= and <= stop there, from opposite sides.
    rs.Seek(">=", base.addDays(2));
    EXPECT_EQ(rs.Value("N").toLong(), 6);
    rs.Seek("<=", base.addDays(2));
    EXPECT_EQ(rs.Value("N").toLong(), 6) << "the last entry at the key, walking the index backward";
    rs.Seek("=", Variant::null());
    // Null can be sought like a value. Records 2 and 5 both match, and the one added first is
    // found.
    EXPECT_EQ(rs.Value("N").toLong(), 2);
    rs.setIndex("N");
    rs.Seek(">", 4);
    EXPECT_EQ(rs.Value("N").toLong(), 5);
    rs.Seek(">=", "3"); // a text key for a number index
    EXPECT_EQ(rs.Value("N").toLong(), 3);
}

TEST_F(RecordsetTest, AnIndexThatIgnoresNullsLeavesThoseRecordsOut) {
    dao::TableDef td = db.CreateTableDef("W");
    td.Fields().Append(td.CreateField("CODCLI", dao::dbLong));
    dao::Index idx = td.CreateIndex("CODCLI");
    idx.setFields("+CODCLI");
    idx.setIgnoreNulls(true);
    td.Indexes().Append(idx);
    db.TableDefs().Append(td);
    db.Execute("INSERT INTO W (CODCLI) VALUES (2)");
    db.Execute("INSERT INTO W (CODCLI) VALUES (NULL)");
    db.Execute("INSERT INTO W (CODCLI) VALUES (1)");
    dao::Recordset rs = db.OpenRecordset("W");
    // The Null shows up as an empty text here, which is the record that the index leaves out
    // further down.
    EXPECT_EQ(names(rs, "CODCLI"), QStringList({"2", "", "1"})) << "without an index: all, as added";
    rs.setIndex("CODCLI");
    EXPECT_EQ(names(rs, "CODCLI"), QStringList({"1", "2"}));
    // Counts the records of the table, not the two entries that can be reached through the current
    // index.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_TRUE(db.TableDefs()["W"].Indexes()["CODCLI"].IgnoreNulls());
}

TEST_F(RecordsetTest, MovesBookmarksAndClonesBehaveAsInDao) {
    makeCustomers();
    dao::Recordset empty = db.OpenRecordset("CLIENTE");
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_EQ(daoError([&] { empty.MoveFirst(); }), 3021);
    EXPECT_EQ(daoError([&] { empty.Value("NOMCLI"); }), 3021);
    for (int i = 1; i <= 3; ++i) addCustomer(i, QString("N%1").arg(i));
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.setIndex("CODCLI");
    rs.MoveLast();
    // The first MoveNext past the last record is allowed and sets Eof. Only a further one raises
    // 3021, and MovePrevious then returns to the last record.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(daoError([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 3);
    const qint64 mark = rs.Bookmark();
    dao::Recordset copy = rs.Clone();
    EXPECT_EQ(daoError([&] { copy.Value("CODCLI"); }), 3021) << "a clone starts with no current record";
    // A bookmark taken from the original is valid in its clone, and the clone has the index in use
    // as well.
    copy.setBookmark(mark);
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 3);
    EXPECT_EQ(copy.Index(), "CODCLI");
    copy.MovePrevious();
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 2);
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 3) << "clones move on their own";
    // Delete: the record stays current but gone, and moving goes on from where it was.
    copy.Delete();
    EXPECT_EQ(daoError([&] { copy.Value("CODCLI"); }), 3167);
    // The deleted record was 2, so its old place in the index leads on to 3.
    copy.MoveNext();
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 3);
    // After AddNew + Update the current record is the one before; LastModified is the new one.
    copy.AddNew();
    copy.setValue("CODCLI", 9);
    copy.Update();
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 3);
    copy.setBookmark(copy.LastModified());
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 9);
    // A bookmark that belongs to no record is refused with 3159.
    EXPECT_EQ(daoError([&] { copy.setBookmark(12345); }), 3159);
    // Edit changes the key: the cursor follows the record to its new place.
    copy.Edit();
    copy.setValue("CODCLI", 0);
    copy.Update();
    // The record with key 9 has become 0 and now stands first, so the next one is 1. The table
    // holds 0, 1 and 3 at this point.
    copy.MoveNext();
    EXPECT_EQ(copy.Value("CODCLI").toLong(), 1);
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.Move(-2); // from 3 over 1 to 0
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 0);
}

TEST_F(RecordsetTest, DynasetFromParameterisedSqlCanBeEdited) {
    makeCustomers();
    for (int i = 1; i <= 5; ++i) addCustomer(i, QString("N%1").arg(i));
    // Selects the codes 5, 4 and 3, in that order.
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM CLIENTE WHERE CODCLI >= ? ORDER BY CODCLI DESC",
                                         dao::dbOpenDynaset, {Variant(3)});
    EXPECT_TRUE(rs.Updatable());
    // The rows are fetched as the cursor reaches them. MoveLast reads them to the end, after which
    // the count is 3.
    EXPECT_EQ(rs.RecordCount(), 1) << "only the records read so far";
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveFirst();
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 5);
    rs.Edit();
    rs.setValue("NOMCLI", "CHANGED");
    rs.Update();
    rs.MoveNext();
    rs.Delete();
    rs.AddNew();
    // Code 2 lies outside the query but exists in the table, so Update fails on the unique index.
    // The record stays pending, and with code 8 it can be stored.
    rs.setValue("CODCLI", 2); // outside the query: still shown, at the end
    EXPECT_EQ(daoError([&] { rs.Update(); }), 3022);
    rs.setValue("CODCLI", 8);
    const qint64 id = rs.Update();
    EXPECT_EQ(id, 6);
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Value("ID").toLong(), 6);
    EXPECT_EQ(rs.Value("CODCLI").toLong(), 8);
    // The rows are now 5, 3 and the new 8: record 4 was deleted, and the added one counts although
    // the query was not run again.
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(daoError([&] { rs.Seek("=", 1); }), 3251);
    rs.Close();
    dao::Recordset check = db.OpenRecordset("SELECT NOMCLI FROM CLIENTE WHERE CODCLI = ?", dao::dbOpenSnapshot, {5});
    EXPECT_EQ(check.Value(0).toString(), "CHANGED");
    // The table had five records, lost code 4 and gained code 8.
    EXPECT_EQ(count("CLIENTE"), 5);
    EXPECT_FALSE(check.Updatable());
    EXPECT_EQ(daoError([&] { check.Edit(); }), 3027);
    // The parameter has no value, which is reported when the recordset is opened.
    EXPECT_EQ(daoError([&] { db.OpenRecordset("SELECT * FROM CLIENTE WHERE CODCLI = ?"); }), 3061);
}

TEST_F(RecordsetTest, ComputedAndJoinedColumnsAreReadOnly) {
    makeCustomers();
    addCustomer(1, "A");
    // max makes the whole query give a single row. SQLite takes the plain columns from the row
    // that holds the maximum, here the only one.
    dao::Recordset rs = db.OpenRecordset("SELECT CODCLI, NOMCLI & '!' AS X, max(ID) AS M FROM CLIENTE");
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(rs.Value("X").toString(), "A!");
    // A computed column has no source table, while a column passed through still names its own.
    EXPECT_EQ(rs.Fields("M").SourceTable(), "");
    EXPECT_EQ(rs.Fields("CODCLI").SourceTable(), "CLIENTE");
    EXPECT_EQ(daoError([&] { rs.AddNew(); }), 3027);
}

TEST_F(RecordsetTest, ADynasetKeepsTheRowsItSelectedWhenOthersWrite) {
    makeCustomers();
    for (int i = 1; i <= 50; ++i) addCustomer(i, QString("N%1").arg(i));
    // Only the first row is read before the writes below, so the other 49 have to come from the
    // selection made at opening.
    dao::Recordset rs = db.OpenRecordset("SELECT CODCLI FROM CLIENTE ORDER BY CODCLI", dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(0).toLong(), 1);
    // Writes through the shared connection while the query is half read.
    db.Execute("DELETE FROM CLIENTE WHERE CODCLI > 10");
    addCustomer(100, "NEW");
    int n = 0;
    // Counting starts on the current first row, not after it, so 50 means that no deleted row
    // dropped out and the new one did not slip in.
    for (; !rs.Eof(); rs.MoveNext()) ++n;
    EXPECT_EQ(n, 50);
    rs.Requery();
    // Requery runs the statement again: the ten codes that were kept and the added 100 make 11,
    // with 100 last.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 11);
    EXPECT_EQ(rs.Value(0).toLong(), 100);
}

TEST_F(RecordsetTest, ClosingADatabaseClosesItsRecordsets) {
    makeCustomers();
    addCustomer(1, "A");
    // The same file is open twice. Closing one database ends its own recordsets with 3420 and
    // leaves those of the other alone.
    dao::Database other = ws().OpenDatabase(path);
    dao::Recordset mine = db.OpenRecordset("CLIENTE");
    dao::Recordset theirs = other.OpenRecordset("CLIENTE");
    other.Close();
    EXPECT_EQ(daoError([&] { theirs.MoveFirst(); }), 3420);
    EXPECT_EQ(mine.Value("NOMCLI").toString(), "A");
}

namespace {
// Runs SQL on a connection of its own, as another station writing the same file would.
void otherStation(const QString& path, const char* sql) {
    // The path must name an existing database, since sqlite3_open would make a new, empty file
    // otherwise.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // A plain connection knows neither the layer's collation nor its functions, and statements
    // that touch an index or expression built on them would fail without these two calls.
    dao::JetCollation::install(other);
    dao::JetFunctions::install(other);
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);
}
} // namespace

// The fields of the record a seek found read as they were when it was found, whatever
// another station does to the record before they are read.
TEST_F(RecordsetTest, AfterASeekTheFieldsAreThoseOfTheRecordFound) {
    makeCustomers();
    addCustomer(1, "GARCIA");
    addCustomer(2, "LOPEZ");
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    db.Execute("UPDATE CLIENTE SET PRECIO = 2.5, ALTA = ?, ACTIVO = True WHERE CODCLI = 2", {Variant(when)});
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.setIndex("CODCLI");
    // Checks all the fields set above against the values at the time of the seek. The label tells
    // which round failed.
    const auto expectFound = [&](const char* after) {
        ASSERT_FALSE(rs.NoMatch()) << after;
        EXPECT_EQ(rs.Value("NOMCLI").toString(), "LOPEZ") << after;
        EXPECT_EQ(rs.Value("PRECIO").toSingle(), 2.5f) << after;
        EXPECT_EQ(rs.Value("ALTA").toDate(), when) << after;
        EXPECT_TRUE(rs.Value("ACTIVO").toBool()) << after;
        EXPECT_EQ(rs.Value("CODCLI").toLong(), 2) << after;
    };
    rs.Seek("=", 2);
    // No field may be read between the seek and this write, or the test would not show that the
    // seek itself holds the whole record.
    otherStation(path, "UPDATE CLIENTE SET NOMCLI = 'CHANGED', PRECIO = 9, ALTA = NULL, ACTIVO = 0 WHERE CODCLI = 2");
    expectFound("changed by another station");
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Value("NOMCLI").toString(), "CHANGED") << "a new seek reads the record as it is now";
    otherStation(path, "UPDATE CLIENTE SET NOMCLI = 'LOPEZ', PRECIO = 2.5, ACTIVO = -1 WHERE CODCLI = 2");
    // The date is restored through the layer, which takes it as a parameter and stores it in its
    // own text form.
    db.Execute("UPDATE CLIENTE SET ALTA = ? WHERE CODCLI = 2", {Variant(when)});
    // With ">" and 1 the record 2 is found, so the same rule is checked for a seek other than "=".
    rs.Seek(">", 1);
    otherStation(path, "DELETE FROM CLIENTE WHERE CODCLI = 2");
    expectFound("deleted by another station");
    // Edit still works on the deleted record. Only Update finds that it is gone, and CancelUpdate
    // then ends the pending edit.
    rs.Edit();
    rs.setValue("NOMCLI", "X");
    EXPECT_EQ(daoError([&] { rs.Update(); }), 3167);
    rs.CancelUpdate();
    rs.Seek("=", 2);
    EXPECT_TRUE(rs.NoMatch());
    rs.Seek("=", 1);
    // Record 2 no longer exists, so after record 1 comes the end.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

// Each field read after a seek has the type and value a query reads, whatever form the
// value was stored in (values written by other programs need not match their field's type).
TEST_F(RecordsetTest, AFieldReadAfterASeekIsReadAsAQueryReadsIt) {
    dao::TableDef td = db.CreateTableDef("V");
    // The order must match the columns of the INSERT statements below, which name no fields. K is
    // both the row number and the key for the seek.
    const struct {
        const char* name;
        int16_t type;
    } fields[] = {{"K", dao::dbLong},   {"L", dao::dbLong},    {"I", dao::dbInteger}, {"T", dao::dbText},
                  {"M", dao::dbMemo},   {"D", dao::dbDate},    {"S", dao::dbSingle},  {"X", dao::dbDouble},
                  {"B", dao::dbBoolean}, {"Y", dao::dbByte},   {"C", dao::dbCurrency}};
    // Only the text field gets a size, 50; the other types are given 0.
    for (const auto& f : fields) td.Fields().Append(td.CreateField(f.name, f.type, f.type == dao::dbText ? 50 : 0));
    dao::Index key = td.CreateIndex("K");
    key.setFields("+K");
    td.Indexes().Append(key);
    db.TableDefs().Append(td);
    // One row per stored form: as the fields store them, numbers held as text, text where
    // numbers go, reals in whole-number fields, whole numbers in dates, blobs, and Nulls.
    otherStation(path,
                 "INSERT INTO V VALUES (1, 7, 3, 'text', 'memo', '2024-01-02 03:04:05', 2.5, 1.25, -1, 200, 12.3456);"
                 "INSERT INTO V VALUES (2, 'abc', 'x', 12, 34, 'not a date', 'y', 'z', 'w', 'v', 'u');"
                 "INSERT INTO V VALUES (3, 7.5, 2.5, 12.5, 0.1, 45000, 1e300, 3, 0.5, 2.5, 7);"
                 "INSERT INTO V VALUES (4, x'41', x'42', x'43', x'44', x'45', x'3132', x'3334', x'31', x'35', x'36');"
                 "INSERT INTO V VALUES (5, NULL, NULL, NULL, NULL, '2024-01-02', NULL, NULL, NULL, NULL, NULL);"
                 "INSERT INTO V VALUES (6, 3000000000, 70000, ' ', ' ', 45000.25, -0.0, 9007199254740993, 0, 0, -1);");
    // The query gives the expected values, so the test fixes no conversion of its own but demands
    // that both ways of reading agree. The rows include numbers too large for their field, such as
    // 3000000000 in a Long and 70000 in an Integer, and 9007199254740993, which a double cannot
    // hold exactly.
    dao::Recordset table = db.OpenRecordset("V");
    table.setIndex("K");
    dao::Recordset query = db.OpenRecordset("SELECT * FROM V ORDER BY K", dao::dbOpenSnapshot);
    for (int k = 1; !query.Eof(); ++k, query.MoveNext()) {
        // Keeps the loop counter, the query row and the sought record in step. If they drifted
        // apart, the comparisons would be between different records.
        ASSERT_EQ(query.Value("K").toLong(), k);
        table.Seek("=", k);
        ASSERT_FALSE(table.NoMatch()) << k;
        // Read in an order of their own: each field on its own, then the whole record.
        for (int f = static_cast<int>(std::size(fields)) - 1; f >= 0; --f) {
            const Variant want = query.Value(f);
            // The type is compared as well as the value, so that a number read as text is reported
            // even if the two would compare as equal.
            const Variant got = table.Value(f);
            EXPECT_EQ(got.type(), want.type()) << "row " << k << " field " << fields[f].name;
            EXPECT_EQ(got, want) << "row " << k << " field " << fields[f].name;
        }
        // Starting an edit takes in the whole record, so the values are read here by another route
        // than right after the seek. Nothing is changed, and CancelUpdate drops the edit before
        // the next seek.
        table.Edit();
        for (int f = 0; f < static_cast<int>(std::size(fields)); ++f)
            EXPECT_EQ(table.Value(f), query.Value(f)) << "row " << k << " field " << fields[f].name;
        table.CancelUpdate();
    }
}

// A recordset keeps finding its searches' statements while the connection drops statements
// from its cache: when it is full, and when the design of the file changes.
TEST_F(RecordsetTest, SeeksGoOnWhileTheStatementCacheIsEmptied) {
    makeCustomers();
    for (int i = 1; i <= 3; ++i) addCustomer(i, QString("N%1").arg(i));
    dao::Recordset rs = db.OpenRecordset("CLIENTE");
    rs.setIndex("CODCLI");
    // Three hits in mixed order and one miss, all on the same open recordset, so its searches must
    // work again each time after the cache was disturbed.
    const auto seeks = [&](const char* after) {
        for (int k : {2, 3, 1}) {
            rs.Seek(">=", k);
            ASSERT_FALSE(rs.NoMatch()) << after;
            EXPECT_EQ(rs.Value("NOMCLI").toString(), QString("N%1").arg(k)) << after;
        }
        // The codes end at 3, so this must miss. A statement that kept an earlier key could still
        // find a record here.
        rs.Seek("=", 4);
        EXPECT_TRUE(rs.NoMatch()) << after;
    };
    // This round runs before any disturbance, so the later ones repeat searches that have been
    // used already. The 300 queries that follow differ in their text, and each needs a statement
    // of its own.
    seeks("first");
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(db.OpenRecordset(QString("SELECT %1 FROM CLIENTE").arg(i), dao::dbOpenSnapshot).Value(0).toLong(), i);
    seeks("after the cache was full");
    // Adding a table changes the design of the file, which invalidates prepared statements. The
    // recordset on CLIENTE stays open meanwhile.
    dao::TableDef td = db.CreateTableDef("OTRA");
    td.Fields().Append(td.CreateField("A", dao::dbLong));
    db.TableDefs().Append(td);
    seeks("after a change of design");
}
