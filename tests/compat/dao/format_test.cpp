// Format on stored dates, three ways: the function every connection registers (a pattern
// given as a parameter), a literal pattern in a statement, and a stored query read by SQLite
// alone, which knows nothing of the layer.
#include "compat/dao/jetsql.h"
#include "daofixture.h"

#include <sqlite3.h>

namespace {

// The four texts stand in the order of kDates, and that order is also the value of K in the test
// table. Adding a date means a new member here, a new entry in expected and higher loop limits.
struct Case {
    const char* pattern;
    const char* midnight;   // 2024-03-05 00:00:00
    const char* noon;       // 2024-03-05 12:00:00
    const char* lastSecond; // 2024-03-05 23:59:59
    const char* leapDay;    // 2024-02-29 17:40:08
};

// The letters mm mean the month in "dd/mm/yy" but minutes in "hh:mm", so the same two letters give
// 03 in one row and 00 or 59 in another.
const Case kCases[] = {
    {"dd/mm/yy", "05/03/24", "05/03/24", "05/03/24", "29/02/24"},
    {"dd/mm/yyyy", "05/03/2024", "05/03/2024", "05/03/2024", "29/02/2024"},
    {"hh:nn", "00:00", "12:00", "23:59", "17:40"},
    {"hh:nn:ss", "00:00:00", "12:00:00", "23:59:59", "17:40:08"},
    {"HH:NN", "00:00", "12:00", "23:59", "17:40"},
    {"hh:mm", "00:00", "12:00", "23:59", "17:40"}, // minutes right after an hour
    {"dd-mm-yyyy hh:nn:ss", "05-03-2024 00:00:00", "05-03-2024 12:00:00", "05-03-2024 23:59:59",
     "29-02-2024 17:40:08"},
    {"dd.mm.yy hh.nn", "05.03.24 00.00", "05.03.24 12.00", "05.03.24 23.59", "29.02.24 17.40"},
    {"yymmdd", "240305", "240305", "240305", "240229"},
};

// All in UTC, so the local time zone cannot shift an hour or a day. The values reach the edges of
// a day and a leap day.
const QDateTime kDates[] = {
    QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC),
    QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC),
    QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59), Qt::UTC),
    QDateTime(QDate(2024, 2, 29), QTime(17, 40, 8), Qt::UTC),
};

// The index k must be 0 to 3; the row without a date has no text here and is handled by the
// caller.
QString expected(const Case& c, int k) {
    const char* texts[] = {c.midnight, c.noon, c.lastSecond, c.leapDay};
    return QString::fromLatin1(texts[k]);
}

// The rows of one column of a query, read by SQLite alone; "<null>" for Null.
QStringList plainSqlite(const QString& file, const QString& sql) {
    QStringList out;
    sqlite3* db = nullptr;
    // Opened for reading only, without the layer's functions or collations. Failures come back as
    // text in the list, so the comparison in the test shows the reason.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return {QStringLiteral("cannot open")};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        out << QString::fromUtf8(sqlite3_errmsg(db));
    // When the statement could not be prepared, s is still null and the loop is skipped. A step
    // that fails ends the loop like the last row does, and the list is then too short to match.
    while (s && sqlite3_step(s) == SQLITE_ROW)
        out << (sqlite3_column_type(s, 0) == SQLITE_NULL
                    ? QStringLiteral("<null>")
                    : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one. Finalizing a null statement does nothing.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Fills T with five rows: K from 0 to 3 with the dates of kDates, and K = 4 with F left Null.
// Sorting by K therefore gives the results in the order of the expected texts.
class FormatTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        dao::TableDef td = db.CreateTableDef("T");
        td.Fields().Append(td.CreateField("K", dao::dbLong));
        td.Fields().Append(td.CreateField("F", dao::dbDate));
        db.TableDefs().Append(td);
        dao::Recordset rs = db.OpenRecordset("T", dao::dbOpenTable);
        for (int k = 0; k < 4; ++k) {
            rs.AddNew();
            rs.setValue("K", k);
            rs.setValue("F", Variant(kDates[k]));
            rs.Update();
        }
        rs.AddNew();
        rs.setValue("K", 4); // no date
        rs.Update();
    }
};

TEST_F(FormatTest, DatePatternsGiveJetsTextsEveryWay) {
    for (const Case& c : kCases) {
        const QString pattern = QString::fromLatin1(c.pattern);
        SCOPED_TRACE(c.pattern);
        QStringList want;
        for (int k = 0; k < 4; ++k)
            want << expected(c, k);
        want << QStringLiteral("<null>");

        // the registered function
        QStringList byFunction;
        // The pattern is a parameter, so it is unknown when the statement is translated and the
        // registered function has to do the work.
        dao::Recordset rs = db.OpenRecordset("SELECT FORMAT(F, ?) FROM T ORDER BY K", dao::dbOpenSnapshot,
                                             {Variant(pattern)});
        for (; !rs.Eof(); rs.MoveNext())
            byFunction << (rs.Value(0).isNull() ? QStringLiteral("<null>") : rs.Value(0).toString());
        EXPECT_EQ(byFunction, want) << "function";

        // a stored query, read through the layer and by SQLite alone
        const QString query = QStringLiteral("SELECT FORMAT(T.F, \"%1\") AS X, K FROM T").arg(pattern);
        db.CreateQueryDef("Q", query);
        QStringList byQuery;
        dao::Recordset q = db.OpenRecordset("SELECT X FROM Q ORDER BY K", dao::dbOpenSnapshot);
        for (; !q.Eof(); q.MoveNext())
            byQuery << (q.Value(0).isNull() ? QStringLiteral("<null>") : q.Value(0).toString());
        EXPECT_EQ(byQuery, want) << "stored query";
        // This connection has no FORMAT function, so it can only succeed if the stored text of Q
        // uses what SQLite has built in.
        EXPECT_EQ(plainSqlite(path, QStringLiteral("SELECT X FROM Q ORDER BY K")), want) << "SQLite alone";
        // Q is made anew for each pattern, so the name must be free again before the next round.
        db.QueryDefs().Delete("Q");
    }
}

TEST_F(FormatTest, OtherPatternsAndValuesStayWithTheFunction) {
    // not a date: the text as it is; a number pattern; a pattern with names of months
    dao::Recordset rs = db.OpenRecordset("SELECT FORMAT('no date', 'dd/mm/yy'), FORMAT(1234.5, '0.00'), "
                                         "FORMAT(F, 'd mmm yyyy') FROM T WHERE K = 0",
                                         dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value(0).toString(), "no date");
    EXPECT_EQ(rs.Value(1).toString(), "1234.50");
    // The row with K = 0 is midnight on 5 March 2024. A single d gives the day without a leading
    // zero, and the month name comes in lower case.
    EXPECT_EQ(rs.Value(2).toString(), QString::fromUtf8("5 mar 2024"));
}

// The result is wrapped in COALESCE because strftime gives Null for text that is no date, and the
// value itself must then come back, so 'no date' stays 'no date'. A two-digit year is cut from the
// four-digit one: characters 3 and 4 of 2024 are 24. The first argument is translated too, and
// #1/2/2024# reads month first, as 2 January. Parameters, single d or m, number patterns, quoted
// words inside a pattern and P.Format are left as written.
TEST(JetSqlFormatTest, OnlyLiteralDatePatternsBecomeSqliteDateFunctions) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {"select FORMAT(P.F, 'hh:nn') from P", "select COALESCE(strftime('%H:%M', P.F), P.F) from P"},
        {"select format ( F , \"dd/mm/yy\" ) from P",
         "select COALESCE(strftime('%d/%m/', F) || substr(strftime('%Y', F), 3, 2), F) from P"},
        {"select Format(Nz(F, #1/2/2024#), 'yyyy') from P",
         "select COALESCE(strftime('%Y', Nz(F, '2024-01-02 00:00:00')), Nz(F, '2024-01-02 00:00:00')) from "
         "P"},
        {"select Format(F, ?) from P", "select Format(F, ?) from P"},
        {"select Format(F, 'd/m/yy') from P", "select Format(F, 'd/m/yy') from P"},
        {"select Format(F, '0.00') from P", "select Format(F, '0.00') from P"},
        {"select Format(F, 'dd \"de\" mm') from P", "select Format(F, 'dd \"de\" mm') from P"},
        {"select P.Format(1) from P", "select P.Format(1) from P"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dao::JetSql::translate(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
}

} // namespace
