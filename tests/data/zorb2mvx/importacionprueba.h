#pragma once
// A program folder with a started database and the older databases read from SQLite files.
#include "compat/dao/dao.h"
#include "data/basedatos.h"
#include "data/zorb2mvx.h"
#include "lectorsqlite.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/programa.h"
#include "support/recordingmessages.h"
#include "support/tempfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using trebuc::Variant;
using trebuc::VariantList;

class ImportacionPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        setCarpetaPrograma(dir.path());
        Literal::CargarTextosBase();
        ConfiguracionPorDefecto();
        GrabarGeneral();
        ASSERT_TRUE(IniciarBaseDatos());
        CambiarBloque();
        setFabricaLectorAntiguo([] { return std::make_unique<LectorSqlite>(); });
    }
    void TearDown() override {
        EXPECT_EQ(dao::DBEngine::Workspaces(0).TransactionLevel(), 0);
        setFabricaLectorAntiguo({});
        LiberarBaseDatos();
    }

    QString antigua() const { return dir.file("camion.mdb"); }
    static QString base() { return General().BaseDatos; }
    static dao::Database abrir() { return dao::DBEngine::Workspaces(0).OpenDatabase(base()); }

    static QByteArray bytes(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // One value of the first row where campoClave = clave (Empty when there is no such row).
    static Variant valor(const QString& tabla, const QString& campo, const QString& campoClave, const Variant& clave) {
        dao::Database db = abrir();
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("select %1 from %2 where %3=?").arg(campo, tabla, campoClave), dao::dbOpenSnapshot, {clave});
        const Variant v = rs.Eof() ? Variant() : rs.Value(0);
        rs.Close();
        db.Close();
        return v;
    }
    // A column of every row of a table, in the order of its ID (or of its rows).
    static VariantList columna(const QString& tabla, const QString& campo, const QString& orden = "ID") {
        dao::Database db = abrir();
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("select %1 from %2 order by %3").arg(campo, tabla, orden),
                                             dao::dbOpenSnapshot);
        VariantList out;
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs.Value(0));
        rs.Close();
        db.Close();
        return out;
    }
    static int filas(const QString& tabla) {
        dao::Database db = abrir();
        const int n = db.TableDefs()[tabla].RecordCount();
        db.Close();
        return n;
    }
    // A customer of the current database before the import.
    static void clienteActual(int codigo, const QString& nombre) {
        dao::Database db = abrir();
        dao::Recordset rs = db.OpenRecordset("CLIENTE", dao::dbOpenTable);
        rs.AddNew();
        rs.setValue("CODCLI", codigo);
        rs.setValue("NOMCLI", nombre);
        rs.Update();
        rs.Close();
        db.Close();
    }
    // An older database with every table the import reads, all empty.
    void todasLasTablas(BaseAntiguaPrueba& b) {
        for (const char* t : {"CLIENTE", "PROVEE", "PRODUC", "TRANSP", "VEHICU", "TRANSITO", "PESADA"}) b.tabla(t);
    }

    TempFolder dir;
    RecordingMessages mensajes;
};
