#pragma once
// The state behind the DAO handle classes (internal).
#include "compat/dao/connection.h"
#include "compat/dao/tableschema.h"

#include <memory>
#include <vector>

namespace dao::detail {

class RecordsetCore;
struct IndexNode;
struct RelationNode;

struct DatabaseState {
    std::shared_ptr<Connection> conn; // null once closed
    QString name;
    std::vector<std::weak_ptr<RecordsetCore>> recordsets;
    qint64 recordsAffected = 0;

    Connection& connection() const {
        if (!conn) throw DaoError::make(errObjectInvalid);
        return *conn;
    }
    void track(const std::shared_ptr<RecordsetCore>& rs);
};

struct TableDefNode {
    std::shared_ptr<DatabaseState> db; // the database it is stored in (null until appended)
    QString name;
    bool stored = false;
    TableSchema pending; // fields (ordinal = requested position) and indexes until appended

    // Stored: as the database has it now (3078 when it is gone); else the definition so far.
    std::shared_ptr<const TableSchema> schema() const;
    Connection& conn() const { return db->connection(); }
};

struct FieldNode {
    enum Kind { Detached, InTable, InIndex, InRelation, InRecordset };
    Kind kind = Detached;
    FieldSchema def;     // Detached
    QString foreignName; // Detached
    std::shared_ptr<TableDefNode> table; // InTable, with name
    QString name;
    std::shared_ptr<IndexNode> index;       // InIndex, with pos
    std::shared_ptr<RelationNode> relation; // InRelation, with pos
    std::shared_ptr<RecordsetCore> rs;      // InRecordset, with pos
    int pos = -1;
};

struct IndexNode {
    IndexSchema def;                     // while not in a table
    std::shared_ptr<TableDefNode> table; // once in a table: looked up there by name
    IndexSchema schema() const;
    bool editable() const { return !table; }
};

struct RelationNode {
    RelationSchema def;
    std::shared_ptr<DatabaseState> db;
    bool stored = false;
};

struct QueryDefNode {
    std::shared_ptr<DatabaseState> db;
    QString name;
    QString sql;
    bool stored = false;
};

// Design changes on a connection. Each is all or nothing.
class SchemaEditor {
public:
    static void createTable(Connection& c, const TableSchema& def);
    static void dropTable(Connection& c, const QString& name);
    static void renameTable(Connection& c, const QString& from, const QString& to);
    static void addField(Connection& c, const QString& table, FieldSchema f);
    static void deleteField(Connection& c, const QString& table, const QString& field);
    static void changeField(Connection& c, const QString& table, const QString& field, const FieldSchema& changed);
    static void createIndex(Connection& c, const QString& table, const IndexSchema& idx);
    static void dropIndex(Connection& c, const QString& table, const QString& name);

    static QList<RelationSchema> relations(Connection& c);
    static void createRelation(Connection& c, RelationSchema rel);
    static void dropRelation(Connection& c, const QString& name);

    static void setView(Connection& c, const QString& name, const QString& jetSql, bool replace);
    static void dropView(Connection& c, const QString& name);
    static QString viewSql(Connection& c, const QString& name);

    // Checks a field definition and fills in the Text size when none was given.
    static void normalize(FieldSchema& f);
    static void checkIndex(const TableSchema& t, const IndexSchema& idx);
};

} // namespace dao::detail
