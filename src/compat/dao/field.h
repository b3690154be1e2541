#pragma once
// A field: of a table definition (name, type, size, required, zero-length rule, default,
// ordinal position, attributes), of an index (name, dbDescending), of a relation (name and
// the foreign name) or of a recordset (its Value). A field made with CreateField lives on
// its own until it is appended; after that the same object speaks for the stored field.
// Setting a property of a field of a stored table changes the table's design at once.
#include "compat/dao/collection.h"
#include "compat/dao/daoconstants.h"
#include "compat/trebuc/variant.h"

#include <memory>

namespace dao {

namespace detail {
struct FieldNode;
}

class Field {
public:
    Field() = default;
    explicit Field(std::shared_ptr<detail::FieldNode> node) : d(std::move(node)) {}
    bool isNothing() const { return !d; }

    QString Name() const;
    void setName(const QString& name);
    int16_t Type() const;
    void setType(int16_t type);
    int32_t Size() const;
    void setSize(int32_t size);
    bool Required() const;
    void setRequired(bool on);
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool on);
    trebuc::Variant DefaultValue() const;
    void setDefaultValue(const trebuc::Variant& v);
    int32_t OrdinalPosition() const;
    void setOrdinalPosition(int32_t position);
    int32_t Attributes() const;
    void setAttributes(int32_t attributes);

    // Relation fields: the matching field of the foreign table.
    QString ForeignName() const;
    void setForeignName(const QString& name);

    // Recordset fields: the value of the current record (or of the record being edited).
    trebuc::Variant Value() const;
    void setValue(const trebuc::Variant& v);
    // Recordset fields: the table and field the column comes from ("" for a computed one).
    QString SourceTable() const;
    QString SourceField() const;

    const std::shared_ptr<detail::FieldNode>& node() const { return d; }

private:
    std::shared_ptr<detail::FieldNode> d;
};

using FieldCollection = Collection<Field>;

} // namespace dao
