/*
 * Gives a Relation its property access and its field collection over one shared RelationNode.
 * Getters go through nodeOf, setters through editable, which also refuses a node already marked
 * stored. Fields() hands out a collection backed by the same node, so an append or removal there
 * changes the relation's own definition. A new field starts detached in CreateField and joins the
 * relation when it is appended.
 */
#include "compat/dao/relation.h"

#include "compat/dao/objects.h"

namespace dao {

using detail::FieldNode;
using detail::RelationNode;

namespace {

RelationNode& nodeOf(const std::shared_ptr<RelationNode>& d) {
    if (!d) throw DaoError::make(errObjectInvalid);
    return *d;
}

// Once stored is set the definition is frozen: setters throw errInvalidOperation, while the
// getters go on working through nodeOf.
RelationNode& editable(const std::shared_ptr<RelationNode>& d) {
    RelationNode& n = nodeOf(d);
    if (n.stored) throw DaoError::make(errInvalidOperation);
    return n;
}

class RelationFields : public detail::ListBackend<Field> {
public:
    explicit RelationFields(std::shared_ptr<RelationNode> r) : m_r(std::move(r)) {}
    int count() const override { return static_cast<int>(m_r->def.fields.size()); }
    // Each call makes a new node that holds the relation and a position, not a copy of the field
    // pair.
    Field at(int i) const override {
        auto n = std::make_shared<FieldNode>();
        n->kind = FieldNode::InRelation;
        n->relation = m_r;
        n->pos = i;
        return Field(n);
    }
    int find(const QString& name) const override {
        for (int i = 0; i < m_r->def.fields.size(); ++i)
            if (m_r->def.fields[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    void append(const Field& f) override {
        // A field can be appended once: appending changes its kind from Detached, so a second
        // append of the same Field ends here.
        if (m_r->stored || !f.node() || f.node()->kind != FieldNode::Detached) throw DaoError::make(errInvalidOperation);
        FieldNode& n = *f.node();
        if (find(n.def.name) >= 0) throw DaoError::make(errFieldDefinedTwice, n.def.name);
        m_r->def.fields << qMakePair(n.def.name, n.foreignName);
        // The caller's own node is switched over in place, so the Field it still holds now stands
        // for the new last pair.
        n.kind = FieldNode::InRelation;
        n.relation = m_r;
        n.pos = static_cast<int>(m_r->def.fields.size()) - 1;
    }
    void remove(const QString& name) override {
        if (m_r->stored) throw DaoError::make(errInvalidOperation);
        const int i = find(name);
        if (i < 0) throw DaoError::make(errItemNotFound, name);
        m_r->def.fields.removeAt(i);
    }

private:
    std::shared_ptr<RelationNode> m_r;
};

} // namespace

QString Relation::Name() const { return nodeOf(d).def.name; }
void Relation::setName(const QString& name) { editable(d).def.name = name; }
QString Relation::Table() const { return nodeOf(d).def.table; }
void Relation::setTable(const QString& name) { editable(d).def.table = name; }
QString Relation::ForeignTable() const { return nodeOf(d).def.foreignTable; }
void Relation::setForeignTable(const QString& name) { editable(d).def.foreignTable = name; }
int32_t Relation::Attributes() const { return nodeOf(d).def.attributes; }
void Relation::setAttributes(int32_t attributes) { editable(d).def.attributes = attributes; }
FieldCollection Relation::Fields() const { return FieldCollection(std::make_shared<RelationFields>(d)); }

Field Relation::CreateField(const QString& name) const {
    auto n = std::make_shared<FieldNode>();
    n->def.name = name;
    n->def.type = 0;
    return Field(n);
}

} // namespace dao
