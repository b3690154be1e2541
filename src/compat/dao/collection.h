#pragma once
// DAO's collections (Fields, Indexes, TableDefs, Relations, QueryDefs): items by position or
// by name (without regard to case, as the engine matched names), Append, Delete and
// iteration. An unknown name or a position out of range raises 3265.
#include "compat/dao/daoerror.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
template <typename T>
class ListBackend {
public:
    virtual ~ListBackend() = default;
    virtual int count() const = 0;
    virtual T at(int i) const = 0;
    virtual int find(const QString& name) const = 0; // -1 when absent
    virtual void append(const T&) { throw DaoError::make(errInvalidOperation); }
    virtual void remove(const QString&) { throw DaoError::make(errInvalidOperation); }
};
} // namespace detail

template <typename T>
class Collection {
public:
    Collection() = default;
    explicit Collection(std::shared_ptr<detail::ListBackend<T>> b) : m_b(std::move(b)) {}

    int Count() const { return m_b ? m_b->count() : 0; }
    T Item(int i) const {
        if (!m_b || i < 0 || i >= m_b->count()) throw DaoError::make(errItemNotFound, QString::number(i));
        return m_b->at(i);
    }
    T Item(const QString& name) const {
        const int i = m_b ? m_b->find(name) : -1;
        if (i < 0) throw DaoError::make(errItemNotFound, name);
        return m_b->at(i);
    }
    T operator[](int i) const { return Item(i); }
    T operator[](const QString& name) const { return Item(name); }
    T operator[](const char* name) const { return Item(QString::fromUtf8(name)); }
    // Not DAO's: whether an item of that name exists (names compared without regard to case).
    bool Contains(const QString& name) const { return m_b && m_b->find(name) >= 0; }
    void Append(const T& item) { backend().append(item); }
    void Delete(const QString& name) { backend().remove(name); }
    void Refresh() {}

    class iterator {
    public:
        iterator(const Collection* c, int i) : m_c(c), m_i(i) {}
        T operator*() const { return m_c->Item(m_i); }
        iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_i != o.m_i; }

    private:
        const Collection* m_c;
        int m_i;
    };
    // Iterates over the items as counted at the start.
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, Count()); }

private:
    detail::ListBackend<T>& backend() const {
        if (!m_b) throw DaoError::make(errObjectInvalid);
        return *m_b;
    }
    std::shared_ptr<detail::ListBackend<T>> m_b;
};

} // namespace dao
