/*
 * Checks the template database in two ways. The PlantillaFicheroTest cases create the file in a
 * temporary folder and read its schema back with plain SQLite, so the names are judged as they are
 * stored. The PlantillaTest cases fill an already open database through LlenarPlantilla and look
 * at it through the dao layer: columns, indexes, null and empty values, duplicate keys and the
 * table listing. Both groups lean on kTablas for the expected table names, and comprobarColumnas
 * compares the columns of one table with a short list.
 */
#include "basedatosprueba.h"
#include "data/esquema.h"
#include "data/plantilla.h"

#include <QSet>
#include <sqlite3.h>

namespace {

// What the file holds, read with SQLite alone (as its shell shows it): type and name of
// every table and view.
QMap<QString, QString> objetosDelFichero(const QString& ruta) {
    // An empty map stands for a file that could not be opened, so the callers' look-ups then fail
    // by name.
    QMap<QString, QString> out;
    sqlite3* db = nullptr;
    // Read-only mode also keeps SQLite from creating a file that is missing, which would hide a
    // failed creation.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same; closing null does nothing.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    // If the statement cannot be prepared, s stays null, the first step does not return a row and
    // the map comes out empty.
    sqlite3_prepare_v2(db, "SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view')", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))),
                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is still alive.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Names in their exact letter case and in the order TablasPlantilla gives them; the listing test
// takes three out and compares the rest in sequence.
const QStringList kTablas{"PESADA", "TRANSITO", "VEHICU", "PRODUC", "CLIENTE", "PROVEE", "TRANSP",
                          "REFER1", "REFER2", "REFER3", "REFER4", "REFER5", "REFER6", "PrecioCliente",
                          "ExportacionPendiente"};

// One expected column: its exact name, its dao type and, for texts, its size.
struct Columna {
    const char* nombre;
    int16_t tipo;
    int tamano; // Text only; 0 for any size
};

// Checks the listed columns and ignores any others the table has. A missing column ends this
// function through ASSERT_TRUE, but the calling test goes on, so one missing name hides the
// results of the names listed after it.
void comprobarColumnas(const dao::TableDef& td, std::initializer_list<Columna> columnas) {
    for (const Columna& c : columnas) {
        SCOPED_TRACE(std::string(td.Name().toStdString()) + "." + c.nombre);
        ASSERT_TRUE(td.Fields().Contains(c.nombre));
        dao::Field f = td.Fields()[c.nombre];
        // Comparing the name again pins its letter case, whatever the look-up by name accepts.
        EXPECT_EQ(f.Name(), c.nombre);
        EXPECT_EQ(f.Type(), c.tipo);
        if (c.tamano) {
            EXPECT_EQ(f.Size(), c.tamano);
        }
    }
}

} // namespace

// Gives each test a database that already holds the template's tables and queries.
class PlantillaTest : public BaseDatosPrueba {
protected:
    void SetUp() override {
        // The base class goes first because db comes from it and LlenarPlantilla works on it.
        BaseDatosPrueba::SetUp();
        LlenarPlantilla(db);
    }
};

TEST(PlantillaFicheroTest, TheGeneratedFileHoldsEveryObjectByItsExactName) {
    TempFolder dir;
    const QString ruta = dir.file(kNombrePlantilla);
    CrearPlantilla(ruta);
    // no temporary file is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{kNombrePlantilla});
    const QMap<QString, QString> objetos = objetosDelFichero(ruta);
    // A table that is missing gives an empty string here, which differs from "table", so absence
    // and a wrong kind of object both fail.
    for (const QString& t : kTablas) EXPECT_EQ(objetos.value(t), "table") << t.toStdString();
    EXPECT_EQ(objetos.value("QPESA"), "view");
    EXPECT_EQ(objetos.value("QTRANS"), "view");
    // nothing else passes for a weighings table
    for (auto it = objetos.begin(); it != objetos.end(); ++it) {
        // startsWith respects letter case, so this looks at names beginning with exactly PESAD,
        // and PESADA has to be the sole one.
        if (it.key().startsWith("PESAD")) {
            EXPECT_EQ(it.key(), "PESADA");
        }
    }
}

TEST(PlantillaFicheroTest, NeverReplacesAFileAndLeavesNothingWhenItCannotWrite) {
    TempFolder dir;
    dir.write("MvxVoid.MDB", "not to be touched");
    // The existing file is not even a database; its presence alone must give errDatabaseExists,
    // and its text must survive.
    EXPECT_EQ(errorDe([&] { CrearPlantilla(dir.file("MvxVoid.MDB")); }), dao::errDatabaseExists);
    EXPECT_EQ(dir.read("MvxVoid.MDB"), "not to be touched");

    // The parent folder does not exist. Which error comes back is left open, but there must be
    // one, and the folder must not be created on the way.
    EXPECT_NE(errorDe([&] { CrearPlantilla(dir.file("missing/MvxVoid.MDB")); }), 0);
    EXPECT_FALSE(dir.exists("missing"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"MvxVoid.MDB"});
}

TEST_F(PlantillaTest, TransitsHaveTheColumnsOfTheirQuery) {
    dao::TableDef td = db.TableDefs()["TRANSITO"];
    // A wrong count stops the test here, before the comparison with the query.
    ASSERT_EQ(td.Fields().Count(), 51);
    dao::Recordset rs = db.OpenRecordset("QTRANS", dao::dbOpenSnapshot);
    const QStringList consulta = nombres(rs.Fields());
    ASSERT_EQ(consulta.size(), 51);
    QSet<QString> tabla;
    // Upper case on both sides lets the query and the table differ in letter case. With 51 columns
    // each, every query name must have its column.
    for (const QString& n : nombres(td.Fields())) tabla.insert(n.toUpper());
    for (const QString& n : consulta) EXPECT_TRUE(tabla.contains(n.toUpper())) << n.toStdString();
    comprobarColumnas(td, {{"IDENTI", dao::dbLong, 0},     {"NUMBAS", dao::dbInteger, 0},
                           {"FCH_ENT", dao::dbDate, 0},     {"HOR_ENT", dao::dbDate, 0},
                           {"MATRIC", dao::dbText, 12},     {"fMATRI", dao::dbText, 12},
                           {"REMOLQ", dao::dbText, 12},     {"CODVEH", dao::dbText, 16},
                           {"CODCLI", dao::dbLong, 0},      {"NOMCLI", dao::dbText, 0},
                           {"CODAX6", dao::dbLong, 0},      {"NOMAX6", dao::dbText, 50},
                           {"PES_ENT", dao::dbDouble, 0},   {"estara", dao::dbBoolean, 0},
                           {"BtoEnt", dao::dbInteger, 0},   {"NETOFINAL", dao::dbDouble, 0},
                           {"FALTAKG", dao::dbDouble, 0},   {"PSALIDA", dao::dbDouble, 0},
                           {"VEH_ST", dao::dbInteger, 0},   {"PE_ST", dao::dbByte, 0}});
    // the upgrade's columns sit where the upgrade puts them
    const QStringList orden = nombres(td.Fields());
    // Together these fix the run fMATRI, MATRIC, REMOLQ, and VEH_ST right after CODVEH. indexOf
    // returns -1 for an absent name, so the positions mean something only because
    // comprobarColumnas has looked for these names first.
    EXPECT_EQ(orden.indexOf("fMATRI") + 1, orden.indexOf("MATRIC"));
    EXPECT_EQ(orden.indexOf("MATRIC") + 1, orden.indexOf("REMOLQ"));
    EXPECT_EQ(orden.indexOf("CODVEH") + 1, orden.indexOf("VEH_ST"));
}

TEST_F(PlantillaTest, VehiclesAndProductsHaveTheirColumns) {
    // The same name can have another type here than in TRANSITO: BtoEnt is a Boolean in VEHICU and
    // an Integer there.
    comprobarColumnas(db.TableDefs()["VEHICU"],
                      {{"CODVEH", dao::dbText, 16}, {"MATRIC", dao::dbText, 0},    {"fMATRI", dao::dbText, 12},
                       {"REMOLQ", dao::dbText, 12}, {"TARA", dao::dbDouble, 0},    {"CODTRP", dao::dbLong, 0},
                       {"CODAX1", dao::dbLong, 0},  {"OBSVEH", dao::dbMemo, 0},    {"BtoEnt", dao::dbBoolean, 0},
                       {"NETOFINAL", dao::dbDouble, 0}, {"FASE", dao::dbInteger, 0}});
    dao::TableDef prod = db.TableDefs()["PRODUC"];
    comprobarColumnas(prod, {{"CODPRD", dao::dbLong, 0},    {"NOMPRD", dao::dbText, 0},
                             {"AUXILIAR", dao::dbText, 50}, {"TipoIVA", dao::dbLong, 0},
                             {"DOSIFICAR", dao::dbInteger, 0}, {"PESO_COLA", dao::dbDouble, 0},
                             {"NUM_TOLVA", dao::dbInteger, 0}, {"PRECIO1", dao::dbDouble, 0},
                             {"STOCK", dao::dbDouble, 0}});
    // Positions count from zero, so AUXILIAR is the third column.
    EXPECT_EQ(prod.Fields()[2].Name(), "AUXILIAR");
    // the older price columns are gone
    for (const char* viejo : {"PRECIO2", "PRECIO6", "PesoTotal", "Dinero"}) EXPECT_FALSE(prod.Fields().Contains(viejo));
}

TEST_F(PlantillaTest, MasterTablesShareOneShape) {
    struct Maestra {
        const char* tabla;
        const char* codigo;
    } maestras[] = {{"CLIENTE", "CLI"}, {"PROVEE", "PRV"}, {"TRANSP", "TRP"}, {"REFER1", "AUX"}, {"REFER6", "AUX"}};
    for (const Maestra& m : maestras) {
        SCOPED_TRACE(m.tabla);
        dao::TableDef td = db.TableDefs()[m.tabla];
        // As a QString it can be joined to the literals with +; two plain char pointers could not.
        const QString c = m.codigo;
        // Comparing whole lists fixes the order and rules out extra columns. For CLIENTE the list
        // is CODCLI, NOMCLI, DIRCLI1 to DIRCLI4 and NIFCLI.
        EXPECT_EQ(nombres(td.Fields()), QStringList({"COD" + c, "NOM" + c, "DIR" + c + "1", "DIR" + c + "2",
                                                     "DIR" + c + "3", "DIR" + c + "4", "NIF" + c}));
        EXPECT_EQ(td.Fields()[0].Type(), dao::dbLong);
        EXPECT_TRUE(td.Indexes()["COD" + c].Unique());
        EXPECT_EQ(td.Indexes()["COD" + c].Name(), "COD" + c);
        // Two records may share a name; the code alone tells them apart.
        EXPECT_FALSE(td.Indexes()["NOM" + c].Unique());
    }
}

TEST_F(PlantillaTest, NoColumnIsRequiredAndEveryTextTakesAnEmptyValue) {
    for (const QString& t : kTablas) {
        for (const dao::Field& f : db.TableDefs()[t].Fields()) {
            SCOPED_TRACE((t + "." + f.Name()).toStdString());
            EXPECT_FALSE(f.Required());
            if (f.Type() == dao::dbText || f.Type() == dao::dbMemo) {
                EXPECT_TRUE(f.AllowZeroLength());
            }
        }
    }
    // a row with only a code and a name, as the operating screen stores a typed reference
    EXPECT_NO_THROW(agregar("REFER3", {{"CODAUX", 4}, {"NOMAUX", QString("")}}));
    // The columns not given stay without a value, which works because none of them is required.
    EXPECT_NO_THROW(agregar("TRANSITO", {{"IDENTI", 1}}));
}

TEST_F(PlantillaTest, CodesAreUniqueWhereTheProgramReliesOnIt) {
    struct Caso {
        const char* tabla;
        const char* campo;
        Variant valor;
    } casos[] = {{"CLIENTE", "CODCLI", 5}, {"PRODUC", "CODPRD", 5}, {"REFER2", "CODAUX", 5},
                 {"TRANSITO", "IDENTI", 5}, {"VEHICU", "CODVEH", QString("AUTO0001")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        // The first insert has to succeed for the second, with the same value, to be a duplicate.
        // Each case uses a table of its own, so the repeated 5 does not clash between cases.
        agregar(c.tabla, {{c.campo, c.valor}});
        EXPECT_EQ(errorDe([&] { agregar(c.tabla, {{c.campo, c.valor}}); }), dao::errDuplicateKey);
    }
    // two transits of one plate
    agregar("TRANSITO", {{"IDENTI", 6}, {"MATRIC", QString("1234BCD")}});
    EXPECT_NO_THROW(agregar("TRANSITO", {{"IDENTI", 7}, {"MATRIC", QString("1234BCD")}}));
    dao::Recordset rs = db.OpenRecordset("TRANSITO", dao::dbOpenTable);
    // Seek searches through the index chosen here, so this has to come first.
    rs.setIndex("MATRIC");
    // The plate was stored as 1234BCD; finding it in lower case shows that the index ignores
    // letter case.
    rs.Seek("=", QString("1234bcd"));
    EXPECT_FALSE(rs.NoMatch());
}

TEST_F(PlantillaTest, TheTemplateTablesAreListed) {
    QStringList esperadas = kTablas;
    esperadas.removeAll("PESADA");
    esperadas.removeAll("PrecioCliente");
    esperadas.removeAll("ExportacionPendiente");
    // Fifteen names less three leave twelve, and their order counts too.
    EXPECT_EQ(TablasPlantilla(), esperadas);
    // The two stored queries are QPESA and QTRANS.
    EXPECT_EQ(db.QueryDefs().Count(), 2);
}
