#pragma once
// A relation between a primary table and a foreign table, one or more field pairs. The
// engine enforces it (a foreign value needs its primary record: 3201; a primary record
// with related records cannot be deleted or have its key changed: 3200) unless the
// attributes hold dbRelationDontEnforce; dbRelationUpdateCascade and
// dbRelationDeleteCascade carry key changes and deletions over to the foreign records.
#include "compat/dao/collection.h"
#include "compat/dao/field.h"

namespace dao {

namespace detail {
struct RelationNode;
}

class Relation {
public:
    Relation() = default;
    explicit Relation(std::shared_ptr<detail::RelationNode> node) : d(std::move(node)) {}
    bool isNothing() const { return !d; }

    QString Name() const;
    void setName(const QString& name);
    QString Table() const;
    void setTable(const QString& name);
    QString ForeignTable() const;
    void setForeignTable(const QString& name);
    int32_t Attributes() const;
    void setAttributes(int32_t attributes);
    FieldCollection Fields() const;
    Field CreateField(const QString& name = QString()) const;

    const std::shared_ptr<detail::RelationNode>& node() const { return d; }

private:
    std::shared_ptr<detail::RelationNode> d;
};

using RelationCollection = Collection<Relation>;

} // namespace dao
