/*
 * Checks the schema code against a new database in each fixture test: the weighings table, the
 * field and index helpers, the stored queries QPESA and QTRANS, the relations and the SQL text
 * helpers. Tests mostly build tables or fill the template, add rows through agregar and read the
 * outcome back through the DAO layer; one reads the file with SQLite directly. Tests that open
 * QPESA fill the template first, then create a weighings table, then call
 * ActualizarConsultaPesadas to point the query at it. The expected fields and indexes are compared
 * by position, so the order of those arrays is part of the check.
 */
#include "basedatosprueba.h"
#include "data/esquema.h"
#include "data/plantilla.h"

#include <QDateTime>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace {

// One expected field. Its place in the array is also the ordinal position it must have, so a new
// field goes where the table has it and the counts in the tests change with it.
struct CampoEsperado {
    const char* nombre;
    int16_t tipo;
    // Compared for dbText fields only; the 0 given for other types is a filler and is never
    // checked.
    int tamano; // Text only
};

// The weighings layout, field by field.
const CampoEsperado kPesadas[] = {
    {"ID", dao::dbLong, 0},        {"NUMPES", dao::dbLong, 0},     {"NUMBAS", dao::dbByte, 0},
    {"CODCLI", dao::dbLong, 0},    {"CODPRV", dao::dbLong, 0},     {"CODPRD", dao::dbLong, 0},
    {"CODTRP", dao::dbLong, 0},    {"CODVEH", dao::dbText, 16},    {"CODAX1", dao::dbLong, 0},
    {"NOMAX1", dao::dbText, 50},   {"CODAX2", dao::dbLong, 0},     {"NOMAX2", dao::dbText, 50},
    {"CODAX3", dao::dbLong, 0},    {"NOMAX3", dao::dbText, 50},    {"CODAX4", dao::dbLong, 0},
    {"NOMAX4", dao::dbText, 50},   {"CODAX5", dao::dbLong, 0},     {"NOMAX5", dao::dbText, 50},
    {"CODAX6", dao::dbLong, 0},    {"NOMAX6", dao::dbText, 50},    {"MATRIC", dao::dbText, 12},
    {"REMOLQ", dao::dbText, 12},   {"FCH_ENT", dao::dbDate, 0},    {"FCH_SAL", dao::dbDate, 0},
    {"PES_ENT", dao::dbDouble, 0}, {"PES_SAL", dao::dbDouble, 0},  {"MERMA", dao::dbDouble, 0},
    {"NETOM", dao::dbDouble, 0},   {"PORCEN", dao::dbByte, 0},     {"ES_TARA", dao::dbBoolean, 0},
    {"IMPRESA", dao::dbBoolean, 0}, {"CONTADA", dao::dbBoolean, 0}, {"ES_MANUAL", dao::dbBoolean, 0},
    {"Precio", dao::dbSingle, 0},  {"Importe", dao::dbSingle, 0},  {"Descto", dao::dbSingle, 0},
    {"DesctoPc", dao::dbSingle, 0}, {"IVA", dao::dbSingle, 0},     {"IVAPc", dao::dbSingle, 0},
    {"Dinero", dao::dbSingle, 0},
};

// One expected index. The name serves both as the index name and as the name of its single field,
// so this cannot describe an index over several fields.
struct IndiceEsperado {
    const char* nombre;
    bool descendente, primario, unico, ignoraNulos;
};

// In creation order, with the primary index last. FCH_SAL is the only descending one, and ID is
// the only one that is unique and does not ignore nulls. NUMPES must stay not unique because
// several rows may share a weighing number.
const IndiceEsperado kIndicesPesadas[] = {
    {"NUMPES", false, false, false, true}, {"CODCLI", false, false, false, true},
    {"CODPRV", false, false, false, true}, {"CODPRD", false, false, false, true},
    {"CODTRP", false, false, false, true}, {"CODVEH", false, false, false, true},
    {"FCH_SAL", true, false, false, true}, {"ID", false, true, true, false},
};

// Seconds are left at zero, so a value written with this can be compared for equality after being
// read back.
QDateTime fecha(int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); }

} // namespace

class EsquemaTest : public BaseDatosPrueba {};

TEST_F(EsquemaTest, ANewWeighingsTableHasTheLayoutInOrder) {
    CrearTablaPesadas(db, "PESADA01");
    dao::TableDef td = db.TableDefs()["PESADA01"];
    EXPECT_EQ(td.Name(), "PESADA01");
    // Stops the test here on a mismatch, because the loop indexes both the collection and kPesadas
    // up to 39.
    ASSERT_EQ(td.Fields().Count(), 40);
    for (int i = 0; i < 40; ++i) {
        const CampoEsperado& e = kPesadas[i];
        dao::Field f = td.Fields()[i];
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(f.Name(), e.nombre); // exact spelling
        EXPECT_EQ(f.Type(), e.tipo);
        EXPECT_EQ(f.OrdinalPosition(), i);
        EXPECT_FALSE(f.Required());
        EXPECT_TRUE(f.DefaultValue().isEmpty());
        if (e.tipo == dao::dbText) {
            EXPECT_EQ(f.Size(), e.tamano);
            EXPECT_TRUE(f.AllowZeroLength());
        }
        // The mask picks out the auto-increment bit, so other attributes a field may carry do not
        // matter. Only the first field, ID, may have it.
        EXPECT_EQ((f.Attributes() & dao::dbAutoIncrField) != 0, i == 0);
    }
}

TEST_F(EsquemaTest, ANewWeighingsTableHasTheEightIndexes) {
    CrearTablaPesadas(db, "PESADA01");
    dao::TableDef td = db.TableDefs()["PESADA01"];
    // Fatal for the same reason as the field count: the loop reads eight entries by position.
    ASSERT_EQ(td.Indexes().Count(), 8);
    for (int i = 0; i < 8; ++i) {
        const IndiceEsperado& e = kIndicesPesadas[i];
        dao::Index idx = td.Indexes()[i];
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(idx.Name(), e.nombre);
        ASSERT_EQ(idx.Fields().Count(), 1);
        EXPECT_EQ(idx.Fields()[0].Name(), e.nombre);
        // Descending order is an attribute of the field inside the index, not of the index itself,
        // so it is looked up on the index's only field.
        EXPECT_EQ((idx.Fields()[0].Attributes() & dao::dbDescending) != 0, e.descendente);
        EXPECT_EQ(idx.Primary(), e.primario);
        EXPECT_EQ(idx.Unique(), e.unico);
        EXPECT_EQ(idx.IgnoreNulls(), e.ignoraNulos);
    }
}

TEST_F(EsquemaTest, RowsAreNumberedByThemselvesAndShareAWeighingNumber) {
    CrearTablaPesadas(db, "PESADA01");
    // the shares of a split load are stored under one weighing number
    const qint64 a = agregar("PESADA01", {{"NUMPES", 12}, {"PORCEN", int16_t(60)}});
    // Repeats weighing number 12 on purpose. The row goes in only while the NUMPES index is not
    // unique, and agregar returns the new row id, 2, which tells the two shares apart.
    const qint64 b = agregar("PESADA01", {{"NUMPES", 12}, {"PORCEN", int16_t(40)}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(cuenta("SELECT count(*) FROM PESADA01 WHERE NUMPES = ?", {12}), 2);
    // the row id is the engine's to give
    EXPECT_EQ(errorDe([&] { agregar("PESADA01", {{"ID", 1}, {"NUMPES", 13}}); }), dao::errFieldNotUpdatable);
}

// Starts from a stored table with 3 of the 40 fields, two rows and no index. Preparing it must add
// the other 37 fields and the eight indexes without losing or renumbering rows.
TEST_F(EsquemaTest, PreparingAStoredTableKeepsItsRowsAndFillsTheLayout) {
    dao::TableDef vieja = db.CreateTableDef("PESADA02");
    dao::Field id = vieja.CreateField("ID", dao::dbLong);
    // Set before the field is appended, so the table is created with a counter. The rows added
    // below give no ID and rely on it.
    id.setAttributes(dao::dbAutoIncrField);
    vieja.Fields().Append(id);
    vieja.Fields().Append(vieja.CreateField("NUMPES", dao::dbLong));
    vieja.Fields().Append(vieja.CreateField("MERMA", dao::dbDouble));
    db.TableDefs().Append(vieja);
    // Leaves MERMA without a value, while the next row gives 35, so both a missing and a stored
    // number are followed through the preparation.
    agregar("PESADA02", {{"NUMPES", 7}});
    agregar("PESADA02", {{"NUMPES", 8}, {"MERMA", 35.0}});

    // Starts out empty; PrepararTablaPesadas fills it in, and the checks on name, fields and
    // indexes read it afterwards.
    dao::TableDef td;
    PrepararTablaPesadas(db, td, "PESADA02");
    EXPECT_EQ(td.Name(), "PESADA02");
    EXPECT_EQ(td.Fields().Count(), 40);
    EXPECT_EQ(td.Indexes().Count(), 8);
    dao::Recordset rs = db.OpenRecordset("SELECT ID, NUMPES, MERMA FROM PESADA02 ORDER BY ID", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value("NUMPES").toLong(), 7);
    EXPECT_EQ(rs.Value("MERMA").toDouble(), 0.0); // no value became 0
    rs.MoveNext();
    EXPECT_EQ(rs.Value("MERMA").toDouble(), 35.0);
    // The second row keeps the id it had before the table was prepared.
    EXPECT_EQ(rs.Value("ID").toLong(), 2);
}

// Runs AgregarCampo on one table case after case. Each expected list includes what the earlier
// cases did, so the cases cannot be reordered or removed on their own.
TEST_F(EsquemaTest, AgregarCampoFollowsItsRules) {
    dao::TableDef td = db.CreateTableDef("T");
    td.Fields().Append(td.CreateField("ID", dao::dbLong));
    td.Fields().Append(td.CreateField("PESO", dao::dbDouble));
    td.Fields().Append(td.CreateField("TOTAL", dao::dbDouble));
    td.Fields().Append(td.CreateField("NOMBRE", dao::dbText, 20));
    db.TableDefs().Append(td);
    // Fetches the definition again from the database, so the calls below change the stored table
    // and not the one being built.
    td = db.TableDefs()["T"];

    struct Caso {
        const char* nombre;
        // A position of -1 means none is given; others count from 0. NOMBRE with 1 lands between
        // ID and PESO, and MATRIC with 2 lands right after NOMBRE.
        int16_t posicion, tipo, tamano;
        QStringList campos; // afterwards, in order
        // The type the field must have afterwards, which for an existing field differs from the
        // type asked for. 0 means the field must not exist, so no type is looked up.
        int16_t tipoFinal;
    } casos[] = {
        // an existing name: only its position, and only when one is given
        {"PESO", -1, dao::dbText, 5, {"ID", "PESO", "TOTAL", "NOMBRE"}, dao::dbDouble},
        {"NOMBRE", 1, dao::dbLong, 0, {"ID", "NOMBRE", "PESO", "TOTAL"}, dao::dbText},
        {"total", -1, dao::dbLong, 0, {"ID", "NOMBRE", "PESO", "TOTAL"}, dao::dbDouble},
        // new fields; a Long ignores the size
        {"CODIGO", -1, dao::dbLong, 99, {"ID", "NOMBRE", "PESO", "TOTAL", "CODIGO"}, dao::dbLong},
        {"MATRIC", 2, dao::dbText, 12, {"ID", "NOMBRE", "MATRIC", "PESO", "TOTAL", "CODIGO"}, dao::dbText},
        // a name the engine refuses is simply missing
        {"MAL NOMBRE", -1, dao::dbLong, 0, {"ID", "NOMBRE", "MATRIC", "PESO", "TOTAL", "CODIGO"}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_NO_THROW(AgregarCampo(td, c.nombre, c.posicion, c.tipo, c.tamano));
        // Compares the whole list, exact spelling included. Asking for "total" must find TOTAL
        // whatever the case, add no second field and leave the stored spelling alone.
        EXPECT_EQ(nombres(td.Fields()), c.campos);
        if (c.tipoFinal) {
            EXPECT_EQ(td.Fields()[QString(c.nombre)].Type(), c.tipoFinal);
        }
    }
    // The second case asked for NOMBRE as a Long of size 0, yet an existing field keeps its type
    // and its size.
    EXPECT_EQ(td.Fields()["NOMBRE"].Size(), 20);
    // A Long reports its own 4 bytes, not the 99 that was passed.
    EXPECT_EQ(td.Fields()["CODIGO"].Size(), 4);
    EXPECT_EQ(td.Fields()["MATRIC"].Size(), 12);
    EXPECT_NO_THROW(agregar("T", {{"MATRIC", QString("")}}));
    // Thirteen characters against a size of 12: the text is refused, not cut short.
    EXPECT_EQ(errorDe([&] { agregar("T", {{"MATRIC", QString("1234567890123")}}); }), dao::errFieldTooSmall);

    // The last argument is the default value. FASE and REMOLQ get one, while CODIGO was added
    // without it and must report an empty default.
    AgregarCampo(td, "FASE", -1, dao::dbInteger, 0, Variant(int16_t(0)));
    AgregarCampo(td, "REMOLQ", -1, dao::dbText, 12, Variant(QString("")));
    EXPECT_EQ(td.Fields()["FASE"].DefaultValue().toLong(), 0);
    EXPECT_EQ(td.Fields()["REMOLQ"].DefaultValue(), Variant(QString("")));
    EXPECT_TRUE(td.Fields()["CODIGO"].DefaultValue().isEmpty());
}

TEST_F(EsquemaTest, APrimaryIndexNeverIgnoresNulls) {
    dao::TableDef td = db.CreateTableDef("T");
    td.Fields().Append(td.CreateField("A", dao::dbLong));
    td.Fields().Append(td.CreateField("B", dao::dbLong));
    // The three flags are primary, unique and ignore nulls. All are asked for here, but ignoring
    // nulls must be dropped because the index is primary. B below asks for the same without being
    // primary and keeps it.
    CrearIndiceAscendente(td, "A", true, true, true);
    CrearIndiceDescendente(td, "B", false, true, true);
    db.TableDefs().Append(td);
    td = db.TableDefs()["T"];
    EXPECT_TRUE(td.Indexes()["A"].Primary());
    EXPECT_FALSE(td.Indexes()["A"].IgnoreNulls());
    EXPECT_TRUE(td.Indexes()["B"].IgnoreNulls());
    EXPECT_TRUE(td.Indexes()["B"].Unique());
    EXPECT_NE(td.Indexes()["B"].Fields()[0].Attributes() & dao::dbDescending, 0);
    // Must remove every index, the primary one included.
    BorrarIndices(td);
    EXPECT_EQ(td.Indexes().Count(), 0);
}

TEST_F(EsquemaTest, TheWeighingsQueryNamesTheActiveTableEverywhere) {
    LlenarPlantilla(db);
    CrearTablaPesadas(db, "PESADA01");
    ActualizarConsultaPesadas(db, "PESADA01");
    // Reads the stored text, where the table name must have replaced each @TABLA marker.
    // TextoConsultaPesadas still returns the text with its markers, so it can be filled in again
    // for another table.
    const QString sql = db.QueryDefs()["QPESA"].SQL();
    EXPECT_FALSE(sql.contains("@TABLA"));
    EXPECT_EQ(sql.count("PESADA01"), 36); // the three formatted dates name their field twice more
    EXPECT_EQ(TextoConsultaPesadas().count("@TABLA"), 32);
    EXPECT_TRUE(TextoConsultaPesadas().endsWith("CODTRP "));

    dao::Recordset rs = db.OpenRecordset("QPESA", dao::dbOpenSnapshot);
    const QStringList columnas{"NUMPES", "MATRIC", "PES_ENT", "PES_SAL", "NET", "Pre", "Din", "FCH", "HENT",
                               "HSAL", "CLI", "NCLI", "PRV", "NPRV", "PRD", "NPRD", "TRP", "NTRP",
                               "C1", "N1", "C2", "N2", "C3", "N3", "C4", "N4", "C5", "N5", "C6", "N6",
                               "FECHA", "ID", "CODVEH"};
    // Checks names and order together, so a column that is renamed, moved or added in the query
    // fails here.
    EXPECT_EQ(nombres(rs.Fields()), columnas);
}

TEST_F(EsquemaTest, TheWeighingsQueryComputesNetDatesAndNames) {
    LlenarPlantilla(db);
    CrearTablaPesadas(db, "PESADA01");
    ActualizarConsultaPesadas(db, "PESADA01");
    agregar("CLIENTE", {{"CODCLI", 7}, {"NOMCLI", QString("GARCÍA ÁRIDOS")}});
    agregar("PRODUC", {{"CODPRD", 3}, {"NOMPRD", QString("GRAVA")}});
    // A load that leaves lighter: 26000 - 8000 - 100 gives a NET of 17900. Din is the amount less
    // the discount plus the tax, 100 - 10 + 21 = 111. CODPRV is left out so that the provider name
    // comes back null.
    agregar("PESADA01", {{"NUMPES", 100}, {"PES_ENT", 26000.0}, {"PES_SAL", 8000.0}, {"MERMA", 100.0},
                         {"CODCLI", 7}, {"CODPRD", 3}, {"CODAX2", 5}, {"NOMAX2", QString("NORTE")},
                         {"FCH_ENT", fecha(2024, 3, 5, 8, 5)}, {"FCH_SAL", fecha(2024, 3, 5, 17, 40)},
                         {"Precio", 2.5f}, {"Importe", 100.0f}, {"Descto", 10.0f}, {"IVA", 21.0f}});
    // The opposite direction: 8000 - 26000 is -18000, and the 100 of MERMA brings it to -17900, so
    // the loss shrinks the net whatever its sign. The stay crosses midnight at the end of the
    // year, which shows whether FCH uses the entry or the exit date. Customer 99 has no row in
    // CLIENTE.
    agregar("PESADA01", {{"NUMPES", 101}, {"PES_ENT", 8000.0}, {"PES_SAL", 26000.0}, {"MERMA", 100.0},
                         {"CODCLI", 99}, {"FCH_ENT", fecha(2024, 12, 31, 23, 59)},
                         {"FCH_SAL", fecha(2025, 1, 1, 0, 10)}});
    agregar("PESADA", {{"NUMPES", 555}}); // another series' table is not in the view

    dao::Recordset rs = db.OpenRecordset("SELECT * FROM QPESA ORDER BY ID", dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value("NET").toDouble(), 17900.0);
    EXPECT_EQ(rs.Value("Din").toDouble(), 111.0);
    EXPECT_EQ(rs.Value("Pre").toDouble(), 2.5);
    EXPECT_EQ(rs.Value("FCH").toString(), "05/03/24");
    EXPECT_EQ(rs.Value("HENT").toString(), "08:05");
    EXPECT_EQ(rs.Value("HSAL").toString(), "17:40");
    EXPECT_EQ(rs.Value("NCLI").toString(), QString("GARCÍA ÁRIDOS"));
    EXPECT_EQ(rs.Value("NPRD").toString(), "GRAVA");
    EXPECT_TRUE(rs.Value("NPRV").isNull());
    EXPECT_EQ(rs.Value("C2").toLong(), 5);
    EXPECT_EQ(rs.Value("N2").toString(), "NORTE");
    // FECHA is the exit date and time as a date value, while FCH, HENT and HSAL are formatted
    // texts.
    EXPECT_EQ(rs.Value("FECHA").toDate(), fecha(2024, 3, 5, 17, 40));
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value("NET").toDouble(), -17900.0);
    // The exit day, not 31/12/24, the day of entry.
    EXPECT_EQ(rs.Value("FCH").toString(), "01/01/25");
    EXPECT_EQ(rs.Value("CLI").toLong(), 99);
    EXPECT_TRUE(rs.Value("NCLI").isNull()); // no master row
    rs.MoveNext();
    // Only the two PESADA01 rows may appear. The unmatched customer did not drop its row, and the
    // row added to PESADA did not slip in.
    EXPECT_TRUE(rs.Eof());
}

// The list of weighings read from the file by SQLite's own tools shows the same dates and
// times as the program.
TEST_F(EsquemaTest, TheWeighingsQueryGivesTheSameTextsToSqliteAlone) {
    LlenarPlantilla(db);
    CrearTablaPesadas(db, "PESADA01");
    ActualizarConsultaPesadas(db, "PESADA01");
    agregar("PESADA01", {{"NUMPES", 100}, {"FCH_ENT", fecha(2024, 3, 5, 8, 5)}, {"FCH_SAL", fecha(2024, 3, 5, 17, 40)}});
    agregar("PESADA01", {{"NUMPES", 101}}); // still inside: no dates
    // Closes the program's connection first, so the direct one below reads what is really in the
    // file.
    db.Close();

    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // The joins look at the master tables' text indexes, whose collation SQLite's tools get from
    // a loadable extension; a stand-in does here, since no text under test depends on it.
    sqlite3_create_collation(plain, "JET", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 // SQLite passes lengths in bytes and promises no terminator, so
                                 // only the common part is compared and the length breaks ties:
                                 // "AB" against "ABC" gives 2 - 3, which sorts it first.
                                 const int c = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
                                 return c != 0 ? c : n1 - n2;
                             });
    sqlite3_stmt* st = nullptr;
    // Preparing the statement expands the view, so it fails if QPESA calls a function this
    // connection lacks. Only the collation was registered, so the date formatting must work with
    // SQLite's own functions.
    ASSERT_EQ(sqlite3_prepare_v2(plain, "SELECT NUMPES, FCH, HENT, HSAL FROM QPESA ORDER BY NUMPES", -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(plain);
    QStringList filas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList f;
        // The type is tested before the text is read, since a null column yields a null pointer.
        // The marker also keeps a null apart from an empty string in the expected rows.
        for (int c = 0; c < 4; ++c)
            f << (sqlite3_column_type(st, c) == SQLITE_NULL
                      ? QStringLiteral("<null>")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        filas << f.join(QLatin1Char(' '));
    }
    // The statement has to be finalized before the connection is closed; otherwise sqlite3_close
    // refuses and the file stays open.
    sqlite3_finalize(st);
    sqlite3_close(plain);
    EXPECT_EQ(filas, QStringList({"100 05/03/24 08:05 17:40", "101 <null> <null> <null>"}));

    // Reopens the same file through the program's layer to compare the texts, and leaves db open
    // for TearDown to close.
    db = ws().OpenDatabase(path);
    dao::Recordset rs = db.OpenRecordset("SELECT FCH, HENT, HSAL FROM QPESA ORDER BY NUMPES", dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value("FCH").toString(), "05/03/24");
    EXPECT_EQ(rs.Value("HENT").toString(), "08:05");
    EXPECT_EQ(rs.Value("HSAL").toString(), "17:40");
    rs.MoveNext();
    EXPECT_TRUE(rs.Value("FCH").isNull());
}

// A table name ends up inside SQL text, so anything beyond a plain name must be refused with
// errInvalidName, even when it begins with a table that exists.
TEST_F(EsquemaTest, AnUnacceptableTableNameLeavesTheQueryAsItWas) {
    LlenarPlantilla(db);
    const QString antes = db.QueryDefs()["QPESA"].SQL();
    EXPECT_EQ(errorDe([&] { ActualizarConsultaPesadas(db, "PESADA WHERE 1=0 --"); }), dao::errInvalidName);
    EXPECT_EQ(errorDe([&] { CrearTablaPesadas(db, "PESADA;DROP"); }), dao::errInvalidName);
    // The refusal must leave no trace: QPESA keeps exactly the text it had from the template.
    EXPECT_EQ(db.QueryDefs()["QPESA"].SQL(), antes);
}

// This query takes no table name, so updating it a second time must store the same text again.
TEST_F(EsquemaTest, TheTransitsQueryIsFixed) {
    LlenarPlantilla(db);
    ActualizarConsultaTransitos(db);
    const QString una = db.QueryDefs()["QTRANS"].SQL();
    ActualizarConsultaTransitos(db);
    EXPECT_EQ(db.QueryDefs()["QTRANS"].SQL(), una);
    EXPECT_TRUE(TextoConsultaTransitos().endsWith("from TRANSITO "));
}

TEST_F(EsquemaTest, SpecialPricesFollowTheirCustomerAndProduct) {
    LlenarPlantilla(db);
    for (const char* nombre : {"PrecioCliente_CLIENTE", "PrecioCliente_PRODUC"}) {
        dao::Relation r = db.Relations()[nombre];
        EXPECT_EQ(r.Name(), nombre);
        // 4352 is 4096 + 256, DAO's flags for cascading deletes and cascading updates.
        EXPECT_EQ(r.Attributes(), 4352);
        EXPECT_EQ(r.ForeignTable(), "PrecioCliente");
    }
    dao::Relation r = db.Relations()["PrecioCliente_CLIENTE"];
    EXPECT_EQ(r.Table(), "CLIENTE");
    EXPECT_EQ(r.Fields()[0].Name(), "CODCLI");
    // A relation field carries two names: Name is the key in the main table, ForeignName the
    // column in PrecioCliente that refers to it.
    EXPECT_EQ(r.Fields()[0].ForeignName(), "Cliente");

    agregar("CLIENTE", {{"CODCLI", 7}});
    agregar("CLIENTE", {{"CODCLI", 8}});
    agregar("PRODUC", {{"CODPRD", 3}});
    agregar("PRODUC", {{"CODPRD", 4}});
    // Customer 7 gets two prices and product 3 gets two, overlapping in one row. That makes the
    // counts below tell a cascade by customer from one by product.
    agregar("PrecioCliente", {{"Cliente", 7}, {"Producto", 3}, {"Precio", 1.5}});
    agregar("PrecioCliente", {{"Cliente", 7}, {"Producto", 4}, {"Precio", 1.25}});
    agregar("PrecioCliente", {{"Cliente", 8}, {"Producto", 3}, {"Precio", 2.0}});
    // a price needs its customer
    EXPECT_EQ(errorDe([&] { agregar("PrecioCliente", {{"Cliente", 9}, {"Producto", 3}}); }),
              dao::errRelatedRecordRequired);

    // a changed code carries over
    db.Execute("update CLIENTE set CODCLI = ? where CODCLI = ?", {17, 7});
    // Both prices of customer 7 now carry 17; the price of customer 8 is not counted.
    EXPECT_EQ(cuenta("SELECT count(*) FROM PrecioCliente WHERE Cliente = ?", {17}), 2);
    db.Execute("update PRODUC set CODPRD = ? where CODPRD = ?", {30, 3});
    EXPECT_EQ(cuenta("SELECT count(*) FROM PrecioCliente WHERE Producto = ?", {30}), 2);

    // deleting a customer deletes its prices, and only them
    db.Execute("delete from CLIENTE where CODCLI = ?", {17});
    // Of the three prices, the two of customer 17 are gone and the one of customer 8 remains.
    EXPECT_EQ(cuenta("SELECT count(*) FROM PrecioCliente"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM PrecioCliente WHERE Cliente = ?", {8}), 1);
    dao::Recordset rs = db.OpenRecordset("PRODUC", dao::dbOpenTable);
    // Seek works on the current index, so the index has to be chosen first.
    rs.setIndex("CODPRD");
    rs.Seek("=", 30);
    // Fatal, because the Delete below needs the row that Seek found.
    ASSERT_FALSE(rs.NoMatch());
    // Deletes through the recordset instead of an SQL statement; the cascade must act here too.
    // The last price belongs to product 30, so none is left.
    rs.Delete();
    rs.Close();
    EXPECT_EQ(cuenta("SELECT count(*) FROM PrecioCliente"), 0);
}

TEST_F(EsquemaTest, ARelationWithoutDeleteCascadeKeepsRelatedRows) {
    dao::TableDef a = db.CreateTableDef("A");
    a.Fields().Append(a.CreateField("CODA", dao::dbLong));
    // The referenced field needs a unique index before a relation can rest on it, so it is created
    // with the table.
    CrearIndiceAscendente(a, "CODA", false, true, false);
    db.TableDefs().Append(a);
    dao::TableDef b = db.CreateTableDef("B");
    b.Fields().Append(b.CreateField("Ref", dao::dbLong));
    db.TableDefs().Append(b);
    // The last argument turns off cascading deletes. The relation is named after the referring
    // table and then the main one, B_A, and keeps only the 256 flag for cascading updates.
    CrearRelacion(db, "A", "CODA", "B", "Ref", false);
    EXPECT_EQ(db.Relations()["B_A"].Attributes(), 256);
    agregar("A", {{"CODA", 1}});
    agregar("B", {{"Ref", 1}});
    // With a row in B still pointing to it, the row in A cannot be deleted.
    EXPECT_EQ(errorDe([&] { db.Execute("delete from A"); }), dao::errRelatedRecords);
    db.Execute("update A set CODA = 2");
    // Here cuenta returns the value of Ref itself, as it reads the first column of the first row.
    // The reference followed the code from 1 to 2.
    EXPECT_EQ(cuenta("SELECT Ref FROM B"), 2);
}

TEST_F(EsquemaTest, BorrarTablaTakesTheRowsWithIt) {
    CrearTablaPesadas(db, "PESADA03");
    agregar("PESADA03", {{"NUMPES", 1}});
    BorrarTabla(db, "PESADA03");
    EXPECT_FALSE(db.TableDefs().Contains("PESADA03"));
    // Deleting a table that is no longer there raises an error and does not pass silently.
    EXPECT_EQ(errorDe([&] { BorrarTabla(db, "PESADA03"); }), dao::errItemNotFound);
}

// The literal puts the month first, without leading zeros, and drops the time: 5 March 2024
// becomes #3/5/2024#, and 23:59:59 does not push the date to the next day.
TEST(TextosSqlTest, DateLiterals) {
    struct Caso {
        QDateTime fecha;
        const char* texto;
    } casos[] = {
        {QDateTime(QDate(2023, 12, 25), QTime(17, 40)), "#12/25/2023#"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "#3/5/2024#"},
        {QDateTime(QDate(1999, 10, 1), QTime(23, 59, 59)), "#10/1/1999#"},
    };
    for (const Caso& c : casos) EXPECT_EQ(FechaSQL(c.fecha), c.texto);
}

TEST(TextosSqlTest, LeftJoinsChain) {
    // The left side is wrapped in parentheses and the last field is qualified with the joined
    // table. A result can therefore be passed in again as the left side, each call adding one more
    // pair of parentheses and one more join.
    const QString una = UnionIzquierdaSQL("@PE", "CLIENTE", "@PE.CODCLI", "CODCLI");
    EXPECT_EQ(una, "(@PE) LEFT JOIN CLIENTE ON @PE.CODCLI=CLIENTE.CODCLI");
    EXPECT_EQ(UnionIzquierdaSQL(una, "PROVEE", "@PE.CODPRV", "CODPRV"),
              "((@PE) LEFT JOIN CLIENTE ON @PE.CODCLI=CLIENTE.CODCLI) LEFT JOIN PROVEE ON @PE.CODPRV=PROVEE.CODPRV");
}
