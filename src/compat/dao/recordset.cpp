/*
 * Forwards the calls of the public Recordset to the RecordsetCore behind it, which holds all the
 * state. Apart from Close, the methods defined here go through c(), which raises errObjectInvalid
 * for an empty handle and has the core check that it is open. Copies of a Recordset share one
 * core, so moving or closing one shows in the others, while Clone asks the core for a new one.
 */
#include "compat/dao/recordset.h"

#include "compat/dao/objects.h"
#include "compat/dao/recordsetcore.h"

namespace dao {

using detail::FieldNode;
using detail::RecordsetCore;
using trebuc::Variant;

namespace {

// Shares ownership of the core, so a field collection keeps it alive after the Recordset handles
// are gone.
class RecordsetFields : public detail::ListBackend<Field> {
public:
    explicit RecordsetFields(std::shared_ptr<RecordsetCore> rs) : m_rs(std::move(rs)) {}
    int count() const override { return static_cast<int>(m_rs->columns().size()); }
    // The node made here carries the core and a position, not a value.
    Field at(int i) const override {
        auto n = std::make_shared<FieldNode>();
        n->kind = FieldNode::InRecordset;
        n->rs = m_rs;
        n->pos = i;
        return Field(n);
    }
    int find(const QString& name) const override {
        // ordinal() raises for an unknown name, but here a miss is reported as -1.
        try {
            return m_rs->ordinal(name);
        } catch (const DaoError&) {
            return -1;
        }
    }

private:
    std::shared_ptr<RecordsetCore> m_rs;
};

} // namespace

RecordsetCore& Recordset::c() const {
    if (!d) throw DaoError::make(errObjectInvalid);
    d->checkOpen();
    return *d;
}

int16_t Recordset::Type() const { return c().type(); }
QString Recordset::Name() const { return c().name(); }
bool Recordset::Updatable() const { return c().updatable(); }
bool Recordset::Eof() const { return c().eof(); }
bool Recordset::Bof() const { return c().bof(); }
bool Recordset::NoMatch() const { return c().noMatch(); }
void Recordset::MoveFirst() { c().moveFirst(); }
void Recordset::MoveLast() { c().moveLast(); }
void Recordset::MoveNext() { c().moveNext(); }
void Recordset::MovePrevious() { c().movePrevious(); }

void Recordset::Move(int rows) {
    RecordsetCore& r = c();
    if (rows != 0) r.bookmark(); // a move counts from the current record
    // At most one of the loops runs: for Move(-2) the first ends at once, as 0 < -2 is false, and
    // the second steps back twice. Reaching EOF or BOF ends the move early.
    for (int i = 0; i < rows && !r.eof(); ++i) r.moveNext();
    for (int i = 0; i > rows && !r.bof(); --i) r.movePrevious();
}

int32_t Recordset::RecordCount() const { return c().recordCount(); }
qint64 Recordset::Bookmark() const { return c().bookmark(); }
void Recordset::setBookmark(qint64 bookmark) { c().setBookmark(bookmark); }
qint64 Recordset::LastModified() const { return c().lastModified(); }

Recordset Recordset::Clone() const {
    auto copy = c().clone();
    // The link to the database is weak: if the database is already gone, the clone is still
    // returned but is not tracked.
    if (auto db = d->database.lock()) db->track(copy);
    return Recordset(copy);
}

void Recordset::Requery() { c().requery(); }
QString Recordset::Index() const { return c().index(); }
void Recordset::setIndex(const QString& name) { c().setIndex(name); }
void Recordset::Seek(const QString& comparison, const trebuc::VariantList& keys) {
    c().seek(comparison, keys.constData(), static_cast<int>(keys.size()));
}
// A single key is passed as an array of one, so both forms of Seek reach the same search.
void Recordset::Seek(const QString& comparison, const Variant& key) { c().seek(comparison, &key, 1); }
void Recordset::AddNew() { c().addNew(); }
void Recordset::Edit() { c().edit(); }
qint64 Recordset::Update() { return c().update(); }
void Recordset::CancelUpdate() { c().cancelUpdate(); }
void Recordset::Delete() { c().deleteCurrent(); }
int16_t Recordset::EditMode() const { return c().editMode(); }

FieldCollection Recordset::Fields() const {
    // Called only for its checks, so an empty or closed recordset raises here and not later, when
    // a field is used.
    c();
    return FieldCollection(std::make_shared<RecordsetFields>(d));
}

Variant Recordset::Value(const QString& name) const {
    RecordsetCore& r = c();
    // The name is resolved first, so an unknown one raises errItemNotFound before the value is
    // read.
    return r.value(r.ordinal(name));
}
Variant Recordset::Value(int ordinal) const { return c().value(ordinal); }
void Recordset::setValue(const QString& name, const Variant& v) {
    RecordsetCore& r = c();
    r.setValue(r.ordinal(name), v);
}
void Recordset::setValue(int ordinal, const Variant& v) { c().setValue(ordinal, v); }

void Recordset::Close() {
    // Uses d directly because c() would raise: closing an empty handle does nothing, and a second
    // Close does not fail on the open check.
    if (d) d->close();
}

} // namespace dao
