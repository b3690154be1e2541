/*
 * Gives each test its own folder and an open database, shared through db by the row helpers and
 * the code under test. SetUp sets the folder, the texts and the default settings before it opens
 * the database, and TearDown closes it. Master rows and their extra fields go through agregar,
 * while precio inserts by SQL. Messages raised meanwhile can be read, and answered in advance,
 * through mensajes.
 */
#pragma once
// A program folder with default settings and its database made from the template; rows are
// added through the engine layer and read back with plain queries.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

class ListasMaestrasPrueba : public ::testing::Test {
protected:
    using Valores = QList<QPair<QString, trebuc::Variant>>;

    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        ASSERT_TRUE(AbrirBaseDatos(db));
    }
    void TearDown() override {
        // A test whose code leaves a transaction open fails here, even if its own checks passed.
        EXPECT_EQ(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
        db.Close();
    }

    void agregar(const QString& tabla, const Valores& valores) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        rs.AddNew();
        for (const auto& [campo, valor] : valores)
            rs.setValue(campo, valor);
        // The new row is stored at this point; closing without it would drop the values set above.
        rs.Update();
        rs.Close();
    }
    void cliente(int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar("CLIENTE", Valores{{"CODCLI", codigo}, {"NOMCLI", nombre}} + mas);
    }
    void transportista(int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar("TRANSP", Valores{{"CODTRP", codigo}, {"NOMTRP", nombre}} + mas);
    }
    void precio(int32_t cli, int32_t prd, double precio) {
        db.Execute("INSERT INTO PrecioCliente (Cliente, Producto, Precio) VALUES (?, ?, ?)", {cli, prd, precio});
    }
    void proveedor(int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar("PROVEE", Valores{{"CODPRV", codigo}, {"NOMPRV", nombre}} + mas);
    }
    void producto(int32_t codigo, const QString& nombre, const Valores& mas = {}) {
        agregar("PRODUC", Valores{{"CODPRD", codigo}, {"NOMPRD", nombre}} + mas);
    }
    void vehiculo(const QString& codigo, const QString& matricula, const Valores& mas = {}) {
        // The plate goes into both MATRIC and fMATRI, so the two fields agree in test rows.
        agregar("VEHICU", Valores{{"CODVEH", codigo}, {"MATRIC", matricula}, {"fMATRI", matricula}} + mas);
    }
    // The first column of a query's rows as text ("<null>" for Null).
    QStringList columna(const QString& sql, const trebuc::VariantList& params = {}) {
        QStringList out;
        for (const trebuc::Variant& v : db.ReadColumn(sql, params))
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    }

    // Declared before db and so destroyed after it: the folder outlasts the database object that
    // uses it.
    TempFolder dir;
    dao::Database db;
    RecordingMessages mensajes;
};
