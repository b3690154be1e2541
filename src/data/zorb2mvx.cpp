/*
 * Swaps the current database for a copy of the template and fills it from an older file, with a
 * backup to fall back on. ImportarBaseAntigua drives it all: it checks and backs up first,
 * replaces the file next, and only then has a Zorb2Mvx open both databases and run transferir.
 * Each table goes through copiar in a transaction of its own and yields a CopiaTabla, so one bad
 * table does not stop the others. Those results decide how the run ended and feed
 * InformeImportacion. General() is shared state: it gives the path of the database and the series
 * counter that copiarSeries resets.
 */
#include "data/zorb2mvx.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/copiaseguridad.h"
#include "data/plantilla.h"
#include "startup/almacenini.h"
#include "startup/bloques.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/programa.h"
#include "startup/serviciomensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

using trebuc::Variant;

namespace {

// Text numbers only mean something within their group: 0 and 5 are looked up in kGrupoFormulario,
// 3 and 4 in kGrupoRecuento.
constexpr const char* kGrupoFormulario = "UtiliDBx";
constexpr const char* kGrupoRecuento = "ImportSoc";
constexpr int kTextoTitulo = 0;
constexpr int kTextoCopia = 5;
constexpr int kTextoImportados = 3;
constexpr int kTextoErrores = 4;

// The one slot for an installed maker, handed out by reference so that setFabricaLectorAntiguo
// writes what NuevoLectorAntiguo reads. While it is empty the Jet reader is used.
std::function<std::unique_ptr<LectorBaseAntigua>()>& fabricaLector() {
    static std::function<std::unique_ptr<LectorBaseAntigua>()> f;
    return f;
}

QString textoError(const trebuc::VbError& e) { return TextoErrorBaseDatos(e); }

// The current row of an older table, its columns found by name.
class FilaAntigua {
public:
    // The columns are indexed once, while values are read from the table's current row at each
    // call, so one object serves the whole loop over Siguiente. When two names differ only in
    // case, m_sinCaso keeps the later column.
    explicit FilaAntigua(TablaAntigua& t) : m_tabla(t) {
        const auto& campos = t.Campos();
        for (int i = 0; i < static_cast<int>(campos.size()); ++i) {
            m_exactos.insert(campos[i].nombre, i);
            m_sinCaso.insert(campos[i].nombre.toUpper(), i);
        }
    }
    // The column named exactly so, letter case included: what the copy of fields matches.
    bool tieneExacto(const QString& nombre) const { return m_exactos.contains(nombre); }
    // Ask tieneExacto first: for an unknown name the hash gives 0, and the value of the first
    // column would come back.
    Variant exacto(const QString& nombre) const { return m_tabla.Valor(m_exactos.value(nombre)); }
    // A column the import names itself, in any letter case; Null when the table lacks it.
    Variant valor(const QString& nombre) const {
        const auto it = m_sinCaso.constFind(nombre.toUpper());
        return it == m_sinCaso.cend() ? Variant::null() : m_tabla.Valor(*it);
    }

private:
    // A reference, not a copy: the table must outlive this object.
    TablaAntigua& m_tabla;
    QHash<QString, int> m_exactos;
    QHash<QString, int> m_sinCaso;
};

// Every field of the pending row but the AutoNumber one: the older value of the same name,
// else empty text for texts and 0 for the rest.
void copiarCampos(dao::Recordset& destino, const FilaAntigua& origen) {
    // The caller must have called AddNew or Edit on destino. After Edit, skipping the AutoNumber
    // field also keeps the number the stored row already has.
    const dao::FieldCollection campos = destino.Fields();
    for (int i = 0; i < campos.Count(); ++i) {
        dao::Field campo = campos.Item(i);
        if (campo.Attributes() & dao::dbAutoIncrField) continue;
        const QString nombre = campo.Name();
        // An older column of the same name hands its value over as it is, Null included; the
        // defaults below are only for columns the older table lacks.
        if (origen.tieneExacto(nombre)) {
            campo.setValue(origen.exacto(nombre));
        } else {
            const int16_t tipo = campo.Type();
            campo.setValue(tipo == dao::dbText || tipo == dao::dbMemo ? Variant(QString("")) : Variant(int32_t(0)));
        }
    }
}

// An older vehicle code as the new tables hold it: six digits with leading zeros.
Variant codigoVehiculo(const Variant& antiguo) {
    // A missing code stays Null instead of turning into 000000; an older 42 becomes 000042.
    if (antiguo.isNull() || antiguo.isEmpty()) return Variant::null();
    return Variant(Utilidades::CerosIzquierda(antiguo.toLong(), 6));
}

// Stores the pending row; the error of a failed one goes to error (the first one kept).
bool grabar(dao::Recordset& rs, QString& error) {
    // Only engine errors are turned into false here; any other error goes up to the row's handler
    // in copiar. Since the first text is kept, a failed second attempt does not hide why the first
    // was refused.
    try {
        rs.Update();
        return true;
    } catch (const dao::DaoError& e) {
        if (error.isEmpty()) error = textoError(e);
        return false;
    }
}

// Clears what a failed row left pending, so that the next AddNew starts clean. An engine error
// here must not end the copy of the table.
void descartar(dao::Recordset& rs) {
    try {
        if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate();
    } catch (const dao::DaoError&) {
        // nothing pending
    }
}

// The older series tables ("PESADA" and two digits, any letter case) by series number.
std::vector<std::pair<int, QString>> tablasSerie(const QStringList& tablas) {
    // The pattern wants exactly two digits, so PESADA itself is not a series. "Pesada07" gives the
    // pair 7 and "Pesada07": the name keeps its own spelling for AbrirTabla.
    static const QRegularExpression patron(QStringLiteral("^PESADA([0-9]{2})$"));
    std::vector<std::pair<int, QString>> out;
    for (const QString& t : tablas) {
        const QRegularExpressionMatch m = patron.match(t.toUpper());
        if (m.hasMatch()) out.emplace_back(m.captured(1).toInt(), t);
    }
    // Ascending order matters to copiarSeries, which only ever makes series upwards.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Puts the backup back at base byte for byte: written beside it, synced, then renamed over it.
bool restaurar(const QString& copia, const QString& base) {
    QFile origen(copia);
    if (!origen.open(QIODevice::ReadOnly)) return false;
    // The whole copy is finished under another name before base is touched, so a full disk or a
    // read error half-way leaves base as it was.
    QSaveFile destino(base + QStringLiteral(".restaurar"));
    if (!destino.open(QIODevice::WriteOnly)) return false;
    while (!origen.atEnd()) {
        const QByteArray trozo = origen.read(1 << 20);
        // The file is copied in pieces of 1 MiB. An empty piece before the end means the read
        // failed.
        if (trozo.isEmpty() || destino.write(trozo) != trozo.size()) {
            destino.cancelWriting();
            return false;
        }
    }
    if (!destino.commit()) return false;
    try {
        // QFile::rename does not overwrite an existing file, so base has to go first.
        dao::DBEngine::DeleteDatabase(base);
    } catch (const dao::DaoError&) {
        QFile::remove(base + QStringLiteral(".restaurar"));
        return false;
    }
    return QFile::rename(base + QStringLiteral(".restaurar"), base);
}

void avisar(const trebuc::VbError& e) { MensajeModal(textoError(e)); }

// After a failure past the backup: the database becomes the backup again; when even that
// fails, the operator learns where the backup is.
void restaurarYAvisar(const QString& texto, const QString& copia, const QString& base) {
    if (restaurar(copia, base)) {
        MensajeModal(texto);
        return;
    }
    MensajeModal(texto + '\n' + Literal::ObtenerTexto(kTextoCopia, kGrupoFormulario) + '\n' + copia);
}

} // namespace

Zorb2Mvx::Zorb2Mvx(std::unique_ptr<LectorBaseAntigua> lector) : m_lector(std::move(lector)) {}

Zorb2Mvx::~Zorb2Mvx() { Cerrar(); }

// Runs after a failed Abrir, on request and from the destructor, so it may run several times on
// one object and the reader's Cerrar must bear that. Nothing may escape, as an exception leaving
// the destructor would end the program. Each database has its own try, so that trouble closing the
// older one does not leave the current one open.
void Zorb2Mvx::Cerrar() {
    try {
        if (m_lector) m_lector->Cerrar();
    } catch (...) {
        // closing errors change nothing for the caller
    }
    try {
        if (!m_nueva.isNothing()) m_nueva.Close();
    } catch (...) {
    }
    m_nueva = dao::Database();
}

bool Zorb2Mvx::Abrir(const QString& ruta) {
    m_numeroError = 0;
    m_descripcionError.clear();
    try {
        m_lector->Abrir(ruta);
        m_nueva = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        return true;
    } catch (const trebuc::VbError& e) {
        // A DAO error carries its own description; other errors only have what(). Both are stored
        // before Cerrar, which leaves them alone, so the caller can still read them afterwards.
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        m_numeroError = e.numero;
        m_descripcionError = d ? d->Description() : QString::fromStdString(e.what());
        Cerrar();
        return false;
    }
}

// Copies one table within a single transaction. An error while a row is being built or stored
// costs that row only; one from opening the tables, from Siguiente or from the commit ends the
// table and undoes it.
CopiaTabla Zorb2Mvx::copiar(Clase clase, const QString& origen, const QString& destino) {
    CopiaTabla r;
    r.tabla = origen;
    bool guardada = false;
    try {
        std::unique_ptr<TablaAntigua> tabla = m_lector->AbrirTabla(origen);
        const FilaAntigua fila(*tabla);
        dao::Transaction tx;
        // Seek and its index, used by situar, work only on a table-type recordset.
        dao::Recordset rs = m_nueva.OpenRecordset(destino, dao::dbOpenTable);
        // What the rows of each kind set after the copy of fields.
        const auto ajustar = [&] {
            switch (clase) {
            case Clase::Maestra: break;
            case Clase::Vehiculos: {
                const Variant codigo = fila.valor(QStringLiteral("CODVEH"));
                // a vehicle needs its code: a row without one cannot be stored
                if (codigo.isNull() || codigo.isEmpty()) throw dao::DaoError::make(dao::errConversion);
                // These replace what copiarCampos put in the same fields, so ajustar must run
                // after it, both for a new row and for an edited one.
                rs.setValue(QStringLiteral("CODVEH"), codigoVehiculo(codigo));
                rs.setValue(QStringLiteral("fMATRI"), NormalizarMatricula(fila.valor(QStringLiteral("MATRIC"))));
                break;
            }
            case Clase::Transitos: {
                rs.setValue(QStringLiteral("CODVEH"), codigoVehiculo(fila.valor(QStringLiteral("CODVEH"))));
                rs.setValue(QStringLiteral("fMATRI"), NormalizarMatricula(fila.valor(QStringLiteral("MATRIC"))));
                const Variant bto = fila.valor(QStringLiteral("BtoEnt"));
                // The older value is only tested for truth: a true one is stored as 2, while
                // false, Null or empty is stored as Null.
                const bool cargado = !bto.isNull() && !bto.isEmpty() && bto.toBool();
                rs.setValue(QStringLiteral("BtoEnt"), cargado ? Variant(int16_t(2)) : Variant::null());
                // copiarCampos would have left 0 or empty text in NOMAX1 to NOMAX6 where the older
                // table lacks them; here they are made Null.
                for (int n = 1; n <= 6; ++n) rs.setValue(QStringLiteral("NOMAX%1").arg(n), Variant::null());
                break;
            }
            case Clase::Pesadas:
                rs.setValue(QStringLiteral("CODVEH"), codigoVehiculo(fila.valor(QStringLiteral("CODVEH"))));
                break;
            }
        };
        // The row already stored that an older row whose new row was refused stands for:
        // the same code, vehicle code or transit number. Weighings have none: each is kept.
        const auto situar = [&]() -> bool {
            QString indice;
            Variant clave;
            switch (clase) {
            case Clase::Maestra:
                // The key is the first field whose name starts with COD, and the index is expected
                // to bear the same name. Its value is read from the row still pending after the
                // refused Update, so it must be taken before Seek moves the recordset.
                for (int i = 0; i < rs.Fields().Count(); ++i) {
                    const QString nombre = rs.Fields(i).Name();
                    if (!nombre.startsWith(QLatin1String("COD"), Qt::CaseInsensitive)) continue;
                    indice = nombre;
                    const Variant v = rs.Value(i);
                    if (v.isNull() || v.isEmpty()) return false;
                    clave = Variant(v.toLong());
                    break;
                }
                break;
            case Clase::Vehiculos:
                indice = QStringLiteral("CODVEH");
                // Already the six-digit form set by ajustar, which is how the stored rows hold it.
                clave = rs.Value(indice);
                break;
            case Clase::Transitos: {
                indice = QStringLiteral("IDENTI");
                // Taken from the older row, which has the number even when copiarCampos skipped
                // the field as AutoNumber.
                const Variant v = fila.valor(indice);
                if (v.isNull() || v.isEmpty()) return false;
                clave = Variant(v.toLong());
                break;
            }
            case Clase::Pesadas: return false;
            }
            if (indice.isEmpty()) return false;
            rs.setIndex(indice);
            rs.Seek(QStringLiteral("="), clave);
            return !rs.NoMatch();
        };
        while (tabla->Siguiente()) {
            QString error;
            bool hecho = false;
            try {
                rs.AddNew();
                copiarCampos(rs, fila);
                ajustar();
                hecho = grabar(rs, error);
                // A refused row whose key is already stored overwrites that stored row. With two
                // older rows of code 7 the later one's values remain, and both count as copied.
                // When no such row is found, the row fails with the error of the first attempt.
                if (!hecho && situar()) {
                    rs.Edit();
                    copiarCampos(rs, fila);
                    ajustar();
                    hecho = grabar(rs, error);
                }
            } catch (const trebuc::VbError& e) {
                if (error.isEmpty()) error = textoError(e);
            }
            if (hecho) {
                ++r.copiadas;
            } else {
                descartar(rs);
                ++r.fallidas;
                if (r.error.isEmpty()) r.error = error;
            }
        }
        // Nothing is counted as kept until the commit has returned; leaving by an exception before
        // that skips guardada.
        rs.Close();
        tx.Commit();
        guardada = true;
    } catch (const trebuc::VbError& e) {
        if (r.error.isEmpty()) r.error = textoError(e);
    }
    // A table whose reading or commit failed part-way keeps none of its rows: those copied
    // went with its transaction.
    if (!guardada) {
        // With 120 rows copied and 3 failed before the reading broke off, the result is 0 copied
        // and 123 failed.
        r.fallidas += r.copiadas;
        r.copiadas = 0;
    }
    return r;
}

void Zorb2Mvx::copiarSeries(std::vector<CopiaTabla>& resultado) {
    ConfigGeneral& g = General();
    // The series counter still belongs to the database that was replaced. Left at 5, it would make
    // the loop below create nothing for PESADA03, and its weighings would have no table to go to.
    CambiarBloque(int16_t(0));
    g.UltimoBloque = 0;
    GrabarGeneral();
    for (const auto& [numero, tabla] : tablasSerie(m_lector->Tablas())) {
        if (numero == 0) {
            // series 0 keeps its weighings in PESADA: a table numbered 0 has no series
            CopiaTabla r;
            // The entry has an error and no counts, which is enough for correcta() to be false and
            // the run to be reported.
            r.tabla = tabla;
            r.error = textoError(dao::DaoError::make(dao::errInvalidName, tabla));
            resultado.push_back(r);
            continue;
        }
        // Relies on NuevoBloque raising UltimoBloque, and makes every series still missing up to
        // numero. A failure is noted against this table, and the next one tries again from where
        // the counter stands.
        try {
            while (g.UltimoBloque < numero) NuevoBloque();
        } catch (const trebuc::VbError& e) {
            CopiaTabla r;
            r.tabla = tabla;
            r.error = textoError(e);
            resultado.push_back(r);
            continue;
        }
        resultado.push_back(copiar(Clase::Pesadas, tabla, TablaPesadasDeBloque(static_cast<int16_t>(numero))));
    }
}

std::vector<CopiaTabla> Zorb2Mvx::transferir() {
    std::vector<CopiaTabla> r;
    for (const char* t : {"CLIENTE", "PROVEE", "PRODUC", "TRANSP"})
        r.push_back(copiar(Clase::Maestra, QString::fromLatin1(t), QString::fromLatin1(t)));
    r.push_back(copiar(Clase::Vehiculos, QStringLiteral("VEHICU"), QStringLiteral("VEHICU")));
    r.push_back(copiar(Clase::Transitos, QStringLiteral("TRANSITO"), QStringLiteral("TRANSITO")));
    r.push_back(copiar(Clase::Pesadas, QStringLiteral("PESADA"), QStringLiteral("PESADA")));
    // copiar keeps its tables' errors to itself, so what arrives here comes from resetting the
    // series or listing the older tables. It is added as one more PESADA entry with zero counts,
    // so the run cannot pass as complete.
    try {
        copiarSeries(r);
    } catch (const trebuc::VbError& e) {
        CopiaTabla fallo;
        fallo.tabla = QStringLiteral("PESADA");
        fallo.error = textoError(e);
        r.push_back(fallo);
    }
    return r;
}

void setFabricaLectorAntiguo(std::function<std::unique_ptr<LectorBaseAntigua>()> fabrica) {
    fabricaLector() = std::move(fabrica);
}

std::unique_ptr<LectorBaseAntigua> NuevoLectorAntiguo() {
    return fabricaLector() ? fabricaLector()() : CrearLectorMdb();
}

QString BuscarBaseAntigua() {
    const QString nombre = QStringLiteral("camion.mdb");
    QString texto;
    if (AlmacenIni::LeerFicheroPrincipal(texto)) {
        QString cuerpo = AlmacenIni::ExtraerSeccion(texto, QStringLiteral("IMPORTAR_ZORB"));
        while (!cuerpo.isEmpty()) {
            // CortaHasta takes the line off cuerpo, which is what brings the loop to its end.
            const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
            QString valor;
            if (!AlmacenIni::LeerClave(linea, QStringLiteral("Ruta"), valor) || valor.isEmpty()) continue;
            const QString ruta = QFileInfo(valor).isDir() ? Utilidades::UneRuta(valor, nombre) : valor;
            // A Ruta that leads to no file does not end the search: later lines of the section are
            // tried, then the program folder.
            if (QFileInfo(ruta).isFile()) return QFileInfo(ruta).absoluteFilePath();
        }
    }
    const QString local = RutaPrograma(nombre);
    return QFileInfo(local).isFile() ? local : QString();
}

QString InformeImportacion(const ResultadoImportacion& resultado) {
    QStringList lineas;
    for (const CopiaTabla& t : resultado.tablas)
        if (!t.error.isEmpty()) {
            lineas << t.error;
            break;
        }
    const QString importados = Literal::ObtenerTexto(kTextoImportados, kGrupoRecuento);
    const QString errores = Literal::ObtenerTexto(kTextoErrores, kGrupoRecuento);
    for (const CopiaTabla& t : resultado.tablas) {
        // Each arg call fills the lowest marker left, so the calls must stay in the order of the
        // text: name and label, copied, label, failed.
        QString linea = QStringLiteral("%1: %2 %3, %4 %5").arg(t.tabla, importados).arg(t.copiadas).arg(errores).arg(t.fallidas);
        // Without its error, a table that could not be copied at all would show just two zeros and
        // look like an empty one.
        if (!t.error.isEmpty() && t.fallidas == 0) linea += QStringLiteral(" (") + t.error + ')';
        lineas << linea;
    }
    if (!resultado.copia.isEmpty()) {
        lineas << Literal::ObtenerTexto(kTextoCopia, kGrupoFormulario);
        lineas << resultado.copia;
    }
    return lineas.join('\n');
}

ResultadoImportacion ImportarBaseAntigua(const QString& rutaAntigua) {
    ResultadoImportacion r;
    const QString base = General().BaseDatos;
    const QString plantilla = RutaPrograma(QString::fromLatin1(kNombrePlantilla));
    // Nothing in this block alters the current database, so a failure only warns and leaves fin at
    // SinCambios.
    try {
        // the program makes its own template when it has none
        if (!QFileInfo::exists(plantilla)) CrearPlantilla(plantilla);
        if (!QFileInfo(rutaAntigua).isFile()) throw dao::DaoError::make(dao::errFileNotFound, rutaAntigua);
        const QString copia = NombreCopiaSeguridad();
        if (copia.isEmpty()) throw dao::DaoError::make(dao::errDatabaseExists, RutaPrograma(QStringLiteral("MvxBak99.mdb")));
        // the file is replaced: nothing of this program may have it open
        if (dao::DBEngine::Workspaces(0).isOpen(base)) throw dao::DaoError::make(dao::errFileInUse, base);
        dao::DBEngine::CopyDatabase(base, copia);
        // Set only once the copy exists, so the report never names a backup that was not made.
        r.copia = copia;
    } catch (const trebuc::VbError& e) {
        avisar(e);
        return r;
    }
    // From here on the current file is gone or incomplete, so every early return has to go through
    // restaurarYAvisar.
    try {
        dao::DBEngine::DeleteDatabase(base);
        dao::DBEngine::CopyDatabase(plantilla, base);
    } catch (const trebuc::VbError& e) {
        r.fin = FinImportacion::Restaurada;
        restaurarYAvisar(textoError(e), r.copia, base);
        return r;
    }
    {
        // The block ends the object's life, and so closes both databases, before the outcome is
        // worked out and shown.
        Zorb2Mvx zorb(NuevoLectorAntiguo());
        if (!zorb.Abrir(rutaAntigua)) {
            // restaurar deletes and replaces base, so this object must not hold it open.
            zorb.Cerrar();
            r.fin = FinImportacion::Restaurada;
            restaurarYAvisar(TextoErrorBaseDatos(zorb.NumeroError(), zorb.DescripcionError()), r.copia, base);
            return r;
        }
        r.tablas = zorb.transferir();
    }
    // transferir returns at least seven entries, so this is never true for want of tables.
    // Failures do not bring the backup back: the rows that were copied stay, and the report tells
    // where the backup is.
    const bool correcta =
        std::all_of(r.tablas.begin(), r.tablas.end(), [](const CopiaTabla& t) { return t.correcta(); });
    r.fin = correcta ? FinImportacion::Importada : FinImportacion::ConFallos;
    if (!correcta)
        MensajeModal(InformeImportacion(r), Variant(BotonesMensaje::Exclamacion),
                     Variant(Literal::ObtenerTexto(kTextoTitulo, kGrupoFormulario)));
    return r;
}
