/*
 * Keeps the platform table and divides its storage between the main INI file and the active work
 * series' file. A single key table says how each field is parsed and written, and two name lists
 * choose which keys go to which file. Reading ignores those lists and accepts any known key from
 * either file, so the main file must be read first for the series' values to win. The ticket
 * printers and masks are written to both files. An empty table may be one record whose SumaPesos
 * is "no value", which is why sizes are taken through UltimaPlataforma.
 */
#include "startup/configplataformas.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/configdispositivos.h"
#include "startup/formasini.h"
#include "startup/general.h"

#include <algorithm>

using FormasIni::EsNumerico;
using FormasIni::Numero;
using FormasIni::NumeroEnRango;
using FormasIni::Texto;
using trebuc::Variant;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// ---- value forms ------------------------------------------------------------------------------

// A ticket printer: a number is a line printer (kept only when it is a device number), any other
// text names a system printer.
void leerImpresora(Variant& destino, const QString& v) {
    // "W0" is stored as a string and "3" as the integer 3. A number outside 0..7, such as "12",
    // leaves destino with its earlier value.
    if (!EsNumerico(v)) {
        destino = Variant(v);
        return;
    }
    int16_t n = 0;
    if (NumeroEnRango(v, 0, kMaxDispositivos - 1, n)) destino = Variant(n);
}

QString textoImpresora(const Variant& v) {
    if (v.isNumeric()) return Texto(Utilidades::EnteroDe(v));
    return Utilidades::TextoDe(v);
}

// RemotoUDP: "R" and the receive port, or "T" and the destination. A record with both is
// written "R<port>|T<destination>", which a reader that knows only the first form still reads
// as the receive port.
void leerRemotoUdp(CfgPlataforma& p, const QString& v) {
    // Both fields are cleared first, so text that starts with neither letter switches UDP off.
    // "R5000|T6000" gives receive port 5000 and destination "6000".
    p.PuertoRxUDP = 0;
    p.DestinoTxUDP.clear();
    if (v.startsWith('R')) {
        QString resto = v.mid(1);
        p.PuertoRxUDP = Numero<int32_t>(Utilidades::CortaHasta(resto, QStringLiteral("|")));
        if (resto.startsWith('T')) p.DestinoTxUDP = resto.mid(1);
    } else if (v.startsWith('T')) {
        p.DestinoTxUDP = v.mid(1);
    }
}

QString textoRemotoUdp(const CfgPlataforma& p) {
    // A port of 0 or less counts as none, so only the destination, if there is one, is written.
    if (p.PuertoRxUDP > 0) {
        QString s = 'R' + Texto(p.PuertoRxUDP);
        if (!p.DestinoTxUDP.isEmpty()) s += "|T" + p.DestinoTxUDP;
        return s;
    }
    if (!p.DestinoTxUDP.isEmpty()) return 'T' + p.DestinoTxUDP;
    return QString();
}

// A Single in the locale's form: up to seven significant digits, the configured decimal separator.
QString textoSingle(float f) {
    // Seven digits hide the tail left by widening a float: 0.1f is written 0.1, not 0.1000000015.
    const double d = static_cast<double>(f);
    QString t = QString::number(d, 'g', 7);
    if (t.contains('e')) {
        // Very small or large values come out with an exponent and are redone in fixed form: 5e-05
        // becomes 0.0000500000, then 0.00005 once the zeros are cut. The ten decimals ensure there
        // is a point, so the cutting stops there and never eats zeros of the whole part.
        t = QString::number(d, 'f', 10);
        while (t.endsWith('0')) t.chop(1);
        if (t.endsWith('.')) t.chop(1);
    }
    // The separator is exchanged last, because the steps above look for a point.
    return t.replace('.', General().SeparadorDecimal);
}

// Division: the unit, "|", the modifier letters of the deduction key; no letters read as Ctrl+Alt.
void leerDivision(CfgPlataforma& p, const QString& v) {
    QString resto = v;
    double d = 0;
    // The cut leaves only the modifier letters in resto. A unit that is not a number gives 0; "20"
    // alone gives 20 and mask 6, that is 2 Ctrl + 4 Alt.
    p.Division = EsNumerico(Utilidades::CortaHasta(resto, QStringLiteral("|")), &d) ? static_cast<float>(d) : 0.0f;
    p.TeclasMerma = resto.isEmpty() ? 6 : MascaraModificadores(resto);
}

void leerSuma(CfgPlataforma& p, const QString& v) {
    p.SumaPesos = ListaIndicadores{};
    QString resto = v;
    while (!resto.isEmpty()) {
        int16_t n = 0;
        // A bad number is skipped and the rest still count: "0,9,2" gives 0 and 2. The state
        // becomes Lista only with the first good number, so a value without one stays "not set"
        // instead of an empty list.
        if (!NumeroEnRango(Utilidades::CortaHasta(resto, QStringLiteral(",")), 0, kMaxDispositivos - 1, n)) continue;
        p.SumaPesos.estado = ListaIndicadores::Estado::Lista;
        p.SumaPesos.numeros.append(n);
    }
}

void leerEstados(CfgPlataforma& p, const QString& v) {
    p.EstadosManiobra.reset();
    QString resto = v;
    while (!resto.isEmpty()) {
        // Every piece is appended, because its position is its meaning: in "1,0,2" the 0 belongs
        // to state 2. An empty value leaves the list not set.
        if (!p.EstadosManiobra) p.EstadosManiobra = QList<int32_t>{};
        p.EstadosManiobra->append(Numero<int32_t>(Utilidades::CortaHasta(resto, QStringLiteral(","))));
    }
}

// The remote displays, as texts; a number that is no device number is dropped.
void leerRepetidores(CfgPlataforma& p, const QString& v) {
    p.Repetidores.reset();
    if (v.isEmpty()) return;
    QStringList l;
    for (const QString& parte : v.split(',')) {
        int16_t n = 0;
        if (NumeroEnRango(parte, 0, kMaxDispositivos - 1, n)) l << parte;
    }
    // Set only when something was kept: "1,9,3" gives "1" and "3", while "9" alone leaves the
    // displays not set.
    if (!l.isEmpty()) p.Repetidores = l;
}

template <typename T> QString unir(const QList<T>& l) {
    QStringList partes;
    for (T n : l) partes << Texto(n);
    return partes.join(',');
}

// ---- keys -------------------------------------------------------------------------------------

struct Clave {
    // One key of a platform section with its parser and its writer, both plain function pointers.
    // The names are also what the two file lists refer to.
    const char* nombre;
    void (*leer)(CfgPlataforma&, const QString&);
    QString (*escribir)(const CfgPlataforma&);
};

// The printer and the mask of ticket t (1 entry, 2 exit), printer i (1 first, 2 second).
template <int T, int I> Clave impresora(const char* nombre) {
    // The indices are template parameters because a lambda that captured them could not become a
    // function pointer.
    return {nombre, [](CfgPlataforma& p, const QString& v) { leerImpresora(p.ImprTicket[T][I], v); },
            [](const CfgPlataforma& p) { return textoImpresora(p.ImprTicket[T][I]); }};
}
template <int T, int I> Clave mascara(const char* nombre) {
    return {nombre, [](CfgPlataforma& p, const QString& v) { p.MaskTicket[T][I] = v; },
            [](const CfgPlataforma& p) { return p.MaskTicket[T][I]; }};
}

const std::vector<Clave>& claves() {
    static const std::vector<Clave> t = {
        {"UsadaPara",
         [](CfgPlataforma& p, const QString& v) {
             // Read into a wider integer and narrowed only after the range check; a value outside
             // 0..255 keeps the earlier one.
             int16_t n = 0;
             if (EsNumerico(v) && NumeroEnRango(v, 0, 255, n)) p.UsadaPara = static_cast<uint8_t>(n);
         },
         [](const CfgPlataforma& p) { return Texto(p.UsadaPara); }},
        impresora<1, 1>("ImprEntrada"),
        impresora<1, 2>("ImprEntrada2"),
        mascara<1, 1>("MaskEntrada"),
        mascara<1, 2>("MaskEntrada2"),
        impresora<2, 1>("ImprSalida"),
        impresora<2, 2>("ImprSalida2"),
        mascara<2, 1>("MaskSalida"),
        mascara<2, 2>("MaskSalida2"),
        {"SumaPesos", leerSuma,
         [](const CfgPlataforma& p) { return p.SumaPesos.esLista() ? unir(p.SumaPesos.numeros) : QString(); }},
        {"RemotoUDP", leerRemotoUdp, textoRemotoUdp},
        {"SalidaManiobra",
         [](CfgPlataforma& p, const QString& v) { NumeroEnRango(v, -1, kMaxDispositivos - 1, p.SalidaManiobra); },
         [](const CfgPlataforma& p) { return Texto(p.SalidaManiobra); }},
        {"EstadosManiobra", leerEstados,
         [](const CfgPlataforma& p) { return p.EstadosManiobra ? unir(*p.EstadosManiobra) : QString(); }},
        {"Repetidores", leerRepetidores,
         [](const CfgPlataforma& p) { return p.Repetidores ? p.Repetidores->join(',') : QString(); }},
        {"Division", leerDivision,
         [](const CfgPlataforma& p) { return textoSingle(p.Division) + '|' + TextoModificadores(p.TeclasMerma); }},
        {"ActivacionAutomatica", [](CfgPlataforma& p, const QString& v) { p.ActivacionAutomatica = Utilidades::TextoABool(v); },
         [](const CfgPlataforma& p) { return Utilidades::BoolATexto(p.ActivacionAutomatica); }},
        {"RegistrarYa", [](CfgPlataforma& p, const QString& v) { p.RegistrarYa = Utilidades::TextoABool(v); },
         [](const CfgPlataforma& p) { return Utilidades::BoolATexto(p.RegistrarYa); }},
    };
    return t;
}

const Clave& clave(const char* nombre) {
    // The name must be in the table: the search result is dereferenced without a check. A name
    // added to either list below therefore needs its entry in claves().
    const auto& t = claves();
    return *std::find_if(t.begin(), t.end(), [&](const Clave& c) { return qstrcmp(c.nombre, nombre) == 0; });
}

// Which keys each file gets, in order.
const char* const kClavesPrincipal[] = {"UsadaPara",   "ImprEntrada", "ImprEntrada2", "MaskEntrada",    "MaskEntrada2",
                                        "ImprSalida",  "ImprSalida2", "MaskSalida",   "MaskSalida2",    "SumaPesos",
                                        "RemotoUDP",   "SalidaManiobra", "EstadosManiobra", "Repetidores"};
// The eight ticket keys repeat those of the main list. Division and the two switches are written
// here only, while the indicators, the UDP setting, the manoeuvre and the displays go to the main
// file only.
const char* const kClavesSerie[] = {"ImprEntrada", "ImprEntrada2", "MaskEntrada", "MaskEntrada2",        "ImprSalida",
                                    "ImprSalida2", "MaskSalida",   "MaskSalida2", "Division", "ActivacionAutomatica",
                                    "RegistrarYa"};

QString seccion(int k) { return QStringLiteral("PLATAFORMA %1").arg(k + 1); }

// N is deduced from the array, so each list can have its own length.
template <size_t N> QString textoSeccion(const CfgPlataforma& p, const char* const (&nombres)[N]) {
    QString texto;
    for (const char* n : nombres) AlmacenIni::AgregarClave(texto, QString::fromUtf8(n), clave(n).escribir(p));
    return texto;
}

} // namespace

std::vector<CfgPlataforma>& CfgPlataformas() {
    static std::vector<CfgPlataforma> t;
    return t;
}

void PlataformasPorDefecto(bool hayImpresoras) {
    CfgPlataforma p;
    p.SumaPesos = ListaIndicadores::lista({0});
    // All three uses at once: 1 + 2 + 4.
    p.UsadaPara = 7;
    p.SalidaManiobra = -1;
    if (hayImpresoras)
        for (int t = 1; t <= 2; ++t)
            for (int i = 1; i <= 2; ++i) p.ImprTicket[t][i] = Variant(QStringLiteral("W0"));
    CfgPlataformas().assign(1, p);
}

int16_t UltimaPlataforma() {
    const auto& t = CfgPlataformas();
    if (t.empty()) return -1;
    // Only "no value" marks an empty table; a single platform whose list is not set is still
    // platform 0.
    if (t.size() == 1 && t[0].SumaPesos.esSinValor()) return -1;
    return static_cast<int16_t>(std::min<size_t>(t.size() - 1, INT16_MAX));
}

void AgregarPlataforma() {
    // The marker is replaced rather than followed, or it would become platform 0 once the table
    // held two records.
    if (UltimaPlataforma() < 0) CfgPlataformas().assign(1, CfgPlataforma{});
    else CfgPlataformas().push_back(CfgPlataforma{});
}

void QuitarPlataforma(int16_t n) {
    auto& t = CfgPlataformas();
    if (n < 0 || n > UltimaPlataforma()) return;
    // With several records the later ones move down; the only one stays and becomes the marker,
    // keeping its other fields.
    if (t.size() > 1) t.erase(t.begin() + n);
    else t[0].SumaPesos = ListaIndicadores::sinValor();
}

void LeerSeccionPlataformas(bool principal) {
    AlmacenIni::FicheroLeido fichero;
    if (!fichero.leer(principal ? AlmacenIni::RutaFicheroPrincipal() : AlmacenIni::RutaFicheroBloque())) return;
    // The table is not emptied, so the second file adds to the records the first one filled. A
    // section beyond the end first creates the platforms below it with plain defaults.
    for (int k = 0; k < kMaxDispositivos; ++k) {
        QString cuerpo = fichero.seccion(seccion(k));
        if (cuerpo.isEmpty()) continue;
        while (UltimaPlataforma() < k) AgregarPlataforma();
        // Taken after the appends, which can move the records. No marker check is needed at the
        // end, because leerSuma never yields "no value".
        CfgPlataforma& p = CfgPlataformas()[k];
        while (!cuerpo.isEmpty()) {
            const QString linea = Utilidades::CortaHasta(cuerpo, kCrLf);
            QString valor;
            for (const Clave& c : claves())
                if (AlmacenIni::LeerClave(linea, QString::fromUtf8(c.nombre), valor)) {
                    c.leer(p, valor);
                    break;
                }
        }
    }
}

void LeerPlataformas() {
    // This order matters: a ticket key present in both files ends with the value of the series.
    LeerSeccionPlataformas(true);
    LeerSeccionPlataformas(false);
}

bool GrabarPlataformas() {
    bool ok = true;
    const int16_t u = UltimaPlataforma();
    for (int k = 0; k < kMaxDispositivos; ++k) {
        // Null for a number beyond the table; both files then get empty text for that section.
        const CfgPlataforma* p = k <= u ? &CfgPlataformas()[k] : nullptr;
        // Each call stands before "&& ok", so a failure in one file or section does not keep the
        // others from being written.
        ok = AlmacenIni::GrabarSeccion(true, seccion(k), p ? textoSeccion(*p, kClavesPrincipal) : QString()) && ok;
        ok = AlmacenIni::GrabarSeccion(false, seccion(k), p ? textoSeccion(*p, kClavesSerie) : QString()) && ok;
    }
    return ok;
}
