#pragma once
// A stored query, kept in the database as a view. Its SQL is Jet's dialect (see JetSql);
// SQL() reads back the text as the engine keeps it (Jet's literals already turned into
// SQLite's). A QueryDef made with an empty name is not stored: it only carries its SQL to
// OpenRecordset.
#include "compat/dao/collection.h"
#include "compat/dao/recordset.h"

namespace dao {

namespace detail {
struct QueryDefNode;
}

class QueryDef {
public:
    QueryDef() = default;
    explicit QueryDef(std::shared_ptr<detail::QueryDefNode> node) : d(std::move(node)) {}
    bool isNothing() const { return !d; }

    QString Name() const;
    void setName(const QString& name);
    QString SQL() const;
    void setSQL(const QString& sql);
    Recordset OpenRecordset(int16_t type = dbOpenDynaset, const trebuc::VariantList& params = {}) const;

    const std::shared_ptr<detail::QueryDefNode>& node() const { return d; }

private:
    std::shared_ptr<detail::QueryDefNode> d;
};

using QueryDefCollection = Collection<QueryDef>;

} // namespace dao
