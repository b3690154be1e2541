/*
 * Lets a table design be read and edited through the same field and index lists, whether it is
 * still being put together or already exists in the database. The stored flag of the shared
 * TableDefNode decides the path: a new design changes its pending schema in memory, a stored one
 * goes through SchemaEditor on the node's connection. The lists and the fields and indexes they
 * hand out hold the same node, so they see each other's changes.
 */
#include "compat/dao/tabledef.h"

#include "compat/dao/database.h"
#include "compat/dao/jetsql.h"
#include "compat/dao/objects.h"
#include "compat/dao/recordsetcore.h"

#include <sqlite3.h>

namespace dao {

using detail::FieldNode;
using detail::FieldSchema;
using detail::IndexNode;
using detail::TableDefNode;

// A pending design is returned as a copy, so changing it means going to pending itself. A stored
// one is looked up by name on each call, which is why the node's name must follow a rename.
std::shared_ptr<const detail::TableSchema> TableDefNode::schema() const {
    if (!stored) return std::make_shared<detail::TableSchema>(pending);
    auto t = conn().table(name);
    if (!t) throw DaoError::make(errNoSuchTable, name);
    return t;
}

namespace {

// Turns the use of an empty handle into a DAO error instead of a null dereference.
TableDefNode& nodeOf(const std::shared_ptr<TableDefNode>& d) {
    if (!d) throw DaoError::make(errObjectInvalid);
    return *d;
}

class TableFields : public detail::ListBackend<Field> {
public:
    explicit TableFields(std::shared_ptr<TableDefNode> t) : m_t(std::move(t)) {}
    int count() const override { return static_cast<int>(m_t->schema()->fields.size()); }
    // The field carries the table and its own name, not a copy of its definition.
    Field at(int i) const override {
        auto n = std::make_shared<FieldNode>();
        n->kind = FieldNode::InTable;
        n->table = m_t;
        n->name = m_t->schema()->fields.at(i).name;
        return Field(n);
    }
    int find(const QString& name) const override { return m_t->schema()->fieldIndex(name); }
    void append(const Field& f) override {
        if (!f.node() || f.node()->kind != FieldNode::Detached) throw DaoError::make(errInvalidOperation);
        FieldNode& n = *f.node();
        // Work is done on a copy, so a refused append leaves the caller's field detached and
        // unchanged.
        FieldSchema def = n.def;
        if (!m_t->stored) {
            // Normalizing may alter the definition, so the duplicate check and the stored name
            // both use the result.
            detail::SchemaEditor::normalize(def);
            if (m_t->pending.field(def.name)) throw DaoError::make(errFieldDefinedTwice, def.name);
            m_t->pending.fields << def;
        } else {
            detail::SchemaEditor::addField(m_t->conn(), m_t->name, def);
        }
        // Once appended, the field refers to the table by name, just like one handed out by at(),
        // and a second append is refused.
        n.kind = FieldNode::InTable;
        n.table = m_t;
        n.name = def.name;
    }
    void remove(const QString& name) override {
        if (!m_t->stored) {
            const int i = m_t->pending.fieldIndex(name);
            if (i < 0) throw DaoError::make(errItemNotFound, name);
            m_t->pending.fields.removeAt(i);
            return;
        }
        detail::SchemaEditor::deleteField(m_t->conn(), m_t->name, name);
    }

private:
    std::shared_ptr<TableDefNode> m_t;
};

class TableIndexes : public detail::ListBackend<Index> {
public:
    explicit TableIndexes(std::shared_ptr<TableDefNode> t) : m_t(std::move(t)) {}
    int count() const override { return static_cast<int>(m_t->schema()->indexes.size()); }
    Index at(int i) const override {
        auto n = std::make_shared<IndexNode>();
        n->def.name = m_t->schema()->indexes.at(i).name;
        n->table = m_t;
        return Index(n);
    }
    int find(const QString& name) const override { return m_t->schema()->indexIndex(name); }
    void append(const Index& idx) override {
        if (!idx.node() || !idx.node()->editable()) throw DaoError::make(errInvalidOperation);
        IndexNode& n = *idx.node();
        detail::IndexSchema def = n.def;
        // A primary key implies these three settings whatever the caller chose. They are set on
        // the copy, so the caller's own definition keeps its flags.
        if (def.primary) {
            def.unique = true;
            def.ignoreNulls = false;
            def.required = true;
        }
        if (!m_t->stored) {
            JetSql::checkedName(def.name);
            if (m_t->pending.index(def.name)) throw DaoError::make(errIndexExists, def.name);
            if (def.fields.isEmpty()) throw DaoError::make(errNoFieldDefined);
            // A table can have one primary key, so a second one is refused before it joins the
            // pending list.
            if (def.primary)
                for (const auto& other : m_t->pending.indexes)
                    if (other.primary) throw DaoError::make(errPrimaryKeyExists);
            m_t->pending.indexes << def;
        } else {
            detail::SchemaEditor::createIndex(m_t->conn(), m_t->name, def);
        }
        n.table = m_t;
    }
    void remove(const QString& name) override {
        if (!m_t->stored) {
            const int i = m_t->pending.indexIndex(name);
            if (i < 0) throw DaoError::make(errItemNotFound, name);
            m_t->pending.indexes.removeAt(i);
            return;
        }
        detail::SchemaEditor::dropIndex(m_t->conn(), m_t->name, name);
    }

private:
    std::shared_ptr<TableDefNode> m_t;
};

} // namespace

QString TableDef::Name() const { return nodeOf(d).name; }

void TableDef::setName(const QString& name) {
    TableDefNode& n = nodeOf(d);
    if (!n.stored) {
        JetSql::checkedName(name);
        n.name = name;
        // Both names must change together: schema() hands out pending, while the node's name is
        // what Name() returns.
        n.pending.name = name;
        return;
    }
    detail::SchemaEditor::renameTable(n.conn(), n.name, name);
    // Taken over only after the rename has succeeded; if it throws, the node still names the
    // existing table and schema() keeps finding it.
    n.name = name;
}

FieldCollection TableDef::Fields() const { return FieldCollection(std::make_shared<TableFields>(d)); }
IndexCollection TableDef::Indexes() const { return IndexCollection(std::make_shared<TableIndexes>(d)); }

// The field is only described here; the table does not change until the field is appended to
// Fields. CreateIndex works the same way.
Field TableDef::CreateField(const QString& name, int16_t type, int32_t size) const {
    auto n = std::make_shared<FieldNode>();
    n->def.name = name;
    n->def.type = type;
    n->def.size = size;
    return Field(n);
}

Index TableDef::CreateIndex(const QString& name) const {
    auto n = std::make_shared<IndexNode>();
    n->def.name = name;
    return Index(n);
}

Recordset TableDef::OpenRecordset(int16_t type) const {
    TableDefNode& n = nodeOf(d);
    if (!n.stored) throw DaoError::make(errInvalidOperation);
    Database db(n.db);
    // The default type is replaced by a table recordset before the call; other types pass through
    // as given.
    return db.OpenRecordset(n.name, type == dbOpenDefault ? int16_t(dbOpenTable) : type);
}

int32_t TableDef::RecordCount() const {
    TableDefNode& n = nodeOf(d);
    if (!n.stored) return 0;
    detail::Connection& c = n.conn();
    // Looking the schema up first gives a clear errNoSuchTable if the table has gone, instead of a
    // failed statement.
    auto t = n.schema();
    detail::Connection::Statement s =
        c.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString(t->name).replace('"', QStringLiteral("\"\""))));
    s.step();
    return static_cast<int32_t>(sqlite3_column_int64(s, 0));
}

} // namespace dao
