/*
 * Keeps background pictures in step with the rows of the underlying QueryModel and paints cells
 * from them. A row uses its own entry in a hash keyed by row number, or else the shared picture;
 * data() gives the result out under PictureRole, and the delegate reads it back through the index.
 * Because the keys are row numbers, the hash is adjusted before the base class changes the rows.
 */
#include "ui/toolkit/gridmodel.h"

#include <QPainter>

GridModel::GridModel(QObject* parent) : QueryModel(parent) {}

void GridModel::setQuery(const RowQuery& query) {
    m_picture = QImage();
    m_rowPictures.clear();
    QueryModel::setQuery(query);
}

void GridModel::clear() {
    m_picture = QImage();
    m_rowPictures.clear();
    QueryModel::clear();
}

void GridModel::removeRowAt(int row) {
    if (row < 0 || row >= rowCount()) return;
    QHash<int, QImage> moved;
    // Entries below the removed row keep their key and later ones move up by one: with pictures on
    // rows 2, 5 and 7, removing 5 leaves them on 2 and 6.
    for (auto it = m_rowPictures.cbegin(); it != m_rowPictures.cend(); ++it)
        if (it.key() != row) moved.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    m_rowPictures = std::move(moved);
    QueryModel::removeRowAt(row);
}

void GridModel::setRowPicture(int row, const QImage& picture) {
    if (row < 0 || row >= rowCount()) return;
    // A null picture stored here still hides the shared one, so the row gets the plain base
    // colour.
    m_rowPictures.insert(row, picture);
    if (columnCount() > 0) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {PictureRole});
}

void GridModel::setAllPictures(const QImage& picture) {
    m_picture = picture;
    // Rows painted otherwise lose their own picture, so setRowPicture has to come after this call.
    m_rowPictures.clear();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {PictureRole});
}

QImage GridModel::rowPicture(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return m_rowPictures.value(row, m_picture);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (role == PictureRole) return index.isValid() ? QVariant(rowPicture(index.row())) : QVariant();
    return QueryModel::data(index, role);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    const QImage picture = index.data(GridModel::PictureRole).value<QImage>();
    if (picture.isNull()) {
        painter->fillRect(cell, option.palette.base());
    } else {
        // every cell shows the row's picture from its own left edge
        painter->fillRect(cell, option.palette.base());
        // Drawn unscaled: where the picture is smaller than the cell, the base colour filled above
        // stays visible.
        painter->drawImage(cell.topLeft(), picture, QRect(0, 0, cell.width(), cell.height()));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        // The clip keeps long text out of the neighbouring cells; restore() lifts it again.
        painter->setClipRect(cell);
        painter->drawText(cell.adjusted(2, 0, -2, 0), int(alignment) | Qt::TextSingleLine, text);
    }
    painter->restore();
}
