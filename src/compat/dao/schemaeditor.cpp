/*
 * Carries out schema changes on a SQLite database through a Connection: tables, fields, indexes,
 * relations and views. The methods that write make their checks first, then call beforeWrite, run
 * the SQL and end with schemaChanged; changes of several statements run in a savepoint that is
 * committed last. Field changes that a plain ADD COLUMN cannot express go through rebuild, which
 * copies the table into a new one. A relation is kept as rows in MSysDaoRelations and, when
 * enforced, as four triggers on its two tables. Code that drops or renames a table or field
 * therefore has to bring both the rows and the triggers up to date.
 */
#include "compat/dao/jetsql.h"
#include "compat/dao/objects.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>

namespace dao::detail {

namespace {

const QString kRelations = QStringLiteral("MSysDaoRelations");

// Quotes an identifier for SQL and doubles quotes inside it, so a"b becomes "a""b". Names put into
// SQL text have to pass through here, since identifiers cannot be bound as parameters.
QString q(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

std::shared_ptr<const TableSchema> needTable(Connection& c, const QString& name) {
    auto t = c.table(name);
    if (!t) throw DaoError::make(errNoSuchTable, name);
    return t;
}

// True when the query gives at least one row. The first entry of params goes to ?1, the second to
// ?2 and so on.
bool exists(Connection& c, const QString& sql, const QStringList& params = {}) {
    Connection::Statement s = c.prepare(sql);
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray b = params[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because b is gone at
        // the end of this pass, before the statement runs.
        sqlite3_bind_text(s, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    return s.step();
}

// The length comes from SQLite, so text holding a zero character is not cut short; an SQL NULL
// comes out as an empty string.
QString text(sqlite3_stmt* s, int col) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

// The result is already quoted: relation Rel with kind ins gives "MSysDao:Rel:ins". Callers put it
// into SQL as it is.
QString triggerName(const QString& relation, const char* kind) {
    return q(QStringLiteral("MSysDao:%1:%2").arg(relation, QLatin1String(kind)));
}

// The kinds must match those made in createTriggers. IF EXISTS is needed because a relation that
// is not enforced has no triggers, and because a new relation passes through here before its first
// ones are made.
void dropTriggers(Connection& c, const QString& relation) {
    for (const char* kind : {"ins", "upd", "pupd", "pdel"})
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(relation, kind)));
}

// Replaces the triggers of a relation with ones that fit its present names and attributes. The old
// ones go before the attribute test, so a relation that is not enforced ends up with none.
void createTriggers(Connection& c, const RelationSchema& r) {
    dropTriggers(c, r.name);
    if (r.attributes & dbRelationDontEnforce) return;
    const QString P = q(r.table), F = q(r.foreignTable);
    QStringList allSet, match, changed, childMatch, setNew, keyCols, foreignCols;
    // Builds the SQL pieces pair by pair. For key ID in Customers and field CustID in Orders,
    // match gets "Customers"."ID" = NEW."CustID" and childMatch gets "Orders"."CustID" = OLD."ID".
    for (const auto& [k, f] : r.fields) {
        allSet << QStringLiteral("NEW.%1 IS NOT NULL").arg(q(f));
        match << QStringLiteral("%1.%2 = NEW.%3").arg(P, q(k), q(f));
        // IS NOT compares Nulls as values, so a change from or to Null counts as a change, and an
        // update that writes the same key again does not.
        changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(q(k));
        childMatch << QStringLiteral("%1.%2 = OLD.%3").arg(F, q(f), q(k));
        setNew << QStringLiteral("%1 = NEW.%2").arg(q(f), q(k));
        keyCols << q(k);
        foreignCols << q(f);
    }
    const QString and_ = QStringLiteral(" AND ");
    // The foreign row is at fault when all its foreign fields are set and no primary row matches.
    // With several pairs, one Null field is enough to exempt the row.
    const QString missing = QStringLiteral("%1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                                .arg(allSet.join(and_), P, match.join(and_));
    // ABORT undoes the statement that fired the trigger. The message carries the DAO error number
    // and a table name: the primary table for 3201, the foreign table for 3200.
    const QString raise3201 = QStringLiteral("SELECT RAISE(ABORT, 'dao:3201:%1');").arg(r.table);
    const QString raise3200 = QStringLiteral("SELECT RAISE(ABORT, 'dao:3200:%1');").arg(r.foreignTable);
    const QString children = QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(F, childMatch.join(and_));
    c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 BEGIN %4 END")
               .arg(triggerName(r.name, "ins"), F, missing, raise3201));
    // UPDATE OF limits the check to statements that assign a foreign field; updates of other
    // columns do not fire it.
    c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 END")
               .arg(triggerName(r.name, "upd"), foreignCols.join(','), F, missing, raise3201));
    // The cascade runs AFTER the update because its change to the foreign rows fires their own upd
    // trigger, which looks for the new key in the primary table. Without the cascade, a BEFORE
    // trigger refuses a key change while foreign rows still hold the old key. There the OR list
    // needs its brackets, since AND binds tighter and would tie the children test to the last
    // field alone.
    if (r.attributes & dbRelationUpdateCascade)
        c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN UPDATE %5 SET %6 WHERE %7; END")
                   .arg(triggerName(r.name, "pupd"), keyCols.join(','), P, changed.join(QStringLiteral(" OR ")), F,
                        setNew.join(','), childMatch.join(and_).replace(F + '.', QString())));
    else
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN (%4) AND %5 BEGIN %6 END")
                   .arg(triggerName(r.name, "pupd"), keyCols.join(','), P, changed.join(QStringLiteral(" OR ")),
                        children, raise3200));
    // With the cascade, foreign rows holding the deleted key are deleted after the primary row.
    // Otherwise the deletion is refused beforehand if such a row exists. A foreign row with a Null
    // in one of the fields does not match and is left alone.
    if (r.attributes & dbRelationDeleteCascade)
        c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN DELETE FROM %3 WHERE %4; END")
                   .arg(triggerName(r.name, "pdel"), P, F, childMatch.join(and_).replace(F + '.', QString())));
    else
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 WHEN %3 BEGIN %4 END")
                   .arg(triggerName(r.name, "pdel"), P, children, raise3200));
}

// Stores one row for each field pair, with the relation's name, tables and attributes repeated on
// each and seq giving the position of the pair. It replaces what was stored under that name, so it
// serves for new and changed relations alike. A relation without pairs leaves no rows and so would
// disappear.
void writeRelationRows(Connection& c, const RelationSchema& r) {
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT NOT NULL COLLATE NOCASE, tbl TEXT NOT NULL "
                          "COLLATE NOCASE, foreignTbl TEXT NOT NULL COLLATE NOCASE, attributes INTEGER NOT NULL, "
                          "seq INTEGER NOT NULL, field TEXT NOT NULL COLLATE NOCASE, foreignField TEXT NOT NULL "
                          "COLLATE NOCASE)")
               .arg(kRelations));
    // The old rows must go first; otherwise allRelations would read the old pairs as well as the
    // new ones.
    Connection::Statement del = c.prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(kRelations));
    const QByteArray n = r.name.toUtf8();
    sqlite3_bind_text(del, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    del.step();
    del.release();
    for (int i = 0; i < r.fields.size(); ++i) {
        Connection::Statement ins = c.prepare(
            QStringLiteral("INSERT INTO %1 (name, tbl, foreignTbl, attributes, seq, field, foreignField) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)").arg(kRelations));
        const QByteArray vals[] = {r.name.toUtf8(), r.table.toUtf8(), r.foreignTable.toUtf8()};
        for (int k = 0; k < 3; ++k)
            sqlite3_bind_text(ins, k + 1, vals[k].constData(), static_cast<int>(vals[k].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 4, r.attributes);
        sqlite3_bind_int(ins, 5, i);
        const QByteArray f = r.fields[i].first.toUtf8(), ff = r.fields[i].second.toUtf8();
        sqlite3_bind_text(ins, 6, f.constData(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 7, ff.constData(), static_cast<int>(ff.size()), SQLITE_TRANSIENT);
        ins.step();
    }
}

// The table is made when the first relation is written, so a file without it has nothing to
// delete, and preparing the DELETE there would fail. The name column is NOCASE, so the name may be
// given in another case.
void deleteRelationRows(Connection& c, const QString& name) {
    if (c.objectType(kRelations).isEmpty()) return;
    Connection::Statement del = c.prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?1").arg(kRelations));
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(del, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    del.step();
}

// Every stored relation, whether or not its tables still exist.
QList<RelationSchema> allRelations(Connection& c) {
    QList<RelationSchema> out;
    if (c.objectType(kRelations).isEmpty()) return out;
    // Rowid order keeps the pairs of a relation together and in sequence, because
    // writeRelationRows inserts them in one run.
    Connection::Statement s = c.prepare(QStringLiteral(
        "SELECT name, tbl, foreignTbl, attributes, field, foreignField FROM %1 ORDER BY rowid").arg(kRelations));
    while (s.step()) {
        const QString name = text(s, 0);
        // A change of name starts the next relation. Rows (R1, a), (R1, b), (R2, c) give R1 with
        // two pairs and R2 with one.
        if (out.isEmpty() || out.last().name.compare(name, Qt::CaseInsensitive) != 0) {
            RelationSchema r;
            r.name = name;
            r.table = text(s, 1);
            r.foreignTable = text(s, 2);
            r.attributes = sqlite3_column_int(s, 3);
            out << r;
        }
        out.last().fields << qMakePair(text(s, 4), text(s, 5));
    }
    return out;
}

// Matches on either side. A relation from a table to itself matches once, so code that changes
// names has to test both sides separately.
bool involves(const RelationSchema& r, const QString& table) {
    return r.table.compare(table, Qt::CaseInsensitive) == 0 || r.foreignTable.compare(table, Qt::CaseInsensitive) == 0;
}

// Copies the table into a new one with the fields given (in their final order); a field's
// old name is in sourceOf (new name, upper case, to old name); a field without one is new
// and starts Null in every existing row, as a field added to a Jet table did.
void rebuild(Connection& c, const TableSchema& old, const QList<FieldSchema>& fields,
             const QHash<QString, QString>& sourceOf, QList<IndexSchema> indexes,
             const QHash<QString, QString>& renamed = {}) {
    c.checkTableFree(old.name);
    c.beforeWrite();
    // The savepoint covers copy, drop, rename, indexes and relations together, as stopping between
    // the drop and the rename would leave no table under the old name.
    Connection::Savepoint sp(c);
    const QString tmp = QStringLiteral("MSysDaoTmp_") + old.name;
    // Frees the working name in case a table is already there under it.
    c.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(q(tmp)));
    c.exec(SchemaSql::createTable(tmp, fields));
    // Both lists are filled in step, so the column at a position in the INSERT gets the expression
    // at the same position in the SELECT. With ID kept and Note new, this gives ("ID","Note")
    // SELECT "ID",NULL.
    QStringList to, from;
    for (const FieldSchema& f : fields) {
        to << q(f.name);
        const QString src = sourceOf.value(f.name.toUpper());
        from << (src.isEmpty() ? QStringLiteral("NULL") : q(src));
    }
    c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
               .arg(q(tmp), to.join(','), from.join(','), q(old.name)));
    // The counter has to be read before the DROP, because SQLite removes a table's sqlite_sequence
    // row along with the table. That system table exists once some table uses AUTOINCREMENT; -1
    // stands for no counter found.
    qint64 seq = -1;
    if (!c.objectType(QStringLiteral("sqlite_sequence")).isEmpty()) {
        Connection::Statement s = c.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        const QByteArray n = old.name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        if (s.step()) seq = sqlite3_column_int64(s, 0);
    }
    // Dropping the table also drops its indexes and the triggers on it, which is why both are made
    // again below.
    c.exec(QStringLiteral("DROP TABLE %1").arg(q(old.name)));
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(tmp), q(old.name)));
    // Copying the rows moves the new table's counter to the highest number copied. If that is 7
    // and the old counter stood at 12, max keeps 12 and the next record gets 13.
    if (seq >= 0) {
        // AutoNumbers go on from where they were, not from the highest row left.
        Connection::Statement s =
            c.prepare(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        const QByteArray n = old.name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, seq);
        s.step();
    }
    // Indexes are matched to renamed fields by upper-case old name; fields that were not renamed
    // keep theirs. The list was passed by value, so the caller's schema stays as it was.
    for (IndexSchema& idx : indexes) {
        for (IndexFieldSchema& f : idx.fields)
            if (renamed.contains(f.name.toUpper())) f.name = renamed.value(f.name.toUpper());
        c.exec(SchemaSql::createIndex(old.name, idx));
    }
    // This has to run even when no field was renamed, as the relation triggers on the old table
    // went with it. A renamed field is replaced just on the side where this table stands: after ID
    // becomes CustNo in Customers, a foreign field called ID in another table keeps its name.
    for (RelationSchema r : allRelations(c)) {
        if (!involves(r, old.name)) continue;
        for (auto& [k, f] : r.fields) {
            if (r.table.compare(old.name, Qt::CaseInsensitive) == 0 && renamed.contains(k.toUpper()))
                k = renamed.value(k.toUpper());
            if (r.foreignTable.compare(old.name, Qt::CaseInsensitive) == 0 && renamed.contains(f.toUpper()))
                f = renamed.value(f.toUpper());
        }
        writeRelationRows(c, r);
        createTriggers(c, r);
    }
    sp.commit();
    c.schemaChanged();
}

// The sourceOf map for a rebuild in which existing columns keep their names. A field added to the
// list later has no entry here, and that is how rebuild knows to fill it with Null.
QHash<QString, QString> identity(const TableSchema& t) {
    QHash<QString, QString> m;
    for (const FieldSchema& f : t.fields) m.insert(f.name.toUpper(), f.name);
    return m;
}

bool isEmptyTable(Connection& c, const QString& table) {
    return !exists(c, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(q(table)));
}

} // namespace

// Checks a field definition and puts it into the form the other methods compare and store. The
// field is changed in place, so callers must go on with the same object.
void SchemaEditor::normalize(FieldSchema& f) {
    JetSql::checkedName(f.name);
    switch (f.type) {
    case dbBoolean: case dbByte: case dbInteger: case dbLong: case dbCurrency: case dbSingle: case dbDouble:
    case dbDate: case dbText: case dbMemo: break;
    default: throw DaoError::make(errInvalidFieldType);
    }
    // For text, 0 means the default size, and a negative size or one above the maximum is refused.
    // For other types the caller's size is replaced by the fixed one, so a stray value there is
    // not an error.
    if (f.type == dbText) {
        if (f.size == 0) f.size = kDefaultTextSize;
        if (f.size < 0 || f.size > kMaxTextSize) throw DaoError::make(errInvalidArgument);
    } else {
        f.size = SchemaSql::fixedSize(f.type);
    }
    if (f.autoIncrement() && f.type != dbLong) throw DaoError::make(errInvalidOperation);
    // Cleared for types without text, so that changeField does not take a meaningless flag for a
    // change.
    if (!f.isText()) f.allowZeroLength = false;
}

// Checks the index against the table as it stands in t. createTable passes a table that grows
// index by index, so two equal names or two primary keys within one definition are caught as well.
void SchemaEditor::checkIndex(const TableSchema& t, const IndexSchema& idx) {
    JetSql::checkedName(idx.name);
    if (t.index(idx.name)) throw DaoError::make(errIndexExists, idx.name);
    if (idx.fields.isEmpty()) throw DaoError::make(errNoFieldDefined);
    for (const IndexFieldSchema& f : idx.fields)
        if (!t.field(f.name)) throw DaoError::make(errItemNotFound, f.name);
    if (idx.primary)
        for (const IndexSchema& other : t.indexes)
            if (other.primary) throw DaoError::make(errPrimaryKeyExists);
}

// Builds a checked copy of the definition and touches the database after the whole of it has
// passed. The caller's def stays as it was.
void SchemaEditor::createTable(Connection& c, const TableSchema& def) {
    JetSql::checkedName(def.name);
    if (!c.objectType(def.name).isEmpty()) throw DaoError::make(errTableExists, def.name);
    if (def.fields.isEmpty()) throw DaoError::make(errNoFieldDefined);
    TableSchema t;
    t.name = def.name;
    int autoNumbers = 0;
    for (FieldSchema f : def.fields) {
        normalize(f);
        // Tested against the fields accepted so far, so the second of two equal names is the one
        // reported.
        if (t.field(f.name)) throw DaoError::make(errFieldDefinedTwice, f.name);
        // The count rises just for AutoNumber fields: the first makes it 1 and passes, a second
        // makes it 2 and throws.
        if (f.autoIncrement() && ++autoNumbers > 1) throw DaoError::make(errInvalidOperation);
        t.fields << f;
    }
    t.fields = SchemaSql::ordered(t.fields);
    for (const IndexSchema& idx : def.indexes) {
        checkIndex(t, idx);
        t.indexes << idx;
    }
    c.beforeWrite();
    Connection::Savepoint sp(c);
    c.exec(SchemaSql::createTable(t.name, t.fields));
    for (const IndexSchema& idx : t.indexes) c.exec(SchemaSql::createIndex(t.name, idx));
    sp.commit();
    c.schemaChanged();
}

void SchemaEditor::dropTable(Connection& c, const QString& name) {
    QString stored;
    // A view or a missing name gives the same error. From here on the name as stored is used,
    // which may differ in case from the one given.
    if (c.objectType(name, &stored) != QLatin1String("table")) throw DaoError::make(errItemNotFound, name);
    c.checkTableFree(stored);
    c.beforeWrite();
    Connection::Savepoint sp(c);
    // DROP TABLE takes along the triggers on this table, but not those on the table at the other
    // end of a relation. Those would still name the dropped table, so they are removed here with
    // the rows.
    for (const RelationSchema& r : allRelations(c)) {
        if (!involves(r, stored)) continue;
        dropTriggers(c, r.name);
        deleteRelationRows(c, r.name);
    }
    c.exec(QStringLiteral("DROP TABLE %1").arg(q(stored)));
    sp.commit();
    c.schemaChanged();
}

// The schema in t is a snapshot from before the rename. The loops below rely on it for the old
// table name and the old index names.
void SchemaEditor::renameTable(Connection& c, const QString& from, const QString& to) {
    auto t = needTable(c, from);
    JetSql::checkedName(to);
    if (!c.objectType(to).isEmpty()) throw DaoError::make(errObjectExists, to);
    c.checkTableFree(t->name);
    c.beforeWrite();
    Connection::Savepoint sp(c);
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(t->name), q(to)));
    // Index names carry their table's name so that they stay unique in the file.
    for (const IndexSchema& idx : t->indexes) {
        // SQLite makes these indexes itself for key constraints; they cannot be dropped by name
        // and go along with the table.
        if (idx.sqliteName.startsWith(QLatin1String("sqlite_autoindex"))) continue;
        c.exec(QStringLiteral("DROP INDEX %1").arg(q(idx.sqliteName)));
        c.exec(SchemaSql::createIndex(to, idx));
    }
    // Triggers are made again because table names also stand inside their error messages, which
    // are plain text that ALTER TABLE does not change. A relation of the table to itself gets the
    // new name on both sides.
    for (RelationSchema r : allRelations(c)) {
        if (!involves(r, t->name)) continue;
        if (r.table.compare(t->name, Qt::CaseInsensitive) == 0) r.table = to;
        if (r.foreignTable.compare(t->name, Qt::CaseInsensitive) == 0) r.foreignTable = to;
        writeRelationRows(c, r);
        createTriggers(c, r);
    }
    sp.commit();
    c.schemaChanged();
}

// Uses the quick ADD COLUMN where the result would be the same, and otherwise rebuilds the table.
// An AutoNumber field can be had in createTable but not added to an existing table.
void SchemaEditor::addField(Connection& c, const QString& table, FieldSchema f) {
    normalize(f);
    auto t = needTable(c, table);
    if (t->field(f.name)) throw DaoError::make(errFieldDefinedTwice, f.name);
    if (f.autoIncrement()) throw DaoError::make(errInvalidOperation);
    c.checkTableFree(t->name);
    // With three fields, ordinal -1 or 3 means the end; ordinal 1 puts the field between others,
    // which ADD COLUMN cannot do.
    const bool atEnd = f.ordinal < 0 || f.ordinal >= t->fields.size();
    const bool hasDefault = !f.defaultValue.isEmpty() && !f.defaultValue.isNull();
    // ADD COLUMN shows its default in existing rows, where a new field must start Null, so a
    // default is allowed here just for an empty table. A required field goes to the rebuild
    // because SQLite does not add a NOT NULL column without a default.
    if (atEnd && !f.required && (!hasDefault || isEmptyTable(c, t->name))) {
        c.beforeWrite();
        c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(t->name), SchemaSql::columnDefinition(f, false)));
        c.schemaChanged();
        return;
    }
    QList<FieldSchema> fields = t->fields;
    fields << f;
    // identity is taken from the old table, so the new field has no source column.
    rebuild(c, *t, SchemaSql::ordered(fields), identity(*t), t->indexes);
}

// Refuses while an index or a relation uses the field, since the rebuild would make these again
// with a column that is gone.
void SchemaEditor::deleteField(Connection& c, const QString& table, const QString& field) {
    auto t = needTable(c, table);
    const FieldSchema* f = t->field(field);
    if (!f) throw DaoError::make(errItemNotFound, field);
    for (const IndexSchema& idx : t->indexes)
        for (const IndexFieldSchema& x : idx.fields)
            if (x.name.compare(f->name, Qt::CaseInsensitive) == 0) throw DaoError::make(errCannotDeleteIndexedField);
    // The name has to match on this table's own side: a field of the same name in the other table
    // of the relation does not stand in the way.
    for (const RelationSchema& r : allRelations(c)) {
        for (const auto& [k, fk] : r.fields)
            if ((r.table.compare(t->name, Qt::CaseInsensitive) == 0 && k.compare(f->name, Qt::CaseInsensitive) == 0) ||
                (r.foreignTable.compare(t->name, Qt::CaseInsensitive) == 0 &&
                 fk.compare(f->name, Qt::CaseInsensitive) == 0))
                throw DaoError::make(errCannotDeleteIndexedField);
    }
    QList<FieldSchema> fields;
    for (const FieldSchema& x : t->fields)
        if (x.name.compare(f->name, Qt::CaseInsensitive) != 0) fields << x;
    // A table must keep at least one field, so the last one cannot be deleted.
    if (fields.isEmpty()) throw DaoError::make(errNoFieldDefined);
    // The source map still lists the deleted field, but rebuild looks up just the names in fields,
    // so the column is left behind.
    rebuild(c, *t, fields, identity(*t), t->indexes);
}

// Changes name, size, position, default and the required and zero-length flags. Type and
// AutoNumber are fixed once the field exists. Whatever does change goes through a full rebuild.
void SchemaEditor::changeField(Connection& c, const QString& table, const QString& field, const FieldSchema& wanted) {
    auto t = needTable(c, table);
    const int at = t->fieldIndex(field);
    if (at < 0) throw DaoError::make(errItemNotFound, field);
    const FieldSchema& old = t->fields[at];
    FieldSchema changed = wanted;
    normalize(changed);
    if (changed.type != old.type || changed.autoIncrement() != old.autoIncrement())
        throw DaoError::make(errInvalidOperation);
    // The comparison minds case, so qty to Qty is a rename. The duplicate test below leaves such a
    // change out, as it would find the field itself.
    const bool renamedField = changed.name != old.name;
    if (renamedField && changed.name.compare(old.name, Qt::CaseInsensitive) != 0 && t->field(changed.name))
        throw DaoError::make(errFieldDefinedTwice, changed.name);
    QList<FieldSchema> fields = t->fields;
    fields[at] = changed;
    fields = SchemaSql::ordered(fields);
    bool sameOrder = true;
    for (int i = 0; i < fields.size(); ++i) sameOrder = sameOrder && fields[i].name == t->fields[i].name;
    // When nothing differs the table is not copied. The defaults are filled in by normalize, so a
    // text size of 0 compares as the default size here.
    if (!renamedField && sameOrder && changed.size == old.size && changed.required == old.required &&
        changed.allowZeroLength == old.allowZeroLength && changed.defaultValue == old.defaultValue)
        return;
    // For Qty renamed to Amount, sources maps AMOUNT to Qty, so that the data is read from the old
    // column, and renamed maps QTY to Amount, so that indexes and relations follow.
    QHash<QString, QString> sources = identity(*t);
    QHash<QString, QString> renamed;
    if (renamedField) {
        sources.remove(old.name.toUpper());
        sources.insert(changed.name.toUpper(), old.name);
        renamed.insert(old.name.toUpper(), changed.name);
    }
    rebuild(c, *t, fields, sources, t->indexes, renamed);
}

void SchemaEditor::createIndex(Connection& c, const QString& table, const IndexSchema& idx) {
    auto t = needTable(c, table);
    checkIndex(*t, idx);
    c.checkTableFree(t->name);
    c.beforeWrite();
    c.exec(SchemaSql::createIndex(t->name, idx));
    c.schemaChanged();
}

void SchemaEditor::dropIndex(Connection& c, const QString& table, const QString& name) {
    auto t = needTable(c, table);
    const IndexSchema* idx = t->index(name);
    if (!idx) throw DaoError::make(errItemNotFound, name);
    // SQLite refuses to drop an index that belongs to a constraint in the table's definition, so
    // this is turned down before a write begins.
    if (idx->sqliteName.startsWith(QLatin1String("sqlite_autoindex"))) throw DaoError::make(errInvalidOperation);
    c.checkTableFree(t->name);
    c.beforeWrite();
    c.exec(QStringLiteral("DROP INDEX %1").arg(q(idx->sqliteName)));
    c.schemaChanged();
}

// Leaves out relations whose tables are not both there; allRelations still returns them, and the
// name checks and clean-up go by that fuller list.
QList<RelationSchema> SchemaEditor::relations(Connection& c) {
    QList<RelationSchema> out;
    for (const RelationSchema& r : allRelations(c))
        if (c.table(r.table) && c.table(r.foreignTable)) out << r;
    return out;
}

// Checks names, fields, the unique key and then the existing data before anything is stored. The
// relation is a copy, so its names can be replaced by the spelling found in the tables.
void SchemaEditor::createRelation(Connection& c, RelationSchema r) {
    JetSql::checkedName(r.name);
    // Compared with all stored relations, because rows and triggers go by the relation's name and
    // a second one of that name would replace the first.
    for (const RelationSchema& other : allRelations(c))
        if (other.name.compare(r.name, Qt::CaseInsensitive) == 0) throw DaoError::make(errObjectExists, r.name);
    auto p = needTable(c, r.table);
    auto f = needTable(c, r.foreignTable);
    if (r.fields.isEmpty()) throw DaoError::make(errNoFieldDefined);
    r.table = p->name;
    r.foreignTable = f->name;
    QSet<QString> keys;
    for (auto& [k, fk] : r.fields) {
        const FieldSchema* kf = p->field(k);
        const FieldSchema* ff = f->field(fk);
        if (!kf) throw DaoError::make(errItemNotFound, k);
        if (!ff) throw DaoError::make(errItemNotFound, fk);
        k = kf->name;
        fk = ff->name;
        keys.insert(k.toUpper());
    }
    // The primary side needs a unique index on exactly its fields.
    bool unique = keys.size() == 1 && p->field(*keys.begin()) && p->field(*keys.begin())->autoIncrement();
    // Order does not matter: keys A, B fit a unique index on B, A. An index on A alone, or on A,
    // B, C, does not fit, because the size differs. A single AutoNumber key has passed already
    // without an index.
    for (const IndexSchema& idx : p->indexes) {
        if (!(idx.unique || idx.primary) || idx.fields.size() != keys.size()) continue;
        bool all = true;
        for (const IndexFieldSchema& x : idx.fields) all = all && keys.contains(x.name.toUpper());
        unique = unique || all;
    }
    if (!unique) throw DaoError::make(errNoUniqueIndex);
    c.beforeWrite();
    Connection::Savepoint sp(c);
    // Looks for one foreign row with all its fields set and no primary row. Triggers act on later
    // changes, so rows already in the table have to be tested here. As in the triggers, a Null in
    // one of the fields exempts the row.
    if (!(r.attributes & dbRelationDontEnforce)) {
        QStringList allSet, match;
        for (const auto& [k, fk] : r.fields) {
            allSet << QStringLiteral("F.%1 IS NOT NULL").arg(q(fk));
            match << QStringLiteral("P.%1 = F.%2").arg(q(k), q(fk));
        }
        if (exists(c, QStringLiteral("SELECT 1 FROM %1 AS F WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 AS P WHERE %4)")
                          .arg(q(f->name), allSet.join(QStringLiteral(" AND ")), q(p->name),
                               match.join(QStringLiteral(" AND ")))))
            throw DaoError::make(errRelatedRecordRequired, p->name);
    }
    writeRelationRows(c, r);
    createTriggers(c, r);
    sp.commit();
    c.schemaChanged();
}

void SchemaEditor::dropRelation(Connection& c, const QString& name) {
    // The search is needed for the error, since dropping triggers and deleting rows would both
    // pass silently for an unknown name.
    bool found = false;
    for (const RelationSchema& r : allRelations(c))
        if (r.name.compare(name, Qt::CaseInsensitive) == 0) found = true;
    if (!found) throw DaoError::make(errItemNotFound, name);
    c.beforeWrite();
    Connection::Savepoint sp(c);
    dropTriggers(c, name);
    deleteRelationRows(c, name);
    sp.commit();
    c.schemaChanged();
}

// Without replace the name must be unused. With replace a view is dropped and made again, and a
// name not in use yet is simply created; a table is refused.
void SchemaEditor::setView(Connection& c, const QString& name, const QString& jetSql, bool replace) {
    JetSql::checkedName(name);
    QString stored;
    const QString type = c.objectType(name, &stored);
    if (!replace && !type.isEmpty()) throw DaoError::make(errObjectExists, name);
    if (replace && type == QLatin1String("table")) throw DaoError::make(errInvalidOperation);
    c.beforeWrite();
    Connection::Savepoint sp(c);
    if (type == QLatin1String("view")) c.exec(QStringLiteral("DROP VIEW %1").arg(q(stored)));
    // A replaced view keeps its stored spelling. Both values go into one arg call, so a %1 inside
    // the query text is not taken for a placeholder. viewSql relies on this exact form of the
    // statement.
    c.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(q(stored.isEmpty() ? name : stored), JetSql::translate(jetSql)));
    sp.commit();
    c.schemaChanged();
}

void SchemaEditor::dropView(Connection& c, const QString& name) {
    QString stored;
    if (c.objectType(name, &stored) != QLatin1String("view")) throw DaoError::make(errItemNotFound, name);
    c.beforeWrite();
    c.exec(QStringLiteral("DROP VIEW %1").arg(q(stored)));
    c.schemaChanged();
}

// Returns the query in the translated form that setView stored, not the Jet text passed in. The
// stored statement CREATE VIEW "Open" AS SELECT 1 gives SELECT 1.
QString SchemaEditor::viewSql(Connection& c, const QString& name) {
    Connection::Statement s =
        c.prepare(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'view' AND name = ?1 COLLATE NOCASE"));
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    if (!s.step()) throw DaoError::make(errItemNotFound, name);
    const QString prefix = QStringLiteral("CREATE VIEW %1 AS ").arg(q(text(s, 0)));
    const QString sql = text(s, 1);
    // A view whose statement starts differently, such as one with an unquoted name, comes back as
    // the whole CREATE VIEW statement.
    return sql.startsWith(prefix) ? sql.mid(prefix.size()) : sql;
}

} // namespace dao::detail
