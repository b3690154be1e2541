/*
 * Fixture base for the database tests, whose settings, workspace, lock and edition are global and
 * outlive a test; TearDown therefore puts them back. The static helpers read General().BaseDatos
 * at the moment of the call, so they follow a derived fixture that changes the path after calling
 * this SetUp.
 */
#pragma once
// A program folder with the built-in texts and default settings, the message box recorded,
// and the database's lock and the upgrade's observer cleared after each test.
#include "compat/dao/dao.h"
#include "data/actualizacionesquema.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

class InicioPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
    }
    void TearDown() override {
        // A transaction left open fails the test that left it, and is then rolled back so it does
        // not reach the next one.
        EXPECT_EQ(ws().TransactionLevel(), 0);
        while (ws().TransactionLevel() > 0)
            ws().Rollback();
        LiberarBaseDatos();
        setObservadorActualizacion({});
        setVersionServicioParaPruebas(-1);
        setCarpetaRemota(QString());
    }
    static dao::Workspace& ws() { return dao::DBEngine::Workspaces(0); }
    static QString base() { return General().BaseDatos; }
    static dao::Database abrir() { return ws().OpenDatabase(base()); }
    static qint64 cuenta(const dao::Database& db, const QString& sql, const VariantList& params = {}) {
        // Reads the first column of the first row, so the query must return one, as count(*) does
        // even on an empty table.
        return db.OpenRecordset(sql, dao::dbOpenSnapshot, params).Value(0).toLong();
    }
    static QStringList nombres(const dao::FieldCollection& campos) {
        QStringList out;
        for (const dao::Field& f : campos)
            out << f.Name();
        return out;
    }

    TempFolder dir;
    RecordingMessages mensajes;
};
