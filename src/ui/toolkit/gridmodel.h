#pragma once
// The rows of a grid browser as a table model: per column a header text, a format picture
// and an alignment code; per row the raw values of its cells (formatted only when shown, so
// long lists cost no formatting up front) and the picture its background is painted from.
// GridDelegate paints a cell as the picture of its row with the cell's text over it.
#include "compat/trebuc/variant.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QStyledItemDelegate>
#include <cstdint>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The picture of a row's background (a QImage).
    static constexpr int PictureRole = Qt::UserRole + 1;

    struct Column {
        QString title;
        QString format;
        int16_t alignment = 0; // the grid's codes: 0..8 (left/centre/right x top/centre/bottom), 9 general
    };
    struct Row {
        QList<trebuc::Variant> values; // one per column
        QImage picture;
    };

    explicit GridModel(QObject* parent = nullptr);

    // Replaces the columns; the rows keep their values (a column beyond a row's values is empty).
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }
    // Replaces every row; the columns keep their widths in the view.
    void setRows(QList<Row> rows);
    void removeRowAt(int row);

    void setRowPicture(int row, const QImage& picture);
    void setAllPictures(const QImage& picture);
    QImage rowPicture(int row) const;

    // The text a cell shows: its value under the column's format; "" for Null.
    QString text(int row, int column) const;
    trebuc::Variant value(int row, int column) const;

    static Qt::Alignment alignmentOf(int16_t code);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<Column> m_columns;
    QList<Row> m_rows;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
