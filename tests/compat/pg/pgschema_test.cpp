/*
 * Turns table descriptions into PostgreSQL tables through PgSchema and checks that the server
 * enforces their sizes, rules, keys and numbering. One test writes its schema by hand with field()
 * and index(); another fills an SQLite file with the program's template, reads each table's schema
 * back from it and makes that table on the server. Both go through create(), which uses the
 * fixture's connection. Names are folded on the server, so catalogue lookups need the folded form.
 */
#include "compat/dao/dao.h"
#include "compat/dao/pgconnection.h"
#include "compat/dao/pgschema.h"
#include "data/plantilla.h"
#include "support/tempfolder.h"
#include "pgdatabasetest.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sqlite3.h>

using dao::detail::FieldSchema;
using dao::detail::IndexSchema;
using dao::detail::TableSchema;
using trebuc::Variant;

namespace {

template <typename Fn>
int daoError(Fn fn) {
    try {
        fn();
    } catch (const dao::DaoError& e) {
        return e.Number();
    }
    return 0;
}

FieldSchema field(const char* name, int16_t type, int32_t size = 0) {
    FieldSchema f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

IndexSchema index(const char* name, const char* fieldName, bool unique, bool primary = false) {
    IndexSchema i;
    i.name = name;
    i.fields = {{fieldName, false}};
    i.unique = unique;
    i.primary = primary;
    return i;
}

} // namespace

class PgSchemaTest : public PgDatabaseTest {
protected:
    // Runs the statements in the order createTable() lists them. The first one refused leaves as a
    // DaoError, and the statements already run stay in place, as no level is open around them.
    void create(const TableSchema& t) {
        for (const QString& sql : dao::PgSchema::createTable(t)) db->exec(sql);
    }
};

// The customers' table as the master data has it: the server refuses and numbers as SQLite does.
TEST_F(PgSchemaTest, ATableKeepsItsSizesRulesKeysAndAutoNumber) {
    TableSchema t;
    t.name = "Cliente";
    FieldSchema id = field("ID", dao::dbLong);
    id.attributes = dao::dbAutoIncrField;
    FieldSchema nombre = field("NOMCLI", dao::dbText, 5);
    // NOMCLI refuses zero-length text while NOTA below accepts it, so the rule is seen to follow
    // each field: the second insert stores '' in NOTA, and a later case gets 3315 for NOMCLI.
    nombre.allowZeroLength = false;
    FieldSchema nota = field("NOTA", dao::dbText, 10);
    nota.allowZeroLength = true;
    FieldSchema activo = field("ACTIVO", dao::dbBoolean);
    activo.defaultValue = Variant(true);
    FieldSchema codigo = field("CODCLI", dao::dbLong);
    codigo.required = true;
    // The order sets the column numbers: NOMCLI is third, which the col_description(..., 3) lookup
    // at the end relies on.
    t.fields = {id, codigo, nombre, nota, activo, field("ALTA", dao::dbDate), field("PRECIO", dao::dbCurrency)};
    t.indexes = {index("PrimaryKey", "ID", true, true), index("CODCLI", "CODCLI", true),
                 index("NOMCLI", "NOMCLI", true)};
    create(t);
    // any spelling of the names reaches the table, as in Jet
    db->exec("INSERT INTO CLIENTE (CodCli, NomCli) VALUES (1, 'Ñandú')");
    db->exec("INSERT INTO cliente (codcli, nomcli, nota) VALUES (2, 'B', '')");
    // "ABCD  " has 6 characters for a size of 5. A plain varchar(5) would quietly cut the surplus
    // blank and store the row, so 3163 needs a check beyond the column type. Code 3 can be used
    // twice because both of its rows are refused.
    const struct {
        const char* name;
        const char* sql;
        trebuc::VariantList params;
        int number;
    } cases[] = {
        {"text over its size, blanks too", "INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (3, $1)", {"ABCD  "}, 3163},
        {"zero-length text where not allowed", "INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (3, $1)", {""}, 3315},
        {"required field", "INSERT INTO CLIENTE (NOMCLI) VALUES ($1)", {"C"}, 3314},
        {"duplicate code", "INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (1, $1)", {"D"}, 3022},
        {"duplicate name in another case and accent the same", "INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (4, $1)",
         {"ñANDÚ"}, 3022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(daoError([&] { db->exec(c.sql, c.params); }), c.number);
    }
    // Without the tilde and the accent this is another key than "Ñandú", so the unique index on
    // NOMCLI lets it in.
    db->exec("INSERT INTO CLIENTE (CODCLI, NOMCLI) VALUES (5, $1)", {"Nandu"});
    const dao::PgResult r = db->exec("SELECT ID, ACTIVO, NOMCLI FROM CLIENTE ORDER BY jet_key(NOMCLI)");
    ASSERT_EQ(r.rows(), 3);
    EXPECT_EQ(r.value(0, "nomcli").toString(), "B");
    EXPECT_EQ(r.value(1, "nomcli").toString(), "Nandu") << "Ñ is a letter after N";
    EXPECT_EQ(r.value(2, "nomcli").toString(), "Ñandú");
    EXPECT_EQ(r.value(0, "id").toLong(), 2);
    // a refused row may have used a number, as an AddNew left unsaved did in Jet
    EXPECT_GT(r.value(1, "id").toLong(), 2);
    // The insert gave no ACTIVO, so this also shows the default of the schema being applied.
    EXPECT_EQ(r.value(0, "activo").toLong(), -1) << "Yes is -1";
    // the Jet spellings stay with the objects
    EXPECT_EQ(db->exec("SELECT obj_description('cliente'::regclass, 'pg_class')").value(0, 0).toString(), "Cliente");
    EXPECT_EQ(db->exec("SELECT col_description('cliente'::regclass, 3)").value(0, 0).toString(), "NOMCLI");
    // The index's name on the server joins the folded table and index names with two underscores,
    // and the comment keeps the original spelling.
    EXPECT_EQ(db->exec("SELECT obj_description('cliente__primarykey'::regclass, 'pg_class')").value(0, 0).toString(),
              "PrimaryKey");
}

TEST_F(PgSchemaTest, LongIndexNamesStayApart) {
    // The two names differ in their 70th character alone, and PostgreSQL keeps 63 bytes of an
    // identifier, so merely cutting them would give both indexes the same name.
    IndexSchema a = index(QString(70, 'A').toLatin1().constData(), "X", false);
    IndexSchema b = index((QString(69, 'A') + 'B').toLatin1().constData(), "X", false);
    const QString na = dao::PgSchema::indexName("TABLA", a);
    const QString nb = dao::PgSchema::indexName("TABLA", b);
    EXPECT_LE(na.size(), 63);
    EXPECT_NE(na, nb);
}

// Every table of the program's template is made on the server as it is in SQLite.
TEST_F(PgSchemaTest, TheProgramsTemplateIsMadeWhole) {
    TempFolder folder;
    const QString file = folder.file("plantilla.mdb");
    dao::Database template_ = dao::DBEngine::Workspaces(0).CreateDatabase(file);
    LlenarPlantilla(template_);
    QStringList tables;
    for (const dao::TableDef& td : template_.TableDefs()) tables << td.Name();
    template_.Close();
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(tables.isEmpty());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const QString& name : tables) {
        SCOPED_TRACE(name.toStdString());
        TableSchema t;
        ASSERT_TRUE(dao::detail::SchemaSql::readTable(raw, name, t));
        // Caught here so that a table the server refuses is reported under its own name and the
        // loop goes on to the next.
        EXPECT_EQ(daoError([&] { create(t); }), 0);
        const dao::PgResult cols = db->exec(
            "SELECT count(*) FROM information_schema.columns WHERE table_name = $1", {dao::PgSchema::folded(name)});
        EXPECT_EQ(cols.value(0, 0).toLong(), t.fields.size());
        const dao::PgResult idx =
            db->exec("SELECT count(*) FROM pg_indexes WHERE tablename = $1", {dao::PgSchema::folded(name)});
        // pg_indexes also lists the index behind a primary key, so equal counts mean that it was
        // made once and that no other index was left out or added.
        EXPECT_EQ(idx.value(0, 0).toLong(), t.indexes.size());
    }
    sqlite3_close(raw);
}
