// The list model over a query: keys read once per build, cells read a page at a time.
#include "compat/dao/connection.h"
#include "compat/dao/dao.h"
#include "compat/dao/jetcollation.h"
#include "compat/dao/objects.h"
#include "support/tempfolder.h"
#include "support/waitfor.h"
#include "ui/toolkit/querymodel.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using trebuc::Variant;

namespace {

class QueryModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = ws().CreateDatabase(dir.file("lista.mdb"));
        dao::TableDef td = db.CreateTableDef("FILAS");
        td.Fields().Append(td.CreateField("ID", dao::dbLong));
        td.Fields().Append(td.CreateField("TXT", dao::dbText, 20));
        td.Fields().Append(td.CreateField("VAL", dao::dbDouble));
        dao::Index idx = td.CreateIndex("ID");
        idx.setFields("+ID");
        idx.setUnique(true);
        td.Indexes().Append(idx);
        db.TableDefs().Append(td);
    }
    void TearDown() override {
        while (ws().TransactionLevel() > 0) ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    // Rows with these identifiers, stored in this order; TXT is "t<id>", VAL id / 2.
    void filas(const QList<int32_t>& ids) {
        dao::Transaction t;
        dao::Recordset rs = db.OpenRecordset("FILAS", dao::dbOpenTable);
        for (const int32_t id : ids) {
            rs.AddNew();
            rs.setValue("ID", id);
            rs.setValue("TXT", QStringLiteral("t%1").arg(id));
            rs.setValue("VAL", id / 2.0);
            rs.Update();
        }
        rs.Close();
        t.Commit();
    }
    void rango(int32_t desde, int32_t hasta) {
        QList<int32_t> ids;
        for (int32_t i = desde; i <= hasta; ++i) ids << i;
        filas(ids);
    }
    // A model over FILAS showing ID and TXT.
    void construir(const QString& sql = QStringLiteral("FILAS"), const trebuc::VariantList& params = {},
                   const QString& orden = QString()) {
        modelo.setColumns({{"Id", "000000", 4, 0}, {"Texto", "@", 1, 1}, {"Nada", "", 1, 7}});
        modelo.setQuery({db, sql, params, orden, "ID"});
    }
    QList<int32_t> claves() const {
        QList<int32_t> out;
        for (int r = 0; r < modelo.rowCount(); ++r) out << int32_t(modelo.key(r).toLong());
        return out;
    }
    // Statements of the shared connection that are in the middle of a read.
    int abiertas() const {
        sqlite3* h = db.state()->connection().db();
        int n = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
            if (sqlite3_stmt_busy(s)) ++n;
        return n;
    }

    TempFolder dir;
    dao::Database db;
    QueryModel modelo;
};

} // namespace

TEST_F(QueryModelTest, RowsComeInTheQuerysOrderWithTheirKeys) {
    filas({30, 7, 12, 5});
    construir(); // no order: as a scan of the table gives them, not the index's order
    EXPECT_EQ(claves(), (QList<int32_t>{30, 7, 12, 5}));
    construir("SELECT ID, TXT, VAL FROM FILAS WHERE VAL > ?", {Variant(3.0)}, "TXT DESC");
    EXPECT_EQ(claves(), (QList<int32_t>{7, 30, 12}));
    EXPECT_EQ(modelo.text(0, 0), "000007");
    EXPECT_EQ(modelo.text(1, 1), "t30");
    EXPECT_EQ(modelo.value(2, 0).toLong(), 12);
    EXPECT_TRUE(modelo.value(0, 2).isNull()) << "a field outside the query is an empty cell";
    EXPECT_EQ(modelo.rowOfKey(Variant(int32_t(12))), 2);
    EXPECT_EQ(modelo.rowOfKey(Variant(int32_t(5))), -1);
}

TEST_F(QueryModelTest, OnlyThePagesShownAreReadAndABoundedNumberIsKept) {
    const int n = QueryModel::kRowsKept * 2 + 100;
    rango(1, n);
    construir();
    ASSERT_EQ(modelo.rowCount(), n);
    EXPECT_EQ(modelo.rowsHeld(), 0) << "a build reads keys only";
    EXPECT_EQ(modelo.text(n - 1, 1), QStringLiteral("t%1").arg(n));
    EXPECT_LE(modelo.rowsHeld(), QueryModel::kPageRows);
    for (int r = 0; r < n; ++r) {
        ASSERT_EQ(modelo.value(r, 0).toLong(), r + 1) << r;
        ASSERT_LE(modelo.rowsHeld(), QueryModel::kRowsKept);
    }
    // going back reads the rows again, the same
    EXPECT_EQ(modelo.text(0, 1), "t1");
    EXPECT_EQ(abiertas(), 0) << "no reader stays open between reads";
}

TEST_F(QueryModelTest, RowsKeepTheirRecordWhileOthersAreAddedOrDeleted) {
    rango(1, 200);
    construir();
    EXPECT_EQ(modelo.text(0, 1), "t1"); // the first page is held
    db.Execute("DELETE FROM FILAS WHERE ID IN (2, 150)");
    filas({0});
    db.Execute("UPDATE FILAS SET TXT = 'nuevo' WHERE ID = 3");
    EXPECT_EQ(modelo.rowCount(), 200) << "what changes is seen at the next build";
    EXPECT_EQ(modelo.key(1).toLong(), 2);
    EXPECT_EQ(modelo.text(1, 1), "t2") << "held from before the delete: shown as it was read";
    EXPECT_EQ(modelo.text(2, 1), "t3");
    EXPECT_EQ(modelo.text(149, 1), "") << "a record gone before it was read shows empty";
    EXPECT_EQ(modelo.key(149).toLong(), 150) << "the row keeps its identity";
    EXPECT_EQ(modelo.text(150, 1), "t151");
    modelo.rebuild();
    EXPECT_EQ(modelo.rowCount(), 199);
    EXPECT_EQ(modelo.text(1, 1), "nuevo");
    EXPECT_EQ(modelo.rowOfKey(Variant(int32_t(0))), 198);
}

TEST_F(QueryModelTest, ADroppedRowTakesNoOtherRowsValues) {
    rango(1, 300);
    construir();
    for (int r = 0; r < 300; r += 50) modelo.text(r, 0); // several pages held
    for (const int fila : {0, 63, 64, 200, 295}) {
        modelo.removeRowAt(fila);
        for (int r = 0; r < modelo.rowCount(); ++r)
            ASSERT_EQ(modelo.value(r, 0), modelo.key(r)) << "after dropping " << fila << ", row " << r;
    }
    EXPECT_EQ(modelo.rowCount(), 295);
}

TEST_F(QueryModelTest, AQueryTheEngineRefusesLeavesNoRows) {
    rango(1, 3);
    construir();
    ASSERT_EQ(modelo.rowCount(), 3);
    EXPECT_THROW(modelo.setQuery({db, "SELECT ID FROM NADA", {}, QString(), "ID"}), dao::DaoError);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_THROW(modelo.setQuery({db, "SELECT TXT FROM FILAS", {}, QString(), "ID"}), dao::DaoError)
        << "the key must be one of the query's columns";
    EXPECT_EQ(modelo.rowCount(), 0);
}

// A long list shows its first rows at once; the rest come in slices, and rows that come, go or
// move while it is read, here or at another station, still end as one build of the whole list
// would give them.
TEST_F(QueryModelTest, AProgressiveBuildEndsAsABuildOfTheWholeListAtThatTime) {
    const int n = QueryModel::kSliceRows * 2 + 50;
    struct Caso {
        const char* nombre;
        QStringList cambio; // SQL run after the first rows are shown; empty: none
    };
    // Each case changes the rows the cases before it left. In the order "TXT, ID" the first rows
    // read are t1, t10, t100, t1000 ...; t98 and t99 come late.
    const Caso casos[] = {
        {"nothing changes", {}},
        {"a row added before the rows read", {"INSERT INTO FILAS (ID, TXT) VALUES (0, 't0')"}},
        {"a row read is deleted", {"DELETE FROM FILAS WHERE ID = 1"}},
        {"a row added after the rows read", {"INSERT INTO FILAS (ID, TXT) VALUES (99999, 'zz')"}},
        {"a row not yet read is deleted", {"DELETE FROM FILAS WHERE ID = 9"}},
        {"a row not yet read moves before the rows read", {"UPDATE FILAS SET TXT = 'a' WHERE ID = 99"}},
        {"a row read moves after them as one not yet read moves before them",
         {"UPDATE FILAS SET TXT = CASE ID WHEN 10 THEN 'zz' ELSE 'a' END WHERE ID IN (10, 98)"}},
        {"a row read is deleted and one is added before them",
         {"DELETE FROM FILAS WHERE ID = 100", "INSERT INTO FILAS (ID, TXT) VALUES (-1, 'a0')"}},
    };
    rango(1, n);
    // the same changes made through this program's connection and by another station
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.file("lista.mdb")).constData(), &otra), SQLITE_OK);
    dao::JetCollation::install(otra);
    for (const bool aqui : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (aqui ? " (here)" : " (another station)"));
            modelo.setFirstRows(100);
            construir("SELECT ID, TXT, VAL FROM FILAS", {}, "TXT, ID");
            ASSERT_EQ(modelo.rowCount(), 100);
            EXPECT_FALSE(modelo.allKeysRead());
            if (!c.cambio.isEmpty()) {
                dao::Transaction t;
                for (const QString& sql : c.cambio) {
                    if (aqui)
                        db.Execute(sql);
                    else
                        EXPECT_EQ(sqlite3_exec(otra, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
                            << sqlite3_errmsg(otra);
                }
                t.Commit();
            }

            ASSERT_TRUE(waitFor([&] { return modelo.allKeysRead(); }, 30000));
            const QList<int32_t> leidas = claves();
            modelo.setFirstRows(0);
            construir("SELECT ID, TXT, VAL FROM FILAS", {}, "TXT, ID");
            EXPECT_EQ(leidas, claves());
            EXPECT_EQ(abiertas(), 0);
        }
        // the next station's round starts from the same rows
        db.Execute("DELETE FROM FILAS");
        rango(1, n);
    }
    sqlite3_close(otra);
}

TEST_F(QueryModelTest, AProgressiveBuildReadsAllItsKeysWhenAsked) {
    rango(1, QueryModel::kSliceRows + 10);
    modelo.setFirstRows(10);
    construir();
    modelo.readAllKeys();
    EXPECT_TRUE(modelo.allKeysRead());
    EXPECT_EQ(modelo.rowCount(), QueryModel::kSliceRows + 10);
    EXPECT_EQ(modelo.rowOfKey(Variant(int32_t(QueryModel::kSliceRows + 10))), QueryModel::kSliceRows + 9);
    modelo.clear();
    EXPECT_TRUE(modelo.allKeysRead());
    construir(QStringLiteral("SELECT ID, TXT FROM FILAS WHERE ID <= 5"));
    EXPECT_EQ(modelo.rowCount(), 5);
    EXPECT_TRUE(modelo.allKeysRead()) << "fewer rows than the first read: nothing to come";
}
