/*
 * Reads the tables of an older database row by row through the engine layer, and writes such
 * databases for tests. The reader opens a file, hands out one forward cursor per table and runs an
 * optional hook before each row, through which a test can break a reading part-way. The builder
 * creates the file, adds tables from a fixed layout or a given column list, and adds rows by
 * column name. Both close their database in the destructor, so a builder kept in an inner block
 * has released the file when the block ends.
 */
#include "lectorsqlite.h"

using trebuc::Variant;

namespace {

class TablaSqlite : public TablaAntigua {
public:
    TablaSqlite(dao::Recordset rs, QString nombre, LectorSqlite::AlLeer alLeer)
        : m_rs(std::move(rs)), m_nombre(std::move(nombre)), m_alLeer(std::move(alLeer)) {
        for (const dao::Field& f : m_rs.Fields()) m_campos.push_back({f.Name(), f.Type()});
    }
    const std::vector<CampoAntiguo>& Campos() const override { return m_campos; }
    bool Siguiente() override {
        // A newly opened recordset already stands on its first row, so the first call must not
        // move. With three rows the calls stop at rows 1, 2 and 3, and the fourth returns false.
        if (m_empezada && !m_rs.Eof()) m_rs.MoveNext();
        m_empezada = true;
        if (m_rs.Eof()) return false;
        // The count goes up before the hook runs, so the first row is reported as 1. When the hook
        // throws, the exception leaves through this call and the row is not handed over.
        if (m_alLeer) m_alLeer(m_nombre, ++m_filas);
        return true;
    }
    Variant Valor(int campo) const override {
        const Variant v = m_rs.Value(campo);
        // An Empty value becomes Null, so callers meet a single form of "no value".
        return v.isEmpty() ? Variant::null() : v;
    }

private:
    dao::Recordset m_rs;
    QString m_nombre;
    LectorSqlite::AlLeer m_alLeer;
    std::vector<CampoAntiguo> m_campos;
    bool m_empezada = false;
    int m_filas = 0;
};

void texto(std::vector<ColumnaAntigua>& c, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres) c.push_back({n, dao::dbText});
}

void largos(std::vector<ColumnaAntigua>& c, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres) c.push_back({n, dao::dbLong});
}

std::vector<ColumnaAntigua> maestra(const char* cod, const char* nom, std::initializer_list<const char*> resto) {
    std::vector<ColumnaAntigua> c{{cod, dao::dbLong}, {nom, dao::dbText}};
    texto(c, resto);
    return c;
}

} // namespace

LectorSqlite::~LectorSqlite() { Cerrar(); }

void LectorSqlite::Abrir(const QString& ruta) { m_db = dao::DBEngine::Workspaces(0).OpenDatabase(ruta); }

void LectorSqlite::Cerrar() {
    // The check makes closing repeatable: the destructor calls this again after an explicit close.
    // The empty handle assigned below is what makes Abierto return false.
    if (!m_db.isNothing()) m_db.Close();
    m_db = dao::Database();
}

QStringList LectorSqlite::Tablas() const {
    QStringList out;
    for (const dao::TableDef& td : m_db.TableDefs()) out << td.Name();
    return out;
}

std::unique_ptr<TablaAntigua> LectorSqlite::AbrirTabla(const QString& nombre) {
    return std::make_unique<TablaSqlite>(m_db.OpenRecordset(nombre, dao::dbOpenTable), nombre, m_alLeer);
}

// Names are compared exactly, and a name that matches none of the cases falls through to the
// weighings layout at the end.
std::vector<ColumnaAntigua> BaseAntiguaPrueba::columnas(const QString& nombre) {
    // the tax identification came later: the older customers have none
    if (nombre == "CLIENTE") return maestra("CODCLI", "NOMCLI", {"DIRCLI1", "DIRCLI2", "DIRCLI3", "DIRCLI4"});
    if (nombre == "PROVEE") return maestra("CODPRV", "NOMPRV", {"DIRPRV1", "DIRPRV2", "DIRPRV3", "DIRPRV4", "NIFPRV"});
    if (nombre == "TRANSP") return maestra("CODTRP", "NOMTRP", {"DIRTRP1", "DIRTRP2", "DIRTRP3", "DIRTRP4", "NIFTRP"});
    if (nombre == "PRODUC")
        return {{"CODPRD", dao::dbLong}, {"NOMPRD", dao::dbText}, {"PRECIO1", dao::dbDouble}, {"STOCK", dao::dbDouble}};
    std::vector<ColumnaAntigua> c;
    if (nombre == "VEHICU") {
        c = {{"CODVEH", dao::dbLong}, {"MATRIC", dao::dbText}, {"TARA", dao::dbDouble}};
        largos(c, {"CODCLI", "CODPRV", "CODPRD", "CODTRP", "CODAX1", "CODAX2", "CODAX3", "CODAX4", "CODAX5", "CODAX6"});
        c.push_back({"OBSVEH", dao::dbMemo});
        c.push_back({"BtoEnt", dao::dbBoolean});
        return c;
    }
    if (nombre == "TRANSITO") {
        c = {{"IDENTI", dao::dbLong}, {"NUMBAS", dao::dbInteger}, {"FCH_ENT", dao::dbDate}, {"HOR_ENT", dao::dbDate},
             {"MATRIC", dao::dbText}, {"CODVEH", dao::dbLong}};
        // Each suffix gives a code and a name column: "CLI" adds CODCLI as a number and NOMCLI as
        // text.
        for (const char* r : {"CLI", "PRV", "PRD", "TRP"}) {
            c.push_back({QStringLiteral("COD") + r, dao::dbLong});
            c.push_back({QStringLiteral("NOM") + r, dao::dbText});
        }
        for (int n = 1; n <= 6; ++n) {
            c.push_back({QStringLiteral("CODAX%1").arg(n), dao::dbLong});
            c.push_back({QStringLiteral("NOMAX%1").arg(n), dao::dbText});
        }
        c.push_back({"PES_ENT", dao::dbDouble});
        c.push_back({"estara", dao::dbBoolean});
        c.push_back({"BtoEnt", dao::dbBoolean});
        c.push_back({"FALTAKG", dao::dbDouble});
        c.push_back({"FALTAPC", dao::dbDouble});
        c.push_back({"PSALIDA", dao::dbDouble});
        for (const char* s : {"NBA_ST", "MAT_ST", "CLI_ST", "PRV_ST", "PRD_ST", "TRP_ST", "FE_ST", "HE_ST", "PE_ST"})
            c.push_back({s, dao::dbByte});
        return c;
    }
    // a weighings table
    c = {{"ID", dao::dbLong}, {"NUMPES", dao::dbLong}, {"NUMBAS", dao::dbByte}};
    largos(c, {"CODCLI", "CODPRV", "CODPRD", "CODTRP", "CODVEH"});
    for (int n = 1; n <= 6; ++n) {
        c.push_back({QStringLiteral("CODAX%1").arg(n), dao::dbLong});
        c.push_back({QStringLiteral("NOMAX%1").arg(n), dao::dbText});
    }
    c.push_back({"MATRIC", dao::dbText});
    c.push_back({"FCH_ENT", dao::dbDate});
    c.push_back({"FCH_SAL", dao::dbDate});
    for (const char* d : {"PES_ENT", "PES_SAL", "MERMA", "NETOM"}) c.push_back({d, dao::dbDouble});
    c.push_back({"PORCEN", dao::dbByte});
    for (const char* b : {"ES_TARA", "IMPRESA", "CONTADA", "ES_MANUAL"}) c.push_back({b, dao::dbBoolean});
    c.push_back({"Precio", dao::dbSingle});
    c.push_back({"Dinero", dao::dbSingle});
    return c;
}

BaseAntiguaPrueba::BaseAntiguaPrueba(const QString& ruta)
    : m_db(dao::DBEngine::Workspaces(0).CreateDatabase(ruta)) {}

BaseAntiguaPrueba::~BaseAntiguaPrueba() { cerrar(); }

// The prefix is tested in upper case but the table keeps its name as given: "Pesada03" gets the
// PESADA columns and is still created as "Pesada03".
void BaseAntiguaPrueba::tabla(const QString& nombre) { tabla(nombre, columnas(nombre.toUpper().startsWith("PESADA") ? "PESADA" : nombre)); }

void BaseAntiguaPrueba::tabla(const QString& nombre, const std::vector<ColumnaAntigua>& columnas) {
    dao::TableDef td = m_db.CreateTableDef(nombre);
    for (const ColumnaAntigua& c : columnas) {
        dao::Field f = td.CreateField(c.nombre, c.tipo);
        // Text columns take the largest size, so an overlong value is accepted here and fails only
        // when it is copied into the narrower current table.
        if (c.tipo == dao::dbText) f.setSize(dao::kMaxTextSize);
        if (c.tipo == dao::dbText) f.setAllowZeroLength(true);
        // A column called ID becomes a counter, which lets fila add weighings without giving it a
        // value.
        if (c.nombre == QLatin1String("ID")) f.setAttributes(dao::dbAutoIncrField);
        td.Fields().Append(f);
    }
    m_db.TableDefs().Append(td);
}

void BaseAntiguaPrueba::fila(const QString& tabla,
                             std::initializer_list<std::pair<const char*, trebuc::Variant>> valores) {
    dao::Recordset rs = m_db.OpenRecordset(tabla, dao::dbOpenTable);
    // The values go into a new record's buffer and are stored only by Update, so they must be set
    // between the two calls.
    rs.AddNew();
    for (const auto& [campo, valor] : valores) rs.setValue(QString::fromLatin1(campo), valor);
    rs.Update();
    rs.Close();
}

void BaseAntiguaPrueba::cerrar() {
    if (!m_db.isNothing()) m_db.Close();
    m_db = dao::Database();
}
