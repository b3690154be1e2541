/*
 * Builds a database in the layout that the upgrade has to bring up to date. It starts from today's
 * template, drops the tables whose design has changed, creates them again with their earlier
 * columns and indexes, and puts simpler queries in place of two current ones. Then it adds a few
 * rows with known values, among them nulls and a plate that doesn't parse. The weighings come from
 * kPesadasAntiguas, which the upgrade tests read as well to know what to expect.
 */
#include "baseantigua.h"

#include "compat/dao/dao.h"
#include "data/plantilla.h"

#include <QDateTime>
#include <vector>

using trebuc::Variant;

// Table, weighing number and old total. A negative total stands for null, which the column could
// hold.
const PesadaAntigua kPesadasAntiguas[] = {
    {"PESADA", 1, 123.5}, {"PESADA", 2, -1}, {"PESADA", 3, 80}, {"PESADA01", 10, 50}, {"PESADA01", 11, 7.25},
};
// Follows the array, so a new row reaches both the filling loop and the checks. The tests also
// expect fixed totals of 3 rows in PESADA and 2 in PESADA01, which would have to change with it.
const int kNumPesadasAntiguas = sizeof(kPesadasAntiguas) / sizeof(kPesadasAntiguas[0]);

namespace {

// A column to create. The size is given only for text columns, and vacioPermitido is read only for
// text and memo.
struct Campo {
    QString nombre;
    int16_t tipo;
    int16_t tamano = 0;
    bool vacioPermitido = true;
};

// An index over a single column, whose name it also takes. With the defaults it is a plain one
// that allows duplicates.
struct Indice {
    const char* campo;
    bool unico = false;
    bool ignoraNulos = false;
    bool primario = false;
};

// Creates a table from its lists. Columns come first, in list order, because the upgrade tests
// compare positions; the indexes follow, and the table enters the database only with the last
// Append. With autoId, a column called exactly ID becomes the counter.
void crear(const dao::Database& db, const QString& nombre, const std::vector<Campo>& campos,
           const std::vector<Indice>& indices, bool autoId = false) {
    dao::TableDef td = db.CreateTableDef(nombre);
    for (const Campo& c : campos) {
        dao::Field f = td.CreateField(c.nombre, c.tipo, c.tamano);
        if (c.tipo == dao::dbText || c.tipo == dao::dbMemo) f.setAllowZeroLength(c.vacioPermitido);
        if (autoId && c.nombre == "ID") f.setAttributes(dao::dbAutoIncrField);
        td.Fields().Append(f);
    }
    for (const Indice& i : indices) {
        dao::Index idx = td.CreateIndex(i.campo);
        // The plus sign asks for ascending order, as in "+NUMPES".
        idx.setFields(QString("+") + i.campo);
        idx.setUnique(i.unico);
        idx.setIgnoreNulls(i.ignoraNulos);
        idx.setPrimary(i.primario);
        td.Indexes().Append(idx);
    }
    db.TableDefs().Append(td);
}

// Adds the reference codes, each followed by its name column if conNombres is set: 10 columns
// without names, 20 with them. nombresVacios affects only NOMAX1 to NOMAX6; the other names accept
// empty text in either case.
void referencias(std::vector<Campo>& c, bool conNombres, bool nombresVacios) {
    for (const char* r : {"CLI", "PRV", "PRD", "TRP"}) {
        c.push_back({QString("COD") + r, dao::dbLong});
        if (conNombres) c.push_back({QString("NOM") + r, dao::dbText, 50});
    }
    for (int n = 1; n <= 6; ++n) {
        c.push_back({QString("CODAX%1").arg(n), dao::dbLong});
        if (conNombres) c.push_back({QString("NOMAX%1").arg(n), dao::dbText, 50, nombresVacios});
    }
}

// Weighings before the amounts: the total in Dinero right after the price; the names of the
// auxiliary references refused empty text. PESADA had no trailer either.
void pesadas(const dao::Database& db, const QString& nombre, bool conRemolque) {
    std::vector<Campo> c{{"ID", dao::dbLong},     {"NUMPES", dao::dbLong},    {"NUMBAS", dao::dbByte},
                         {"CODCLI", dao::dbLong}, {"CODPRV", dao::dbLong},    {"CODPRD", dao::dbLong},
                         {"CODTRP", dao::dbLong}, {"CODVEH", dao::dbText, 16}};
    for (int n = 1; n <= 6; ++n) {
        c.push_back({QString("CODAX%1").arg(n), dao::dbLong});
        c.push_back({QString("NOMAX%1").arg(n), dao::dbText, 50, false});
    }
    c.push_back({"MATRIC", dao::dbText, 12});
    // Sits right after MATRIC when present. PESADA is created without it, so the upgrade has to
    // add the column there.
    if (conRemolque) c.push_back({"REMOLQ", dao::dbText, 12});
    for (const char* d : {"FCH_ENT", "FCH_SAL"})
        c.push_back({d, dao::dbDate});
    for (const char* d : {"PES_ENT", "PES_SAL", "MERMA", "NETOM"})
        c.push_back({d, dao::dbDouble});
    c.push_back({"PORCEN", dao::dbByte});
    for (const char* b : {"ES_TARA", "IMPRESA", "CONTADA", "ES_MANUAL"})
        c.push_back({b, dao::dbBoolean});
    c.push_back({"Precio", dao::dbSingle});
    c.push_back({"Dinero", dao::dbSingle});
    std::vector<Indice> i;
    // Not unique, and rows with a null in the column stay out of the index.
    for (const char* x : {"NUMPES", "CODCLI", "CODPRV", "CODPRD", "CODTRP", "CODVEH"})
        i.push_back({x, false, true});
    // ID is the primary key and, through the last argument of crear, a counter, so the sample rows
    // don't give it a value.
    i.push_back({"ID", true, false, true});
    crear(db, nombre, c, i, true);
}

// Transits before fMATRI, REMOLQ, VEH_ST and NETOFINAL existed. BtoEnt is a yes/no column here and
// sits in the middle of the table, which lets a test check that its successor keeps the place.
void transitos(const dao::Database& db) {
    std::vector<Campo> c{{"IDENTI", dao::dbLong},  {"NUMBAS", dao::dbInteger},  {"FCH_ENT", dao::dbDate},
                         {"HOR_ENT", dao::dbDate}, {"MATRIC", dao::dbText, 12}, {"CODVEH", dao::dbText, 16}};
    referencias(c, true, true);
    c.push_back({"PES_ENT", dao::dbDouble});
    c.push_back({"estara", dao::dbBoolean});
    c.push_back({"BtoEnt", dao::dbBoolean});
    for (const char* d : {"FALTAKG", "FALTAPC", "PSALIDA"})
        c.push_back({d, dao::dbDouble});
    for (const char* s : {"NBA_ST", "MAT_ST", "CLI_ST", "PRV_ST", "PRD_ST", "TRP_ST", "AX1_ST", "AX2_ST",
                          "AX3_ST", "AX4_ST", "AX5_ST", "AX6_ST", "FE_ST", "HE_ST", "PE_ST"})
        c.push_back({s, dao::dbByte});
    crear(db, "TRANSITO", c, {{"IDENTI", true}, {"MATRIC"}});
}

// Vehicles carry only the reference codes, without names, and have no fMATRI, NETOFINAL or FASE
// yet.
void vehiculos(const dao::Database& db) {
    std::vector<Campo> c{{"CODVEH", dao::dbText, 16}, {"MATRIC", dao::dbText, 12}, {"TARA", dao::dbDouble}};
    referencias(c, false, true);
    c.push_back({"OBSVEH", dao::dbMemo});
    c.push_back({"BtoEnt", dao::dbBoolean});
    crear(db, "VEHICU", c, {{"CODVEH", true}, {"MATRIC"}, {"CODCLI"}, {"CODPRV"}, {"CODPRD"}, {"CODTRP"}});
}

// Products with six prices. PesoTotal matters beyond the layout: a test deletes it to make an
// upgrade step fail.
void productos(const dao::Database& db) {
    std::vector<Campo> c{{"CODPRD", dao::dbLong}, {"NOMPRD", dao::dbText, 50}};
    for (int n = 1; n <= 6; ++n)
        c.push_back({QString("PRECIO%1").arg(n), dao::dbDouble});
    for (const char* d : {"STOCK", "PesoTotal", "Dinero"})
        c.push_back({d, dao::dbDouble});
    crear(db, "PRODUC", c, {{"CODPRD", true}, {"NOMPRD"}});
}

// Adds one row and closes the table again. Columns that aren't named get no value from here, so
// they show how the upgrade treats rows with gaps.
void fila(const dao::Database& db, const QString& tabla, const QList<QPair<QString, Variant>>& valores) {
    dao::Recordset rs = db.OpenRecordset(tabla, dao::dbOpenTable);
    rs.AddNew();
    for (const auto& [campo, valor] : valores)
        rs.setValue(campo, valor);
    rs.Update();
    rs.Close();
}

} // namespace

// The file must not exist yet; a test that needs a second old database deletes the first one
// before calling this.
void CrearBaseAntigua(const QString& ruta) {
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(ruta);
    LlenarPlantilla(db); // today's master tables and queries
    // PrecioCliente goes first because it is tied to PRODUC by a relation.
    for (const char* t : {"PrecioCliente", "ExportacionPendiente", "PESADA", "TRANSITO", "VEHICU", "PRODUC"})
        db.TableDefs().Delete(t);
    pesadas(db, "PESADA", false);
    pesadas(db, "PESADA01", true);
    pesadas(db, "nwPESADA", true); // a clean-up's copy is no weighings table of the upgrade
    transitos(db);
    vehiculos(db);
    productos(db);
    // Three columns instead of the 51 that today's query returns, so a test can see that the
    // upgrade rewrites it.
    db.QueryDefs()["QTRANS"].setSQL("select IDENTI, MATRIC, BtoEnt from TRANSITO");
    db.QueryDefs()["QPESA"].setSQL("select NUMPES, Dinero from PESADA");

    for (int i = 0; i < kNumPesadasAntiguas; ++i) {
        const PesadaAntigua& p = kPesadasAntiguas[i];
        fila(db, p.tabla,
             {{"NUMPES", p.numpes},
              {"NOMAX1", QString("ORIGEN %1").arg(p.numpes)},
              {"FCH_SAL", QDateTime(QDate(2003, 5, 1 + i), QTime(10, 0))},
              {"Dinero", p.dinero < 0 ? Variant::null() : Variant(float(p.dinero))}});
    }
    fila(db, "nwPESADA", {{"NUMPES", 99}, {"Dinero", 1.0f}});
    fila(db, "TRANSITO",
         {{"IDENTI", 1},
          {"MATRIC", QString("1234BCD")},
          {"CODVEH", QString("AUTO0001")},
          {"BtoEnt", true},
          {"PES_ENT", 14000.0}});
    // "XX" is no valid plate, so its normalised form must end up null.
    fila(db, "TRANSITO", {{"IDENTI", 2}, {"MATRIC", QString("XX")}, {"BtoEnt", false}});
    fila(db, "TRANSITO", {{"IDENTI", 3}, {"MATRIC", QString("M1234AB")}, {"BtoEnt", Variant::null()}});
    fila(db, "VEHICU", {{"CODVEH", QString("AUTO0001")}, {"MATRIC", QString("1234BCD")}, {"TARA", 9000.0}});
    // No tare is given, unlike for the first vehicle.
    fila(db, "VEHICU", {{"CODVEH", QString("V2")}, {"MATRIC", QString("XX")}});
    // PRECIO1 must survive the upgrade as 2.5, while the 9.0 sits in a column that the upgrade
    // removes.
    fila(db, "PRODUC",
         {{"CODPRD", 3}, {"NOMPRD", QString("GRAVA")}, {"PRECIO1", 2.5}, {"PRECIO2", 9.0}, {"Dinero", 4.0}});
    fila(db, "CLIENTE", {{"CODCLI", 7}, {"NOMCLI", QString("GARCIA")}});
    db.Close();
}
