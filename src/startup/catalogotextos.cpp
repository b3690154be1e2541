/*
 * Keeps the program's texts by group and number and fills them from built-in tables and then from
 * a language file that replaces single texts. indiceDe turns the ways of naming a group into one
 * index, so storing and looking up share one map. Names resolve through the name table, which must
 * be built before groups can be told apart. Report formulas and form captions come from the same
 * lookup, and the Literal functions pass their calls to one shared catalogue.
 */
#include "startup/catalogotextos.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/variant.h"
#include "startup/textosbase.h"

namespace {

// QChar::isDigit would also accept digits of other scripts, for which subtracting '0' does not
// give 0 to 9.
bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Four decimal digits from position 0; only ASCII digits count.
std::optional<int32_t> cuatroCifras(const QString& t) {
    // Longer texts are accepted and the rest is ignored, so callers check what follows. "0123:"
    // runs through 0, 1, 12 and 123.
    if (t.size() < 4) return std::nullopt;
    int32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        if (!esDigito(t[i])) return std::nullopt;
        n = n * 10 + (t[i].unicode() - u'0');
    }
    return n;
}

// A text inside a report formula is a double-quoted literal: an inner quote is doubled so that
// a text from a language file cannot end the literal early.
QString literalFormula(const QString& texto) {
    // The text Peso "neto" becomes "Peso ""neto""" with its outer quotes.
    QString v = texto;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

} // namespace

// ---- group references ----------------------------------------------------------------------

GrupoTextos GrupoTextos::desdeVariant(const trebuc::Variant& v) {
    using T = trebuc::Variant::Type;
    switch (v.type()) {
    case T::Integer:
    case T::Long:
        return GrupoTextos(v.toLong());
    case T::String:
        return GrupoTextos(v.toString());
    default:
        // No group, rather than the general one: a store with such a value changes nothing and a
        // lookup gives "".
        return ninguno();
    }
}

GrupoTextos GrupoTextos::ninguno() {
    GrupoTextos g;
    g.m_tipo = Tipo::Ninguno;
    return g;
}

// ---- catalogue -----------------------------------------------------------------------------

void CatalogoTextos::CargarGruposTextos() {
    m_nombres.clear();
    // The empty name takes index 0, so the named groups start at 1, the same count
    // CargarTextosBase uses.
    m_nombres.append(QString());
    for (const auto& g : TextosBase::Grupos())
        m_nombres.append(QString::fromUtf16(g.nombre));
}

int32_t CatalogoTextos::IndiceGrupo(const QString& nombre) const {
    if (m_nombres.isEmpty()) return 0;
    return static_cast<int32_t>(m_nombres.indexOf(nombre));
}

QString CatalogoTextos::NombreGrupo(int32_t indice) const {
    return indice >= 0 && indice < m_nombres.size() ? m_nombres.at(indice) : QString();
}

// An index is handed back as given, even a negative one such as -5, so callers test for below zero
// and not for -1.
int32_t CatalogoTextos::indiceDe(const GrupoTextos& grupo) const {
    switch (grupo.m_tipo) {
    case GrupoTextos::Tipo::General:
        return 0;
    case GrupoTextos::Tipo::Indice:
        return grupo.m_indice;
    case GrupoTextos::Tipo::Nombre:
        return IndiceGrupo(grupo.m_nombre);
    case GrupoTextos::Tipo::Ninguno:
        break;
    }
    return -1;
}

void CatalogoTextos::PonerTexto(const QString& texto, int32_t numero, const GrupoTextos& grupo) {
    if (texto.isEmpty() || numero < 0) return;
    const int32_t g = indiceDe(grupo);
    if (g < 0) return;
    Grupo& lista = m_textos[g];
    // Widened before adding 1, because the highest int32_t number would overflow. The count does
    // not shrink: storing text 7 after text 12 leaves it at 13.
    lista.ranuras = std::max<int64_t>(lista.ranuras, int64_t{numero} + 1);
    lista.textos.insert(numero, texto);
}

QString CatalogoTextos::ObtenerTexto(int32_t numero, const GrupoTextos& grupo) const {
    const int32_t g = indiceDe(grupo);
    if (g < 0 || numero < 0) return QString();
    const auto it = m_textos.constFind(g);
    return it == m_textos.cend() ? QString() : it->textos.value(numero);
}

int64_t CatalogoTextos::Ranuras(const GrupoTextos& grupo) const {
    const int32_t g = indiceDe(grupo);
    const auto it = g < 0 ? m_textos.cend() : m_textos.constFind(g);
    return it == m_textos.cend() ? 0 : it->ranuras;
}

void CatalogoTextos::CargarTextosBase() {
    CargarGruposTextos();
    for (const auto& t : TextosBase::Generales())
        PonerTexto(QString::fromUtf16(t.texto), t.numero);
    // This counter must follow the order in which CargarGruposTextos appends the names; otherwise
    // a group's texts would be filed under another group's name.
    int32_t indice = 1;
    for (const auto& g : TextosBase::Grupos()) {
        for (const auto& t : g.textos)
            PonerTexto(QString::fromUtf16(t.texto), t.numero, indice);
        ++indice;
    }
}

void CatalogoTextos::CargarFicheroIdioma(const QString& ruta) {
    QString contenido;
    if (!Utilidades::LeeFichero(ruta, contenido)) return;
    LeerTextoIdioma(std::move(contenido));
}

// Works through lines of two kinds: "[name]" selects a group, and four digits, a colon, the text
// and a closing apostrophe store one text. Other lines are skipped.
void CatalogoTextos::LeerTextoIdioma(QString contenido) {
    // Without the name table every group line would select the general group and a form's
    // texts would overwrite the shared messages; the names are fixed, so build them.
    if (m_nombres.isEmpty()) CargarGruposTextos();
    const QString finLinea = QStringLiteral("\r\n");
    // Text lines before the first group line go to the general group, as do those after "[]".
    int32_t grupo = 0;
    while (!contenido.isEmpty()) {
        const QString linea = Utilidades::CortaHasta(contenido, finLinea);
        if (linea.startsWith(u'[') && linea.endsWith(u']')) {
            grupo = IndiceGrupo(linea.mid(1, linea.size() - 2));
            continue;
        }
        // The shortest line accepted is 0012:' with six characters. Its text is empty, which
        // PonerTexto ignores, so the text already there stays. In 0012:Guardar' there are 13
        // characters, and the 7 from position 5 are the text.
        if (linea.size() < 6 || linea.at(4) != u':' || !linea.endsWith(u'\'')) continue;
        const auto numero = cuatroCifras(linea);
        if (!numero) continue;
        // A group line naming no group gives -1: its text lines are ignored.
        if (grupo >= 0) PonerTexto(linea.mid(5, linea.size() - 6), *numero, grupo);
    }
}

// An empty text ends the list, so a gap cuts off what follows. With primera 5 and texts 0, 1 and
// 3, the result is TXT00 in slot 5 and TXT01 in slot 6; text 3 is not reached.
QList<FormulaInforme> CatalogoTextos::AplicarFormulasInforme(const QString& grupo, int16_t primera) const {
    QList<FormulaInforme> formulas;
    for (int32_t n = 0;; ++n) {
        const QString texto = ObtenerTexto(n, grupo);
        if (texto.isEmpty()) break;
        FormulaInforme f;
        f.ranura = primera + n;
        f.nombre = QStringLiteral("TXT") + Utilidades::CerosIzquierda(n, 2);
        f.valor = literalFormula(texto);
        f.texto = texto;
        formulas.append(f);
    }
    return formulas;
}

// "txt0015" gives 15; "TXT15" is no token because the length must be exactly 7.
std::optional<int32_t> CatalogoTextos::NumeroMarca(const QString& texto) {
    if (texto.size() != 7) return std::nullopt;
    if (texto.left(3).toUpper() != QStringLiteral("TXT")) return std::nullopt;
    return cuatroCifras(texto.mid(3));
}

// Removes one apostrophe at most, so a text ending in two keeps one.
std::optional<QString> CatalogoTextos::TextoControl(const QString& texto, const GrupoTextos& grupo) const {
    auto t = TextoFormulario(texto, grupo);
    if (t && t->endsWith(u'\'')) t->chop(1);
    return t;
}

// No value means the caption is no token and can stay as it is. A token whose text is missing
// gives an empty string instead, so callers must tell the two apart.
std::optional<QString> CatalogoTextos::TextoFormulario(const QString& texto, const GrupoTextos& grupo) const {
    const auto numero = NumeroMarca(texto);
    if (!numero) return std::nullopt;
    return ObtenerTexto(*numero, grupo);
}

// ---- the process-wide catalogue ------------------------------------------------------------

namespace Literal {

// Built on first use and empty until texts are loaded; until then, looking up a text gives "".
CatalogoTextos& Catalogo() {
    static CatalogoTextos catalogo;
    return catalogo;
}

void CargarGruposTextos() {
    Catalogo().CargarGruposTextos();
}
int32_t IndiceGrupo(const QString& nombre) {
    return Catalogo().IndiceGrupo(nombre);
}
void PonerTexto(const QString& texto, int32_t numero, const GrupoTextos& grupo) {
    Catalogo().PonerTexto(texto, numero, grupo);
}
QString ObtenerTexto(int32_t numero, const GrupoTextos& grupo) {
    return Catalogo().ObtenerTexto(numero, grupo);
}
// Belongs before the language file: run afterwards, it would put the built-in texts back over the
// translated ones.
void CargarTextosBase() {
    Catalogo().CargarTextosBase();
}
void CargarFicheroIdioma(const QString& ruta) {
    Catalogo().CargarFicheroIdioma(ruta);
}
QList<FormulaInforme> AplicarFormulasInforme(const QString& grupo, int16_t primera) {
    return Catalogo().AplicarFormulasInforme(grupo, primera);
}

} // namespace Literal
