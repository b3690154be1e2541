#pragma once
// The older product's database, read and never written: its tables by name and their rows in
// stored order. Real files are Jet files (LectorMdb); tests give their own reader.
//
// Errors are the engine's (dao::DaoError, with Jet's numbers): 3024 for a missing file, 3343
// for a file that is no database, 3078 for a missing table.
#include "compat/trebuc/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

// A column of an older table: its name as stored and its type as DAO numbers them.
struct CampoAntiguo {
    QString nombre;
    int16_t tipo = 0;
};

// One table, read forward once.
class TablaAntigua {
public:
    virtual ~TablaAntigua() = default;
    virtual const std::vector<CampoAntiguo>& Campos() const = 0;
    // Moves to the next row (the first one on the first call); false past the last.
    virtual bool Siguiente() = 0;
    // The value of column campo (an index into Campos) in the current row: Null for no value;
    // Booleans, whole numbers, reals, dates and texts as the column's type holds them.
    virtual trebuc::Variant Valor(int campo) const = 0;
};

class LectorBaseAntigua {
public:
    virtual ~LectorBaseAntigua() = default;
    virtual void Abrir(const QString& ruta) = 0;
    virtual void Cerrar() = 0;
    virtual bool Abierto() const = 0;
    // The user tables, in the order the file lists them.
    virtual QStringList Tablas() const = 0;
    // The table of that name (in any letter case).
    virtual std::unique_ptr<TablaAntigua> AbrirTabla(const QString& nombre) = 0;
};

// The reader of Jet files (mdbtools).
std::unique_ptr<LectorBaseAntigua> CrearLectorMdb();
