/*
 * Cuts vehicle plates into letter and digit groups, checks them against masks and joins them
 * again. AnalizarMatricula raises the text to capitals, splits it and, when normalising, sends the
 * same groups through CumpleMascaraMatricula for one mask after another. Each check parses its
 * mask anew with DividirMascaraMatricula. The separator, the masks and the switch come from
 * General() at the time of the call, so a changed setting affects the next plate.
 */
#include "startup/matriculas.h"

#include "compat/trebuc/codec1252.h"
#include "startup/general.h"

#include <QStringList>

using trebuc::Variant;
using trebuc::VariantList;

namespace {

// Codes 32 to 46 take in "-" (45) but not "/" (47), which in a mask therefore counts as an
// optional position.
bool separadorMascara(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 32 && u <= 46) || u == '_' || u == ';' || u == ':';
}

// One group of a mask while it is being read.
Variant describirGrupo(const QString& grupo) {
    const bool digitos = grupo.at(0) == QLatin1Char('N');
    const QChar propia = grupo.at(0);
    // The minimum is the place of the last character equal to the group's first, so an optional
    // position ahead of it becomes compulsory: "NXNX" gives minimum 3 and maximum 4.
    int16_t minimo = 0;
    for (int i = 0; i < grupo.size(); ++i)
        if (grupo.at(i) == propia) minimo = static_cast<int16_t>(i + 1);
    const int16_t maximo = static_cast<int16_t>(grupo.size());
    VariantList d{Variant(digitos), Variant(minimo), Variant(maximo)};
    // Digit groups are padded to their maximum length; letter groups have no fourth entry, so it
    // may be read for digit groups only.
    if (digitos) d.append(Variant(maximo));
    return Variant(d);
}

// Upper case as the ANSI code page has it: a character whose capital has no Windows-1252
// byte ("µ") stays as it is, and no character turns into two ("ß").
QChar mayuscula(QChar c) {
    const QChar m = c.toUpper();
    if (m != c && trebuc::Cp1252::fromUnicode(m) < 0) return c;
    return m;
}

bool letraMatricula(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || EsLetraExtendida(c);
}

bool digitoMatricula(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The range 32 to 95 also covers digits and the letters A to Z, so dividirMatricula has to test
// for those first.
bool separadorMatricula(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 32 && u <= 95) || u == '|' || General().SeparadorMatriculas.contains(c);
}

// Splits an upper-cased plate into its groups; false when a character is not allowed where
// it stands.
bool dividirMatricula(const QString& texto, QStringList& grupos) {
    // A separator adds no text but closes the group: "12-34" gives "12" and "34", where "1234"
    // stays whole. Repeated or trailing separators change nothing, while a leading one makes the
    // plate invalid.
    enum { Inicio, Letras, Digitos, Separadores } estado = Inicio;
    for (const QChar c : texto) {
        if (letraMatricula(c)) {
            if (estado == Letras)
                grupos.last().append(c);
            else
                grupos.append(QString(c));
            estado = Letras;
        } else if (digitoMatricula(c)) {
            if (estado == Digitos)
                grupos.last().append(c);
            else
                grupos.append(QString(c));
            estado = Digitos;
        } else if (separadorMatricula(c) && estado != Inicio) {
            estado = Separadores;
        } else {
            return false;
        }
    }
    // An empty text also ends here, with no groups; the caller has to check for that.
    return true;
}

} // namespace

void DividirMascaraMatricula(const QString& mascara, Variant& descripcion) {
    // Unset from the outset, so that each early return leaves no description.
    descripcion = Variant();
    enum { Inicio, Letras, Digitos, Separador } estado = Inicio;
    QStringList grupos;
    for (const QChar c : mascara) {
        const bool a = c == QLatin1Char('A'), n = c == QLatin1Char('N');
        if (a || n) {
            // A change of kind opens a group even without a separator: "NNNNAAA" gives "NNNN" and
            // "AAA".
            const bool nuevo = estado == Inicio || estado == Separador || (a && estado == Digitos) ||
                               (n && estado == Letras);
            if (nuevo)
                grupos.append(QString(c));
            else
                grupos.last().append(c);
            estado = a ? Letras : Digitos;
        } else if (separadorMascara(c)) {
            if (estado == Inicio) return;
            estado = Separador;
        } else {
            if (estado == Inicio || estado == Separador) return;
            // The state stays as it was, so an "N" after an optional position in a digit group
            // joins that group.
            grupos.last().append(c);
        }
    }
    if (grupos.isEmpty()) return;
    VariantList d;
    for (const QString& g : grupos)
        d.append(describirGrupo(g));
    descripcion = Variant(d);
}

bool CumpleMascaraMatricula(Variant& grupos, const QString& mascara) {
    Variant descripcion;
    DividirMascaraMatricula(mascara, descripcion);
    if (!grupos.isArray() || !descripcion.isArray()) return false;
    const VariantList& mascaras = descripcion.list();
    // Padding is done on a copy, because a later group may still fail and the caller's groups must
    // then be unchanged.
    VariantList copia = grupos.list();
    if (copia.size() != mascaras.size()) return false;
    for (int i = 0; i < copia.size(); ++i) {
        if (copia[i].isNull() || copia[i].isArray()) return false;
        const QString g = copia[i].toString();
        const VariantList& m = mascaras[i].list();
        // The first character is enough to tell the kind, since a group holds either letters or
        // digits throughout.
        const bool esDigito = !g.isEmpty() && digitoMatricula(g.at(0));
        if (esDigito != m[0].toBool()) return false;
        if (g.size() < m[1].toInteger() || g.size() > m[2].toInteger()) return false;
        // With the mask "NXXX" the group "12" becomes "0012".
        if (esDigito) copia[i] = Variant(g.rightJustified(m[3].toInteger(), QLatin1Char('0')));
    }
    grupos = Variant(copia);
    return true;
}

bool EsLetraExtendida(QChar caracter) {
    // The test goes by code alone, so a sign such as "«" (171) passes too. "ÿ" (255) lies outside,
    // but in a plate mayuscula has already made it "Ÿ" (159).
    const int codigo = trebuc::Cp1252::fromUnicode(caracter);
    return codigo >= 130 && codigo <= 254;
}

bool EsLetraExtendida(const QString& caracter) {
    return !caracter.isEmpty() && EsLetraExtendida(caracter.at(0));
}

bool AnalizarMatricula(const Variant& matricula, QString& normalizada, QString& compacta) {
    if (matricula.isNull()) return false;
    normalizada.clear();
    compacta.clear();
    if (matricula.isArray()) return false;
    QString texto;
    for (const QChar c : matricula.toString())
        texto.append(mayuscula(c));

    QStringList partes;
    if (!dividirMatricula(texto, partes) || partes.isEmpty()) return false;

    const ConfigGeneral& g = General();
    // With normalising off, a plate that could be split is already valid, and its groups are
    // joined below without padding.
    bool valida = !g.NormalizarMatriculas;
    if (g.NormalizarMatriculas) {
        VariantList lista;
        for (const QString& p : partes)
            lista.append(Variant(p));
        // The groups carry their padding from mask to mask: "12" under "NXXX" and then "NXXXXX"
        // becomes "0012" and then "000012". A later mask is thus checked against the padded
        // length.
        Variant grupos(lista);
        // Every fitting mask pads in turn: a fit does not end the loop.
        for (const QString& mascara : g.MascaraMatriculas.value_or(QStringList()))
            if (CumpleMascaraMatricula(grupos, mascara)) valida = true;
        // The parts are rebuilt from the groups to pick up the zeros added by the masks.
        partes.clear();
        for (const Variant& v : grupos.list())
            partes.append(v.toString());
    }
    if (!valida) return false;
    normalizada = partes.join(g.SeparadorMatriculas);
    compacta = partes.join(QString());
    return true;
}

Variant NormalizarMatricula(const Variant& matricula) {
    if (matricula.isEmpty() || matricula.isNull()) return matricula;
    QString normalizada, compacta;
    // A refused plate comes back as Null, which a caller can tell from an Empty one that was never
    // filled in.
    if (!AnalizarMatricula(matricula, normalizada, compacta)) return Variant::null();
    return Variant(normalizada);
}
