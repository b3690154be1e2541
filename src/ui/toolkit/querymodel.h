#pragma once
// A table model over one query of the engine layer that reads its rows as they are shown.
// Building it reads every row's key in one light read; the cells are read a page of rows at a
// time when a view asks for them, and only a bounded number of rows is kept. No statement
// stays open between reads.
//
// The keys are taken once per build, so a row keeps its record while other stations add or
// delete records: a record that has gone shows an empty row, one added since shows after the
// next build. Cells keep the raw values of their fields; a cell is formatted with its column's
// picture only when it is shown.
//
// A long list can show its first screen before every key is read: with setFirstRows, a build
// reads that many keys and the rest follow a slice at a time on the next turns of the event
// loop. A slice that finds that rows were added, changed or deleted since the first read (by
// this program or another station) reads the whole list again.
#include "compat/trebuc/variant.h"
#include "ui/toolkit/rowquery.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QVector>
#include <cstdint>

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at a time, and the most rows held.
    static constexpr int kPageRows = 64;
    static constexpr int kRowsKept = 1024;
    // Keys read by each later slice of a progressive build.
    static constexpr int kSliceRows = 2048;

    struct Column {
        QString title;
        QString format;
        int16_t alignment = 0; // the grid's codes: 0..8 (left/centre/right x top/centre/bottom), 9 general
        int field = -1;        // the query's column it shows; none (an empty cell) when outside the query
    };

    explicit QueryModel(QObject* parent = nullptr);

    // Replaces the columns; the rows stay.
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }

    // Reads the keys of the query's rows (rows go and come as rows: the columns keep their
    // widths in a view). The engine's errors reach the caller and leave no rows.
    void setQuery(const RowQuery& query);
    // Reads the same query again: a new filter or order, or records added since.
    void rebuild() { setQuery(m_query); }
    // No rows, and no query.
    void clear();
    const RowQuery& query() const { return m_query; }

    // Builds read first keys and leave the rest to later slices; 0 (the default): every key
    // at once.
    void setFirstRows(int first) { m_firstRows = first; }
    // True when no slice of keys is still to come.
    bool allKeysRead() const { return !m_slices.isActive(); }
    // Reads every key still to come now.
    void readAllKeys();

    // The key of a row, Null outside the rows; the row of a key, -1 when no row has it (or its
    // key is still to come).
    trebuc::Variant key(int row) const;
    int rowOfKey(const trebuc::Variant& key) const;
    // Drops a row (its record was deleted).
    void removeRowAt(int row);

    // A cell's raw value: Null for a record that has gone or a field outside the query.
    trebuc::Variant value(int row, int column) const;
    // The text a cell shows: its value under the column's format; "" for Null.
    QString text(int row, int column) const;
    // How many rows' values are held now.
    int rowsHeld() const { return int(m_held.size()); }

    static Qt::Alignment alignmentOf(int16_t code);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Held {
        QVector<trebuc::Variant> values; // the query's values; empty when the record has gone
        quint64 used = 0;
    };
    const QVector<trebuc::Variant>* rowValues(int row) const;
    void readPage(int row) const;
    void forget() const;
    void setKeys(QList<trebuc::Variant> keys);
    // Reads the query's first keys (all of them when first is 0).
    void build(const RowQuery& query, int first);
    void readSlice();

    QList<Column> m_columns;
    RowQuery m_query;
    QList<trebuc::Variant> m_keys;
    QString m_keySql; // the query's keys in its order
    QPair<qint64, qint64> m_mark; // the file's rows as the first keys were read
    int m_firstRows = 0;
    QTimer m_slices;
    mutable QHash<int, Held> m_held;
    mutable quint64 m_clock = 0;
};
