#include "data/limpiezabasedatos.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/cerrojobasedatos.h"
#include "data/copiaseguridad.h"
#include "data/esquema.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"

namespace {

constexpr const char* kPrefijoSobrante = "nw";
constexpr const char16_t* kGrupo = u"UtiliDB";

// The form's group has texts only for a run that succeeded; these speak of the others. A
// language file may give them in the same group under the same numbers.
constexpr int kTextoFallo = 6;
constexpr int kTextoEnUsoAqui = 7;
constexpr int kTextoEnUsoOtra = 8;
constexpr int kTextoSinNombre = 9;
constexpr int kTextoCopia = 5;

QString textoPropio(int numero) {
    const QString t = Literal::ObtenerTexto(numero, kGrupo);
    if (!t.isEmpty()) return t;
    switch (numero) {
    case kTextoFallo:
        return QStringLiteral("No se ha podido completar la limpieza de la base de datos:");
    case kTextoEnUsoAqui:
        return QStringLiteral("La base de datos está en uso en este equipo: termine la operación en curso y "
                              "vuelva a intentarlo");
    case kTextoEnUsoOtra:
        return QStringLiteral("La base de datos está en uso en otro puesto: cierre el programa en los demás "
                              "puestos y vuelva a intentarlo");
    case kTextoSinNombre:
        return QStringLiteral("No queda ningún nombre libre para la copia de la base (MvxBak01.mdb a "
                              "MvxBak99.mdb): no se ha cambiado nada");
    default:
        return QString();
    }
}

ObservadorLimpieza& observador() {
    static ObservadorLimpieza o;
    return o;
}

void aviso(PasoLimpieza paso, const QString& tabla = QString()) {
    if (observador()) observador()(paso, tabla);
}

QString textoSql(const char* plantilla, const QString& tabla) {
    QString sql = QString::fromLatin1(plantilla);
    Utilidades::Reemplaza(QStringLiteral("@P"), dao::JetSql::checkedName(tabla), sql);
    return sql;
}

QStringList nombresTablas(const dao::Database& db) {
    QStringList out;
    for (const dao::TableDef& td : db.TableDefs())
        out << td.Name();
    return out;
}

// The lock as it was before the run.
class ReservaExclusiva {
public:
    explicit ReservaExclusiva(CerrojoBaseDatos& c) : m_c(c), m_antes(c.estado()) { m_ok = m_c.exclusivo(); }
    ~ReservaExclusiva() {
        if (!m_ok || m_antes == CerrojoBaseDatos::Estado::Exclusivo) return;
        if (m_antes == CerrojoBaseDatos::Estado::Compartido)
            m_c.compartido();
        else
            m_c.liberar();
    }
    ReservaExclusiva(const ReservaExclusiva&) = delete;
    ReservaExclusiva& operator=(const ReservaExclusiva&) = delete;
    bool ok() const { return m_ok; }

private:
    CerrojoBaseDatos& m_c;
    CerrojoBaseDatos::Estado m_antes;
    bool m_ok = false;
};

void anotarError(InformeLimpieza& informe, const trebuc::VbError& e) {
    informe.resultado = ResultadoLimpieza::Fallida;
    informe.error = e.numero;
    const auto* dao = dynamic_cast<const dao::DaoError*>(&e);
    informe.descripcion = dao ? dao->Description() : QString::fromStdString(e.what());
    // the operator's own text: the file, its file system and what to do
    if (dynamic_cast<const dao::NetworkFileSystemError*>(&e)) informe.descripcion = TextoErrorBaseDatos(e);
}

} // namespace

void setObservadorLimpieza(ObservadorLimpieza o) {
    observador() = std::move(o);
}

bool EsTablaPesadas(const QString& nombre) {
    return nombre.startsWith(QLatin1String(kTablaPesadas), Qt::CaseSensitive);
}

bool EsTablaSobrante(const QString& nombre) {
    return nombre.startsWith(QLatin1String(kPrefijoSobrante), Qt::CaseSensitive) &&
           EsTablaPesadas(nombre.mid(2));
}

QStringList TablasPesadas(const dao::Database& db) {
    QStringList out;
    for (const QString& n : nombresTablas(db))
        if (EsTablaPesadas(n)) out << n;
    return out;
}

void RecuperarTablasSobrantes(const dao::Database& db) {
    const QStringList nombres = nombresTablas(db);
    for (const QString& sobrante : nombres) {
        if (!EsTablaSobrante(sobrante)) continue;
        const QString tabla = sobrante.mid(2);
        dao::Transaction tx;
        if (nombres.contains(tabla, Qt::CaseSensitive)) {
            // the table was never deleted, so it still holds every row
            BorrarTabla(db, sobrante);
        } else if (!db.TableDefs().Contains(tabla)) {
            // the table was deleted and the copy holds its rows: it takes the name back
            db.TableDefs()[sobrante].setName(tabla);
        } else {
            // another letter case holds the name: neither can be told complete, both stay
            continue;
        }
        tx.Commit();
        aviso(PasoLimpieza::Sobrante, tabla);
    }
}

qint64 BorrarPesadasNoValidas(const dao::Database& db, const QString& tabla) {
    qint64 n = db.Execute(textoSql("delete from @P where isnull(NUMBAS) or isnull(FCH_SAL)", tabla));
    n += db.Execute(textoSql("delete from @P where (clng(FCH_SAL)=0) or (PES_ENT=0) and (PES_SAL=0)", tabla));
    return n;
}

void ReconstruirTablaPesadas(const dao::Database& db, const QString& tabla) {
    const QString nombre = dao::JetSql::checkedName(tabla);
    const QString copia = dao::JetSql::checkedName(QLatin1String(kPrefijoSobrante) + tabla);
    // a copy already there would mix its rows with these
    if (db.TableDefs().Contains(copia)) throw dao::DaoError::make(dao::errTableExists, copia);

    dao::Transaction tx;
    BorrarPesadasNoValidas(db, nombre);
    aviso(PasoLimpieza::Borrado, tabla);

    CrearTablaPesadas(db, copia);
    aviso(PasoLimpieza::Creacion, tabla);

    // ID is numbered afresh by the copy; ORIGEN and DESTINO belong to an older layout
    QString campos;
    bool conId = false;
    for (const dao::Field& f : db.TableDefs()[nombre].Fields()) {
        const QString campo = f.Name();
        const QString mayusculas = campo.toUpper();
        if (campo == QLatin1String("ID")) {
            conId = true;
            continue;
        }
        if (mayusculas == QLatin1String("ORIGEN") || mayusculas == QLatin1String("DESTINO")) continue;
        Utilidades::AgregaLista(campos, QStringLiteral(", "), dao::JetSql::checkedName(campo));
    }
    // equal exit dates keep the order they had
    const QString orden =
        conId ? QStringLiteral("order by FCH_SAL, ID ") : QStringLiteral("order by FCH_SAL ");
    db.Execute(QStringLiteral("insert into ") + copia + QStringLiteral(" select ") + campos +
               QStringLiteral(" from ") + nombre + ' ' + orden);
    aviso(PasoLimpieza::Traspaso, tabla);

    BorrarTabla(db, nombre);
    aviso(PasoLimpieza::Eliminacion, tabla);

    db.TableDefs()[copia].setName(nombre);
    aviso(PasoLimpieza::Renombre, tabla);

    tx.Commit();
    aviso(PasoLimpieza::Confirmada, tabla);
}

InformeLimpieza LimpiarBaseDatos() {
    InformeLimpieza informe;
    const QString ruta = General().BaseDatos;
    dao::Workspace& ws = dao::DBEngine::Workspaces(0);
    // an operation in progress holds its transaction open until its weighing is written
    if (ws.TransactionLevel() > 0) {
        informe.resultado = ResultadoLimpieza::EnUsoAqui;
        return informe;
    }
    ReservaExclusiva reserva(CerrojoEstacion(ruta));
    if (!reserva.ok()) {
        informe.resultado = ResultadoLimpieza::EnUsoOtraEstacion;
        return informe;
    }
    const QString copia = NombreCopiaSeguridad();
    if (copia.isEmpty()) {
        informe.resultado = ResultadoLimpieza::SinNombreCopia;
        return informe;
    }

    try {
        dao::DBEngine::CopyDatabase(ruta, copia);
    } catch (const trebuc::VbError& e) {
        anotarError(informe, e);
        return informe;
    }
    informe.copia = copia;
    aviso(PasoLimpieza::Copia);

    dao::Database db;
    try {
        db = ws.OpenDatabase(ruta);
        RecuperarTablasSobrantes(db);
        for (const QString& tabla : TablasPesadas(db)) {
            informe.tabla = tabla;
            ReconstruirTablaPesadas(db, tabla);
        }
        informe.tabla.clear();
        aviso(PasoLimpieza::Compactacion);
        // in place and all or nothing: the file never leaves its path
        db.Compact();
        db.Close();
    } catch (const trebuc::VbError& e) {
        db.Close();
        anotarError(informe, e);
        return informe;
    }
    informe.resultado = ResultadoLimpieza::Hecha;
    return informe;
}

QString TextoInformeLimpieza(const InformeLimpieza& informe) {
    switch (informe.resultado) {
    case ResultadoLimpieza::Hecha:
        return QString();
    case ResultadoLimpieza::EnUsoAqui:
        return textoPropio(kTextoEnUsoAqui);
    case ResultadoLimpieza::EnUsoOtraEstacion:
        return textoPropio(kTextoEnUsoOtra);
    case ResultadoLimpieza::SinNombreCopia:
        return textoPropio(kTextoSinNombre);
    case ResultadoLimpieza::Fallida:
        break;
    }
    QString texto = textoPropio(kTextoFallo) + '\n';
    if (!informe.tabla.isEmpty()) texto += informe.tabla + QStringLiteral(": ");
    texto += TextoErrorBaseDatos(informe.error, informe.descripcion);
    if (!informe.copia.isEmpty())
        texto += '\n' + Literal::ObtenerTexto(kTextoCopia, kGrupo) + '\n' + informe.copia;
    return texto;
}
