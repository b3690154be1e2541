#pragma once
// The import of the older product's database: the current database is backed up and replaced
// by a fresh copy of the empty template, and the older master data, transits and weighings
// (work series included) are copied into it row by row, fields matched by name.
//
// Every older row becomes its own row, weighings that share a number included (the shares of
// a split load, numbers used again after the counter wrapped). Every table's copy counts the
// rows copied and the rows that failed, and a run with any failure is reported as one.
#include "compat/dao/dao.h"
#include "data/lectorbaseantigua.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// How the copy of one older table went.
struct CopiaTabla {
    QString tabla;
    int copiadas = 0;
    int fallidas = 0;
    // The engine's text of the first error met ("" when none): a table that could not be
    // copied at all has one and no failed rows.
    QString error;
    bool correcta() const { return fallidas == 0 && error.isEmpty(); }
};

class Zorb2Mvx {
public:
    explicit Zorb2Mvx(std::unique_ptr<LectorBaseAntigua> lector);
    // Both databases are closed; errors while closing are ignored.
    ~Zorb2Mvx();
    Zorb2Mvx(const Zorb2Mvx&) = delete;
    Zorb2Mvx& operator=(const Zorb2Mvx&) = delete;

    // Opens the older database at ruta and, only when that succeeded, the current one
    // (BaseDatos). False when either failed: ErrorApertura then tells why.
    bool Abrir(const QString& ruta);
    int NumeroError() const { return m_numeroError; }
    QString DescripcionError() const { return m_descripcionError; }

    // Copies CLIENTE, PROVEE, PRODUC, TRANSP, VEHICU, TRANSITO, PESADA and the older series
    // tables ("PESADA" and two digits, any letter case) into the current database, making
    // one work series for each; the highest one made ends active (series 0 without any).
    std::vector<CopiaTabla> transferir();

    void Cerrar();

private:
    enum class Clase { Maestra, Vehiculos, Transitos, Pesadas };
    CopiaTabla copiar(Clase clase, const QString& origen, const QString& destino);
    void copiarSeries(std::vector<CopiaTabla>& resultado);

    std::unique_ptr<LectorBaseAntigua> m_lector;
    dao::Database m_nueva;
    int m_numeroError = 0;
    QString m_descripcionError;
};

// Where the import stopped or how it ended.
enum class FinImportacion {
    SinCambios, // stopped before anything changed (the operator has been told why)
    Restaurada, // the older file could not be read: the database is the backup again
    ConFallos,  // imported, with tables or rows that failed (the operator has been told)
    Importada,  // every row of every table copied
};

struct ResultadoImportacion {
    FinImportacion fin = FinImportacion::SinCambios;
    QString copia; // the backup's full path, once it was made
    std::vector<CopiaTabla> tablas;
};

// The readers of older files the import makes: Jet files (CrearLectorMdb) unless another
// maker is installed (tests); an empty function puts the Jet reader back.
void setFabricaLectorAntiguo(std::function<std::unique_ptr<LectorBaseAntigua>()> fabrica);
std::unique_ptr<LectorBaseAntigua> NuevoLectorAntiguo();

// The whole import from the older file at rutaAntigua, with every message to the operator.
// The database file must not be open in this process.
ResultadoImportacion ImportarBaseAntigua(const QString& rutaAntigua);

// The older file's default path: the file the setting "Ruta" of section [IMPORTAR_ZORB]
// names (a folder there means its "camion.mdb"), else "camion.mdb" in the program folder,
// each only when it exists; else "".
QString BuscarBaseAntigua();

// The text of the report of an import that failed somewhere: the first error, each table's
// counts, and where the backup is.
QString InformeImportacion(const ResultadoImportacion& resultado);
