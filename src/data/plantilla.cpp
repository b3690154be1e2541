#include "data/plantilla.h"

#include "data/esquema.h"

#include <QFileInfo>
#include <vector>

using trebuc::Variant;

namespace {

enum class Defecto { Ninguno, Cero, TextoVacio };

struct Campo {
    QString nombre;
    int16_t tipo;
    int16_t tamano = 0;
    Defecto defecto = Defecto::Ninguno;
};

struct Indice {
    QString campo;
    bool unico;
};

struct Tabla {
    QString nombre;
    std::vector<Campo> campos;
    std::vector<Indice> indices;
};

// Sizes of the texts the program does not size itself.
constexpr int16_t kNombre = 50;
constexpr int16_t kMatricula = 12;
constexpr int16_t kCodigoVehiculo = 16;

void referencias(std::vector<Campo>& campos, bool conNombres) {
    for (const char* r : {"CLI", "PRV", "PRD", "TRP"}) {
        campos.push_back({QStringLiteral("COD") + r, dao::dbLong});
        if (conNombres) campos.push_back({QStringLiteral("NOM") + r, dao::dbText, kNombre});
    }
    for (int n = 1; n <= 6; ++n) {
        campos.push_back({QStringLiteral("CODAX%1").arg(n), dao::dbLong});
        if (conNombres) campos.push_back({QStringLiteral("NOMAX%1").arg(n), dao::dbText, kNombre});
    }
}

// The columns the upgrade adds to an older layout sit where the upgrade puts them: the
// normalised plate just before the plate, the trailer just after it, the vehicle's status
// just after the vehicle's code, the later numbers at the end.
Tabla transito() {
    Tabla t{QStringLiteral("TRANSITO"), {}, {{QStringLiteral("IDENTI"), true}, {QStringLiteral("MATRIC"), false}}};
    auto& c = t.campos;
    c = {{QStringLiteral("IDENTI"), dao::dbLong},
         {QStringLiteral("NUMBAS"), dao::dbInteger},
         {QStringLiteral("FCH_ENT"), dao::dbDate},
         {QStringLiteral("HOR_ENT"), dao::dbDate},
         {QStringLiteral("fMATRI"), dao::dbText, kMatricula, Defecto::TextoVacio},
         {QStringLiteral("MATRIC"), dao::dbText, kMatricula},
         {QStringLiteral("REMOLQ"), dao::dbText, kMatricula, Defecto::TextoVacio},
         {QStringLiteral("CODVEH"), dao::dbText, kCodigoVehiculo},
         {QStringLiteral("VEH_ST"), dao::dbInteger, 0, Defecto::Cero}};
    referencias(c, true);
    c.push_back({QStringLiteral("PES_ENT"), dao::dbDouble});
    c.push_back({QStringLiteral("estara"), dao::dbBoolean});
    c.push_back({QStringLiteral("BtoEnt"), dao::dbInteger});
    c.push_back({QStringLiteral("FALTAKG"), dao::dbDouble});
    c.push_back({QStringLiteral("FALTAPC"), dao::dbDouble});
    c.push_back({QStringLiteral("PSALIDA"), dao::dbDouble});
    for (const char* s : {"NBA_ST", "MAT_ST", "CLI_ST", "PRV_ST", "PRD_ST", "TRP_ST", "AX1_ST", "AX2_ST", "AX3_ST",
                          "AX4_ST", "AX5_ST", "AX6_ST", "FE_ST", "HE_ST", "PE_ST"})
        c.push_back({QString::fromLatin1(s), dao::dbByte});
    c.push_back({QStringLiteral("NETOFINAL"), dao::dbDouble});
    return t;
}

Tabla vehiculos() {
    Tabla t{QStringLiteral("VEHICU"),
            {},
            {{QStringLiteral("CODVEH"), true},
             {QStringLiteral("MATRIC"), false},
             {QStringLiteral("CODCLI"), false},
             {QStringLiteral("CODPRV"), false},
             {QStringLiteral("CODPRD"), false},
             {QStringLiteral("CODTRP"), false}}};
    auto& c = t.campos;
    c = {{QStringLiteral("CODVEH"), dao::dbText, kCodigoVehiculo},
         {QStringLiteral("fMATRI"), dao::dbText, kMatricula, Defecto::TextoVacio},
         {QStringLiteral("MATRIC"), dao::dbText, kMatricula},
         {QStringLiteral("REMOLQ"), dao::dbText, kMatricula, Defecto::TextoVacio},
         {QStringLiteral("TARA"), dao::dbDouble}};
    referencias(c, false);
    c.push_back({QStringLiteral("OBSVEH"), dao::dbMemo});
    c.push_back({QStringLiteral("BtoEnt"), dao::dbBoolean});
    c.push_back({QStringLiteral("NETOFINAL"), dao::dbDouble, 0, Defecto::Cero});
    c.push_back({QStringLiteral("FASE"), dao::dbInteger, 0, Defecto::Cero});
    return t;
}

Tabla productos() {
    return Tabla{QStringLiteral("PRODUC"),
                 {{QStringLiteral("CODPRD"), dao::dbLong},
                  {QStringLiteral("NOMPRD"), dao::dbText, kNombre},
                  {QStringLiteral("AUXILIAR"), dao::dbText, 50},
                  {QStringLiteral("PRECIO1"), dao::dbDouble},
                  {QStringLiteral("STOCK"), dao::dbDouble},
                  {QStringLiteral("NUM_TOLVA"), dao::dbInteger, 0, Defecto::Cero},
                  {QStringLiteral("PESO_COLA"), dao::dbDouble, 0, Defecto::Cero},
                  {QStringLiteral("DOSIFICAR"), dao::dbInteger, 0, Defecto::Cero},
                  {QStringLiteral("TipoIVA"), dao::dbLong}},
                 {{QStringLiteral("CODPRD"), true}, {QStringLiteral("NOMPRD"), false}}};
}

// Customers, suppliers, transporters and the auxiliary references: code, name, four address
// lines and the tax identification.
Tabla maestra(const QString& nombre, const QString& codigo) {
    Tabla t{nombre,
            {{QStringLiteral("COD") + codigo, dao::dbLong}, {QStringLiteral("NOM") + codigo, dao::dbText, kNombre}},
            {{QStringLiteral("COD") + codigo, true}, {QStringLiteral("NOM") + codigo, false}}};
    for (int n = 1; n <= 4; ++n) t.campos.push_back({QStringLiteral("DIR%1%2").arg(codigo).arg(n), dao::dbText, kNombre});
    t.campos.push_back({QStringLiteral("NIF") + codigo, dao::dbText, kNombre});
    return t;
}

std::vector<Tabla> tablas() {
    std::vector<Tabla> t{transito(), vehiculos(), productos(), maestra(QStringLiteral("CLIENTE"), QStringLiteral("CLI")),
                         maestra(QStringLiteral("PROVEE"), QStringLiteral("PRV")),
                         maestra(QStringLiteral("TRANSP"), QStringLiteral("TRP"))};
    for (int n = 1; n <= 6; ++n) t.push_back(maestra(QStringLiteral("REFER%1").arg(n), QStringLiteral("AUX")));
    return t;
}

void crear(const dao::Database& db, const Tabla& tabla) {
    dao::TableDef td = db.CreateTableDef(tabla.nombre);
    for (size_t i = 0; i < tabla.campos.size(); ++i) {
        const Campo& c = tabla.campos[i];
        Variant defecto;
        if (c.defecto == Defecto::Cero) defecto = Variant(int32_t(0));
        else if (c.defecto == Defecto::TextoVacio) defecto = Variant(QString(""));
        dao::Field campo = td.CreateField(c.nombre, c.tipo);
        campo.setOrdinalPosition(static_cast<int32_t>(i));
        if (c.tipo == dao::dbText) campo.setSize(c.tamano);
        // no column is required, and every text takes an empty value
        if (c.tipo == dao::dbText || c.tipo == dao::dbMemo) campo.setAllowZeroLength(true);
        if (!defecto.isEmpty()) campo.setDefaultValue(defecto);
        td.Fields().Append(campo);
    }
    for (const Indice& i : tabla.indices) CrearIndiceAscendente(td, i.campo, false, i.unico, false);
    db.TableDefs().Append(td);
}

} // namespace

QStringList TablasPlantilla() {
    QStringList nombres;
    for (const Tabla& t : tablas()) nombres << t.nombre;
    return nombres;
}

void LlenarPlantilla(const dao::Database& db) {
    CrearTablaPesadas(db, QString::fromLatin1(kTablaPesadas));
    for (const Tabla& t : tablas()) crear(db, t);
    CrearTablaPrecioCliente(db);
    CrearTablaExportacionPendiente(db);
    QString pesadas = TextoConsultaPesadas();
    pesadas.replace(QStringLiteral("@TABLA"), QString::fromLatin1(kTablaPesadas));
    db.CreateQueryDef(QString::fromLatin1(kConsultaPesadas), pesadas);
    db.CreateQueryDef(QString::fromLatin1(kConsultaTransitos), TextoConsultaTransitos());
}

void CrearPlantilla(const QString& ruta) {
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    if (ws.TransactionLevel() > 0) throw dao::DaoError::make(dao::errInvalidOperation);
    if (QFileInfo::exists(ruta)) throw dao::DaoError::make(dao::errDatabaseExists, ruta);
    const QString temporal = ruta + QStringLiteral(".nueva");
    if (QFileInfo::exists(temporal)) dao::DBEngine::DeleteDatabase(temporal);
    dao::Database db = ws.CreateDatabase(temporal);
    try {
        // one transaction: the file is written once, not once for every table and index
        dao::Transaction tx(ws);
        LlenarPlantilla(db);
        tx.Commit();
        db.Close();
        if (!dao::DBEngine::MoveDatabase(temporal, ruta)) throw dao::DaoError::make(dao::errDiskIo);
    } catch (...) {
        db.Close();
        try {
            dao::DBEngine::DeleteDatabase(temporal);
        } catch (const dao::DaoError&) {
            // left for the next attempt, which removes it first
        }
        throw;
    }
}
