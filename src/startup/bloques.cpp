/*
 * Switches, adds and deletes work series while keeping three things in step: the settings in
 * General(), the settings files and the weighings tables with their query. CambiarBloque is the
 * centre: it saves the series being left, reads the new one, settles its table name and then makes
 * sure of table and query. BorrarUltimoBloque goes through it twice, and AbrirBloqueActivo calls
 * it without a number. The functions work on the shared settings in place, so the order of reads,
 * writes and assignments matters.
 */
#include "startup/bloques.h"

#include "compat/dao/dao.h"
#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/esquema.h"
#include "startup/almacenini.h"
#include "startup/catalogotextos.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"

#include <optional>

using trebuc::Variant;

namespace {

constexpr int kTextoSerie = 200;
constexpr int kTextoBorrarPesadas = 39;

// The database, open for one operation.
class BaseAbierta {
public:
    // Opening and closing are tied to the scope, so the database is also closed when an engine
    // error leaves the block.
    BaseAbierta() : db(dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos)) {}
    ~BaseAbierta() { db.Close(); }
    BaseAbierta(const BaseAbierta&) = delete;
    BaseAbierta& operator=(const BaseAbierta&) = delete;
    dao::Database db;
};

void asegurarYApuntar() {
    // a hand-edited file without a table name must not stop the program
    if (General().TablaPesadas.trimmed().isEmpty())
        General().TablaPesadas = TablaPesadasDeBloque(General().BloqueActivo);
    BaseAbierta base;
    // Declared after base and therefore destroyed before it: the transaction object is gone by the
    // time the database closes, also when an error skips Commit.
    dao::Transaction tx;
    AsegurarTablaBloque(base.db);
    ActualizarConsultaPesadas(base.db, General().TablaPesadas);
    tx.Commit();
}

QString rutaFicheroBloque(int16_t bloque) {
    // Series 3 gives BQACTV03.INI.
    const QString nombre = QStringLiteral("BQACTV%1.INI").arg(Utilidades::CerosIzquierda(bloque, 2));
    const QString carpeta = AlmacenIni::folder();
    return carpeta.isEmpty() ? nombre : Utilidades::UneRuta(carpeta, nombre);
}

// The table a series' own file names, if it names one.
std::optional<QString> tablaEnFichero(int16_t bloque) {
    QString texto;
    if (!AlmacenIni::LeerFichero(rutaFicheroBloque(bloque), texto)) return std::nullopt;
    QString cuerpo = AlmacenIni::ExtraerSeccion(texto, QStringLiteral("GENERAL"));
    // CortaHasta takes one line off cuerpo per pass, which is what ends the loop. The first
    // TablaPesadas line decides, and an empty value counts as no name.
    while (!cuerpo.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
        QString valor;
        if (AlmacenIni::LeerClave(linea, QStringLiteral("TablaPesadas"), valor))
            return valor.isEmpty() ? std::nullopt : std::optional<QString>(valor);
    }
    return std::nullopt;
}

// The weighings table of any series, the active one's as the settings hold it.
QString tablaDeBloque(int16_t bloque) {
    // The settings in memory can be ahead of the file: asegurarYApuntar fills in a missing name
    // without writing it.
    if (bloque == General().BloqueActivo) return General().TablaPesadas;
    return tablaEnFichero(bloque).value_or(TablaPesadasDeBloque(bloque));
}

bool mismoNombre(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString LetraBloque(int16_t bloque) {
    const int codigo = 'A' + bloque;
    // Series 25 gives code 90, "Z", and 26 gives 91, "[". The last series with a character is 190,
    // code 255; beyond it the result is empty.
    if (codigo < 0 || codigo > 255) return QString();
    return trebuc::Cp1252::decode(QByteArray(1, static_cast<char>(codigo)));
}

QString TablaPesadasDeBloque(int16_t bloque) {
    const QString base = QString::fromLatin1(kTablaPesadas);
    return bloque == 0 ? base : base + Utilidades::CerosIzquierda(bloque, 2);
}

// The comparison ignores letter case, so a table "pesada" satisfies the name "PESADA" and no
// second one is created.
void AsegurarTablaBloque(const dao::Database& db) {
    const QString tabla = General().TablaPesadas;
    for (const dao::TableDef& td : db.TableDefs())
        if (td.Name().toUpper() == tabla.toUpper()) return;
    CrearTablaPesadas(db, tabla);
}

void CambiarBloque(std::optional<int16_t> bloque) {
    ConfigGeneral& g = General();
    if (bloque) {
        const int16_t nuevo = *bloque;
        // A number out of range returns without even checking table and query: with UltimoBloque
        // 3, both 4 and -1 end here.
        if (nuevo > g.UltimoBloque || nuevo < 0) return;
        if (nuevo == g.BloqueActivo) return;
        // The series being left is saved before the reads below replace its settings in memory.
        GrabarGeneral();
        GrabarPlataformas();
        bool ok = false;
        LeerGeneral(ok, Variant(nuevo));
        LeerPlataformas();
        // Set after the read, so the number asked for stands whatever LeerGeneral put there.
        g.BloqueActivo = nuevo;
        // A series whose file names no table keeps its weighings in its own table, never in
        // the table of the series just left; its file is written at once.
        if (!tablaEnFichero(nuevo)) {
            g.TablaPesadas = TablaPesadasDeBloque(nuevo);
            GrabarGeneral();
            GrabarPlataformas();
        }
    }
    asegurarYApuntar();
}

// Reads no file, so the settings in memory carry over to the new series. With UltimoBloque 2 the
// new series is 3 and its table PESADA03.
void NuevoBloque() {
    ConfigGeneral& g = General();
    g.UltimoBloque = static_cast<int16_t>(g.UltimoBloque + 1);
    g.BloqueActivo = g.UltimoBloque;
    g.TablaPesadas = TablaPesadasDeBloque(g.BloqueActivo);
    GrabarGeneral();
    GrabarPlataformas();
    asegurarYApuntar();
}

bool BorrarUltimoBloque() {
    ConfigGeneral& g = General();
    if (g.UltimoBloque <= 0) return false;
    const int16_t ultimo = g.UltimoBloque;
    // Taken before any switch, while the settings still describe the series that was active.
    const QString tabla = tablaDeBloque(ultimo);
    // a table that an earlier series works with (series 0's PESADA among them) stays
    bool ajena = mismoNombre(tabla, QString::fromLatin1(kTablaPesadas));
    for (int16_t n = 0; n < ultimo; ++n)
        ajena = ajena || mismoNombre(tablaDeBloque(n), tabla);
    {
        // This block closes the database before CambiarBloque opens it again.
        BaseAbierta base;
        const bool existe = base.db.TableDefs().Contains(tabla);
        // A table that is missing or will be kept counts as 0, so no question is asked about it.
        const int32_t pesadas = existe && !ajena ? base.db.TableDefs().Item(tabla).RecordCount() : 0;
        if (pesadas > 0) {
            QString pregunta = Literal::ObtenerTexto(kTextoBorrarPesadas);
            Utilidades::Reemplaza(QStringLiteral("#"), QString::number(pesadas), pregunta);
            pregunta = Literal::ObtenerTexto(kTextoSerie) + ' ' + LetraBloque(ultimo) + QStringLiteral(": ") +
                       pregunta;
            if (MensajeModal(pregunta, BotonesMensaje::SiNo + BotonesMensaje::Exclamacion) !=
                RespuestaMensaje::Si)
                return false;
        }
    }
    // Going to the last series first makes the second CambiarBloque a real change instead of an
    // early return. With series 0 to 3 and 2 active, it goes from 2 to 3, the table is dropped,
    // UltimoBloque becomes 2, and the way back from 3 to 2 points the query at series 2's table
    // again.
    CambiarBloque(ultimo);
    if (!ajena) {
        BaseAbierta base;
        if (base.db.TableDefs().Contains(tabla)) BorrarTabla(base.db, tabla);
    }
    // Lowered before the switch, so the GrabarGeneral inside it already sees the new last number.
    g.UltimoBloque = static_cast<int16_t>(ultimo - 1);
    CambiarBloque(g.UltimoBloque);
    return true;
}

bool AbrirBloqueActivo() {
    try {
        CambiarBloque();
        return true;
    } catch (const trebuc::VbError& e) {
        // An engine error brings its own description; another VbError is shown with its what()
        // text. Other kinds of exception pass through to the caller.
        const auto* dao = dynamic_cast<const dao::DaoError*>(&e);
        MensajeModal(
            TextoErrorBaseDatos(e.numero, dao ? dao->Description() : QString::fromStdString(e.what())),
            BotonesMensaje::Stop);
        return false;
    }
}
