#pragma once
// A program folder with the built-in texts, default settings and a database made from the
// template, as the grid adapters find them; rows are added through the engine layer.
#include "compat/dao/dao.h"
#include "compat/trebuc/vbformat.h"
#include "data/plantilla.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/tempfolder.h"

#include <QDateTime>
#include <gtest/gtest.h>

class GrillaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        trebuc::Vb::setSeparadores('.', ',');
        General().BaseDatos = dir.file("MirvexBase.MDB");
        db = ws().CreateDatabase(General().BaseDatos);
        LlenarPlantilla(db);
    }
    void TearDown() override {
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0) ws().Rollback();
        db.Close();
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }

    void agregar(const QString& tabla, const QList<QPair<QString, trebuc::Variant>>& valores) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        for (const auto& [campo, valor] : valores) rs.setValue(campo, valor);
        rs.Update();
        rs.Close();
    }
    // A memorised vehicle: identifier, plate as stored (compact) and as shown, the supplier's
    // code (Null when 0) and the tare.
    void vehiculo(const QString& cod, const QString& matric, int32_t proveedor = 0, double tara = 0) {
        agregar("VEHICU", {{"CODVEH", cod},
                           {"MATRIC", matric},
                           {"fMATRI", matric},
                           {"CODPRV", proveedor ? trebuc::Variant(proveedor) : trebuc::Variant::null()},
                           {"TARA", tara}});
    }
    void proveedor(int32_t cod, const QString& nombre) { agregar("PROVEE", {{"CODPRV", cod}, {"NOMPRV", nombre}}); }
    void transito(int32_t id, const QString& matric, double peso = 12340,
                  const QDateTime& entrada = QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC)) {
        agregar("TRANSITO", {{"IDENTI", id},
                             {"MATRIC", matric},
                             {"fMATRI", matric},
                             {"CODCLI", int32_t(3)},
                             {"NOMCLI", QStringLiteral("García")},
                             {"FCH_ENT", QDateTime(entrada.date(), QTime(0, 0), Qt::UTC)},
                             {"HOR_ENT", entrada},
                             {"PES_ENT", peso}});
    }

    TempFolder dir;
    dao::Database db;
};
