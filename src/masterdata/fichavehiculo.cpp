/*
 * Carries a vehicle row to its editor's boxes and back, and holds the rules of the reference
 * fields as functions free of widgets. DeFila keeps the plates both as read and as shown; Validar
 * compares the boxes with those to tell an untouched plate from an edited one, and builds the row
 * in the same pass. The CamposVehiculo functions format a reference when it is shown or left, and
 * read its code when the row is stored.
 */
#include "masterdata/fichavehiculo.h"

#include "compat/trebuc/utilidades.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/matriculas.h"

using trebuc::Variant;

namespace {

// Slot 0 is unused so that the reference kind indexes the table directly: kind 3 is CODPRD and
// kind 5 is CODAX1.
const char* const kColumnasRef[11] = {"",       "CODCLI", "CODPRV", "CODPRD", "CODTRP", "CODAX1",
                                      "CODAX2", "CODAX3", "CODAX4", "CODAX5", "CODAX6"};

// A plate box from its stored value: the normalised form, or the text as stored when today's
// masks no longer take it.
QString placaMostrada(const Variant& v) {
    const QString t = Utilidades::TextoDe(v);
    if (t.isEmpty()) return QString();
    QString normalizada, compacta;
    return AnalizarMatricula(Variant(t), normalizada, compacta) ? normalizada : t;
}

// A weight box under the locale's separator: digits, one separator, nothing else.
std::optional<double> peso(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return NumeroDeCaja(t);
}

} // namespace

QStringList FichaVehiculo::Columnas() {
    QStringList c{"CODVEH", "MATRIC", "fMATRI", "REMOLQ", "OBSVEH", "NETOFINAL", "TARA", "BtoEnt"};
    for (int t = 1; t <= 10; ++t)
        c << QString::fromLatin1(kColumnasRef[t]);
    return c;
}

FichaVehiculo FichaVehiculo::DeFila(const EdicionRegistro& e) {
    FichaVehiculo f;
    f.Cod = Utilidades::TextoDe(e.Valor("CODVEH"));
    f.matLeida = e.Valor("MATRIC");
    f.fmatLeida = e.Valor("fMATRI");
    f.rmqLeido = e.Valor("REMOLQ");
    // Box and remembered text start out equal; Validar takes a later difference as an edit.
    f.mat = f.matMostrada = placaMostrada(f.matLeida);
    f.rmq = f.rmqMostrado = placaMostrada(f.rmqLeido);
    const Variant neto = e.Valor("NETOFINAL");
    // A Null net weight shows as a formatted zero, while a Null tare further down leaves its box
    // empty and sets opNoTara.
    f.txNtoF = FormatoPeso(neto.isNull() ? Variant(0.0) : neto);
    for (int t = 1; t <= 10; ++t)
        f.refs[static_cast<size_t>(t)] =
            CamposVehiculo::PonerReferencia(e.Valor(QString::fromLatin1(kColumnasRef[t])));
    f.obs = Utilidades::TextoDe(e.Valor("OBSVEH"));
    const Variant bto = e.Valor("BtoEnt");
    f.BtoEnt = !bto.isNull() && Utilidades::NumeroDe(bto) != 0;
    const Variant tara = e.Valor("TARA");
    f.opNoTara = tara.isNull();
    f.tar = f.opNoTara ? QString() : FormatoPeso(tara);
    return f;
}

int FichaVehiculo::TextoResultado(int res) {
    return res == 1 ? 90 : res == 2 ? 91 : res == 3 ? 92 : 0;
}

int FichaVehiculo::Validar(ValoresColumnas& fila) const {
    // Cleared first, so a refused check hands back an empty row and not a previous one.
    fila.clear();
    if (Cod.isEmpty()) return 1;
    // a card number is never cut to fit
    if (Cod.size() > kLargoCodigo) return 2;
    QString matN, matC, rmqN, rmqC;
    // An empty remembered text does not count as an old plate, so a row that had none goes through
    // the normal branch.
    const bool matViejo = !matMostrada.isEmpty() && mat == matMostrada;
    const bool rmqViejo = !rmqMostrado.isEmpty() && rmq == rmqMostrado;
    // The masks are tried before the old-plate exception, so an untouched plate they do accept
    // still fills matN and matC and is stored in its normalised forms.
    if (!mat.isEmpty() && !AnalizarMatricula(Variant(mat), matN, matC) && !matViejo) return 3;
    if (!rmq.isEmpty() && !AnalizarMatricula(Variant(rmq), rmqN, rmqC) && !rmqViejo) return 3;

    fila.append({"CODVEH", Variant(Cod.toUpper())});
    if (matViejo && matN.isEmpty()) {
        // kept as it was stored
        fila.append({"MATRIC", matLeida});
        fila.append({"fMATRI", fmatLeida});
    } else {
        // A cleared box stores Null in MATRIC but an empty string in fMATRI. For a typed plate,
        // MATRIC gets the compact form and fMATRI the normalised one.
        fila.append({"MATRIC", mat.isEmpty() ? Variant::null() : Variant(matC)});
        fila.append({"fMATRI", Variant(mat.isEmpty() ? QString() : matN)});
    }
    if (rmqViejo && rmqN.isEmpty())
        fila.append({"REMOLQ", rmqLeido});
    else
        fila.append({"REMOLQ", rmq.isEmpty() ? Variant::null() : Variant(rmqC)});
    fila.append({"OBSVEH", Variant(obs)});
    fila.append({"NETOFINAL", Variant(peso(txNtoF).value_or(0.0))});
    // An unreadable or empty tare is stored as Null, the same as opNoTara, whereas an unreadable
    // net weight falls back to 0.
    const std::optional<double> t = peso(tar);
    fila.append({"TARA", opNoTara || !t ? Variant::null() : Variant(*t)});
    fila.append({"BtoEnt", Variant(BtoEnt)});
    for (int k = 1; k <= 10; ++k)
        fila.append({QString::fromLatin1(kColumnasRef[k]),
                     Variant(CamposVehiculo::CodigoDeReferencia(refs[static_cast<size_t>(k)]))});
    return 0;
}

QString FichaVehiculo::MatriculaCompacta() const {
    QString n, c;
    return AnalizarMatricula(Variant(mat), n, c) ? c : mat;
}

namespace CamposVehiculo {

QString PonerReferencia(const Variant& valor) {
    std::optional<double> v;
    if (valor.isNumeric())
        v = Utilidades::NumeroDe(valor);
    else if (!valor.isNull() && !valor.isEmpty())
        v = NumeroDeTexto(valor.toString());
    if (!v || *v <= 0) return QString();
    // The cast cuts the fraction, so 12.7 is shown as "000012".
    return Utilidades::CerosIzquierda(static_cast<qint64>(*v), 6);
}

bool EsNumero(const QString& texto) {
    return NumeroDeTexto(texto).has_value();
}

QString FormatearReferencia(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 6) return QString();
    // isDigit also accepts digits of other scripts; the comparison with '9' limits the text to 0
    // to 9. " 42 " comes out as "000042" and "4.2" empties the field.
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return QString();
    return Utilidades::CerosIzquierda(t.toLongLong(), 6);
}

int32_t CodigoDeReferencia(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype n = 0;
    // Stopping at nine digits keeps the number within int32_t, as 999,999,999 is below its
    // maximum. "12a" gives 12 and "a12" gives 0.
    while (n < t.size() && n < 9 && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

int16_t Siguiente(int16_t tipo, bool abajo) {
    if (tipo < 1 || tipo > 10) return tipo;
    const int16_t s = static_cast<int16_t>(tipo + (abajo ? 1 : -1));
    // At the ends the field stays put: 10 going down returns 10 and 1 going up returns 1, while 4
    // going down moves to 5.
    return s < 1 || s > 10 ? tipo : s;
}

quintptr ObjetivoTeclado(quintptr fijado, quintptr campoEnfocado, bool esReferencia) {
    if (fijado) return fijado;
    return esReferencia ? campoEnfocado : 0;
}

} // namespace CamposVehiculo
