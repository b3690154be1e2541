#pragma once
// A program folder with default settings and its database made from the template, opened here
// as well; no workspace transaction is left open after a test.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

class MaestrosPrueba : public ::testing::Test {
protected:
    using Valores = QList<QPair<QString, trebuc::Variant>>;

    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ASSERT_TRUE(AbrirBaseDatos(db));
    }
    void TearDown() override {
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0) ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    void agregar(const QString& tabla, const Valores& valores) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        for (const auto& [campo, valor] : valores) rs.setValue(campo, valor);
        rs.Update();
        rs.Close();
    }
    void cliente(int32_t codigo, const trebuc::Variant& nombre) {
        agregar("CLIENTE", {{"CODCLI", codigo}, {"NOMCLI", nombre}});
    }
    void producto(int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar("PRODUC", Valores{{"CODPRD", codigo}, {"NOMPRD", nombre}} + mas);
    }
    // The values of one column of a query's rows, as text.
    QStringList columna(const QString& sql, const trebuc::VariantList& params = {}) {
        QStringList out;
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const trebuc::Variant v = rs.Value(0);
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rs.Close();
        return out;
    }

    TempFolder dir;
    dao::Database db;
};
