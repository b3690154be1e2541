/*
 * Brings an existing database up to the table layout the program expects, in small steps.
 * EjecutarActualizacion runs the steps of kPasos in order, each in its own transaction, and tells
 * the observer the number of a step that changed something. No version number is consulted: a step
 * looks in the database for the result it would produce and returns false when it finds it. What a
 * step tests must therefore be something the step itself leaves behind.
 */
#include "data/actualizacionesquema.h"

#include "data/esquema.h"
#include "startup/matriculas.h"

using trebuc::Variant;

namespace {

std::function<void(int)>& observador() {
    static std::function<void(int)> o;
    return o;
}

dao::TableDef tabla(const dao::Database& db, const char* nombre) {
    return db.TableDefs().Item(QString::fromLatin1(nombre));
}

// The comparison is case sensitive: nombre must be spelt as the adding step spells it, or that
// step would not recognise its own work at the next start.
bool tieneCampo(const dao::TableDef& td, const char* nombre) {
    for (const dao::Field& f : td.Fields())
        if (f.Name() == QLatin1String(nombre)) return true;
    return false;
}

bool tieneIndice(const dao::TableDef& td, const char* nombre) {
    for (const dao::Index& i : td.Indexes())
        if (i.Name() == QLatin1String(nombre)) return true;
    return false;
}

bool tieneTabla(const dao::Database& db, const char* nombre) {
    for (const dao::TableDef& td : db.TableDefs())
        if (td.Name() == QLatin1String(nombre)) return true;
    return false;
}

int16_t posicion(const dao::TableDef& td, const char* campo) {
    return static_cast<int16_t>(td.Fields().Item(QString::fromLatin1(campo)).OrdinalPosition());
}

const Variant kCero = Variant(int32_t(0));
const Variant kTextoVacio = Variant(QString(""));

// A step changes the database and says so, or finds nothing to do.
using Paso = bool (*)(const dao::Database&);

bool dosificacion(const dao::Database& db) {
    dao::TableDef td = tabla(db, "PRODUC");
    // DOSIFICAR, the last of the three fields to be added, stands for the whole step.
    if (tieneCampo(td, "DOSIFICAR")) return false;
    AgregarCampo(td, QStringLiteral("NUM_TOLVA"), -1, dao::dbInteger, 0, kCero);
    AgregarCampo(td, QStringLiteral("PESO_COLA"), -1, dao::dbDouble, 0, kCero);
    AgregarCampo(td, QStringLiteral("DOSIFICAR"), -1, dao::dbInteger, 0, kCero);
    // Gives the rows already in the table their 0; the steps for NETOFINAL, FASE and VEH_ST do the
    // same.
    db.Execute(QStringLiteral("update PRODUC set NUM_TOLVA=0,PESO_COLA=0,DOSIFICAR=0 "));
    return true;
}

bool netoFinalVehiculos(const dao::Database& db) {
    dao::TableDef td = tabla(db, "VEHICU");
    if (tieneCampo(td, "NETOFINAL")) return false;
    AgregarCampo(td, QStringLiteral("NETOFINAL"), -1, dao::dbDouble, 0, kCero);
    db.Execute(QStringLiteral("update VEHICU set NETOFINAL=0 "));
    return true;
}

bool faseVehiculos(const dao::Database& db) {
    dao::TableDef td = tabla(db, "VEHICU");
    if (tieneCampo(td, "FASE")) return false;
    AgregarCampo(td, QStringLiteral("FASE"), -1, dao::dbInteger, 0, kCero);
    db.Execute(QStringLiteral("update VEHICU set FASE=0 "));
    return true;
}

bool netoFinalTransitos(const dao::Database& db) {
    dao::TableDef td = tabla(db, "TRANSITO");
    if (tieneCampo(td, "NETOFINAL")) return false;
    AgregarCampo(td, QStringLiteral("NETOFINAL"), -1, dao::dbDouble, 0);
    db.Execute(QStringLiteral("update TRANSITO set NETOFINAL=0 "));
    return true;
}

// Every start; an up-to-date query is left as it is.
bool consultaTransitos(const dao::Database& db) {
    // the engine keeps the text without its closing blank
    const QString actual = db.QueryDefs().Item(QString::fromLatin1(kConsultaTransitos)).SQL();
    // Our text is translated before the comparison because the stored query is expected in that
    // form; comparing it raw would rewrite the query whenever translation alters the text.
    if (actual.trimmed() == dao::JetSql::translate(TextoConsultaTransitos()).trimmed()) return false;
    ActualizarConsultaTransitos(db);
    return true;
}

// Shared by three tables. REMOLQ is given the position MATRIC has at that moment, and no update
// statement follows, unlike in the numeric steps.
bool remolque(const dao::Database& db, const char* nombre) {
    dao::TableDef td = tabla(db, nombre);
    if (tieneCampo(td, "REMOLQ")) return false;
    AgregarCampo(td, QStringLiteral("REMOLQ"), posicion(td, "MATRIC"), dao::dbText, 12, kTextoVacio);
    return true;
}
bool remolquePesadas(const dao::Database& db) {
    return remolque(db, kTablaPesadas);
}
bool remolqueVehiculos(const dao::Database& db) {
    return remolque(db, "VEHICU");
}
bool remolqueTransitos(const dao::Database& db) {
    return remolque(db, "TRANSITO");
}

// An older yes/no flag becomes 2 when set, no value when not, in the same position.
bool btoEntEntero(const dao::Database& db) {
    dao::TableDef td = tabla(db, "TRANSITO");
    if (!td.Fields().Contains(QStringLiteral("BtoEnt"))) return false;
    dao::Field viejo = td.Fields().Item(QStringLiteral("BtoEnt"));
    // The type is the mark here: once BtoEnt is an integer field, later starts stop at this test.
    if (viejo.Type() != dao::dbBoolean) return false;
    const int16_t pos = static_cast<int16_t>(viejo.OrdinalPosition());
    // Both fields must exist side by side while the values are carried over, so the old one gives
    // up its name first. It is deleted only after the update has read it.
    viejo.setName(QStringLiteral("xBtoEnt"));
    AgregarCampo(td, QStringLiteral("BtoEnt"), pos, dao::dbInteger, 0);
    db.Execute(QStringLiteral("update TRANSITO set BtoEnt= iif(xBtoEnt, 2, Null)"));
    td.Fields().Delete(QStringLiteral("xBtoEnt"));
    return true;
}

// Every start; fields that take empty names already are left as they are.
bool nombresAuxiliares(const dao::Database& db) {
    dao::TableDef td = tabla(db, kTablaPesadas);
    bool cambio = false;
    for (int n = 1; n <= 6; ++n) {
        dao::Field f = td.Fields().Item(QStringLiteral("NOMAX%1").arg(n));
        if (f.AllowZeroLength()) continue;
        f.setAllowZeroLength(true);
        cambio = true;
    }
    return cambio;
}

bool matriculaNormalizada(const dao::Database& db, const char* nombre) {
    dao::TableDef td = tabla(db, nombre);
    if (tieneCampo(td, "fMATRI")) return false;
    AgregarCampo(td, QStringLiteral("fMATRI"), posicion(td, "MATRIC"), dao::dbText, 12, kTextoVacio);
    // Row by row, because NormalizarMatricula is a C++ function that the SQL statement cannot
    // call. DAO discards an edit that is not confirmed by Update before moving on, so the order
    // inside the loop matters.
    dao::Recordset rs = td.OpenRecordset(dao::dbOpenTable);
    while (!rs.Eof()) {
        rs.Edit();
        rs.setValue(QStringLiteral("fMATRI"), NormalizarMatricula(rs.Value(QStringLiteral("MATRIC"))));
        rs.Update();
        rs.MoveNext();
    }
    rs.Close();
    return true;
}
bool matriculaVehiculos(const dao::Database& db) {
    return matriculaNormalizada(db, "VEHICU");
}
bool matriculaTransitos(const dao::Database& db) {
    return matriculaNormalizada(db, "TRANSITO");
}

bool estadoVehiculo(const dao::Database& db) {
    dao::TableDef td = tabla(db, "TRANSITO");
    if (tieneCampo(td, "VEH_ST")) return false;
    AgregarCampo(td, QStringLiteral("VEH_ST"), posicion(td, "CODVEH"), dao::dbInteger, 0, kCero);
    db.Execute(QStringLiteral("update TRANSITO set VEH_ST=0"));
    return true;
}

bool indiceFechaSalida(const dao::Database& db) {
    dao::TableDef td = tabla(db, kTablaPesadas);
    if (tieneIndice(td, "FCH_SAL")) return false;
    CrearIndiceDescendente(td, QStringLiteral("FCH_SAL"), false, false, true);
    return true;
}

// Every weighings table gains the amount fields before its total, which keeps the old
// amount in Importe and no value of its own.
bool importes(const dao::Database& db) {
    // Names are collected first, so the walk through TableDefs is over before any table is
    // altered. Five characters are compared, so only a prefix of exactly that length can match.
    QStringList pesadas;
    for (const dao::TableDef& td : db.TableDefs())
        if (td.Name().left(5) == QLatin1String(kPrefijoPesadas)) pesadas << td.Name();
    bool cambio = false;
    for (const QString& nombre : pesadas) {
        dao::TableDef td = db.TableDefs().Item(nombre);
        if (tieneCampo(td, "Importe")) continue;
        // Numbers continue after the existing fields: with 20 of them, Importe gets 21 and IVAPc
        // 25. DINERO is numbered from a count taken after these additions, 26, and so stays last.
        const int16_t p = static_cast<int16_t>(td.Fields().Count() + 1);
        AgregarCampo(td, QStringLiteral("Importe"), p, dao::dbSingle, 0);
        AgregarCampo(td, QStringLiteral("Descto"), static_cast<int16_t>(p + 1), dao::dbSingle, 0);
        AgregarCampo(td, QStringLiteral("DesctoPc"), static_cast<int16_t>(p + 2), dao::dbSingle, 0);
        AgregarCampo(td, QStringLiteral("IVA"), static_cast<int16_t>(p + 3), dao::dbSingle, 0);
        AgregarCampo(td, QStringLiteral("IVAPc"), static_cast<int16_t>(p + 4), dao::dbSingle, 0);
        td.Fields().Item(QStringLiteral("DINERO")).setOrdinalPosition(td.Fields().Count() + 1);
        const QString t = dao::JetSql::checkedName(nombre);
        // The copy has to come before Dinero is set to null, or the old amounts would be lost.
        db.Execute(QStringLiteral("update ") + t + QStringLiteral(" set Importe=Dinero "));
        db.Execute(QStringLiteral("update ") + t + QStringLiteral(" set Descto=0, IVA=0 "));
        db.Execute(QStringLiteral("update ") + t + QStringLiteral(" set Dinero=null "));
        cambio = true;
    }
    return cambio;
}

bool tipoIva(const dao::Database& db) {
    dao::TableDef td = tabla(db, "PRODUC");
    // TipoIVA alone marks the step as done. While it is missing, the seven older fields are
    // expected to be there; they are deleted without their values being copied.
    if (tieneCampo(td, "TipoIVA")) return false;
    for (const char* viejo : {"PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PesoTotal", "Dinero"})
        td.Fields().Delete(QString::fromLatin1(viejo));
    AgregarCampo(td, QStringLiteral("TipoIVA"), -1, dao::dbLong, 0);
    return true;
}

bool preciosCliente(const dao::Database& db) {
    if (tieneTabla(db, kTablaPrecioCliente)) return false;
    CrearTablaPrecioCliente(db);
    return true;
}

bool auxiliarProductos(const dao::Database& db) {
    dao::TableDef td = tabla(db, "PRODUC");
    if (tieneCampo(td, "AUXILIAR")) return false;
    AgregarCampo(td, QStringLiteral("AUXILIAR"), 2, dao::dbText, 50);
    return true;
}

bool exportacionPendiente(const dao::Database& db) {
    if (tieneTabla(db, kTablaExportacionPendiente)) return false;
    CrearTablaExportacionPendiente(db);
    return true;
}

// The place in this list is the number the observer gets, counted from 1: btoEntEntero is 9,
// exportacionPendiente 19. Inserting or moving a step renumbers others.
const Paso kPasos[] = {
    dosificacion,      netoFinalVehiculos, faseVehiculos,      netoFinalTransitos,
    consultaTransitos, remolquePesadas,    remolqueVehiculos,  remolqueTransitos,
    btoEntEntero,      nombresAuxiliares,  matriculaVehiculos, matriculaTransitos,
    estadoVehiculo,    indiceFechaSalida,  importes,           tipoIva,
    preciosCliente,    auxiliarProductos,  exportacionPendiente,
};

} // namespace

void EjecutarActualizacion(const dao::Database& db) {
    int numero = 0;
    for (Paso paso : kPasos) {
        ++numero;
        // One transaction for each step: if a step throws, the loop ends before its Commit, while
        // the earlier steps are already committed and will find their work done at the next start.
        dao::Transaction tx;
        // The observer is called before the commit, so it runs inside the step's transaction.
        // Steps with nothing to do still use up their number.
        if (paso(db) && observador()) observador()(numero);
        tx.Commit();
    }
}

// An empty function turns reporting off, since the observer is tested before it is called.
void setObservadorActualizacion(std::function<void(int paso)> o) {
    observador() = std::move(o);
}
