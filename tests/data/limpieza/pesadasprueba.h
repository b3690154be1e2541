#pragma once
// A program folder with the database made from the template (no lock taken), and weighings
// written into its tables with the fields a test cares about.
#include "data/basedatos/inicioprueba.h"
#include "data/esquema.h"
#include "data/limpiezabasedatos.h"

#include <QDateTime>
#include <QFileInfo>

// One weighing as a test writes it; Empty values are left without value.
struct Pesada {
    int numpes;
    Variant numbas;
    Variant fchSal;
    Variant pesEnt;
    Variant pesSal;
};

inline Variant fecha(int anio, int mes, int dia, int hora = 0, int minuto = 0) {
    return Variant(QDateTime(QDate(anio, mes, dia), QTime(hora, minuto)));
}

class PesadasPrueba : public InicioPrueba {
protected:
    void SetUp() override {
        InicioPrueba::SetUp();
        dao::Database db;
        ASSERT_TRUE(AbrirBaseDatos(db));
        db.Close();
    }
    void TearDown() override {
        setObservadorLimpieza({});
        InicioPrueba::TearDown();
    }

    static void escribir(const dao::Database& db, const QString& tabla, const QList<Pesada>& pesadas) {
        dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
        for (const Pesada& p : pesadas) {
            rs.AddNew();
            rs.setValue("NUMPES", p.numpes);
            rs.setValue("MATRIC", QString("M%1").arg(p.numpes));
            if (!p.numbas.isEmpty()) rs.setValue("NUMBAS", p.numbas);
            if (!p.fchSal.isEmpty()) rs.setValue("FCH_SAL", p.fchSal);
            if (!p.pesEnt.isEmpty()) rs.setValue("PES_ENT", p.pesEnt);
            if (!p.pesSal.isEmpty()) rs.setValue("PES_SAL", p.pesSal);
            rs.Update();
        }
        rs.Close();
    }
    static void escribir(const QString& tabla, const QList<Pesada>& pesadas) {
        dao::Database db = abrir();
        if (!db.TableDefs().Contains(tabla)) CrearTablaPesadas(db, tabla);
        escribir(db, tabla, pesadas);
        db.Close();
    }
    // The weighing numbers of a table in the order of its row ids.
    static QList<int> numeros(const QString& tabla) {
        dao::Database db = abrir();
        QList<int> out;
        dao::Recordset rs =
            db.OpenRecordset("SELECT NUMPES FROM " + tabla + " ORDER BY ID", dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Value(0).toLong();
        rs.Close();
        db.Close();
        return out;
    }
    static QStringList tablas() {
        dao::Database db = abrir();
        QStringList out;
        for (const dao::TableDef& td : db.TableDefs())
            out << td.Name();
        db.Close();
        return out;
    }
};
