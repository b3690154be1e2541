#pragma once
// An index of a table definition. Its fields are set before it is appended, either as
// field objects (CreateField, Attributes dbDescending) or as DAO's text "+NAME;-OTHER".
// A primary index is unique and never ignores nulls; an index that ignores nulls holds no
// entry for a record whose indexed fields are all Null, so such a record is not seen by a
// table recordset ordered by it.
#include "compat/dao/collection.h"
#include "compat/dao/field.h"

namespace dao {

namespace detail {
struct IndexNode;
}

class Index {
public:
    Index() = default;
    explicit Index(std::shared_ptr<detail::IndexNode> node) : d(std::move(node)) {}
    bool isNothing() const { return !d; }

    QString Name() const;
    void setName(const QString& name);
    FieldCollection Fields() const;
    // "+A;-B": A ascending, then B descending (no sign is ascending).
    void setFields(const QString& list);
    Field CreateField(const QString& name = QString()) const;
    bool Primary() const;
    void setPrimary(bool on);
    bool Unique() const;
    void setUnique(bool on);
    bool IgnoreNulls() const;
    void setIgnoreNulls(bool on);
    bool Required() const;
    void setRequired(bool on);
    bool Foreign() const { return false; }

    const std::shared_ptr<detail::IndexNode>& node() const { return d; }

private:
    std::shared_ptr<detail::IndexNode> d;
};

using IndexCollection = Collection<Index>;

} // namespace dao
