#pragma once
// A reader of older databases kept in SQLite files (through the engine layer), and the
// builder of such files in the older product's layout: the tests' stand-in for Jet files.
#include "compat/dao/dao.h"
#include "data/lectorbaseantigua.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

class LectorSqlite : public LectorBaseAntigua {
public:
    // Called before each row of a table is handed over (fila from 1); it may throw, as the
    // Jet reader does when its child fails part-way.
    using AlLeer = std::function<void(const QString& tabla, int fila)>;
    explicit LectorSqlite(AlLeer alLeer = {}) : m_alLeer(std::move(alLeer)) {}
    ~LectorSqlite() override;
    void Abrir(const QString& ruta) override;
    void Cerrar() override;
    bool Abierto() const override { return !m_db.isNothing(); }
    QStringList Tablas() const override;
    std::unique_ptr<TablaAntigua> AbrirTabla(const QString& nombre) override;

private:
    dao::Database m_db;
    AlLeer m_alLeer;
};

// One column of an older table.
struct ColumnaAntigua {
    QString nombre;
    int16_t tipo;
};

// An older database file being written.
class BaseAntiguaPrueba {
public:
    explicit BaseAntiguaPrueba(const QString& ruta);
    ~BaseAntiguaPrueba();
    // A table in the older layout (CLIENTE, PROVEE, PRODUC, TRANSP, VEHICU, TRANSITO or a
    // weighings table under any name).
    void tabla(const QString& nombre);
    // A table with exactly these columns.
    void tabla(const QString& nombre, const std::vector<ColumnaAntigua>& columnas);
    // A row: values by column name, the others without value.
    void fila(const QString& tabla, std::initializer_list<std::pair<const char*, trebuc::Variant>> valores);
    void cerrar();

    // The older layout's columns of a table.
    static std::vector<ColumnaAntigua> columnas(const QString& nombre);

private:
    dao::Database m_db;
};
