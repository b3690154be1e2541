/*
 * Keeps four program-wide device tables and stores each as numbered INI sections, using one set of
 * templates for all of them. Each record type has a list of keys, and each key pairs a function
 * that parses its text with one that writes it; leerFamilia and grabarFamilia walk that list for
 * every section. The append functions supply the defaults on which a section's values are laid. An
 * empty table may be a single record with Canal -1, so sizes must be taken through the last-index
 * functions, not from the vector. Removing an indicator also touches the platform table, which
 * refers to indicators by number.
 */
#include "startup/configdispositivos.h"

#include "compat/trebuc/utilidades.h"
#include "startup/almacenini.h"
#include "startup/configcanales.h"
#include "startup/configplataformas.h"
#include "startup/defectosindicador.h"
#include "startup/formasini.h"
#include "startup/general.h"

#include <algorithm>

using FormasIni::Numero;
using FormasIni::NumeroEnRango;
using FormasIni::Texto;

namespace {

// ---- table operations, alike for the four tables ---------------------------------------------

template <typename T> int16_t ultimo(const std::vector<T>& t) {
    // Three records give 2; a single record gives 0, or -1 when it is the marker. The cap keeps
    // the cast to int16_t from wrapping on a huge table.
    if (t.empty()) return -1;
    if (t.size() > 1) return static_cast<int16_t>(std::min<size_t>(t.size() - 1, INT16_MAX));
    return t[0].Canal == -1 ? -1 : 0;
}

// A marker has to be replaced, not followed: with a second record behind it, it would count as a
// real device 0 and the new device would get number 1.
template <typename T> void agregar(std::vector<T>& t, const T& fresco) {
    if (ultimo(t) < 0) t.assign(1, fresco);
    else t.push_back(fresco);
}

template <typename T> void quitar(std::vector<T>& t, int16_t n) {
    // For an empty table ultimo is -1, so every n is turned away here and t[0] below exists. The
    // last record loses only its Canal; its other fields stay as they were.
    if (n < 0 || n > ultimo(t)) return;
    if (t.size() > 1) t.erase(t.begin() + n);
    else t[0].Canal = -1;
}

// ---- keys -------------------------------------------------------------------------------------

template <typename T> struct Clave {
    // One key of a section: its name, how its text is put into the record and how the field
    // becomes text again. Both are plain function pointers, so the lambdas in the tables must not
    // capture anything. The order of a table is the order in which its keys are written.
    const char* nombre;
    void (*leer)(T&, const QString&);
    QString (*escribir)(const T&);
};

// Line (or parallel port) of a device: -1 is accepted here and checked against the record's
// place once its section has been read.
void leerCanal(int16_t& canal, const QString& v) { NumeroEnRango(v, -1, kNumeroCanales - 1, canal); }

// The five keys every device kind has; the printer and the remote display add one.
template <typename T> std::vector<Clave<T>> clavesDispositivo() {
    return {
        {"Tipo", [](T& r, const QString& v) { r.Tipo = v; }, [](const T& r) { return r.Tipo; }},
        {"Canal", [](T& r, const QString& v) { leerCanal(r.Canal, v); }, [](const T& r) { return Texto(r.Canal); }},
        {"Dirección", [](T& r, const QString& v) { r.Direccion = Numero<int16_t>(v); },
         [](const T& r) { return Texto(r.Direccion); }},
        {"Paralelo", [](T& r, const QString& v) { r.Paralelo = Utilidades::TextoABool(v); },
         [](const T& r) { return Utilidades::BoolATexto(r.Paralelo); }},
        {"Indicador", [](T& r, const QString& v) { NumeroEnRango(v, -1, kMaxDispositivos - 1, r.Indicador); },
         [](const T& r) { return Texto(r.Indicador); }},
    };
}

// The number format of a weight with the configured decimals.
QString mascaraPeso() {
    // Two decimals give "#,###,##0.00"; zero or fewer leave out the point as well.
    const int decimales = General().DecimalesPeso;
    QString m = QStringLiteral("#,###,##0");
    if (decimales > 0) m += '.' + QString(decimales, '0');
    return m;
}

const std::vector<Clave<CfgIndicador>>& clavesIndicador() {
    using R = CfgIndicador;
    static const std::vector<Clave<R>> t = {
        {"Modelo", [](R& r, const QString& v) { r.Modelo = Numero<int16_t>(v); }, [](const R& r) { return Texto(r.Modelo); }},
        {"Canal", [](R& r, const QString& v) { leerCanal(r.Canal, v); }, [](const R& r) { return Texto(r.Canal); }},
        {"Dirección", [](R& r, const QString& v) { r.Direccion = Numero<int16_t>(v); },
         [](const R& r) { return Texto(r.Direccion); }},
        {"TimeOut", [](R& r, const QString& v) { r.TimeOut = Numero<int16_t>(v); }, [](const R& r) { return Texto(r.TimeOut); }},
        {"TmOut_2", [](R& r, const QString& v) { r.TmOut_2 = Numero<int16_t>(v); }, [](const R& r) { return Texto(r.TmOut_2); }},
        {"Protocolo", [](R& r, const QString& v) { r.Protocolo = Numero<int16_t>(v); },
         [](const R& r) { return Texto(r.Protocolo); }},
        {"AsignarCódigos",
         [](R& r, const QString& v) {
             // The list is created only when there is a first piece, so an empty value means "not
             // set" and never an empty list. "A|B" gives the two entries A and B.
             r.AsignarCodigos.reset();
             QString resto = v;
             while (!resto.isEmpty()) {
                 if (!r.AsignarCodigos) r.AsignarCodigos = QStringList{};
                 r.AsignarCodigos->append(Utilidades::CortaHasta(resto, QStringLiteral("|")));
             }
         },
         [](const R& r) {
             // A list that is not set gives empty text, which the reader above turns back into
             // "not set".
             QString s;
             if (r.AsignarCodigos)
                 for (const QString& e : *r.AsignarCodigos) Utilidades::AgregaLista(s, QStringLiteral("|"), e);
             return s;
         }},
        {"DisplayReposo",
         [](R& r, const QString& v) {
             // Each cut takes its piece off resto, so the second call gets the second idle line.
             // Whatever follows a second "|" is dropped.
             QString resto = v;
             r.DisplayReposo1 = Utilidades::CortaHasta(resto, QStringLiteral("|"));
             r.DisplayReposo2 = Utilidades::CortaHasta(resto, QStringLiteral("|"));
         },
         [](const R& r) { return r.DisplayReposo1 + '|' + r.DisplayReposo2; }},
        {"Desatendido", [](R& r, const QString& v) { r.Desatendido = Numero<int16_t>(v); },
         [](const R& r) { return Texto(r.Desatendido); }},
        {"CaracteresProtocolo", [](R& r, const QString& v) { r.CaracteresProtocolo = v; },
         [](const R& r) { return r.CaracteresProtocolo; }},
        {"CortadorPapel", [](R& r, const QString& v) { r.CortadorPapel = Numero<int16_t>(v); },
         [](const R& r) { return Texto(r.CortadorPapel); }},
    };
    return t;
}

const std::vector<Clave<CfgImpresora>>& clavesImpresora() {
    static const std::vector<Clave<CfgImpresora>> t = [] {
        // Starts from the common keys and adds its own at the end, so TablaCaracteres is the last
        // key written.
        auto c = clavesDispositivo<CfgImpresora>();
        c.push_back({"TablaCaracteres", [](CfgImpresora& r, const QString& v) { r.TablaCaracteres = v; },
                     [](const CfgImpresora& r) { return r.TablaCaracteres; }});
        return c;
    }();
    return t;
}

const std::vector<Clave<CfgManiobra>>& clavesManiobra() {
    static const std::vector<Clave<CfgManiobra>> t = clavesDispositivo<CfgManiobra>();
    return t;
}

const std::vector<Clave<CfgRepetidor>>& clavesRepetidor() {
    static const std::vector<Clave<CfgRepetidor>> t = [] {
        auto c = clavesDispositivo<CfgRepetidor>();
        c.push_back({"MascaraProtocolo",
                     [](CfgRepetidor& r, const QString& v) {
                         // An empty value is replaced by a default built at that moment, with two
                         // decimals "#,###,##0.00|+PESO7CR". The general settings must therefore
                         // be loaded before the displays are read. When the key is absent the
                         // field is left alone.
                         r.MascaraProtocolo = v.isEmpty() ? mascaraPeso() + QStringLiteral("|+PESO7CR") : v;
                     },
                     [](const CfgRepetidor& r) { return r.MascaraProtocolo; }});
        return c;
    }();
    return t;
}

// ---- sections ---------------------------------------------------------------------------------

QString seccion(const char* palabra, int k) { return QStringLiteral("%1 %2").arg(QLatin1String(palabra)).arg(k + 1); }

template <typename T>
void leerFamilia(const char* palabra, std::vector<T>& t, void (*agregarUno)(), const std::vector<Clave<T>>& claves,
                 const T* vaciarCon) {
    AlmacenIni::FicheroLeido fichero;
    // The file is read before the table is touched, so a failed read leaves the old records in
    // place.
    if (!fichero.leer(AlmacenIni::RutaFicheroPrincipal())) return;
    // With a marker given, the old records go and the table counts as empty. With a null pointer
    // they stay, and the sections are laid over them.
    if (vaciarCon) t.assign(1, *vaciarCon);
    for (int k = 0; k < kMaxDispositivos; ++k) {
        QString cuerpo = fichero.seccion(seccion(palabra, k));
        // A missing section does not end the loop, since numbers may have gaps. If only section 3
        // exists, k is 2 and the loop below appends records 0, 1 and 2, the first two with nothing
        // but defaults.
        if (cuerpo.isEmpty()) continue;
        while (ultimo(t) < k) agregarUno();
        // The reference is taken only after the table has grown, because appending can move the
        // vector's records.
        T& r = t[k];
        const int16_t canalAntes = r.Canal;
        while (!cuerpo.isEmpty()) {
            const QString linea = Utilidades::CortaHasta(cuerpo, QStringLiteral("\r\n"));
            QString valor;
            for (const Clave<T>& c : claves)
                if (AlmacenIni::LeerClave(linea, QString::fromUtf8(c.nombre), valor)) {
                    // The first matching key takes the line, and the remaining keys are not tried.
                    c.leer(r, valor);
                    break;
                }
        }
        // The empty marker only means something on the only record of a table.
        if (r.Canal == -1 && (k > 0 || t.size() > 1)) r.Canal = canalAntes;
    }
}

template <typename T> bool grabarFamilia(const char* palabra, const std::vector<T>& t, const std::vector<Clave<T>>& claves) {
    bool ok = true;
    const int16_t u = ultimo(t);
    for (int k = 0; k < kMaxDispositivos; ++k) {
        QString texto;
        // Beyond the last index texto stays empty, so sections left by removed devices disappear.
        // A marker table has u = -1 and clears all eight.
        if (k <= u)
            for (const Clave<T>& c : claves) AlmacenIni::AgregarClave(texto, QString::fromUtf8(c.nombre), c.escribir(t[k]));
        // The call stands before "&& ok" so that a failure does not short-circuit the writing of
        // the later sections.
        ok = AlmacenIni::GrabarSeccion(true, seccion(palabra, k), texto) && ok;
    }
    return ok;
}

template <typename T> T marcado() {
    // Builds the empty marker: only Canal -1 counts for ultimo.
    T r;
    r.Canal = -1;
    r.Indicador = -1;
    return r;
}

} // namespace

std::vector<CfgIndicador>& CfgIndicadores() {
    static std::vector<CfgIndicador> t;
    return t;
}
std::vector<CfgImpresora>& CfgImpresoras() {
    static std::vector<CfgImpresora> t;
    return t;
}
std::vector<CfgManiobra>& CfgManiobras() {
    static std::vector<CfgManiobra> t;
    return t;
}
std::vector<CfgRepetidor>& CfgRepetidores() {
    static std::vector<CfgRepetidor> t;
    return t;
}

void DispositivosPorDefecto() {
    CfgIndicador sinInstalar;
    // Canal keeps its 0, so this record is not the marker: UltimoIndicador gives 0 and the
    // indicator without a model counts as device 0.
    sinInstalar.Modelo = -1;
    CfgIndicadores().assign(1, sinInstalar);
    CfgImpresoras().clear();
    CfgManiobras().clear();
    CfgRepetidores().clear();
}

int16_t UltimoIndicador() { return ultimo(CfgIndicadores()); }
int16_t UltimaImpresora() { return ultimo(CfgImpresoras()); }
int16_t UltimaManiobra() { return ultimo(CfgManiobras()); }
int16_t UltimoRepetidor() { return ultimo(CfgRepetidores()); }

void AgregarIndicador() {
    CfgIndicador r;
    // The model must be set before DefectosIndicador, which fills in the record for it. A negative
    // preference falls back to model 0.
    r.Modelo = General().IndicadorPreferido >= 0 ? General().IndicadorPreferido : int16_t(0);
    DefectosIndicador(r);
    // the catalogue fills the model's values; where the indicator hangs is the installer's choice
    r.Canal = 0;
    // Overwritten after the defaults for the same reason as Canal, so a new indicator starts with
    // neither entries nor exits unattended.
    r.Desatendido = 0;
    agregar(CfgIndicadores(), r);
}

void AgregarImpresora() {
    CfgImpresora r;
    r.Tipo = QString::fromUtf8("Genérica");
    r.TablaCaracteres = QStringLiteral("ASCIIBASE");
    agregar(CfgImpresoras(), r);
}

void AgregarManiobra() { agregar(CfgManiobras(), CfgManiobra{}); }
void AgregarRepetidor() { agregar(CfgRepetidores(), CfgRepetidor{}); }

void QuitarIndicador(int16_t n) {
    // Checked here as well as in quitar, because the renumbering below must not run when nothing
    // is removed.
    if (n < 0 || n > UltimoIndicador()) return;
    quitar(CfgIndicadores(), n);
    // the platforms name indicators by number: the later ones moved down
    for (int16_t p = 0; p <= UltimaPlataforma(); ++p) {
        ListaIndicadores& suma = CfgPlataformas()[p].SumaPesos;
        // Only a real list holds numbers; "not set" and "no value" have nothing to renumber.
        // Removing indicator 1 turns the list 0,3 into 0,2.
        if (!suma.esLista()) continue;
        for (int16_t& i : suma.numeros)
            if (i > n) --i;
    }
}
void QuitarImpresora(int16_t n) { quitar(CfgImpresoras(), n); }
void QuitarManiobra(int16_t n) { quitar(CfgManiobras(), n); }
void QuitarRepetidor(int16_t n) { quitar(CfgRepetidores(), n); }

// The null pointer keeps the start-up indicator when the file has no section for it. T is named
// explicitly because it cannot be deduced from nullptr.
void LeerIndicadores() { leerFamilia<CfgIndicador>("INDICADOR", CfgIndicadores(), AgregarIndicador, clavesIndicador(), nullptr); }
void LeerImpresoras() {
    // The marker passed here makes the table empty until a section is found; the first append then
    // replaces it.
    const CfgImpresora vacio = marcado<CfgImpresora>();
    leerFamilia("IMPRESORA", CfgImpresoras(), AgregarImpresora, clavesImpresora(), &vacio);
}
void LeerManiobras() {
    const CfgManiobra vacio = marcado<CfgManiobra>();
    leerFamilia("MANIOBRA", CfgManiobras(), AgregarManiobra, clavesManiobra(), &vacio);
}
void LeerRepetidores() {
    const CfgRepetidor vacio = marcado<CfgRepetidor>();
    leerFamilia("REPETIDOR", CfgRepetidores(), AgregarRepetidor, clavesRepetidor(), &vacio);
}

bool GrabarIndicadores() { return grabarFamilia("INDICADOR", CfgIndicadores(), clavesIndicador()); }
bool GrabarImpresoras() { return grabarFamilia("IMPRESORA", CfgImpresoras(), clavesImpresora()); }
bool GrabarManiobras() { return grabarFamilia("MANIOBRA", CfgManiobras(), clavesManiobra()); }
bool GrabarRepetidores() { return grabarFamilia("REPETIDOR", CfgRepetidores(), clavesRepetidor()); }
