/*
 * Runs table, field, index, relation and stored-query changes against a database through the dao
 * classes, then reads the structure and the rows back to see what stuck. The helpers in the
 * unnamed namespace add one field or index to a TableDef, whether still being built or already
 * stored. The SchemaTest fixture uses them to make and fill a weighings table, and the tests start
 * from that table or from small ones of their own. Refused operations are checked by DAO error
 * number. Database handle, workspace, file path and customer helpers come from DaoTest.
 */
#include "daofixture.h"

#include <QStringList>

namespace {

// What the program's schema procedures do, through the layer's DAO objects.
void addField(dao::TableDef& td, const QString& name, int16_t type, int32_t size = 0, int32_t position = -1,
              const Variant& def = Variant()) {
    // The field is complete before Append. Text fields accept "" here, unlike those made with a
    // bare CreateField, which refuse it.
    dao::Field f = td.CreateField(name, type, size);
    if (position >= 0) f.setOrdinalPosition(position);
    if (type == dao::dbText) f.setAllowZeroLength(true);
    if (!def.isEmpty()) f.setDefaultValue(def);
    try {
        // Every DaoError from this append ends in the handler below, so a test learns of a failed
        // append only from its later checks on the table.
        td.Fields().Append(f);
    } catch (const dao::DaoError& e) {
        // 3191 means the name is already taken. The existing field keeps its type and size and at
        // most moves, so calling this for a field that exists changes nothing when position is
        // negative.
        if (e.Number() == 3191 && position >= 0) td.Fields()[name].setOrdinalPosition(position);
    }
}

// The index takes the name of its single field, so a field can have only one index made this way;
// a second attempt fails with 3284. Unlike addField, errors reach the caller.
void addIndex(dao::TableDef& td, const QString& field, bool descending, bool primary, bool unique, bool ignoreNulls) {
    dao::Index idx = td.CreateIndex(field);
    // The sign in front of the name carries the direction: FCH_SAL with descending set becomes
    // "-FCH_SAL", otherwise "+FCH_SAL".
    idx.setFields((descending ? "-" : "+") + field);
    idx.setPrimary(primary);
    idx.setUnique(unique);
    // A primary index drops the ignore-nulls request: the ID index of makeWeighings asks for both
    // and is stored with IgnoreNulls false.
    idx.setIgnoreNulls(ignoreNulls && !primary);
    td.Indexes().Append(idx);
}

QStringList fieldNames(const dao::TableDef& td) {
    QStringList out;
    for (const dao::Field& f : td.Fields()) out << f.Name();
    return out;
}

} // namespace

class SchemaTest : public DaoTest {
protected:
    // A small weighings table made the way the program makes one.
    dao::TableDef makeWeighings(const QString& name) {
        // The definition exists only in memory until it is appended to TableDefs, so fields,
        // attributes and indexes are all put on it first.
        dao::TableDef td = db.CreateTableDef(name);
        addField(td, "ID", dao::dbLong, 0, 0);
        addField(td, "NUMPES", dao::dbLong, 0, 1);
        addField(td, "NUMBAS", dao::dbByte, 0, 2);
        addField(td, "CODCLI", dao::dbLong, 0, 3);
        addField(td, "MATRIC", dao::dbText, 12, 4);
        addField(td, "FCH_SAL", dao::dbDate, 0, 5);
        addField(td, "PES_ENT", dao::dbDouble, 0, 6);
        addField(td, "PES_SAL", dao::dbDouble, 0, 7);
        addField(td, "MERMA", dao::dbDouble, 0, 8);
        addField(td, "Precio", dao::dbSingle, 0, 9);
        addField(td, "Dinero", dao::dbSingle, 0, 10);
        // Makes ID the AutoNumber; the inserts in these tests leave it out and let the engine
        // number the rows.
        td.Fields()["ID"].setAttributes(dao::dbAutoIncrField);
        addIndex(td, "NUMPES", false, false, false, true);
        addIndex(td, "CODCLI", false, false, false, true);
        addIndex(td, "FCH_SAL", true, false, false, true);
        addIndex(td, "ID", false, true, true, true);
        db.TableDefs().Append(td);
        // Hands back the stored table looked up by name, not the local definition it was built
        // from, so later changes act on the database.
        return db.TableDefs()[name];
    }

    // NUMBAS is fixed at 1 and Dinero at 12.5; CODCLI, MERMA and Precio stay unset. A
    // default-constructed QDateTime is stored as a Null exit date.
    void addWeighing(const QString& table, int numpes, const QString& plate, const QDateTime& exit, double in,
                     double out) {
        // A table name cannot be a bound parameter, so it goes into the text through checkedName,
        // while the values are bound to the question marks.
        db.Execute(QStringLiteral("INSERT INTO %1 (NUMPES, NUMBAS, MATRIC, FCH_SAL, PES_ENT, PES_SAL, Dinero) "
                                  "VALUES (?, 1, ?, ?, ?, ?, ?)")
                       .arg(dao::JetSql::checkedName(table)),
                   {numpes, plate, exit, in, out, 12.5});
    }
};

TEST_F(SchemaTest, ATableIsCreatedWithItsFieldsAndIndexes) {
    dao::TableDef td = makeWeighings("PESADA");
    EXPECT_EQ(fieldNames(td), QStringList({"ID", "NUMPES", "NUMBAS", "CODCLI", "MATRIC", "FCH_SAL", "PES_ENT",
                                           "PES_SAL", "MERMA", "Precio", "Dinero"}));
    // Asked for in lower case on purpose: field lookup ignores case.
    dao::Field matric = td.Fields()["matric"];
    EXPECT_EQ(matric.Type(), dao::dbText);
    EXPECT_EQ(matric.Size(), 12);
    EXPECT_TRUE(matric.AllowZeroLength());
    EXPECT_EQ(matric.OrdinalPosition(), 4);
    EXPECT_EQ(td.Fields()["ID"].Attributes() & dao::dbAutoIncrField, dao::dbAutoIncrField);
    EXPECT_EQ(td.Fields()["NUMBAS"].Type(), dao::dbByte);
    EXPECT_EQ(td.Fields()["Precio"].Type(), dao::dbSingle);
    EXPECT_EQ(td.Indexes().Count(), 4);
    dao::Index id = td.Indexes()["ID"];
    EXPECT_TRUE(id.Primary());
    EXPECT_TRUE(id.Unique());
    EXPECT_FALSE(id.IgnoreNulls()) << "a primary index never ignores nulls";
    dao::Index date = td.Indexes()["FCH_SAL"];
    EXPECT_FALSE(date.Primary());
    EXPECT_FALSE(date.Unique());
    EXPECT_TRUE(date.IgnoreNulls());
    EXPECT_EQ(date.Fields()[0].Attributes() & dao::dbDescending, dao::dbDescending);
    // A second weighings table with the same index names.
    makeWeighings("PESADA01");
    EXPECT_EQ(db.TableDefs()["PESADA01"].Indexes().Count(), 4);
    // The name is taken by the table made at the start of the test, so building it again must
    // raise 3010 rather than replace it.
    EXPECT_EQ(daoError([&] { makeWeighings("PESADA"); }), 3010);
    EXPECT_EQ(daoError([&] { db.TableDefs()["NOSUCH"]; }), 3265);
    EXPECT_EQ(daoError([&] { db.OpenRecordset("NOSUCH"); }), 3078);
    EXPECT_EQ(daoError([&] { db.TableDefs().Append(db.CreateTableDef("BAD NAME")); }), 3125);
}

TEST_F(SchemaTest, FieldsAddedToAStoredTableTakeTheirPositions) {
    dao::TableDef td = makeWeighings("PESADA");
    addWeighing("PESADA", 1, "1234ABC", QDateTime(QDate(2024, 1, 2), QTime(9, 0), Qt::UTC), 30000, 12000);
    // A field of the same name is not added again; its position only moves when one is given.
    addField(td, "MATRIC", dao::dbLong, 0, -1);
    // The call above asked for a Long, but the stored text field stays as it was.
    EXPECT_EQ(td.Fields()["MATRIC"].Type(), dao::dbText);
    // At the position of another field: after it when its name sorts later, before otherwise.
    addField(td, "REMOLQ", dao::dbText, 12, td.Fields()["MATRIC"].OrdinalPosition(), Variant(""));
    // The position is read again because the previous insert may have shifted it. The lower-case f
    // matters: by character code it would sort after M, so landing before MATRIC shows that names
    // are compared without case.
    addField(td, "fMATRI", dao::dbText, 12, td.Fields()["MATRIC"].OrdinalPosition(), Variant(""));
    EXPECT_EQ(fieldNames(td).mid(4, 3), QStringList({"fMATRI", "MATRIC", "REMOLQ"}));
    // At the end, with a default: existing rows get no value, new rows the default.
    addField(td, "FASE", dao::dbInteger, 0, -1, Variant(0));
    EXPECT_EQ(fieldNames(td).last(), "FASE");
    dao::Recordset rs = db.OpenRecordset("PESADA");
    EXPECT_TRUE(rs.Value("FASE").isNull());
    EXPECT_TRUE(rs.Value("REMOLQ").isNull());
    EXPECT_EQ(rs.Value("MATRIC").toString(), "1234ABC");
    EXPECT_EQ(rs.Value("ID").toLong(), 1);
    rs.AddNew();
    // The default is already visible in the new row's buffer before Update, and it has the field's
    // 16-bit type although it was given as a plain int.
    EXPECT_EQ(rs.Value("FASE"), Variant(int16_t(0)));
    rs.setValue("NUMPES", 2);
    // Update returns the new row's AutoNumber: the one existing row has ID 1, so this one gets 2.
    EXPECT_EQ(rs.Update(), 2) << "the AutoNumber goes on after the table was rebuilt";
    // Update does not leave the recordset on the added row, so the bookmark moves there before the
    // values are read back.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Value("FASE"), Variant(int16_t(0)));
    EXPECT_EQ(rs.Value("REMOLQ"), Variant(""));
    rs.Close();
    EXPECT_EQ(td.Indexes().Count(), 4) << "the rebuild keeps the indexes";
    EXPECT_TRUE(td.Indexes()["ID"].Primary());
}

TEST_F(SchemaTest, AFieldChangesTypeByRenameAddAndCopy) {
    // The upgrade's conversion of a yes/no field into an Integer at the same position.
    dao::TableDef td = db.CreateTableDef("TRANSITO");
    addField(td, "IDENTI", dao::dbLong, 0, 0);
    addField(td, "BtoEnt", dao::dbBoolean, 0, 1);
    addField(td, "NOMCLI", dao::dbText, 50, 2);
    db.TableDefs().Append(td);
    td = db.TableDefs()["TRANSITO"];
    db.Execute("INSERT INTO TRANSITO (IDENTI, BtoEnt, NOMCLI) VALUES (1, True, 'A')");
    db.Execute("INSERT INTO TRANSITO (IDENTI, BtoEnt, NOMCLI) VALUES (2, False, 'B')");
    // Taken before the rename, so that the replacement can be put where the old field stood.
    const int at = td.Fields()["BtoEnt"].OrdinalPosition();
    td.Fields()["BtoEnt"].setName("xBtoEnt");
    // The rename has freed the name. Both fields now claim position 1, and BtoEnt sorts before
    // xBtoEnt, so it goes in front and keeps its place between IDENTI and NOMCLI once the old one
    // is deleted.
    addField(td, "BtoEnt", dao::dbInteger, 0, at);
    // Copies while both fields exist: True becomes 2 and False becomes Null, which is what the two
    // rows are checked for below.
    db.Execute("update TRANSITO set BtoEnt= iif(xBtoEnt, 2, Null)");
    td.Fields().Delete("xBtoEnt");
    EXPECT_EQ(fieldNames(td), QStringList({"IDENTI", "BtoEnt", "NOMCLI"}));
    EXPECT_EQ(td.Fields()["BtoEnt"].Type(), dao::dbInteger);
    dao::Recordset rs = db.OpenRecordset("SELECT IDENTI, BtoEnt FROM TRANSITO ORDER BY IDENTI", dao::dbOpenSnapshot);
    EXPECT_EQ(rs.Value("BtoEnt"), Variant(int16_t(2)));
    rs.MoveNext();
    EXPECT_TRUE(rs.Value("BtoEnt").isNull());
}

TEST_F(SchemaTest, AFieldMovesToTheEnd) {
    dao::TableDef td = makeWeighings("PESADA");
    addWeighing("PESADA", 1, "A", QDateTime(QDate(2024, 1, 2), QTime(9, 0), Qt::UTC), 30000, 12000);
    // The table has 11 fields at positions 0 to 10, so p is 12, past the end, and the five new
    // fields take 12 to 16.
    const int p = td.Fields().Count() + 1;
    const QStringList added = {"Importe", "Descto", "DesctoPc", "IVA", "IVAPc"};
    for (int i = 0; i < added.size(); ++i) addField(td, added[i], dao::dbSingle, 0, p + i);
    // With 16 fields the target is 17, beyond the last new field at 16, so Dinero goes behind all
    // of them.
    td.Fields()["DINERO"].setOrdinalPosition(td.Fields().Count() + 1);
    // The copy must run before the next statement empties Dinero, or Importe would receive only
    // Nulls.
    db.Execute("update PESADA set Importe=Dinero ");
    db.Execute("update PESADA set Dinero=null ");
    EXPECT_EQ(fieldNames(td).mid(9),
              QStringList({"Precio", "Importe", "Descto", "DesctoPc", "IVA", "IVAPc", "Dinero"}));
    dao::Recordset rs = db.OpenRecordset("PESADA");
    EXPECT_EQ(rs.Value("Importe").toDouble(), 12.5);
    EXPECT_TRUE(rs.Value("Dinero").isNull());
}

TEST_F(SchemaTest, ChangingTheZeroLengthRuleOfAStoredField) {
    dao::TableDef td = db.CreateTableDef("P");
    // Appended without addField, which would switch zero-length text on; the test needs the
    // default, off.
    td.Fields().Append(td.CreateField("NOMAX1", dao::dbText, 50));
    db.TableDefs().Append(td);
    td = db.TableDefs()["P"];
    EXPECT_FALSE(td.Fields()["NOMAX1"].AllowZeroLength());
    {
        dao::Recordset rs = db.OpenRecordset("P");
        rs.AddNew();
        // The refusal comes when the value is assigned, not at Update.
        EXPECT_EQ(daoError([&] { rs.setValue("NOMAX1", ""); }), 3315);
        EXPECT_EQ(daoError([&] { td.Fields()["NOMAX1"].setAllowZeroLength(true); }), 3211)
            << "not while a recordset has the table open";
    }
    // Closing and reopening leaves no recordset on the table, so the change refused above can go
    // through; the TableDef is fetched again from the new connection.
    db.Close();
    db = ws().OpenDatabase(path);
    td = db.TableDefs()["P"];
    td.Fields()["NOMAX1"].setAllowZeroLength(true);
    dao::Recordset rs = db.OpenRecordset("P");
    rs.AddNew();
    rs.setValue("NOMAX1", "");
    rs.Update();
    EXPECT_EQ(count("P"), 1);
    // One character more than the field's size of 50: the value is refused, not cut.
    EXPECT_EQ(daoError([&] { db.Execute("INSERT INTO P (NOMAX1) VALUES (?)", {QString(51, 'x')}); }), 3163);
}

TEST_F(SchemaTest, IndexesAreAddedAndDeleted) {
    dao::TableDef td = makeWeighings("PESADA");
    // An index still uses CODCLI, so the field cannot go. The same delete succeeds at the end of
    // the test, after the loop below has removed the indexes.
    EXPECT_EQ(daoError([&] { td.Fields().Delete("CODCLI"); }), 3280);
    while (td.Indexes().Count() > 0) td.Indexes().Delete(td.Indexes()[0].Name());
    addIndex(td, "NUMPES", false, false, true, false);
    addWeighing("PESADA", 7, "A", QDateTime(), 1, 2);
    EXPECT_EQ(daoError([&] { addWeighing("PESADA", 7, "B", QDateTime(), 1, 2); }), 3022);
    addIndex(td, "ID", false, true, true, false);
    // ID already has the primary index and a table takes only one. The failed call leaves no index
    // on CODCLI, which the later field delete depends on.
    EXPECT_EQ(daoError([&] { addIndex(td, "CODCLI", false, true, true, false); }), 3283);
    EXPECT_EQ(daoError([&] { addIndex(td, "NUMPES", false, false, false, false); }), 3284);
    td.Fields().Delete("CODCLI");
    EXPECT_FALSE(td.Fields().Contains("CODCLI"));
    EXPECT_EQ(count("PESADA"), 1);
}

TEST_F(SchemaTest, RelationsCascadeAndEnforce) {
    makeCustomers();
    dao::TableDef prices = db.CreateTableDef("PrecioCliente");
    addField(prices, "Cliente", dao::dbLong, 0, 0);
    addField(prices, "Producto", dao::dbLong, 0, 1);
    addField(prices, "Precio", dao::dbDouble, 0, 2);
    db.TableDefs().Append(prices);
    addCustomer(5, "GARCIA");
    addCustomer(6, "LOPEZ");
    auto relate = [&](const QString& name, int32_t attributes, const QString& keyField) {
        // CLIENTE is the side referred to and PrecioCliente the side that refers to it; keyField
        // names the CLIENTE field and the foreign name its partner, Cliente.
        dao::Relation r = db.CreateRelation(name, "CLIENTE", "PrecioCliente", attributes);
        dao::Field f = r.CreateField(keyField);
        f.setForeignName("Cliente");
        r.Fields().Append(f);
        db.Relations().Append(r);
    };
    // 4352 is 256 + 4096, the update and delete cascade flags combined, as the check on the stored
    // attributes shows.
    EXPECT_EQ(daoError([&] { relate("PrecioCliente_CLIENTE", 4352, "NOMCLI"); }), 3173) << "no unique index";
    relate("PrecioCliente_CLIENTE", dao::dbRelationUpdateCascade | dao::dbRelationDeleteCascade, "CODCLI");
    dao::Relation stored = db.Relations()["PrecioCliente_CLIENTE"];
    EXPECT_EQ(stored.Table(), "CLIENTE");
    EXPECT_EQ(stored.ForeignTable(), "PrecioCliente");
    EXPECT_EQ(stored.Attributes(), 4352);
    EXPECT_EQ(stored.Fields()[0].Name(), "CODCLI");
    EXPECT_EQ(stored.Fields()[0].ForeignName(), "Cliente");
    db.Execute("INSERT INTO PrecioCliente (Cliente, Producto, Precio) VALUES (5, 1, 9.5)");
    db.Execute("INSERT INTO PrecioCliente (Cliente, Producto, Precio) VALUES (6, 1, 8.5)");
    EXPECT_EQ(daoError([&] { db.Execute("INSERT INTO PrecioCliente (Cliente, Producto) VALUES (99, 1)"); }), 3201);
    // The cascade carries the new code into the price row: still two rows, one of them now under
    // 50. Deleting customer 50 then takes that row along and leaves the one of customer 6.
    db.Execute("UPDATE CLIENTE SET CODCLI = 50 WHERE CODCLI = 5");
    EXPECT_EQ(count("PrecioCliente"), 2);
    dao::Recordset moved = db.OpenRecordset("SELECT count(*) FROM PrecioCliente WHERE Cliente = 50", dao::dbOpenSnapshot);
    EXPECT_EQ(moved.Value(0).toLong(), 1);
    db.Execute("DELETE FROM CLIENTE WHERE CODCLI = 50");
    EXPECT_EQ(count("PrecioCliente"), 1);
    // Without cascades a customer with prices can be neither deleted nor renumbered.
    db.Relations().Delete("PrecioCliente_CLIENTE");
    EXPECT_EQ(db.Relations().Count(), 0);
    // Attributes of 0 drop the cascades but keep the relation enforced, so customer 6, who still
    // has a price, blocks both statements below.
    relate("PrecioCliente_CLIENTE", 0, "CODCLI");
    EXPECT_EQ(daoError([&] { db.Execute("DELETE FROM CLIENTE WHERE CODCLI = 6"); }), 3200);
    EXPECT_EQ(daoError([&] { db.Execute("UPDATE CLIENTE SET CODCLI = 60 WHERE CODCLI = 6"); }), 3200);
    EXPECT_EQ(count("CLIENTE"), 1);
}

TEST_F(SchemaTest, StoredQueriesAreViewsReopenedByName) {
    makeWeighings("PESADA");
    makeCustomers();
    addCustomer(5, "GARCIA");
    addWeighing("PESADA", 11, "1234ABC", QDateTime(QDate(2024, 3, 5), QTime(17, 40), Qt::UTC), 30000, 12000);
    db.Execute("UPDATE PESADA SET CODCLI = 5, MERMA = 100");
    // NET takes the MERMA off the size of the difference whichever way the load went: 30000 in and
    // 12000 out with 100 gives 17900, and the weights swapped would give -17900. @TABLA stands for
    // the weighings table and is replaced before the text is stored.
    const QString text =
        "SELECT NUMPES, MATRIC, PES_ENT - PES_SAL - IIF(PES_ENT>PES_SAL, MERMA, -MERMA) AS NET, "
        "FORMAT(@TABLA.FCH_SAL, 'dd/mm/yy') AS FCH, FORMAT(@TABLA.FCH_SAL, 'hh:nn') AS HSAL, "
        "@TABLA.CODCLI AS CLI, CLIENTE.NOMCLI AS NCLI, @TABLA.FCH_SAL AS FECHA, @TABLA.ID "
        "FROM ((@TABLA LEFT JOIN CLIENTE ON @TABLA.CODCLI=CLIENTE.CODCLI)) ";
    db.CreateQueryDef("QPESA", QString(text).replace("@TABLA", "PESADA"));
    // Reopening the file proves that the query was stored in it and is not just held by the open
    // connection.
    db.Close();
    db = ws().OpenDatabase(path);
    dao::QueryDef qd = db.QueryDefs()["QPESA"];
    EXPECT_EQ(db.QueryDefs().Count(), 1);
    EXPECT_EQ(db.TableDefs().Count(), 2) << "queries are not tables";
    dao::Recordset rs = db.OpenRecordset("QPESA");
    EXPECT_EQ(rs.Type(), dao::dbOpenDynaset);
    EXPECT_EQ(rs.Value("NET").toDouble(), 17900);
    EXPECT_EQ(rs.Value("FCH").toString(), "05/03/24");
    EXPECT_EQ(rs.Value("HSAL").toString(), "17:40");
    EXPECT_EQ(rs.Value("NCLI").toString(), "GARCIA");
    EXPECT_EQ(rs.Value("FECHA").toDate(), QDateTime(QDate(2024, 3, 5), QTime(17, 40), Qt::UTC));
    EXPECT_EQ(rs.Fields(3).Name(), "FCH");
    rs.Close();
    // Pointing it at another table: the same text twice leaves the same SQL.
    makeWeighings("PESADA01");
    qd.setSQL(QString(text).replace("@TABLA", "PESADA01"));
    const QString once = qd.SQL();
    qd.setSQL(QString(text).replace("@TABLA", "PESADA01"));
    EXPECT_EQ(qd.SQL(), once);
    EXPECT_FALSE(once.contains("@TABLA"));
    // PESADA01 has no rows, so an empty result shows that the query now reads the new table.
    EXPECT_TRUE(qd.OpenRecordset().Eof());
    EXPECT_EQ(daoError([&] { db.OpenRecordset("QPESA", dao::dbOpenTable); }), 3219);
    EXPECT_EQ(daoError([&] { db.CreateQueryDef("QPESA", "select 1"); }), 3012);
}

TEST_F(SchemaTest, ATableIsRebuiltUnderItsOwnNameThroughACopy) {
    // The clean-up: copy into "nw" + name ordered by exit date, delete, rename.
    makeWeighings("PESADA");
    const QDateTime day(QDate(2024, 1, 10), QTime(10, 0), Qt::UTC);
    addWeighing("PESADA", 1, "C", day.addDays(3), 10, 20);
    addWeighing("PESADA", 2, "A", day.addDays(1), 10, 20);
    addWeighing("PESADA", 3, "B", day.addDays(2), 10, 20);
    addWeighing("PESADA", 4, "zero weights", day, 0, 0);
    // Day zero of the date serials at six in the morning is 0.25, which clng rounds to 0, so the
    // second delete catches this row although its date is not Null.
    addWeighing("PESADA", 5, "no date", QDateTime(QDate(1899, 12, 30), QTime(6, 0), Qt::UTC), 10, 20);
    addWeighing("PESADA", 6, "no exit", QDateTime(), 10, 20);
    addWeighing("PESADA", 7, "D", day.addDays(4), 0, 12000);
    addWeighing("PESADA", 8, "no platform", day, 10, 20);
    db.Execute("UPDATE PESADA SET NUMBAS = Null WHERE NUMPES = 8");
    db.CreateQueryDef("QPESA", "SELECT NUMPES, ID FROM PESADA");
    // Removes row 8, whose NUMBAS was just set to Null, and row 6, which has no exit date.
    db.Execute("delete from PESADA where isnull(NUMBAS) or isnull(FCH_SAL)");
    EXPECT_EQ(db.RecordsAffected(), 2);
    // The and binds tighter than the or, so a row goes for a zero date or for both weights being
    // zero. Rows 5 and 4 go; row 7, with only its entry weight zero, stays.
    db.Execute("delete from PESADA where (clng(FCH_SAL)=0) or (PES_ENT=0) and (PES_SAL=0)");
    EXPECT_EQ(db.RecordsAffected(), 2);
    makeWeighings("nwPESADA");
    QStringList list;
    for (const dao::Field& f : db.TableDefs()["PESADA"].Fields())
        if (f.Name() != "ID") list << f.Name();
    db.Execute("insert into nwPESADA select " + list.join(", ") + " from PESADA order by FCH_SAL ");
    db.TableDefs().Delete("PESADA");
    // The old table has to be deleted first to free the name; the indexes come along with the
    // rename.
    db.TableDefs()["nwPESADA"].setName("PESADA");
    dao::TableDef td = db.TableDefs()["PESADA"];
    EXPECT_EQ(td.Indexes().Count(), 4);
    EXPECT_TRUE(td.Indexes()["ID"].Primary());
    // QPESA was created on the old table and now reads the rebuilt one, because it refers to the
    // table by name. Ordered by the new IDs, the rows follow their exit dates: 2, 3, 1, 7.
    dao::Recordset rs = db.OpenRecordset("SELECT NUMPES FROM QPESA ORDER BY ID", dao::dbOpenSnapshot);
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext()) order << rs.Value(0).toString();
    EXPECT_EQ(order, QStringList({"2", "3", "1", "7"}));
    makeWeighings("nwPESADA"); // the temporary name is free again, indexes and all
    EXPECT_EQ(db.TableDefs().Count(), 2);
}

TEST_F(SchemaTest, ExecuteRunsOneChangeAndRefusesTheRest) {
    makeCustomers();
    EXPECT_EQ(db.Execute("INSERT INTO CLIENTE (CODCLI) VALUES (?)", {1}), 1);
    // Double quotes delimit a text value here, not a column name.
    EXPECT_EQ(db.Execute("UPDATE CLIENTE SET NOMCLI = \"x\""), 1);
    EXPECT_EQ(db.RecordsAffected(), 1);
    EXPECT_EQ(daoError([&] { db.Execute("SELECT * FROM CLIENTE"); }), 3065);
    // Text after the first statement makes the whole call fail: the DELETE does not run either, as
    // the row count at the end confirms.
    EXPECT_EQ(daoError([&] { db.Execute("DELETE FROM CLIENTE; DROP TABLE CLIENTE"); }), 3142);
    EXPECT_EQ(daoError([&] { db.Execute("BEGIN"); }), 3219);
    EXPECT_EQ(daoError([&] { db.Execute("ATTACH 'x.db' AS x"); }), 3219);
    EXPECT_EQ(daoError([&] { db.Execute("DELETE FROM NOSUCH"); }), 3078);
    // An unknown name in the statement is reported as a missing parameter, 3061, not as a missing
    // field.
    EXPECT_EQ(daoError([&] { db.Execute("UPDATE CLIENTE SET NOSUCH = 1"); }), 3061);
    EXPECT_EQ(daoError([&] { db.Execute("UPDATE CLIENTE SET"); }), 3144);
    EXPECT_EQ(count("CLIENTE"), 1);
}
