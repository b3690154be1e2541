#pragma once
// A fresh database file in a temporary folder for each test; the workspace is left with no
// transaction open whatever the test did.
#include "compat/dao/dao.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file("test.mdb");
        db = ws().CreateDatabase(path);
    }
    void TearDown() override {
        EXPECT_EQ(ws().TransactionLevel(), 0) << "a test left a transaction open";
        while (ws().TransactionLevel() > 0) ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    // A table with an AutoNumber ID, a unique Long code, a Text name (size 30, zero-length
    // allowed) with a non-unique index, and a few other types.
    void makeCustomers(const QString& name = QStringLiteral("CLIENTE")) {
        dao::TableDef td = db.CreateTableDef(name);
        dao::Field id = td.CreateField("ID", dao::dbLong);
        id.setAttributes(dao::dbAutoIncrField);
        td.Fields().Append(id);
        td.Fields().Append(td.CreateField("CODCLI", dao::dbLong));
        dao::Field nom = td.CreateField("NOMCLI", dao::dbText, 30);
        nom.setAllowZeroLength(true);
        td.Fields().Append(nom);
        td.Fields().Append(td.CreateField("PRECIO", dao::dbSingle));
        td.Fields().Append(td.CreateField("ALTA", dao::dbDate));
        td.Fields().Append(td.CreateField("ACTIVO", dao::dbBoolean));
        dao::Index pk = td.CreateIndex("ID");
        pk.setFields("+ID");
        pk.setPrimary(true);
        td.Indexes().Append(pk);
        dao::Index code = td.CreateIndex("CODCLI");
        code.setFields("+CODCLI");
        code.setUnique(true);
        td.Indexes().Append(code);
        dao::Index byName = td.CreateIndex("NOMCLI");
        byName.setFields("+NOMCLI");
        td.Indexes().Append(byName);
        db.TableDefs().Append(td);
    }

    qint64 addCustomer(int code, const QString& name) {
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODCLI", code);
        rs.setValue("NOMCLI", name);
        const qint64 id = rs.Update();
        rs.Close();
        return id;
    }

    qint64 count(const QString& table) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT count(*) FROM [%1]").arg(table), dao::dbOpenSnapshot);
        return rs.Value(0).toLong();
    }

    TempFolder folder;
    QString path;
    dao::Database db;
};

// Runs code that must raise an engine error and returns its number (0 when nothing was raised).
template <typename Fn>
int daoError(Fn fn) {
    try {
        fn();
    } catch (const dao::DaoError& e) {
        return e.Number();
    }
    return 0;
}
