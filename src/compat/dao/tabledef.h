#pragma once
// A table definition. One made with CreateTableDef collects fields and indexes until it is
// appended to TableDefs, which creates the table; one taken from TableDefs is the stored
// table, and appending or deleting its fields and indexes, or setting a field's
// properties or the table's Name, changes the stored design at once (the table is rebuilt
// where SQLite cannot change it in place). A table with an open recordset cannot be
// changed (3211).
#include "compat/dao/collection.h"
#include "compat/dao/field.h"
#include "compat/dao/index.h"
#include "compat/dao/recordset.h"

namespace dao {

namespace detail {
struct TableDefNode;
}

class TableDef {
public:
    TableDef() = default;
    explicit TableDef(std::shared_ptr<detail::TableDefNode> node) : d(std::move(node)) {}
    bool isNothing() const { return !d; }

    QString Name() const;
    void setName(const QString& name);
    FieldCollection Fields() const;
    IndexCollection Indexes() const;
    Field CreateField(const QString& name = QString(), int16_t type = dbText, int32_t size = 0) const;
    Index CreateIndex(const QString& name = QString()) const;
    Recordset OpenRecordset(int16_t type = dbOpenTable) const;
    int32_t RecordCount() const;

    const std::shared_ptr<detail::TableDefNode>& node() const { return d; }

private:
    std::shared_ptr<detail::TableDefNode> d;
};

using TableDefCollection = Collection<TableDef>;

} // namespace dao
