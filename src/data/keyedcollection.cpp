/*
 * Stores key and value pairs in a list, and each lookup by key goes through find, a linear scan.
 * Add refuses a key that find already matches, so at most one item can answer to a key.
 */
#include "data/keyedcollection.h"

using trebuc::Variant;

void KeyedCollection::Add(const QString& key, const Variant& value) {
    if (Exists(key)) throw trebuc::VbError(457, "This key is already associated with an element of this collection");
    m_items.append({key, value});
}

Variant KeyedCollection::Item(const QString& key) const {
    const int i = find(key);
    if (i < 0) throw trebuc::VbError(5, "Invalid procedure call or argument");
    return m_items[i].second;
}

Variant KeyedCollection::Value(const QString& key) const {
    const int i = find(key);
    // Empty can also be a stored value; Exists tells the two cases apart.
    return i < 0 ? Variant() : m_items[i].second;
}

QStringList KeyedCollection::Keys() const {
    QStringList out;
    for (const auto& item : m_items) out << item.first;
    return out;
}

int KeyedCollection::find(const QString& key) const {
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
