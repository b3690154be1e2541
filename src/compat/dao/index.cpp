/*
 * Implements an index's properties and its list of fields. Reads of the flags and fields go
 * through IndexNode::schema(), which uses the node's own definition until the index has a table
 * and the table's schema after that. Setters go through editable() and write to the node's
 * definition, so they are refused once the node no longer allows edits. IndexFields presents the
 * fields as a collection and turns a detached field into one bound to this index when it is
 * appended.
 */
#include "compat/dao/index.h"

#include "compat/dao/objects.h"

namespace dao {

using detail::FieldNode;
using detail::IndexNode;

// With a table set, def serves only for its name, the key to the table's current schema; an index
// missing there raises errItemNotFound.
detail::IndexSchema IndexNode::schema() const {
    if (!table) return def;
    const auto t = table->schema();
    const detail::IndexSchema* idx = t->index(def.name);
    if (!idx) throw DaoError::make(errItemNotFound, def.name);
    return *idx;
}

namespace {

IndexNode& nodeOf(const std::shared_ptr<IndexNode>& d) {
    if (!d) throw DaoError::make(errObjectInvalid);
    return *d;
}

IndexNode& editable(const std::shared_ptr<IndexNode>& d) {
    IndexNode& n = nodeOf(d);
    if (!n.editable()) throw DaoError::make(errInvalidOperation);
    return n;
}

class IndexFields : public detail::ListBackend<Field> {
public:
    explicit IndexFields(std::shared_ptr<IndexNode> i) : m_i(std::move(i)) {}
    int count() const override { return static_cast<int>(m_i->schema().fields.size()); }
    // Makes a new node on each call that refers to the field by position and holds no copy, so
    // reads and edits through it go to the index itself.
    Field at(int i) const override {
        auto n = std::make_shared<FieldNode>();
        n->kind = FieldNode::InIndex;
        n->index = m_i;
        n->pos = i;
        return Field(n);
    }
    int find(const QString& name) const override {
        const auto fields = m_i->schema().fields;
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    void append(const Field& f) override {
        // The null test must come before the kind test, which dereferences the node. Requiring
        // Detached keeps a field that already belongs to an owner from being taken over by this
        // index.
        if (!m_i->editable() || !f.node() || f.node()->kind != FieldNode::Detached)
            throw DaoError::make(errInvalidOperation);
        if (find(f.node()->def.name) >= 0) throw DaoError::make(errFieldDefinedTwice, f.node()->def.name);
        FieldNode& n = *f.node();
        m_i->def.fields << detail::IndexFieldSchema{n.def.name, (n.def.attributes & dbDescending) != 0};
        // Rebinds the caller's own node, so the Field object that was appended now speaks for the
        // index's entry. The position is the last one, as the entry has just been added at the
        // end.
        n.kind = FieldNode::InIndex;
        n.index = m_i;
        n.pos = static_cast<int>(m_i->def.fields.size()) - 1;
    }
    void remove(const QString& name) override {
        if (!m_i->editable()) throw DaoError::make(errInvalidOperation);
        const int i = find(name);
        if (i < 0) throw DaoError::make(errItemNotFound, name);
        m_i->def.fields.removeAt(i);
    }

private:
    std::shared_ptr<IndexNode> m_i;
};

} // namespace

QString Index::Name() const { return nodeOf(d).def.name; }
void Index::setName(const QString& name) { editable(d).def.name = name; }
FieldCollection Index::Fields() const { return FieldCollection(std::make_shared<IndexFields>(d)); }

void Index::setFields(const QString& list) {
    IndexNode& n = editable(d);
    // The list is built apart and assigned at the end, so a bad part leaves the old fields in
    // place. "+A; -B" gives A ascending and B descending; "A;;B" skips the gap, while a lone "-"
    // or a blank part raises errInvalidArgument. An empty text clears the fields.
    QList<detail::IndexFieldSchema> fields;
    for (QString part : list.split(';', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        if (part.startsWith('+') || part.startsWith('-')) {
            desc = part.startsWith('-');
            part = part.mid(1).trimmed();
        }
        if (part.isEmpty()) throw DaoError::make(errInvalidArgument);
        fields << detail::IndexFieldSchema{part, desc};
    }
    n.def.fields = fields;
}

// The new field is tied to no index yet; it joins one when it is appended to Fields().
Field Index::CreateField(const QString& name) const {
    auto n = std::make_shared<FieldNode>();
    n->def.name = name;
    n->def.type = 0;
    return Field(n);
}

bool Index::Primary() const { return nodeOf(d).schema().primary; }
void Index::setPrimary(bool on) { editable(d).def.primary = on; }
// What a primary index implies is worked out on reading and never stored. Before the index has a
// table, setting IgnoreNulls and then Primary makes IgnoreNulls() false, and clearing Primary
// makes it true again.
bool Index::Unique() const {
    const auto s = nodeOf(d).schema();
    return s.unique || s.primary;
}
void Index::setUnique(bool on) { editable(d).def.unique = on; }
bool Index::IgnoreNulls() const {
    const auto s = nodeOf(d).schema();
    return s.ignoreNulls && !s.primary;
}
void Index::setIgnoreNulls(bool on) { editable(d).def.ignoreNulls = on; }
bool Index::Required() const {
    const auto s = nodeOf(d).schema();
    return s.required || s.primary;
}
void Index::setRequired(bool on) { editable(d).def.required = on; }

} // namespace dao
