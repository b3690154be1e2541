#include "ui/toolkit/querymodel.h"

#include "compat/dao/daoerror.h"
#include "compat/dao/jetsql.h"
#include "compat/trebuc/vbformat.h"

#include <algorithm>

using trebuc::Variant;

QString RowQuery::select() const {
    const QString s = sql.trimmed();
    return dao::JetSql::isValidName(s) ? QStringLiteral("SELECT * FROM [%1]").arg(s) : s;
}

QString RowQuery::ordered() const {
    return orderBy.trimmed().isEmpty() ? select() : select() + QStringLiteral(" ORDER BY ") + orderBy;
}

dao::Recordset RowQuery::open() const { return db.OpenRecordset(ordered(), dao::dbOpenDynaset, params); }

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &QueryModel::readSlice);
}

void QueryModel::setColumns(const QList<Column>& columns) {
    if (columns.size() == m_columns.size()) {
        m_columns = columns;
        if (!m_columns.isEmpty()) {
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
            if (!m_keys.isEmpty())
                Q_EMIT dataChanged(index(0, 0), index(int(m_keys.size()) - 1, int(m_columns.size()) - 1));
        }
        return;
    }
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void QueryModel::setKeys(QList<Variant> keys) {
    // rows go and come as rows: a reset would also give the header its default widths
    if (!m_keys.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_keys.size()) - 1);
        m_keys.clear();
        forget();
        endRemoveRows();
    }
    forget();
    if (keys.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, int(keys.size()) - 1);
    m_keys = std::move(keys);
    endInsertRows();
}

void QueryModel::setQuery(const RowQuery& query) { build(query, m_firstRows); }

void QueryModel::build(const RowQuery& query, int first) {
    m_slices.stop();
    m_query = query;
    QList<Variant> keys;
    try {
        const QString key = dao::JetSql::checkedName(query.key);
        // An unsorted query is read in the order a scan of its rows gives, as the whole query
        // would be: a second column keeps the engine from answering from the key's index in
        // that index's order (an early one, so little of each record is decoded).
        QString also;
        const QStringList names = query.db.ColumnNames(query.select());
        for (auto it = names.cbegin(); it != names.cend() && also.isEmpty(); ++it)
            if (it->compare(key, Qt::CaseInsensitive) != 0 && dao::JetSql::isValidName(*it))
                also = QStringLiteral(", [%1]").arg(*it);
        m_keySql = QStringLiteral("SELECT [%1]%2 FROM (%3)").arg(key, also, query.ordered());
        // taken before the keys: a change while they are read shows in the next slice
        if (first > 0) m_mark = query.db.DataMark();
        if (first > 0) {
            trebuc::VariantList params = query.params;
            params << Variant(int32_t(first));
            keys = query.db.ReadColumn(m_keySql + QStringLiteral(" LIMIT ?"), params);
        } else {
            keys = query.db.ReadColumn(m_keySql, query.params);
        }
    } catch (...) {
        setKeys({});
        throw;
    }
    const bool more = first > 0 && keys.size() >= first;
    setKeys(std::move(keys));
    if (more) m_slices.start();
}

void QueryModel::readSlice() {
    if (m_keys.isEmpty()) return;
    // Rows changed since the first keys were read may have moved across the keys read (one
    // out, another in, the last key still in place): only a whole read gives the list as it
    // is now.
    QPair<qint64, qint64> ahora;
    try {
        ahora = m_query.db.DataMark();
    } catch (const dao::DaoError&) {
        return; // the list keeps the rows it has
    }
    if (ahora != m_mark) {
        try {
            build(m_query, 0);
        } catch (const dao::DaoError&) {
            // no rows, as any build the engine refuses
        }
        return;
    }
    // from the last key held: if it is not where it was, rows came or went before it
    trebuc::VariantList params = m_query.params;
    params << Variant(int32_t(kSliceRows + 1)) << Variant(int32_t(m_keys.size() - 1));
    QList<Variant> keys;
    try {
        keys = m_query.db.ReadColumn(m_keySql + QStringLiteral(" LIMIT ? OFFSET ?"), params);
    } catch (const dao::DaoError&) {
        // the list keeps the rows it has
        return;
    }
    if (keys.isEmpty() || !(keys.first() == m_keys.last())) {
        try {
            build(m_query, 0);
        } catch (const dao::DaoError&) {
            // no rows, as any build the engine refuses
        }
        return;
    }
    keys.removeFirst();
    if (!keys.isEmpty()) {
        const int from = int(m_keys.size());
        beginInsertRows(QModelIndex(), from, from + int(keys.size()) - 1);
        m_keys.append(keys);
        endInsertRows();
    }
    if (keys.size() >= kSliceRows) m_slices.start();
}

void QueryModel::readAllKeys() {
    while (m_slices.isActive()) {
        m_slices.stop();
        readSlice();
    }
}

void QueryModel::clear() {
    m_slices.stop();
    m_query = RowQuery();
    setKeys({});
}

Variant QueryModel::key(int row) const {
    if (row < 0 || row >= m_keys.size()) return Variant::null();
    return m_keys.at(row);
}

int QueryModel::rowOfKey(const Variant& k) const {
    if (k.isNull() || k.isEmpty()) return -1;
    for (int r = 0; r < m_keys.size(); ++r)
        if (m_keys.at(r) == k) return r;
    return -1;
}

void QueryModel::removeRowAt(int row) {
    if (row < 0 || row >= m_keys.size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    m_keys.removeAt(row);
    // the rows after it move up a place with what was read of them
    QHash<int, Held> moved;
    moved.reserve(m_held.size());
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
        if (it.key() != row) moved.insert(it.key() > row ? it.key() - 1 : it.key(), std::move(it.value()));
    m_held = std::move(moved);
    endRemoveRows();
}

void QueryModel::forget() const { m_held.clear(); }

void QueryModel::readPage(int row) const {
    // the page around the row asked for, as the view asks for a screen at a time
    const int first = row - row % kPageRows;
    const int last = std::min(int(m_keys.size()), first + kPageRows);
    QList<int> wanted;
    trebuc::VariantList params = m_query.params;
    for (int r = first; r < last; ++r) {
        if (m_held.contains(r)) continue;
        wanted << r;
        params << m_keys.at(r);
    }
    // always as many marks, so the statement is prepared once
    for (int n = int(wanted.size()); n < kPageRows; ++n) params << Variant::null();
    QList<QVector<Variant>> rows;
    QStringList names;
    try {
        static const QString marks = [] {
            QStringList m;
            for (int i = 0; i < kPageRows; ++i) m << QStringLiteral("?");
            return m.join(QLatin1Char(','));
        }();
        rows = m_query.db.ReadRows(QStringLiteral("SELECT * FROM (%1) WHERE [%2] IN (%3)")
                                       .arg(m_query.select(), dao::JetSql::checkedName(m_query.key), marks),
                                   params, &names);
    } catch (const dao::DaoError&) {
        // shown empty now and read again the next time it is shown
        return;
    }
    int keyField = -1;
    for (int f = 0; f < names.size() && keyField < 0; ++f)
        if (names.at(f).compare(m_query.key, Qt::CaseInsensitive) == 0) keyField = f;

    if (m_held.size() + wanted.size() > kRowsKept) {
        // the rows looked at longest ago go
        QList<quint64> ages;
        ages.reserve(m_held.size());
        for (const Held& h : std::as_const(m_held)) ages << h.used;
        std::sort(ages.begin(), ages.end());
        const quint64 limit = ages.at(std::min(int(ages.size()) - 1, int(ages.size()) - kRowsKept / 2));
        m_held.removeIf([limit](const QHash<int, Held>::iterator it) { return it->used < limit; });
    }
    const quint64 now = ++m_clock;
    for (const int r : std::as_const(wanted)) m_held.insert(r, Held{{}, now});
    for (QVector<Variant>& values : rows) {
        const Variant k = keyField >= 0 ? values.value(keyField) : Variant::null();
        for (const int r : std::as_const(wanted))
            if (m_keys.at(r) == k) {
                m_held[r].values = std::move(values);
                break;
            }
    }
}

const QVector<Variant>* QueryModel::rowValues(int row) const {
    if (row < 0 || row >= m_keys.size()) return nullptr;
    auto it = m_held.find(row);
    if (it == m_held.end()) {
        readPage(row);
        it = m_held.find(row);
        if (it == m_held.end()) return nullptr;
    }
    it->used = ++m_clock;
    return &it->values;
}

Variant QueryModel::value(int row, int column) const {
    if (column < 0 || column >= m_columns.size()) return Variant::null();
    const int field = m_columns.at(column).field;
    const QVector<Variant>* values = rowValues(row);
    if (!values || field < 0 || field >= values->size()) return Variant::null();
    return values->at(field);
}

QString QueryModel::text(int row, int column) const {
    const Variant v = value(row, column);
    if (v.isNull() || column >= m_columns.size()) return QString();
    try {
        return trebuc::Vb::Format(v, m_columns.at(column).format);
    } catch (const trebuc::VbError&) {
        // a value the picture cannot take shows as it is
        return trebuc::Vb::Format(v);
    }
}

Qt::Alignment QueryModel::alignmentOf(int16_t code) {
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

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_keys.size()); }

int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant QueryModel::data(const QModelIndex& index, int role) const {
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
    default: return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size()) return {};
    if (role == Qt::DisplayRole) return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole) {
        const int16_t code = m_columns.at(section).alignment;
        return QVariant::fromValue(alignmentOf(code == 9 ? int16_t(1) : code));
    }
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
