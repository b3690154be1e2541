#pragma once
// The text catalogue: every text the program shows, addressed by group and number. Group 0 (the
// empty name) holds the shared messages; every other group is named after the form, report,
// driver or list whose texts it holds. Built-in Spanish texts are loaded first and a language
// file (.lgj, Windows-1252) is read over them.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace trebuc {
class Variant;
}

// How a caller names a group: by index, by name (looked up when used), omitted (the general
// group) or by a value that refers to no group at all.
class GrupoTextos {
public:
    GrupoTextos() = default; // the general group
    GrupoTextos(int32_t indice) : m_tipo(Tipo::Indice), m_indice(indice) {}
    GrupoTextos(const QString& nombre) : m_tipo(Tipo::Nombre), m_nombre(nombre) {}
    GrupoTextos(const char* nombre) : GrupoTextos(QString::fromUtf8(nombre)) {}
    GrupoTextos(const char16_t* nombre) : GrupoTextos(QString::fromUtf16(nombre)) {}
    // A Boolean or a real number is no group; refuse them here rather than convert them.
    GrupoTextos(bool) = delete;
    GrupoTextos(double) = delete;
    // Integers give the index, texts the name; Empty, Null, reals, dates, Booleans and arrays
    // refer to no group.
    static GrupoTextos desdeVariant(const trebuc::Variant& v);
    static GrupoTextos ninguno();

private:
    friend class CatalogoTextos;
    enum class Tipo { General, Indice, Nombre, Ninguno };
    Tipo m_tipo = Tipo::General;
    int32_t m_indice = 0;
    QString m_nombre;
};

// One formula that a report template receives: slot number, name ("TXT00") and value, the
// text as a quoted literal of the report's formula language (inner double quotes doubled).
struct FormulaInforme {
    int32_t ranura = 0;
    QString nombre;
    QString valor;
    QString texto; // the catalogue text as it is
    // "TXT00= "text"", the whole formula line.
    QString formula() const { return nombre + QStringLiteral("= ") + valor; }
};

class CatalogoTextos {
public:
    static constexpr int32_t kGrupos = 73; // named groups in the group-name table

    // Empties the group-name table and fills it with the empty name and the 73 group names.
    void CargarGruposTextos();
    // Index of the group named exactly so (letter case counts); 0 for the empty name,
    // -1 when no group bears it, 0 for any name while the name table is not built.
    int32_t IndiceGrupo(const QString& nombre = QString()) const;
    // The group's name, "" for the general group or an index out of the table.
    QString NombreGrupo(int32_t indice) const;

    // Stores a text; an empty text, a negative number or a group that resolves to none (or to
    // a negative index) changes nothing.
    void PonerTexto(const QString& texto, int32_t numero, const GrupoTextos& grupo = {});
    // The stored text, "" when the group, the number or the slot is missing.
    QString ObtenerTexto(int32_t numero, const GrupoTextos& grupo = {}) const;
    // Slots of a group: highest number stored so far plus one; 0 for a group without texts.
    int64_t Ranuras(const GrupoTextos& grupo = {}) const;

    // Builds the name table and stores every built-in text over the current ones; numbers
    // without a built-in text keep what a language file put there.
    void CargarTextosBase();
    // Reads a language file over the catalogue; a file that cannot be read changes nothing.
    void CargarFicheroIdioma(const QString& ruta);
    // The same on the file's text already decoded.
    void LeerTextoIdioma(QString contenido);

    // The formulas of a report group: texts 0, 1, 2 ... up to the first missing one, in slots
    // primera, primera + 1 ...; none for an unknown group or a group without text 0.
    QList<FormulaInforme> AplicarFormulasInforme(const QString& grupo, int16_t primera) const;

    // The caption token rule: a text that, upper-cased, is "TXT" and four decimal digits.
    static std::optional<int32_t> NumeroMarca(const QString& texto);
    // For a control's caption or tooltip: the text a token stands for, with one trailing
    // apostrophe removed; nothing when the text is no token.
    std::optional<QString> TextoControl(const QString& texto, const GrupoTextos& grupo) const;
    // For a form's own caption: the same but the apostrophe is kept.
    std::optional<QString> TextoFormulario(const QString& texto, const GrupoTextos& grupo) const;

private:
    struct Grupo {
        int64_t ranuras = 0;
        QMap<int32_t, QString> textos;
    };
    // -1 for a group that refers to no group.
    int32_t indiceDe(const GrupoTextos& grupo) const;

    QStringList m_nombres;         // the group-name table; empty until built
    QMap<int32_t, Grupo> m_textos; // groups that have received a text
};

// The process-wide catalogue and the operations every subsystem calls on it.
namespace Literal {
CatalogoTextos& Catalogo();
void CargarGruposTextos();
int32_t IndiceGrupo(const QString& nombre = QString());
void PonerTexto(const QString& texto, int32_t numero, const GrupoTextos& grupo = {});
QString ObtenerTexto(int32_t numero, const GrupoTextos& grupo = {});
void CargarTextosBase();
void CargarFicheroIdioma(const QString& ruta);
QList<FormulaInforme> AplicarFormulasInforme(const QString& grupo, int16_t primera);
} // namespace Literal
