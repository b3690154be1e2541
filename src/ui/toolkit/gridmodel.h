#pragma once
// The rows of a grid browser: a QueryModel whose rows also carry the picture their background
// is painted from (one picture for every row, and the few rows painted otherwise).
// GridDelegate paints a cell as the picture of its row with the cell's text over it.
#include "ui/toolkit/querymodel.h"

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

class GridModel : public QueryModel {
    Q_OBJECT
public:
    // The picture of a row's background (a QImage).
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit GridModel(QObject* parent = nullptr);

    void setQuery(const RowQuery& query);
    void clear();
    void removeRowAt(int row);

    void setRowPicture(int row, const QImage& picture);
    void setAllPictures(const QImage& picture);
    QImage rowPicture(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QImage m_picture;
    QHash<int, QImage> m_rowPictures;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
