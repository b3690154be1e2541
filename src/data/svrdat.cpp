/*
 * Reads and writes the master tables: names, prices and whole rows by reference kind, name
 * completion, vehicles and customer prices. A kind number goes through tipo(), whose table and
 * column names are spliced into the SQL, while values travel as bound parameters. The constructor
 * opens the database; if that fails, m_abierta stays false and the look-ups by kind answer without
 * a query. Completion needs an order of calls: start the service for a kind, call Autoescritura on
 * each text change, then end it, with m_usos counting the users of each shared table recordset.
 * Look-up keys are screened by CodigoUtil first.
 */
#include "data/svrdat.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "data/buffpes.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

#include <cmath>
#include <limits>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

struct Tipo {
    const char* tabla;
    const char* codigo;
    const char* nombre;
};

// Table, code column and name column of kinds 1 to 10.
const Tipo& tipo(int16_t t) {
    // The blank entry at index 0 lets a kind index the array directly: kind 3 gives PRODUC, kind 7
    // gives REFER3.
    static const Tipo tipos[] = {
        {"", "", ""},
        {"CLIENTE", "CODCLI", "NOMCLI"},
        {"PROVEE", "CODPRV", "NOMPRV"},
        {"PRODUC", "CODPRD", "NOMPRD"},
        {"TRANSP", "CODTRP", "NOMTRP"},
        {"REFER1", "CODAUX", "NOMAUX"},
        {"REFER2", "CODAUX", "NOMAUX"},
        {"REFER3", "CODAUX", "NOMAUX"},
        {"REFER4", "CODAUX", "NOMAUX"},
        {"REFER5", "CODAUX", "NOMAUX"},
        {"REFER6", "CODAUX", "NOMAUX"},
    };
    // Several methods call tipo() and drop its result just for this check: a bad kind must throw
    // before it is used to index m_usos or m_tablas, which have 11 slots.
    if (t < 1 || t > 10) throw trebuc::VbError(5, "Invalid procedure call or argument");
    return tipos[t];
}

QString tabla(int16_t t) { return QString::fromLatin1(tipo(t).tabla); }
QString campoCodigo(int16_t t) { return QString::fromLatin1(tipo(t).codigo); }
QString campoNombre(int16_t t) { return QString::fromLatin1(tipo(t).nombre); }

// The first value of the first row of a read-only query; Empty when it returns no row.
Variant primerValor(const dao::Database& db, const QString& sql, const VariantList& params, bool& hallado) {
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot, params);
    // hallado tells a missing row from a row whose first column is Null, which the returned value
    // alone may not make clear.
    hallado = !rs.Eof();
    const Variant v = hallado ? rs.Value(0) : Variant();
    rs.Close();
    return v;
}

// Column names of a row matched against a pattern where "?" stands for any one character;
// letter case counts.
bool coincide(const QString& nombre, const QString& patron) {
    if (nombre.size() != patron.size()) return false;
    for (qsizetype i = 0; i < nombre.size(); ++i)
        if (patron[i] != '?' && patron[i] != nombre[i]) return false;
    return true;
}

// Resets the completion flag however the completion ends.
class Completando {
public:
    explicit Completando(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Completando() { m_flag = false; }
    // A copy would clear the shared flag when it died, while the first guard was still in force.
    Completando(const Completando&) = delete;
    Completando& operator=(const Completando&) = delete;

private:
    bool& m_flag;
};

// A minimum width, not a limit: after AUTO9999 comes AUTO10000.
constexpr int kDigitosAuto = 4;
const QString kPrefijoAuto = QStringLiteral("AUTO");
// More digits than any code column holds; keeps the number inside 64 bits.
constexpr int kMaxDigitos = 15;
// Duplicate codes met while adding a vehicle (another writer took the code) before giving up.
constexpr int kIntentosCodigo = 100;

// The number of an automatic vehicle code ("AUTO" and digits, any count), -1 for other codes.
qint64 numeroAutomatico(const QString& codigo) {
    // A bare "AUTO" has no number, and more than 15 digits are refused before the sum below could
    // overflow.
    if (codigo.size() <= kPrefijoAuto.size() || codigo.size() > kPrefijoAuto.size() + kMaxDigitos) return -1;
    if (!codigo.startsWith(kPrefijoAuto, Qt::CaseInsensitive)) return -1;
    qint64 n = 0;
    for (qsizetype i = kPrefijoAuto.size(); i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        // One character that is no digit disqualifies the whole code: AUTO0012 gives 12, AUTO12B
        // gives -1.
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

SvrDat::SvrDat() {
    try {
        m_db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
        m_abierta = true;
    } catch (const dao::DaoError&) {
        // works on with empty results
        m_db = dao::Database();
        // Stays false for the life of the instance, since the file is opened nowhere else here.
        m_abierta = false;
    }
}

SvrDat::~SvrDat() {
    // Recordsets still open, from services started and not ended, are closed before their
    // database. Engine errors are swallowed because an exception must not leave a destructor.
    for (dao::Recordset& rs : m_tablas) {
        if (rs.isNothing()) continue;
        try {
            rs.Close();
        } catch (const dao::DaoError&) {
            // closed with the database below
        }
    }
    if (!m_abierta) return;
    try {
        m_db.Close();
    } catch (const dao::DaoError&) {
        // nothing left to do with it
    }
}

// ---- type-ahead -------------------------------------------------------------------------

void SvrDat::AbrirTablaIndice(int16_t t) {
    // Only the first user opens the table. The count goes up after the opening, so an error from
    // the engine leaves it at 0 and the next start tries again.
    if (m_usos[t] == 0) {
        dao::Recordset rs = m_db.OpenRecordset(tabla(t), dao::dbOpenTable);
        rs.setIndex(campoCodigo(t));
        m_tablas[t] = rs;
    }
    ++m_usos[t];
}

void SvrDat::CerrarTablaIndice(int16_t t) {
    // An end without a matching start is ignored, which keeps the count from going negative.
    if (m_usos[t] <= 0) return;
    if (--m_usos[t] > 0) return;
    dao::Recordset rs = m_tablas[t];
    // The slot is emptied before Close, so an error while closing does not leave a stale recordset
    // in it.
    m_tablas[t] = dao::Recordset();
    rs.Close();
}

bool SvrDat::IniciarServicioAutoescritura(int16_t t) {
    tipo(t);
    if (!m_abierta) return false;
    AbrirTablaIndice(t);
    return true;
}

bool SvrDat::TerminarServicioAutoescritura(int16_t t) {
    tipo(t);
    if (!m_abierta) return false;
    CerrarTablaIndice(t);
    return true;
}

// Completes only when the text is longer than sv. With sv 2 and "gar" typed, a stored "GARCIA"
// fills the box, its last three letters are selected and sv becomes 3, not 6. Typing over the
// selection then gives length 4 and completes again, while deleting the selection gives 3 and
// leaves the text alone.
void SvrDat::Autoescritura(int16_t t, int16_t& sv, TextBox& lb, TextBox& tx) {
    // Setting the completed name below fires the change event again; m_completando makes that
    // nested call return before it touches sv or the boxes.
    if (!m_abierta || m_completando) return;
    tipo(t);
    if (m_usos[t] <= 0) return;
    const QString tecleado = tx.Text();
    // The length is capped at 32767 so that it fits the 16-bit counter.
    const auto n = static_cast<int16_t>(qMin<qsizetype>(tecleado.size(), std::numeric_limits<int16_t>::max()));
    if (n <= sv) {
        // the text did not grow (a deletion, or the completed part removed): never complete
        lb.setText(QString());
        sv = n;
        return;
    }
    dao::Recordset& rs = m_tablas[t];
    // Seek searches the current index, and AbrirTablaIndice leaves the code index set, so the name
    // index must be chosen first.
    rs.setIndex(campoNombre(t));
    // Lands on the first name equal to or after the typed text, which need not begin with it:
    // "GAR" may land on "GOMEZ". Hence the prefix comparison below, which ignores letter case.
    rs.Seek(QStringLiteral(">="), Variant(tecleado));
    QString nombre;
    bool completa = false;
    if (!rs.NoMatch()) {
        nombre = Utilidades::TextoDe(rs.Value(campoNombre(t)));
        completa = nombre.left(n).toUpper() == tecleado.toUpper();
    }
    if (!completa) {
        lb.setText(QString());
        sv = n;
        return;
    }
    // The recordset still stands on the row found by Seek, so the code belongs to the name being
    // shown.
    const auto codigo = static_cast<qint64>(Utilidades::NumeroDe(rs.Value(campoCodigo(t))));
    lb.setText(Utilidades::CerosIzquierda(codigo, 6));
    {
        // the name box's change event calls back in while its text is set
        Completando guarda(m_completando);
        tx.setText(nombre);
        // The selection starts after the typed characters, so the next key replaces just the
        // completed part.
        tx.setSelection(n, static_cast<int>(nombre.size()) - n);
    }
    sv = n;
}

// ---- look-ups ---------------------------------------------------------------------------

bool SvrDat::CodigoUtil(const Variant& key, int32_t& codigo) {
    codigo = 0;
    if (key.isEmpty() || !EsNumerico(key)) return false;
    const double d = key.toDouble();
    if (d == 0) return false;
    // beyond a 32-bit code no row can hold it
    if (!(d > std::numeric_limits<int32_t>::min() - 0.5 && d < std::numeric_limits<int32_t>::max() + 0.5))
        return false;
    codigo = trebuc::Vb::CLng(d);
    return true;
}

Variant SvrDat::NumeroSQL(const Variant& v) {
    // Numeric values keep their own type; only text is converted, and text that reads as an
    // infinity or NaN becomes Null.
    if (v.isNumeric()) return v;
    if (v.type() == Variant::Type::String) {
        bool ok = false;
        const double d = trebuc::Vb::textoANumero(v.toString(), &ok);
        if (ok && std::isfinite(d)) return Variant(d);
    }
    return Variant::null();
}

Variant SvrDat::CodigoSQL(const Variant& v) {
    // Unlike CodigoUtil, this lets 0 through as a code to store.
    if (v.isEmpty() || !EsNumerico(v)) return Variant::null();
    return Variant(v.toLong());
}

dao::Recordset SvrDat::ListaReferentes(int16_t t, bool alf) {
    tipo(t);
    if (!m_abierta) return dao::Recordset();
    // Table and column names cannot be bound as parameters, so they are spliced in; they come only
    // from the fixed list in tipo().
    const QString sql = QStringLiteral("SELECT %1 AS Codigo, %2 AS Nombre FROM %3 ORDER BY %4")
                            .arg(campoCodigo(t), campoNombre(t), tabla(t), alf ? campoNombre(t) : campoCodigo(t));
    return m_db.OpenRecordset(sql, dao::dbOpenDynaset);
}

Variant SvrDat::ServicioNombre(int16_t t, const Variant& key) {
    tipo(t);
    int32_t codigo = 0;
    if (!m_abierta || !CodigoUtil(key, codigo)) return Variant();
    bool hallado = false;
    const Variant nombre =
        primerValor(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(campoNombre(t), tabla(t), campoCodigo(t)),
                    {Variant(codigo)}, hallado);
    // hallado is not consulted: a missing row and a name without a value both end as empty text.
    return Variant(Utilidades::TextoDe(nombre));
}

Variant SvrDat::ServicioPrecio(const Variant& key) {
    if (!m_abierta) return Variant();
    int32_t codigo = 0;
    if (!CodigoUtil(key, codigo)) return Variant::null();
    bool hallado = false;
    const Variant precio =
        primerValor(m_db, QStringLiteral("SELECT PRECIO1 FROM PRODUC WHERE CODPRD = ?"), {Variant(codigo)}, hallado);
    // The result is also Null when the product exists but its PRECIO1 is Null, so callers cannot
    // tell the two apart.
    return hallado ? precio : Variant::null();
}

std::optional<dao::Recordset> SvrDat::ConsultaReferente(int16_t t, const Variant& code) {
    tipo(t);
    int32_t codigo = 0;
    // nullopt means that no query was run. A returned recordset may still have no rows, and
    // closing it falls to the caller.
    if (!m_abierta || !CodigoUtil(code, codigo)) return std::nullopt;
    return m_db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla(t), campoCodigo(t)),
                              dao::dbOpenSnapshot, {Variant(codigo)});
}

std::optional<KeyedCollection> SvrDat::BuscaLosDatos(int16_t i, const Variant& ky) {
    std::optional<dao::Recordset> consulta = ConsultaReferente(i, ky);
    if (!consulta) return std::nullopt;
    dao::Recordset rs = *consulta;
    if (rs.Eof()) {
        rs.Close();
        return std::nullopt;
    }
    KeyedCollection datos;
    // Column names differ by table in their last letters, so they are matched by pattern and
    // stored under one generic key: NOMCLI and NOMPRV both become "NOM". Columns that fit no case
    // are left out.
    for (const dao::Field& campo : rs.Fields()) {
        const QString nombre = campo.Name();
        const Variant valor = campo.Value();
        QString clave;
        Variant item = valor;
        if (coincide(nombre, QStringLiteral("NOM???"))) {
            clave = QStringLiteral("NOM");
        } else if (coincide(nombre, QStringLiteral("DIR????")) && nombre[6] >= '1' && nombre[6] <= '4') {
            // The seventh character is the address line number: DIRCLI2 is stored as "DIR2".
            clave = QStringLiteral("DIR") + nombre[6];
        } else if (coincide(nombre, QStringLiteral("NIF???"))) {
            clave = QStringLiteral("NIF");
        } else if (nombre == QLatin1String("PRECIO1")) {
            clave = QStringLiteral("PRECIO");
        } else if (nombre == QLatin1String("TipoIVA")) {
            clave = QStringLiteral("IVAPc");
            const double tipoIva = Utilidades::NumeroDe(valor);
            // The column holds an index into TiposDeIVA, and the item becomes the entry found
            // there. Null, fractions such as 2.5 and numbers outside 1 to 4 keep the stored value,
            // so the array is never indexed with them.
            if (!valor.isNull() && tipoIva >= 1 && tipoIva <= 4 && tipoIva == std::floor(tipoIva))
                item = Variant(General().TiposDeIVA[static_cast<size_t>(tipoIva)]);
        } else if (nombre == QLatin1String("DOSIFICAR") || nombre == QLatin1String("PESO_COLA") ||
                   nombre == QLatin1String("NUM_TOLVA") || nombre == QLatin1String("AUXILIAR")) {
            clave = nombre;
        }
        // The first column to claim a key wins, and later ones with the same key are skipped.
        if (!clave.isEmpty() && !datos.Exists(clave)) datos.Add(clave, item);
    }
    rs.Close();
    return datos;
}

// ---- vehicles ---------------------------------------------------------------------------

void SvrDat::MemorizarVehiculo(const BuffPes& bff) {
    const QString matricula = Utilidades::TextoDe(bff.Matri);
    const QString remolque = Utilidades::TextoDe(bff.Remol);
    // These 14 values follow the column order of both statements below. The UPDATE appends the
    // code for its WHERE and the INSERT puts the new code in front, so a column added to one place
    // must be added to all three.
    VariantList valores{Variant(matricula), Variant(Utilidades::TextoDe(NormalizarMatricula(Variant(matricula)))),
                        Variant(remolque),  NumeroSQL(bff.Tara),
                        CodigoSQL(bff.cdCli), CodigoSQL(bff.CdPrv),
                        CodigoSQL(bff.CdPrd), CodigoSQL(bff.CdTrp)};
    for (int16_t n = 1; n <= 6; ++n) valores << CodigoSQL(bff.CdAux(n));

    bool hallado = false;
    // an empty trailer matches only a vehicle without one
    const Variant codigo = primerValor(
        m_db,
        QStringLiteral("SELECT CODVEH FROM VEHICU WHERE MATRIC = ? AND (REMOLQ = ? OR (? = '' AND REMOLQ IS NULL))"),
        {Variant(matricula), Variant(remolque), Variant(remolque)}, hallado);
    // The row keeps its CODVEH; everything else is overwritten, with Null where the weighing has
    // no usable code.
    if (hallado) {
        m_db.Execute(QStringLiteral("UPDATE VEHICU SET MATRIC = ?, fMATRI = ?, REMOLQ = ?, TARA = ?, CODCLI = ?, "
                                    "CODPRV = ?, CODPRD = ?, CODTRP = ?, CODAX1 = ?, CODAX2 = ?, CODAX3 = ?, "
                                    "CODAX4 = ?, CODAX5 = ?, CODAX6 = ? WHERE CODVEH = ?"),
                     valores + VariantList{codigo});
        return;
    }

    // the highest automatic code, whatever its number of digits, and the first free one after it
    qint64 mayor = 0;
    // The pattern also lets in codes such as AUTOBUS, for which numeroAutomatico gives -1 and the
    // maximum stays put. Numbers are compared rather than text, because as text AUTO9999 sorts
    // after AUTO10000.
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT CODVEH FROM VEHICU WHERE CODVEH LIKE 'AUTO*'"),
                                           dao::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) mayor = qMax(mayor, numeroAutomatico(Utilidades::TextoDe(rs.Value(0))));
    rs.Close();
    const QString insercion = QStringLiteral(
        "INSERT INTO VEHICU (CODVEH, MATRIC, fMATRI, REMOLQ, TARA, CODCLI, CODPRV, CODPRD, CODTRP, CODAX1, CODAX2, "
        "CODAX3, CODAX4, CODAX5, CODAX6) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // With 41 as the highest number, the first try is AUTO0042 and the second AUTO0043. Gaps below
    // the highest are not reused. An error other than a duplicate key, or the hundredth duplicate,
    // goes to the caller.
    for (int intento = 1;; ++intento) {
        const QString nuevo = kPrefijoAuto + Utilidades::CerosIzquierda(mayor + intento, kDigitosAuto);
        try {
            m_db.Execute(insercion, VariantList{Variant(nuevo)} + valores);
            return;
        } catch (const dao::DaoError& e) {
            // a code another writer took in the meantime: the next one
            if (e.Number() != dao::errDuplicateKey || intento >= kIntentosCodigo) throw;
        }
    }
}

// ---- special prices ---------------------------------------------------------------------

int16_t SvrDat::setPreciosCliente(int32_t cli, const Variant& dat) {
    if (!dat.isArray()) return 0;
    // whatever fails inside rolls the whole replacement back
    dao::Transaction transaccion;
    // Deleting first means that a product absent from dat loses its special price.
    m_db.Execute(QStringLiteral("DELETE FROM PrecioCliente WHERE Cliente = ?"), {Variant(cli)});
    int16_t guardados = 0;
    for (const Variant& elemento : dat.list()) {
        // An element that is not an array is passed over, whereas an array of the wrong length
        // undoes the whole replacement.
        if (!elemento.isArray()) continue;
        const VariantList& par = elemento.list();
        // The price is the last item in both shapes: index 1 in (12, 3.5) and index 2 in (12,
        // name, 3.5). An empty array gives -1 and is rejected.
        const qsizetype ultimo = par.size() - 1;
        if (ultimo != 1 && ultimo != 2) {
            transaccion.Rollback();
            return 0;
        }
        const Variant precio = NumeroSQL(par[ultimo]);
        if (precio.isNull() || precio.toDouble() <= 0) continue;
        const qint64 filas =
            m_db.Execute(QStringLiteral("INSERT INTO PrecioCliente (Cliente, Producto, Precio) VALUES (?, ?, ?)"),
                         {Variant(cli), Variant(par[0].toLong()), precio});
        // Adds the rows reported by the engine, so dropped prices are not counted.
        guardados = static_cast<int16_t>(guardados + filas);
    }
    transaccion.Commit();
    return guardados;
}

Variant SvrDat::getPreciosCliente(int32_t cli) {
    // The customer is tested in the ON clause, not in a WHERE, so that products without a special
    // price stay in the list, with 0 as their price.
    dao::Recordset rs = m_db.OpenRecordset(
        QStringLiteral("SELECT PRODUC.CODPRD, PRODUC.NOMPRD, PrecioCliente.Precio FROM PRODUC LEFT JOIN PrecioCliente "
                       "ON (PRODUC.CODPRD = PrecioCliente.Producto AND PrecioCliente.Cliente = ?)"),
        dao::dbOpenSnapshot, {Variant(cli)});
    VariantList lista;
    for (; !rs.Eof(); rs.MoveNext())
        lista << Variant(VariantList{Variant(Utilidades::NumeroDe(rs.Value(0))), Variant(Utilidades::TextoDe(rs.Value(1))),
                                     Variant(Utilidades::NumeroDe(rs.Value(2)))});
    rs.Close();
    if (lista.isEmpty()) return Variant();
    return Variant(lista);
}

Variant SvrDat::UnPrecioCliente(int32_t cli, int32_t prd) {
    bool hallado = false;
    const Variant precio =
        primerValor(m_db, QStringLiteral("SELECT Precio FROM PrecioCliente WHERE Cliente = ? AND Producto = ?"),
                    {Variant(cli), Variant(prd)}, hallado);
    // Null here means no special price, where getPreciosCliente reports 0.
    return hallado ? precio : Variant::null();
}
