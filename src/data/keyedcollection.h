#pragma once
// VB's Collection as the master-data service hands rows out and takes orders in: values under
// text keys compared without regard to letter case, kept in the order they were added.
#include "compat/trebuc/variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class KeyedCollection {
public:
    // A key already present raises VB's error 457.
    void Add(const QString& key, const trebuc::Variant& value);
    bool Exists(const QString& key) const { return find(key) >= 0; }
    // The item under key; a missing key raises VB's error 5.
    trebuc::Variant Item(const QString& key) const;
    // The item under key, Empty when there is none.
    trebuc::Variant Value(const QString& key) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    QStringList Keys() const;

private:
    int find(const QString& key) const;
    QList<QPair<QString, trebuc::Variant>> m_items;
};
