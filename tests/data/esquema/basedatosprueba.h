#pragma once
// A new database file in a temporary folder for each test; whatever the test did, no
// workspace transaction is left open and the file is closed at the end.
#include "compat/dao/dao.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

class BaseDatosPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        path = folder.file("base.mdb");
        db = ws().CreateDatabase(path);
    }
    void TearDown() override {
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0) ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    // Field names of a table or recordset, in order.
    static QStringList nombres(const dao::FieldCollection& campos) {
        QStringList out;
        for (const dao::Field& f : campos) out << f.Name();
        return out;
    }
    qint64 cuenta(const QString& sql, const VariantList& params = {}) {
        return db.OpenRecordset(sql, dao::dbOpenSnapshot, params).Value(0).toLong();
    }
    // Adds one row to a table: field names and values.
    qint64 agregar(const QString& tabla, const QList<QPair<QString, Variant>>& valores) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        for (const auto& [campo, valor] : valores) rs.setValue(campo, valor);
        const qint64 id = rs.Update();
        rs.Close();
        return id;
    }

    TempFolder folder;
    QString path;
    dao::Database db;
};

// The number of the engine error that fn raises, 0 when it raises none.
template <typename Fn>
int errorDe(Fn fn) {
    try {
        fn();
    } catch (const dao::DaoError& e) {
        return e.Number();
    }
    return 0;
}
