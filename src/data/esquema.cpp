/*
 * Creates and updates database structure through DAO: tables, indexes, relations and the SQL of
 * two stored queries. PrepararTablaPesadas feeds the column and index lists to AgregarCampo and
 * the index builders, for a new table as well as for one already stored. A new definition lives
 * only in memory until it is appended to TableDefs, so steps that need the stored table come after
 * that. The weighings query is a template whose @TABLA marker is filled with a table name when the
 * query is updated.
 */
#include "data/esquema.h"

#include "compat/trebuc/utilidades.h"

using trebuc::Variant;

// The order here is the column order: PrepararTablaPesadas uses the place in the list as ordinal
// position, so an insertion shifts the columns after it. The third value is a text length and is
// ignored for other types.
const std::vector<CampoTabla>& CamposPesadas() {
    static const std::vector<CampoTabla> campos = {
        {"ID", dao::dbLong, 0},        {"NUMPES", dao::dbLong, 0},   {"NUMBAS", dao::dbByte, 0},
        {"CODCLI", dao::dbLong, 0},    {"CODPRV", dao::dbLong, 0},   {"CODPRD", dao::dbLong, 0},
        {"CODTRP", dao::dbLong, 0},    {"CODVEH", dao::dbText, 16},  {"CODAX1", dao::dbLong, 0},
        {"NOMAX1", dao::dbText, 50},   {"CODAX2", dao::dbLong, 0},   {"NOMAX2", dao::dbText, 50},
        {"CODAX3", dao::dbLong, 0},    {"NOMAX3", dao::dbText, 50},  {"CODAX4", dao::dbLong, 0},
        {"NOMAX4", dao::dbText, 50},   {"CODAX5", dao::dbLong, 0},   {"NOMAX5", dao::dbText, 50},
        {"CODAX6", dao::dbLong, 0},    {"NOMAX6", dao::dbText, 50},  {"MATRIC", dao::dbText, 12},
        {"REMOLQ", dao::dbText, 12},   {"FCH_ENT", dao::dbDate, 0},  {"FCH_SAL", dao::dbDate, 0},
        {"PES_ENT", dao::dbDouble, 0}, {"PES_SAL", dao::dbDouble, 0}, {"MERMA", dao::dbDouble, 0},
        {"NETOM", dao::dbDouble, 0},   {"PORCEN", dao::dbByte, 0},   {"ES_TARA", dao::dbBoolean, 0},
        {"IMPRESA", dao::dbBoolean, 0}, {"CONTADA", dao::dbBoolean, 0}, {"ES_MANUAL", dao::dbBoolean, 0},
        {"Precio", dao::dbSingle, 0},  {"Importe", dao::dbSingle, 0}, {"Descto", dao::dbSingle, 0},
        {"DesctoPc", dao::dbSingle, 0}, {"IVA", dao::dbSingle, 0},    {"IVAPc", dao::dbSingle, 0},
        {"Dinero", dao::dbSingle, 0},
    };
    return campos;
}

// Each entry is both the column and the name of its index. PrepararTablaPesadas treats ID and
// FCH_SAL apart; other entries become plain ascending indexes.
const std::vector<const char*>& IndicesPesadas() {
    static const std::vector<const char*> indices = {"NUMPES", "CODCLI", "CODPRV", "CODPRD",
                                                     "CODTRP", "CODVEH", "FCH_SAL", "ID"};
    return indices;
}

// FCH, HENT and HSAL: the engine layer stores Format with a literal date pattern as SQLite's
// own date functions, so the view gives the same texts to SQLite's own tools.
// NET and Din: a weighing stored without shrinkage, discount or VAT (no value) counts them as 0,
// or its net and its amount would vanish from every list and total. A share of a split load
// (its NETOM not the load's net after shrinkage) shows its own net with the load's sign, so
// the load counts once in a listing's totals. IIF, ABS and IS NULL read the same in SQLite's
// own tools.
QString TextoConsultaPesadas() {
    // NET for 40000 in, 14000 out, MERMA 100: a NETOM of 25900 differs by 0 from the load's net,
    // so 25900 is shown; a share with NETOM 10360 shows 10360. With the tare first (14000 in,
    // 40000 out) they become -25900 and -10360. The 0.001 absorbs rounding of doubles. The left
    // joins keep weighings whose code is missing from the master tables.
    return QStringLiteral(
        "SELECT NUMPES, MATRIC, PES_ENT, PES_SAL, "
        "IIF(NETOM IS NULL OR ABS(NETOM - ABS(PES_ENT - PES_SAL) + IIF(MERMA IS NULL, 0, MERMA)) < 0.001, "
        "PES_ENT - PES_SAL - IIF(MERMA IS NULL, 0, IIF(PES_ENT>PES_SAL, MERMA, -MERMA)), "
        "IIF(PES_ENT>PES_SAL, NETOM, -NETOM)) AS NET, "
        "@TABLA.Precio AS Pre, @TABLA.Importe - IIF(@TABLA.Descto IS NULL, 0, @TABLA.Descto) + "
        "IIF(@TABLA.IVA IS NULL, 0, @TABLA.IVA) AS Din, "
        "FORMAT(@TABLA.FCH_SAL, 'dd/mm/yy') AS FCH, FORMAT(@TABLA.FCH_ENT, 'hh:nn') AS HENT, "
        "FORMAT(@TABLA.FCH_SAL, 'hh:nn') AS HSAL, @TABLA.CODCLI AS CLI, CLIENTE.NOMCLI AS NCLI, "
        "@TABLA.CODPRV AS PRV, PROVEE.NOMPRV AS NPRV, @TABLA.CODPRD AS PRD, PRODUC.NOMPRD AS NPRD, "
        "@TABLA.CODTRP AS TRP, TRANSP.NOMTRP AS NTRP, @TABLA.CODAX1 AS C1, @TABLA.NOMAX1 AS N1, "
        "@TABLA.CODAX2 AS C2, @TABLA.NOMAX2 AS N2, @TABLA.CODAX3 AS C3, @TABLA.NOMAX3 AS N3, "
        "@TABLA.CODAX4 AS C4, @TABLA.NOMAX4 AS N4, @TABLA.CODAX5 AS C5, @TABLA.NOMAX5 AS N5, "
        "@TABLA.CODAX6 AS C6, @TABLA.NOMAX6 AS N6, @TABLA.FCH_SAL AS FECHA, @TABLA.ID, CODVEH "
        "FROM (((@TABLA LEFT JOIN CLIENTE ON @TABLA.CODCLI=CLIENTE.CODCLI) "
        "LEFT JOIN PROVEE ON @TABLA.CODPRV=PROVEE.CODPRV) "
        "LEFT JOIN PRODUC ON @TABLA.CODPRD=PRODUC.CODPRD) "
        "LEFT JOIN TRANSP ON @TABLA.CODTRP=TRANSP.CODTRP ");
}

// Reference names are read from the transit's own row, where Bff2Transito put them, so no master
// table is joined.
QString TextoConsultaTransitos() {
    return QStringLiteral(
        "select IDENTI, fMATRI, CODCLI, NOMCLI, CODPRV, NOMPRV, CODPRD, NOMPRD, CODTRP, NOMTRP, CODAX1, NOMAX1, "
        "CODAX2, NOMAX2, CODAX3, NOMAX3, CODAX4, NOMAX4, CODAX5, NOMAX5, CODAX6, NOMAX6, FCH_ENT, HOR_ENT, PES_ENT, "
        "NBA_ST, MAT_ST, CLI_ST, PRV_ST, PRD_ST, TRP_ST, AX1_ST, AX2_ST, AX3_ST, AX4_ST, AX5_ST, AX6_ST, FE_ST, "
        "HE_ST, PE_ST, NUMBAS, estara, FALTAKG, FALTAPC, PSALIDA, btoent, CODVEH, NETOFINAL, REMOLQ, MATRIC, "
        "VEH_ST from TRANSITO ");
}

void BorrarIndices(const dao::TableDef& td) {
    // The first index is taken each time because the collection shrinks with every deletion; a
    // rising position would skip entries.
    dao::IndexCollection indices = td.Indexes();
    while (indices.Count() > 0) indices.Delete(indices.Item(0).Name());
}

// Tries to append the column and treats "defined twice" as the normal case of a stored table: that
// column keeps its type and size and only moves to posicion. A negative posicion means no fixed
// place. Other DAO errors also end the call without reaching the caller.
void AgregarCampo(const dao::TableDef& td, const QString& nombre, int16_t posicion, int16_t tipo, int16_t tamano,
                  const Variant& defecto) {
    try {
        dao::Field campo = td.CreateField(nombre, tipo);
        if (posicion >= 0) campo.setOrdinalPosition(posicion);
        if (tipo == dao::dbText) {
            campo.setSize(tamano);
            // Jet refuses empty text in a column unless this is set.
            campo.setAllowZeroLength(true);
        }
        if (!defecto.isEmpty()) campo.setDefaultValue(defecto);
        td.Fields().Append(campo);
    } catch (const dao::DaoError& e) {
        if (e.Number() != dao::errFieldDefinedTwice || posicion < 0) return;
        try {
            td.Fields().Item(nombre).setOrdinalPosition(posicion);
        } catch (const dao::DaoError&) {
            // the field stays where it was
        }
    }
}

namespace {

// The index takes the column's name, so a table can have only one built this way per column. In
// DAO the sign before the field gives the direction, "-" for descending.
void crearIndice(const dao::TableDef& td, const QString& campo, bool descendente, bool primario, bool unico,
                 bool ignorarNulos) {
    dao::Index indice = td.CreateIndex(campo);
    indice.setFields((descendente ? QStringLiteral("-") : QStringLiteral("+")) + campo);
    indice.setPrimary(primario);
    indice.setUnique(unico);
    // A primary key cannot hold Null, so the request to ignore nulls is dropped for it.
    indice.setIgnoreNulls(ignorarNulos && !primario);
    td.Indexes().Append(indice);
}

// The stored table named exactly so (letter case included), or nothing.
dao::TableDef tablaExacta(const dao::Database& db, const QString& nombre) {
    for (const dao::TableDef& td : db.TableDefs())
        if (td.Name() == nombre) return td;
    return dao::TableDef();
}

} // namespace

void CrearIndiceAscendente(const dao::TableDef& td, const QString& campo, bool primario, bool unico,
                           bool ignorarNulos) {
    crearIndice(td, campo, false, primario, unico, ignorarNulos);
}

void CrearIndiceDescendente(const dao::TableDef& td, const QString& campo, bool primario, bool unico,
                            bool ignorarNulos) {
    crearIndice(td, campo, true, primario, unico, ignorarNulos);
}

// tabla is the referenced side and tablaAjena the one holding the reference; campo and campoAjeno
// are the matching columns in that order. A changed key is always passed on to the referring rows,
// while enCascada also deletes them with the referenced row.
void CrearRelacion(const dao::Database& db, const QString& tabla, const QString& campo, const QString& tablaAjena,
                   const QString& campoAjeno, bool enCascada) {
    const int32_t atributos =
        dao::dbRelationUpdateCascade | (enCascada ? int32_t(dao::dbRelationDeleteCascade) : int32_t(0));
    dao::Relation relacion = db.CreateRelation(tablaAjena + '_' + tabla, tabla, tablaAjena, atributos);
    dao::Field par = relacion.CreateField(campo);
    par.setForeignName(campoAjeno);
    relacion.Fields().Append(par);
    db.Relations().Append(relacion);
}

// Brings the named table to the current layout, creating it when absent, and hands its definition
// back in td. A stored table may lack columns, have them in another order or carry other indexes;
// its rows stay.
void PrepararTablaPesadas(const dao::Database& db, dao::TableDef& td, const QString& nombre) {
    td = tablaExacta(db, nombre);
    const bool nueva = td.isNothing();
    if (nueva) td = db.CreateTableDef(nombre);
    const std::vector<CampoTabla>& campos = CamposPesadas();
    for (size_t i = 0; i < campos.size(); ++i)
        AgregarCampo(td, QString::fromLatin1(campos[i].nombre), static_cast<int16_t>(i), campos[i].tipo,
                     campos[i].tamano);
    // A stored table keeps its row id: turning a filled column into an AutoNumber could
    // renumber the weighings it holds.
    dao::Field id = td.Fields().Item(QStringLiteral("ID"));
    if (nueva) id.setAttributes(dao::dbAutoIncrField);
    // Dropping the old indexes first avoids a clash of names when the list is built again, and
    // removes those no longer in it.
    BorrarIndices(td);
    for (const char* indice : IndicesPesadas()) {
        const QString campo = QString::fromLatin1(indice);
        if (campo == QLatin1String("ID")) CrearIndiceAscendente(td, campo, true, true, false);
        else if (campo == QLatin1String("FCH_SAL")) CrearIndiceDescendente(td, campo, false, false, true);
        else CrearIndiceAscendente(td, campo, false, false, true);
    }
    // Columns and indexes are already in the definition here; the update below needs the table to
    // exist in the database.
    if (nueva) db.TableDefs().Append(td);
    // A Null shrinkage would make Neto2 Null when the weighing is loaded. The name goes through
    // checkedName because it becomes part of the SQL text.
    db.Execute(QStringLiteral("update %1 set MERMA=0 where isnull(MERMA)").arg(dao::JetSql::checkedName(nombre)));
}

void CrearTablaPesadas(const dao::Database& db, const QString& nombre) {
    dao::TableDef td;
    PrepararTablaPesadas(db, td, nombre);
}

void BorrarTabla(const dao::Database& db, const QString& nombre) { db.TableDefs().Delete(nombre); }

// CLIENTE and PRODUC must exist already, and the new table must be appended before the relations
// name it. Deleting a client or a product deletes its prices too.
void CrearTablaPrecioCliente(const dao::Database& db) {
    dao::TableDef td = db.CreateTableDef(QString::fromLatin1(kTablaPrecioCliente));
    AgregarCampo(td, QStringLiteral("Cliente"), 0, dao::dbLong, 0);
    AgregarCampo(td, QStringLiteral("Producto"), 1, dao::dbLong, 0);
    AgregarCampo(td, QStringLiteral("Precio"), 2, dao::dbDouble, 0);
    db.TableDefs().Append(td);
    CrearRelacion(db, QStringLiteral("CLIENTE"), QStringLiteral("CODCLI"), td.Name(), QStringLiteral("Cliente"), true);
    CrearRelacion(db, QStringLiteral("PRODUC"), QStringLiteral("CODPRD"), td.Name(), QStringLiteral("Producto"), true);
}

void CrearTablaExportacionPendiente(const dao::Database& db) {
    dao::TableDef td = db.CreateTableDef(QString::fromLatin1(kTablaExportacionPendiente));
    dao::Field id = td.CreateField(QStringLiteral("ID"), dao::dbLong);
    // Set while the table is still only a definition; Jet does not let a stored column be turned
    // into an AutoNumber this way.
    id.setAttributes(dao::dbAutoIncrField);
    td.Fields().Append(id);
    // paths and lines may be longer than a text column takes
    for (const char* memo : {"ESTACION", "FICHERO", "LINEA"}) {
        dao::Field f = td.CreateField(QString::fromLatin1(memo), dao::dbMemo);
        f.setAllowZeroLength(true);
        td.Fields().Append(f);
    }
    td.Fields().Append(td.CreateField(QStringLiteral("DESPLAZAMIENTO"), dao::dbDouble));
    CrearIndiceAscendente(td, QStringLiteral("ID"), true, true, false);
    db.TableDefs().Append(td);
}

// Points the existing query at another weighings table by replacing its SQL; the query itself is
// not created here.
void ActualizarConsultaPesadas(const dao::Database& db, const QString& tabla) {
    QString sql = TextoConsultaPesadas();
    Utilidades::Reemplaza(QStringLiteral("@TABLA"), dao::JetSql::checkedName(tabla), sql);
    db.QueryDefs().Item(QString::fromLatin1(kConsultaPesadas)).setSQL(sql);
}

void ActualizarConsultaTransitos(const dao::Database& db) {
    db.QueryDefs().Item(QString::fromLatin1(kConsultaTransitos)).setSQL(TextoConsultaTransitos());
}

// The parentheses let a result serve as origen of the next call, since Jet wants chained joins
// nested. "PES", "CLIENTE", "PES.CODCLI" and "CODCLI" give "(PES) LEFT JOIN CLIENTE ON
// PES.CODCLI=CLIENTE.CODCLI". campoOrigen must bring its own table name; campoTabla gets it here.
QString UnionIzquierdaSQL(const QString& origen, const QString& tabla, const QString& campoOrigen,
                          const QString& campoTabla) {
    return '(' + origen + QStringLiteral(") LEFT JOIN ") + tabla + QStringLiteral(" ON ") + campoOrigen + '=' + tabla +
           '.' + campoTabla;
}

// Jet reads date literals as month/day/year whatever the regional settings: 5 March 2024 becomes
// #3/5/2024#. The time of day is dropped, so the literal stands for midnight.
QString FechaSQL(const QDateTime& fecha) {
    const QDate d = fecha.date();
    return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}
