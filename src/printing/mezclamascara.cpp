/*
 * Turns a weighing's field array into text by the mask's rules, either as byte lines with paper
 * advances or as a code and value list for Word. Both routes set the separators first, strip the
 * header with LeerCabeceraMascara and format through FormatearCampo, which picks the format from
 * the field code alone. The line route then lays the mask out with placeholder slots, works out
 * lines and advances on that layout, and puts the values in last. That order is what keeps a value
 * from being read as mask syntax.
 */
#include "printing/mezclamascara.h"

#include "compat/trebuc/codec1252.h"
#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "compat/trebuc/vbformat.h"
#include "printing/tokenizadormascara.h"

#include <QHash>
#include <cctype>

using trebuc::Variant;
using TokenizadorMascara::Dialecto;

namespace {

enum class Tipo { Texto, Ceros, Fecha, Hora, Codigo, Peso, Precio, Importe, Porcentaje };

struct Formato {
    Tipo tipo = Tipo::Texto;
    int ancho = 0; // right-aligned width on line tickets; digits of a zero-filled number
    const char* patron = nullptr;
};

// A new field code needs an entry here unless plain text suits it. The width matters for the four
// numeric kinds that FormatearCampo aligns and for zero-filled numbers; the others leave it 0.
Formato FormatoDeCampo(int codigo) {
    switch (codigo) {
    case 0: return {Tipo::Ceros, 2};
    case 1: return {Tipo::Ceros, 6};
    case 2: return {Tipo::Fecha};
    case 4:
    case 5: return {Tipo::Hora};
    case 6: case 8: case 10: case 12: case 25:
    case 43: case 50: case 57: case 64: case 71: case 78: return {Tipo::Codigo};
    case 16: case 17: case 18: case 19: case 20: case 27: return {Tipo::Peso, 8};
    case 21: case 22: return {Tipo::Precio, 10};
    case 23: case 24: case 87: case 89: case 90: case 92: return {Tipo::Importe, 10};
    // The backslash makes "%" a literal. A bare "%" in a VB pattern multiplies by 100, so 21 would
    // print as 2100%.
    case 26: return {Tipo::Porcentaje, 4, "##0\\%"};
    case 88: case 91: return {Tipo::Porcentaje, 5, "##0.0\\%"};
    default: return {Tipo::Texto};
    }
}

// "{27}" and "{1BH}" as a byte; -1 when the content is neither or out of range.
int ValorEscape(const QByteArray& contenido) {
    // The hex form is tried first and needs its "H": "{10H}" is byte 16 while "{10}" is byte 10.
    // Upper-casing lets "{1bh}" through too.
    const QByteArray c = contenido.toUpper();
    if (c.size() == 3 && c.at(2) == 'H' && std::isxdigit(static_cast<unsigned char>(c.at(0))) &&
        std::isxdigit(static_cast<unsigned char>(c.at(1))))
        return c.left(2).toInt(nullptr, 16);
    bool ok = false;
    const double v = trebuc::Vb::textoANumero(trebuc::Cp1252::decode(c), &ok);
    if (!ok) return -1;
    const double r = trebuc::Vb::roundHalfEven(v);
    return r >= 0 && r <= 255 ? static_cast<int>(r) : -1;
}

// A value longer than its slot first loses leading blanks (a right-aligned number keeps its
// last digits and decimals), then whatever still overflows on the right.
QByteArray Ajustar(const QByteArray& valor, int ancho) {
    // With width 6, "  123.45" loses its two blanks and prints whole as "123.45"; "12345" in width
    // 3 has no blanks to give and is cut to "123".
    qsizetype blancos = 0;
    while (valor.size() - blancos > ancho && blancos < valor.size() && valor[blancos] == ' ') ++blancos;
    return valor.mid(blancos).leftJustified(ancho, ' ', true);
}

} // namespace

QByteArray MezclaMascara::ConvertirSecuenciasEscape(const QByteArray& txt) {
    QByteArray t = txt;
    // 0xAC is "¬" in Windows-1252.
    t.replace('\xAC', '\x1B');
    qsizetype i = 0;
    while ((i = t.indexOf('{', i)) >= 0) {
        const qsizetype cierre = t.indexOf('}', i + 1);
        // An unclosed brace or "{}" is left as it is, and the search resumes one character further
        // on.
        if (cierre < 0 || cierre == i + 1) {
            ++i;
            continue;
        }
        const int valor = ValorEscape(t.mid(i + 1, cierre - i - 1));
        if (valor < 0) {
            i = cierre + 1;
            continue;
        }
        t.replace(i, cierre - i + 1, QByteArray(1, static_cast<char>(valor)));
        // Steps over the byte just written. "{123}" yields "{" itself, which would otherwise be
        // taken for a new opening brace.
        ++i;
    }
    return t;
}

// Trozos gives back the whole mask in order, so copying the other pieces unchanged preserves it.
// Merging "AB" into "$07XX" gives "AB" and three blanks.
QByteArray MezclaMascara::MergeStr(const QByteArray& msk, const QByteArray& dat, int n) const {
    QByteArray out;
    for (const auto& t : TokenizadorMascara::Trozos(msk, Dialecto::Impresora))
        out += t.esCampo && t.codigo == n ? Ajustar(dat, t.ancho) : t.texto;
    return out;
}

QString MezclaMascara::NumeroConCeros(const Variant& valor, int ancho) {
    if (valor.isEmpty() || !EsNumerico(valor)) return QString();
    const double v = valor.toDouble();
    // Written as a negated test so that NaN is refused as well.
    if (!(v > 0)) return QString();
    // 57 at width 6 becomes "000057". A longer number is not cut here; on line tickets Ajustar
    // cuts it to the slot.
    return QString::number(trebuc::Vb::roundHalfEven(v), 'f', 0).rightJustified(ancho, '0');
}

QString MezclaMascara::FormatearCampo(bool alinear, const Variant& valor, int codigo,
                                      const AjustesMascara& ajustes) const {
    // An Empty value prints as nothing rather than as a zero or a date, which is how fields absent
    // from the array stay blank.
    if (valor.isEmpty() || codigo < 0 || codigo >= kCamposTicket) return QString();
    const Formato f = FormatoDeCampo(codigo);
    QString texto;
    try {
        switch (f.tipo) {
        case Tipo::Ceros: return NumeroConCeros(valor, f.ancho);
        case Tipo::Texto: return trebuc::Vb::Format(valor);
        case Tipo::Fecha: return trebuc::Vb::Format(valor, ajustes.fechas);
        case Tipo::Hora: return trebuc::Vb::Format(valor, ajustes.horas);
        case Tipo::Codigo: return trebuc::Vb::Format(valor, ajustes.codigos);
        case Tipo::Peso: texto = trebuc::Vb::Format(valor, ajustes.pesos); break;
        // Prices and amounts take their decimals from the services; the mask header has a tag for
        // weights but none for these.
        case Tipo::Precio: texto = m_servicios.FormatoPrecio(valor); break;
        case Tipo::Importe: texto = m_servicios.FormatoImporte(valor); break;
        case Tipo::Porcentaje: texto = trebuc::Vb::Format(valor, QString::fromLatin1(f.patron)); break;
        }
    } catch (const trebuc::VbError&) {
        return QString(); // a value of a type no format takes (an array) prints as nothing
    }
    // Weights, prices, amounts and percentages get this far; the other kinds have returned inside
    // the switch.
    return alinear ? Utilidades::AjustaDerecha(texto, f.ancho) : texto;
}

TicketImprimible MezclaMascara::Pesada2Print(const trebuc::VariantList& bloque, const QByteArray& msk) const {
    // Must live until the last value is formatted, since Format reads the program-wide separators.
    // Its destructor restores them on every way out.
    const SeparadoresMascara separadores(m_servicios);
    QByteArray cuerpo = msk;
    const AjustesMascara ajustes = LeerCabeceraMascara(cuerpo, m_servicios);

    // Escapes belong to the mask text only, so they are converted in the literal runs, and the
    // tokens are kept as slots of their width. A slot is filled with "X", which can neither
    // form a line end nor a ":LF" suffix, so lines and advances are read from the mask alone.
    struct Hueco {
        // inicio is an offset in plano, not in the mask, because converted escapes shorten the
        // text before it.
        int inicio, ancho, codigo;
    };
    QByteArray plano;
    QList<Hueco> huecos;
    for (const auto& t : TokenizadorMascara::Trozos(cuerpo, Dialecto::Impresora)) {
        if (t.esCampo) {
            huecos.append({static_cast<int>(plano.size()), t.ancho, t.codigo});
            plano += QByteArray(t.ancho, 'X');
        } else {
            plano += ConvertirSecuenciasEscape(t.texto);
        }
    }

    QHash<int, QByteArray> valores;
    // Formats a field on first use and keeps the bytes, so a code used in several slots is worked
    // out once. Codes beyond the end of bloque count as Empty.
    auto valor = [&](int codigo) {
        auto it = valores.find(codigo);
        if (it == valores.end()) {
            const Variant v = codigo < bloque.size() ? bloque.at(codigo) : Variant();
            it = valores.insert(codigo, trebuc::Cp1252::encode(FormatearCampo(true, v, codigo, ajustes)));
        }
        return *it;
    };

    TicketImprimible ticket;
    ticket.copias = ajustes.copias;
    // Runs on across lines without being reset: slots and lines both come in rising order, so one
    // pass pairs them.
    int h = 0;
    // Lines are cut after the escapes are converted, so "{13}{10}" in the mask starts a new line
    // too.
    for (const auto& [desde, largo] : TokenizadorMascara::RangosLineas(plano)) {
        QByteArray linea = plano.mid(desde, largo);
        const TokenizadorMascara::Avance a = TokenizadorMascara::LeerAvance(linea, Dialecto::Impresora);
        // Drops the suffix and whatever follows it. "$01XXX:LF20" leaves a slot of 6 characters
        // and an advance of 20.
        if (a.posicion >= 0) linea.truncate(a.posicion);
        for (; h < huecos.size() && huecos[h].inicio < desde + largo; ++h) {
            const int en = huecos[h].inicio - desde;
            // A slot behind the cut is skipped, but h still moves past it. The replacement has
            // exactly the slot's width, so the offsets of later slots stay valid.
            if (en + huecos[h].ancho <= linea.size())
                linea.replace(en, huecos[h].ancho, Ajustar(valor(huecos[h].codigo), huecos[h].ancho));
        }
        ticket.lineas.append({linea, a.avance});
    }
    return ticket;
}

ListaCamposWord MezclaMascara::Pesada2PrintForWord(const trebuc::VariantList& bloque, QByteArray& msk) const {
    const SeparadoresMascara separadores(m_servicios);
    const AjustesMascara ajustes = LeerCabeceraMascara(msk, m_servicios);
    ListaCamposWord lista;
    lista.copias = ajustes.copias;
    // The list has an entry for every code, with an empty value for a missing field. Values go
    // unaligned, without the padding that line tickets need.
    for (int codigo = 0; codigo < kCamposTicket; ++codigo) {
        const Variant v = codigo < bloque.size() ? bloque.at(codigo) : Variant();
        lista.campos.append({Utilidades::CerosIzquierda(codigo, 2), FormatearCampo(false, v, codigo, ajustes)});
    }
    return lista;
}
