#include "ui/toolkit/gridmodel.h"

#include "compat/trebuc/vbformat.h"

#include <QPainter>

using trebuc::Variant;

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(const QList<Column>& columns) {
    if (columns.size() == m_columns.size()) {
        m_columns = columns;
        if (!m_columns.isEmpty()) {
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1));
        }
        return;
    }
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void GridModel::setRows(QList<Row> rows) {
    // rows go and come as rows: a reset would also give the header its default widths
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (rows.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
    m_rows = std::move(rows);
    endInsertRows();
}

void GridModel::removeRowAt(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void GridModel::setRowPicture(int row, const QImage& picture) {
    if (row < 0 || row >= m_rows.size()) return;
    m_rows[row].picture = picture;
    if (!m_columns.isEmpty()) Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1), {PictureRole});
}

void GridModel::setAllPictures(const QImage& picture) {
    for (Row& r : m_rows) r.picture = picture;
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1), {PictureRole});
}

QImage GridModel::rowPicture(int row) const {
    if (row < 0 || row >= m_rows.size()) return {};
    return m_rows.at(row).picture;
}

Variant GridModel::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size()) return Variant::null();
    const Row& r = m_rows.at(row);
    if (column < 0 || column >= r.values.size()) return Variant::null();
    return r.values.at(column);
}

QString GridModel::text(int row, int column) const {
    const Variant v = value(row, column);
    if (v.isNull() || column >= m_columns.size()) return QString();
    try {
        return trebuc::Vb::Format(v, m_columns.at(column).format);
    } catch (const trebuc::VbError&) {
        // a value the picture cannot take shows as it is
        return trebuc::Vb::Format(v);
    }
}

Qt::Alignment GridModel::alignmentOf(int16_t code) {
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    switch (code) {
    case 0: v = Qt::AlignTop; break;
    case 1: break;
    case 2: v = Qt::AlignBottom; break;
    case 3: h = Qt::AlignHCenter; v = Qt::AlignTop; break;
    case 4: h = Qt::AlignHCenter; break;
    case 5: h = Qt::AlignHCenter; v = Qt::AlignBottom; break;
    case 6: h = Qt::AlignRight; v = Qt::AlignTop; break;
    case 7: h = Qt::AlignRight; break;
    case 8: h = Qt::AlignRight; v = Qt::AlignBottom; break;
    default: break;
    }
    return h | v;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        if (index.column() >= m_columns.size()) return {};
        const int16_t code = m_columns.at(index.column()).alignment;
        if (code == 9) // general: numbers right, texts left
            return QVariant::fromValue(value(index.row(), index.column()).isNumeric() ? alignmentOf(7) : alignmentOf(1));
        return QVariant::fromValue(alignmentOf(code));
    }
    case PictureRole: return rowPicture(index.row());
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole) {
        const int16_t code = m_columns.at(section).alignment;
        return QVariant::fromValue(alignmentOf(code == 9 ? int16_t(1) : code));
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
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
        painter->drawImage(cell.topLeft(), picture, QRect(0, 0, cell.width(), cell.height()));
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->setClipRect(cell);
        painter->drawText(cell.adjusted(2, 0, -2, 0), int(alignment) | Qt::TextSingleLine, text);
    }
    painter->restore();
}
