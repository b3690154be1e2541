#pragma once
// A recordset, as DAO had them.
//
// Table type (dbOpenTable, a stored table by name): always shows the table as it is now.
// Its order is the current Index (none: the order rows were added); Seek finds a record
// on that index with "=", ">=", ">" (searching forward from the start of the index) or
// "<=", "<" (backward from its end: the last record at or below the key) and sets NoMatch.
// A failed Seek leaves no current record, with EOF set. Keys compare as the index
// compares: texts with the Jet collation, so Seek(">=", "garc") finds "GARCIA".
//
// Dynaset (dbOpenDynaset, SQL with "?" parameters or the name of a stored query): the
// records the query selected when it was opened, read as they are needed; RecordCount is
// the number read so far (MoveLast reads them all). It can be edited when its columns all
// come from one table and its rows map one to one onto that table's rows. A snapshot
// (dbOpenSnapshot, dbOpenForwardOnly) is a dynaset that cannot be edited.
//
// Editing: AddNew or Edit, then set field values, then Update, which stores the record and
// returns its row id (the AutoNumber value when the table has one); LastModified is its
// bookmark. After an AddNew the current record is the one that was current before it.
// Moving, Seek or CancelUpdate drops a pending edit. A failed Update keeps the edit pending
// and stores nothing. A text longer than its field raises 3163 when it is set.
//
// Bookmarks are numbers valid within a recordset and its clones; a table-type recordset's
// bookmark and current record name one record for their whole life (a record deleted and
// another stored in its place is 3167, never the other one). Errors: 3021 with no
// current record, 3020 for Update without AddNew or Edit, 3167 on a deleted record, 3251
// for Seek or Index on a dynaset, 3027 for editing what cannot be edited.
#include "compat/dao/daoconstants.h"
#include "compat/dao/field.h"
#include "compat/trebuc/variant.h"

#include <memory>

namespace dao {

namespace detail {
class RecordsetCore;
}

class Recordset {
public:
    Recordset() = default;
    explicit Recordset(std::shared_ptr<detail::RecordsetCore> core) : d(std::move(core)) {}
    bool isNothing() const { return !d; }

    int16_t Type() const;
    QString Name() const;
    bool Updatable() const;

    bool Eof() const;
    bool Bof() const;
    bool NoMatch() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    int32_t RecordCount() const;

    qint64 Bookmark() const;
    void setBookmark(qint64 bookmark);
    qint64 LastModified() const;
    Recordset Clone() const;
    void Requery();

    // Table type only.
    QString Index() const;
    void setIndex(const QString& name);
    void Seek(const QString& comparison, const trebuc::VariantList& keys);
    void Seek(const QString& comparison, const trebuc::Variant& key);

    void AddNew();
    void Edit();
    qint64 Update();
    void CancelUpdate();
    void Delete();
    int16_t EditMode() const;

    FieldCollection Fields() const;
    Field Fields(const QString& name) const { return Fields().Item(name); }
    Field Fields(int ordinal) const { return Fields().Item(ordinal); }
    // Shorthands for Fields(x).Value and Fields(x).Value = v.
    trebuc::Variant Value(const QString& name) const;
    trebuc::Variant Value(int ordinal) const;
    void setValue(const QString& name, const trebuc::Variant& v);
    void setValue(int ordinal, const trebuc::Variant& v);

    void Close();

    const std::shared_ptr<detail::RecordsetCore>& core() const { return d; }

private:
    detail::RecordsetCore& c() const;
    std::shared_ptr<detail::RecordsetCore> d;
};

} // namespace dao
