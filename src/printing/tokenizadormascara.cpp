/*
 * Breaks mask text into lines, header tags, field tokens and paper advances, and is the base of
 * both header reading and merging. Trozos does the main scan: CodigoEn decides whether a "$"
 * starts a token and FinCampo how far it reaches, and Campos filters its result. The Dialecto
 * argument selects between the printer's strict reading and the editor's looser one, so positions
 * and widths from one dialect must not be applied to the other. Nothing here keeps state between
 * calls.
 */
#include "printing/tokenizadormascara.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/vbconv.h"

#include <algorithm>
#include <utility>

namespace TokenizadorMascara {

namespace {

constexpr int kUltimoCodigo = 93;
// An advance is a count of tenths of a line; longer digit runs saturate here.
constexpr int kAvanceMaximo = 32767;

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Just the line is upper-cased, so prefijo has to be given in capitals.
bool EmpiezaSinMayusculas(const QByteArray& linea, const char* prefijo) {
    const QByteArray p(prefijo);
    return linea.size() >= p.size() && linea.left(p.size()).toUpper() == p;
}

// In the editor dialect ":" and CR belong to the token, so its width can differ: "$01XXX:LF20" is
// 6 wide for the printer and 11 for the editor.
bool TerminaCampo(char c, Dialecto d) {
    if (c == ' ' || c == '$') return true;
    return d == Dialecto::Impresora && (c == '\r' || c == ':');
}

int FinCampo(const QByteArray& texto, int inicio, Dialecto d) {
    // The "$" and the two code characters always belong to the token, even if one of them would
    // otherwise end it; the minimum stops short at the end of the text.
    int fin = std::min<int>(inicio + 3, texto.size());
    while (fin < texto.size() && !TerminaCampo(texto.at(fin), d)) ++fin;
    return fin;
}

} // namespace

// "A", an empty line and "B" give {0,1}, {3,0} and {5,1}. A final CR LF adds no empty line after
// it, empty text gives no ranges, and a lone CR or LF does not break a line.
QList<std::pair<int, int>> RangosLineas(const QByteArray& texto) {
    QList<std::pair<int, int>> out;
    int desde = 0;
    while (desde < texto.size()) {
        const int fin = static_cast<int>(texto.indexOf("\r\n", desde));
        if (fin < 0) {
            out.append({desde, static_cast<int>(texto.size()) - desde});
            break;
        }
        out.append({desde, fin - desde});
        desde = fin + 2;
    }
    return out;
}

QList<QByteArray> Lineas(const QByteArray& texto) {
    QList<QByteArray> out;
    for (const auto& [desde, largo] : RangosLineas(texto)) out << texto.mid(desde, largo);
    return out;
}

// The tag must start the line and its value ends at the first ">"; what follows is ignored. valor
// is written just when a tag is returned.
Etiqueta EtiquetaCabecera(const QByteArray& linea, QByteArray* valor) {
    struct Forma {
        const char* prefijo;
        Etiqueta etiqueta;
    };
    static const Forma formas[] = {{"<FECHAS=", Etiqueta::Fechas},   {"<HORAS=", Etiqueta::Horas},
                                   {"<CODIGOS=", Etiqueta::Codigos}, {"<PESOS=", Etiqueta::Pesos},
                                   {"<COPIAS=", Etiqueta::Copias},   {"<WORD=", Etiqueta::Word}};
    for (const Forma& f : formas) {
        if (!EmpiezaSinMayusculas(linea, f.prefijo)) continue;
        const int desde = static_cast<int>(qstrlen(f.prefijo));
        const int cierre = static_cast<int>(linea.indexOf('>', desde));
        if (cierre < 0) return Etiqueta::Ninguna;
        if (f.etiqueta == Etiqueta::Copias) {
            const int cifras = cierre - desde;
            // "<COPIAS=>" and "<COPIAS=123>" are therefore ordinary text and stay in the body.
            if (cifras < 1 || cifras > 2) return Etiqueta::Ninguna;
            for (int i = desde; i < cierre; ++i)
                if (!EsDigito(linea.at(i))) return Etiqueta::Ninguna;
        }
        if (valor) *valor = linea.mid(desde, cierre - desde);
        return f.etiqueta;
    }
    return Etiqueta::Ninguna;
}

int CodigoEn(const QByteArray& texto, int inicio, Dialecto d) {
    if (inicio < 0 || inicio >= texto.size() || texto.at(inicio) != '$') return -1;
    const QByteArray cifras = texto.mid(inicio + 1, 2);
    // The printer wants exactly two digits, so "$94" and "$7" are printed as written.
    if (d == Dialecto::Impresora) {
        if (cifras.size() != 2 || !EsDigito(cifras.at(0)) || !EsDigito(cifras.at(1))) return -1;
        const int codigo = (cifras.at(0) - '0') * 10 + (cifras.at(1) - '0');
        return codigo <= kUltimoCodigo ? codigo : -1;
    }
    bool ok = false;
    // The editor takes whatever converts to a number, so "$7" at the end of the text is field 7.
    const double v = trebuc::Vb::textoANumero(trebuc::Cp1252::decode(cifras), &ok);
    if (!ok) return -1;
    const double codigo = trebuc::Vb::roundHalfEven(v);
    return codigo >= 0 && codigo <= kUltimoCodigo ? static_cast<int>(codigo) : -1;
}

QList<Campo> Campos(const QByteArray& texto, Dialecto d) {
    QList<Campo> out;
    for (const Trozo& t : Trozos(texto, d))
        if (t.esCampo) out << Campo{t.codigo, t.inicio, t.ancho};
    return out;
}

// Joining the texto of all pieces gives the input back, which MergeStr relies on. "P:$00  N"
// splits into "P:" at 0, field 0 at 2 with width 3, and "  N" at 5.
QList<Trozo> Trozos(const QByteArray& texto, Dialecto d) {
    QList<Trozo> out;
    QByteArray literal;
    int i = 0, desde = 0; // desde: where the literal run being gathered starts
    while (i < texto.size()) {
        const int codigo = texto.at(i) == '$' ? CodigoEn(texto, i, d) : -1;
        if (codigo < 0) {
            // A "$" that starts no token joins the literal run like any other character.
            literal.append(texto.at(i++));
            continue;
        }
        // The exchange also empties literal, ready for the run after the token.
        if (!literal.isEmpty()) out << Trozo{false, std::exchange(literal, {}), -1, 0, desde};
        const int fin = FinCampo(texto, i, d);
        out << Trozo{true, texto.mid(i, fin - i), codigo, fin - i, i};
        i = fin;
        desde = i;
    }
    if (!literal.isEmpty()) out << Trozo{false, literal, -1, 0, desde};
    return out;
}

Avance LeerAvance(const QByteArray& linea, Dialecto d) {
    Avance a;
    // The first ":LF" counts, in exact case. Without one, posicion is -1 and the advance keeps its
    // default.
    a.posicion = static_cast<int>(linea.indexOf(":LF"));
    if (a.posicion < 0) return a;
    const int desde = a.posicion + 3;
    if (d == Dialecto::Editor) {
        // Three characters at most are read, so ":LF1234" is 123 here but 1234 for the printer.
        const double v = trebuc::Vb::Val(trebuc::Cp1252::decode(linea.mid(desde, 3)));
        a.avance = static_cast<int>(std::clamp(trebuc::Vb::roundHalfEven(v), 0.0, double(kAvanceMaximo)));
        return a;
    }
    // Cleared before the loop, or the default would act as leading digits. A suffix without digits
    // thus means no advance.
    a.avance = 0;
    // Limiting at each step, not at the end, keeps a long digit run from overflowing int.
    for (int i = desde; i < linea.size() && EsDigito(linea.at(i)); ++i)
        a.avance = std::min(kAvanceMaximo, a.avance * 10 + (linea.at(i) - '0'));
    return a;
}

} // namespace TokenizadorMascara
