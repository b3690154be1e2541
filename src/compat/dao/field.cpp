/*
 * Reads and changes the properties of a field that may stand alone or belong to a table, an index,
 * a relation or a recordset. Schema properties are fetched through read(), which builds a
 * FieldSchema from wherever the node's kind says the field lives, and set through modify(), which
 * edits such a schema and writes it back to the same place. The foreign name, the value and the
 * source names bypass both and test the kind themselves. Field objects sharing a node share its
 * state, so a rename made through one shows in the others.
 */
#include "compat/dao/field.h"

#include "compat/dao/objects.h"
#include "compat/dao/recordsetcore.h"

namespace dao {

using detail::FieldNode;
using detail::FieldSchema;
using trebuc::Variant;

namespace {

FieldNode& nodeOf(const std::shared_ptr<FieldNode>& d) {
    if (!d) throw DaoError::make(errObjectInvalid);
    return *d;
}

// Returns a copy, so a caller's edits reach the owner only when modify() writes them back.
FieldSchema read(const FieldNode& n) {
    switch (n.kind) {
    case FieldNode::Detached: return n.def;
    case FieldNode::InTable: {
        const auto s = n.table->schema();
        // The lookup is by name on every read; a node whose name is no longer in the table raises
        // errItemNotFound.
        const FieldSchema* f = s->field(n.name);
        if (!f) throw DaoError::make(errItemNotFound, n.name);
        return *f;
    }
    case FieldNode::InIndex: {
        const auto idx = n.index->schema();
        // The node holds only a position, and the index's list can have become shorter since the
        // node was made.
        if (n.pos >= idx.fields.size()) throw DaoError::make(errObjectInvalid);
        FieldSchema f;
        f.name = idx.fields[n.pos].name;
        f.attributes = idx.fields[n.pos].descending ? dbDescending : 0;
        f.ordinal = n.pos;
        return f;
    }
    case FieldNode::InRelation: {
        FieldSchema f;
        // value() yields a blank pair for a position past the end, so the name is then empty and
        // nothing is raised.
        f.name = n.relation->def.fields.value(n.pos).first;
        f.ordinal = n.pos;
        return f;
    }
    case FieldNode::InRecordset: {
        const detail::Column& c = n.rs->columns().at(n.pos);
        FieldSchema f;
        f.name = c.name;
        f.type = c.type;
        f.size = c.size;
        f.required = c.required;
        f.allowZeroLength = c.allowZeroLength;
        f.defaultValue = c.defaultValue;
        f.attributes = c.attributes;
        f.ordinal = n.pos;
        return f;
    }
    }
    return n.def;
}

// Applies fn to the field where it lives. Except for a detached field, fn works on a copy, so an
// error raised before the write-back leaves the owner as it was.
template <typename Fn>
void modify(FieldNode& n, Fn fn) {
    switch (n.kind) {
    case FieldNode::Detached: fn(n.def); return;
    case FieldNode::InTable: {
        if (!n.table->stored) {
            const int i = n.table->pending.fieldIndex(n.name);
            if (i < 0) throw DaoError::make(errItemNotFound, n.name);
            FieldSchema f = n.table->pending.fields[i];
            fn(f);
            // A change of case alone skips the duplicate test: "Code" may become "CODE", but not
            // the name of another pending field.
            if (f.name.compare(n.name, Qt::CaseInsensitive) != 0 && n.table->pending.field(f.name))
                throw DaoError::make(errFieldDefinedTwice, f.name);
            n.table->pending.fields[i] = f;
            // The node finds its field by name, so it must follow the rename; with the old name
            // the next read would raise errItemNotFound.
            n.name = f.name;
            return;
        }
        FieldSchema f = read(n);
        fn(f);
        // The old name is passed beside the schema because f.name may already be the new one. The
        // node takes the new name only after the call returns, so an error leaves it on the old
        // one.
        detail::SchemaEditor::changeField(n.table->conn(), n.table->name, n.name, f);
        n.name = f.name;
        return;
    }
    case FieldNode::InIndex: {
        if (!n.index->editable()) throw DaoError::make(errInvalidOperation);
        FieldSchema f = read(n);
        fn(f);
        // Only the name and the direction are written back to an index field.
        n.index->def.fields[n.pos] = detail::IndexFieldSchema{f.name, (f.attributes & dbDescending) != 0};
        return;
    }
    case FieldNode::InRelation: {
        if (n.relation->stored) throw DaoError::make(errInvalidOperation);
        FieldSchema f = read(n);
        fn(f);
        n.relation->def.fields[n.pos].first = f.name;
        return;
    }
    case FieldNode::InRecordset: throw DaoError::make(errInvalidOperation);
    }
}

} // namespace

QString Field::Name() const { return read(nodeOf(d)).name; }
void Field::setName(const QString& name) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.name = name; });
}
int16_t Field::Type() const { return read(nodeOf(d)).type; }
void Field::setType(int16_t type) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.type = type; });
}
int32_t Field::Size() const {
    const FieldSchema f = read(nodeOf(d));
    // A dbText field reports its declared size even when that is 0; for another type 0 means "not
    // given" and the type's fixed size is returned.
    return f.type == dbText ? f.size : (f.size ? f.size : detail::SchemaSql::fixedSize(f.type));
}
void Field::setSize(int32_t size) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.size = size; });
}
bool Field::Required() const { return read(nodeOf(d)).required; }
void Field::setRequired(bool on) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.required = on; });
}
bool Field::AllowZeroLength() const { return read(nodeOf(d)).allowZeroLength; }
void Field::setAllowZeroLength(bool on) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.allowZeroLength = on; });
}
Variant Field::DefaultValue() const { return read(nodeOf(d)).defaultValue; }
void Field::setDefaultValue(const Variant& v) {
    // Null is stored as a default-constructed Variant, so setting Null clears the default.
    modify(nodeOf(d), [&](FieldSchema& f) { f.defaultValue = v.isNull() ? Variant() : v; });
}
int32_t Field::OrdinalPosition() const { return read(nodeOf(d)).ordinal; }
void Field::setOrdinalPosition(int32_t position) {
    modify(nodeOf(d), [&](FieldSchema& f) { f.ordinal = position; });
}
int32_t Field::Attributes() const { return read(nodeOf(d)).attributes; }
void Field::setAttributes(int32_t attributes) {
    // Both bits are cleared first so that they can be switched off as well as on; other bits in
    // the argument are ignored without an error.
    modify(nodeOf(d), [&](FieldSchema& f) {
        // Only the automatic increment (and an index field's direction) can be chosen.
        f.attributes = (f.attributes & ~(dbAutoIncrField | dbDescending)) | (attributes & (dbAutoIncrField | dbDescending));
    });
}

QString Field::ForeignName() const {
    const FieldNode& n = nodeOf(d);
    if (n.kind == FieldNode::Detached) return n.foreignName;
    if (n.kind == FieldNode::InRelation) return n.relation->def.fields.value(n.pos).second;
    return QString();
}

// The foreign name can change while the field is detached or its relation is not yet stored; after
// that, and for other kinds, it raises errInvalidOperation.
void Field::setForeignName(const QString& name) {
    FieldNode& n = nodeOf(d);
    if (n.kind == FieldNode::Detached) n.foreignName = name;
    else if (n.kind == FieldNode::InRelation && !n.relation->stored) n.relation->def.fields[n.pos].second = name;
    else throw DaoError::make(errInvalidOperation);
}

Variant Field::Value() const {
    const FieldNode& n = nodeOf(d);
    if (n.kind != FieldNode::InRecordset) throw DaoError::make(errInvalidOperation);
    return n.rs->value(n.pos);
}

void Field::setValue(const Variant& v) {
    FieldNode& n = nodeOf(d);
    if (n.kind != FieldNode::InRecordset) throw DaoError::make(errInvalidOperation);
    n.rs->setValue(n.pos, v);
}

// A table's field names its own table as the source; detached, index and relation fields give an
// empty string.
QString Field::SourceTable() const {
    const FieldNode& n = nodeOf(d);
    if (n.kind == FieldNode::InRecordset) return n.rs->columns().at(n.pos).sourceTable;
    if (n.kind == FieldNode::InTable) return n.table->name;
    return QString();
}

QString Field::SourceField() const {
    const FieldNode& n = nodeOf(d);
    if (n.kind == FieldNode::InRecordset) return n.rs->columns().at(n.pos).sourceField;
    if (n.kind == FieldNode::InTable) return n.name;
    return QString();
}

} // namespace dao
