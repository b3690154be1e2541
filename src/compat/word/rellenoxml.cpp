/*
 * Replaces field tokens by scanning the part's bytes once and splicing edits into them, so no XML
 * tree is built or written back. RellenarXml first has the Qt reader accept the whole part.
 * Rellenador then walks the tags with a stack of open elements and gathers each paragraph's text
 * elements in document order. When a paragraph closes, its joined text is searched for tokens, and
 * one edit is queued for each text element that a token touches. After the walk, resultado sorts
 * the edits and copies the bytes between them unchanged.
 */
#include "compat/word/rellenoxml.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace word {

namespace {

// The transitional and the strict namespace of the format, tried in this order.
const char* const kEspacioW[] = {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                                 "http://purl.oclc.org/ooxml/wordprocessingml/main"};

// The prefix (with its colon) that the part gives the word-processing namespace; "w:" when it
// declares none.
QByteArray PrefijoW(const QByteArray& xml) {
    for (const char* espacio : kEspacioW) {
        const QRegularExpression re(QStringLiteral("xmlns(:[A-Za-z_][\\w.-]*)?\\s*=\\s*[\"']%1[\"']")
                                        .arg(QRegularExpression::escape(QLatin1String(espacio))));
        // Only the first 20000 bytes are searched, so a namespace declared later counts as not
        // declared and "w:" is used.
        const QRegularExpressionMatch m = re.match(QString::fromUtf8(xml.left(20000)));
        // The group starts with the colon, so ":w" is turned into "w:". A default namespace has no
        // group, and the empty prefix then gives bare element names such as "p" and "r".
        if (m.hasMatch()) return m.captured(1).isEmpty() ? QByteArray() : m.captured(1).mid(1).toUtf8() + ':';
    }
    return QByteArrayLiteral("w:");
}

// Paragraph properties for a paragraph split off another: a section break stays with the
// original only, or the ticket would gain a section (and a page).
QByteArray SinSeccion(const QByteArray& propiedades, const QByteArray& w) {
    const qsizetype ini = propiedades.indexOf("<" + w + "sectPr");
    if (ini < 0) return propiedades;
    const QByteArray cierre = "</" + w + "sectPr>";
    qsizetype fin = propiedades.indexOf(cierre, ini);
    if (fin >= 0) {
        fin += cierre.size();
    } else {
        // With no end tag the element has to be self-closed, so it ends at the next "/>".
        fin = propiedades.indexOf("/>", ini);
        if (fin < 0) return propiedades;
        fin += 2;
    }
    return propiedades.left(ini) + propiedades.mid(fin);
}

// Turns the raw bytes of a text node into the characters they stand for, so that tokens are
// matched on real text and not on references.
QString DecodificarTexto(const QByteArray& bytes) {
    const QString s = QString::fromUtf8(bytes);
    if (!s.contains(QLatin1Char('&'))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype fin = s.at(i) == QLatin1Char('&') ? s.indexOf(QLatin1Char(';'), i) : -1;
        if (fin < 0) {
            out += s.at(i);
            continue;
        }
        const QStringView ref = QStringView(s).mid(i + 1, fin - i - 1);
        if (ref == u"lt")
            out += QLatin1Char('<');
        else if (ref == u"gt")
            out += QLatin1Char('>');
        else if (ref == u"amp")
            out += QLatin1Char('&');
        else if (ref == u"quot")
            out += QLatin1Char('"');
        else if (ref == u"apos")
            out += QLatin1Char('\'');
        else if (ref.startsWith(u'#')) {
            bool ok = false;
            // "#x41" is read as hexadecimal and "#65" as decimal, and both give "A". Going through
            // UCS-4 lets a code point above 0xFFFF become a surrogate pair.
            const uint cp = ref.startsWith(u"#x") ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (ok) out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        } else {
            out += ref.toString(); // no other entity can appear in a well-formed part
        }
        // Continues after the ";", so decoded text is not decoded again: "&amp;lt;" gives "&lt;",
        // not "<".
        i = fin;
    }
    return out;
}

// An element whose end tag has not been reached yet, as stacked in m_pila. parrafo indexes
// m_parrafos and pieza indexes m_piezas; -1 means the element is not a paragraph, or not a text
// element of a run.
struct Abierto {
    QByteArray nombre;
    qsizetype ini = 0;
    qsizetype finEtiqueta = 0;
    QByteArray propiedades; // pPr of a paragraph, rPr of a run
    int parrafo = -1;
    int pieza = -1;
};

// The text of one text element of a run.
struct Pieza {
    qsizetype ini = 0;          // its start tag
    qsizetype finEtiqueta = 0;  // after the start tag
    qsizetype finContenido = 0; // its end tag
    QString texto;
    QByteArray ruptura; // closes it up to its paragraph and opens the same again in a new one
    bool editable = true;
};

// Replaces the bytes from ini up to, but not including, fin.
struct Edicion {
    qsizetype ini, fin;
    QByteArray texto;
};

// Keeps references to the part and to the values, so both must outlive it. recorrer has to run
// once and return true before resultado means anything. m_w is declared before the names built
// from it because members are initialised in declaration order.
class Rellenador {
public:
    Rellenador(const QByteArray& xml, const QStringList& valores, char16_t marca)
        : m_marca(marca), m_xml(xml), m_valores(valores), m_w(PrefijoW(xml)), m_p(m_w + "p"), m_r(m_w + "r"), m_t(m_w + "t"),
          m_pPr(m_w + "pPr"), m_rPr(m_w + "rPr") {}

    bool recorrer();
    QByteArray resultado() const;
    bool cambiado() const { return !m_ediciones.isEmpty(); }

private:
    // Gives a position in m_pila, not a paragraph number. It searches from the top, so a paragraph
    // nested in another, as in a text box, is found before the outer one.
    int parrafoActual() const {
        for (qsizetype k = m_pila.size() - 1; k >= 0; --k)
            if (m_pila[k].parrafo >= 0) return static_cast<int>(k);
        return -1;
    }
    void abrir(qsizetype ini, qsizetype fin, const QByteArray& nombre, bool vacia);
    bool cerrar(qsizetype fin, const QByteArray& nombre, qsizetype ini);
    void rellenarParrafo(const QList<int>& elementos);
    QByteArray valor(int codigo, const Pieza& pieza) const;

    char16_t m_marca;
    const QByteArray& m_xml;
    const QStringList& m_valores;
    const QByteArray m_w, m_p, m_r, m_t, m_pPr, m_rPr;
    QList<Abierto> m_pila;
    QList<Pieza> m_piezas;
    QList<QList<int>> m_parrafos; // piece numbers, -1 for what breaks the text (a tab, a picture)
    QList<Edicion> m_ediciones;
};

void Rellenador::abrir(qsizetype ini, qsizetype fin, const QByteArray& nombre, bool vacia) {
    const int k = parrafoActual();
    const bool enRun = !m_pila.isEmpty() && m_pila.last().nombre == m_r;
    // An element nested in a text element would be lost when the content is rewritten, so that
    // piece is left as it is.
    if (!m_pila.isEmpty() && m_pila.last().pieza >= 0) m_piezas[m_pila.last().pieza].editable = false;
    // Other children of a run, such as a tab or a picture, stand between characters on the page,
    // so a token must not be joined across them. The page break hint has no content and does not
    // split the text.
    if (enRun && k >= 0 && nombre != m_rPr && nombre != m_t && nombre != m_w + "lastRenderedPageBreak")
        m_parrafos[m_pila[k].parrafo] << -1;
    if (vacia) {
        // A self-closed properties element never reaches cerrar, so its bytes are handed to the
        // parent here.
        if (nombre == m_pPr || nombre == m_rPr) {
            if (!m_pila.isEmpty()) m_pila.last().propiedades = m_xml.mid(ini, fin - ini);
        }
        return;
    }
    Abierto a;
    a.nombre = nombre;
    a.ini = ini;
    a.finEtiqueta = fin;
    if (nombre == m_p) {
        a.parrafo = static_cast<int>(m_parrafos.size());
        m_parrafos.append(QList<int>());
    } else if (nombre == m_t && enRun && k >= 0) {
        Pieza p;
        p.ini = ini;
        p.finEtiqueta = fin;
        QByteArray cierra = "</" + m_t + ">";
        QByteArray abre = "<" + m_p + ">" + SinSeccion(m_pila[k].propiedades, m_w);
        // End tags from the innermost element out to just below the paragraph.
        for (qsizetype m = m_pila.size() - 1; m > k; --m)
            cierra += "</" + m_pila[m].nombre + ">";
        // The same elements again, from the outside in. A run is reopened bare with its properties
        // copied, while other wrappers, such as a hyperlink, repeat their start tag with its
        // attributes.
        for (qsizetype m = k + 1; m < m_pila.size(); ++m) {
            const Abierto& e = m_pila[m];
            abre +=
                e.nombre == m_r ? "<" + m_r + ">" + e.propiedades : m_xml.mid(e.ini, e.finEtiqueta - e.ini);
        }
        // For a plain run this reads: end of text, run and paragraph, then paragraph, run and text
        // opened again. The original end tags that follow in the part close the new elements, so
        // the tags stay balanced.
        p.ruptura = cierra + "</" + m_p + ">" + abre + "<" + m_t + " xml:space=\"preserve\">";
        a.pieza = static_cast<int>(m_piezas.size());
        m_piezas.append(p);
        m_parrafos[m_pila[k].parrafo] << a.pieza;
    }
    m_pila.append(a);
}

// ini is where the end tag starts and fin is just past its ">". Returns false when the tag does
// not match the innermost open element.
bool Rellenador::cerrar(qsizetype ini, const QByteArray& nombre, qsizetype fin) {
    if (m_pila.isEmpty() || m_pila.last().nombre != nombre) return false;
    const Abierto a = m_pila.takeLast();
    if (a.pieza >= 0) m_piezas[a.pieza].finContenido = ini;
    // The whole element is kept as raw bytes in its parent, ready for abrir to copy into ruptura
    // when a later text element opens.
    if ((nombre == m_pPr || nombre == m_rPr) && !m_pila.isEmpty())
        m_pila.last().propiedades = m_xml.mid(a.ini, fin - a.ini);
    // By now every piece of the paragraph has its text and its end position, which the edits need.
    if (a.parrafo >= 0) rellenarParrafo(m_parrafos[a.parrafo]);
    return true;
}

QByteArray Rellenador::valor(int codigo, const Pieza& pieza) const {
    // A code beyond the list gives an empty string, which splits into one empty line, so the token
    // just disappears. "A\r\nB" gives A, the paragraph break, then B.
    const QStringList lineas = m_valores.value(codigo).split(QStringLiteral("\r\n"));
    QByteArray out;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        if (i > 0) out += pieza.ruptura;
        out += EscaparTextoXml(lineas[i]).toUtf8();
    }
    return out;
}

// Finds the tokens in the joined text of one paragraph and queues the rewritten text elements.
// elementos holds piece numbers in reading order, with -1 as a barrier.
void Rellenador::rellenarParrafo(const QList<int>& elementos) {
    // the paragraph's text, each character with the piece and place it comes from
    QString unido;
    QList<std::pair<int, qsizetype>> origen;
    for (int e : elementos) {
        if (e < 0 || !m_piezas[e].editable) {
            // A null character is neither the mark nor a digit, so no token can match across it.
            // origen gets an entry too, since it must stay parallel to unido.
            unido += QChar(0);
            origen.append({-1, 0});
            continue;
        }
        const QString& t = m_piezas[e].texto;
        for (qsizetype c = 0; c < t.size(); ++c)
            origen.append({e, c});
        unido += t;
    }
    // what each touched piece does with its characters: a code puts that value, -1 drops it
    QList<QHash<qsizetype, int>> acciones(m_piezas.size());
    QList<int> tocadas;
    const auto digito = [&](qsizetype k) { return k < unido.size() && unido[k] >= u'0' && unido[k] <= u'9'; };
    for (qsizetype k = 0; k + 2 < unido.size(); ++k) {
        // With pieces "$1" and "2 kg" the joined text is "$12 kg". Code 12 goes to the "$", the
        // "1" is dropped from the first piece and the "2" from the second, which keeps " kg".
        if (unido[k] != m_marca || !digito(k + 1) || !digito(k + 2)) continue;
        const int codigo = (unido[k + 1].unicode() - u'0') * 10 + (unido[k + 2].unicode() - u'0');
        // Codes 94 to 99 are not fields, so "$95" stays in the text as written.
        if (codigo >= kCodigosCampo) continue;
        for (int d = 0; d < 3; ++d) {
            const auto [pieza, c] = origen[k + d];
            if (!tocadas.contains(pieza)) tocadas << pieza;
            acciones[pieza][c] = d == 0 ? codigo : -1;
        }
        // Skips the two digits just used; the loop's own step passes the mark.
        k += 2;
    }
    for (int e : tocadas) {
        const Pieza& p = m_piezas[e];
        QByteArray etiqueta = m_xml.mid(p.ini, p.finEtiqueta - p.ini);
        // Without this attribute Word may drop spaces at the ends of the text. The tag is not
        // self-closed, since abrir makes no piece for those, so its last byte is the ">".
        if (!etiqueta.contains("xml:space")) etiqueta.insert(etiqueta.size() - 1, " xml:space=\"preserve\"");
        QByteArray nuevo = etiqueta;
        qsizetype desde = 0;
        // Copies the characters between two marked ones, escaped again because texto holds them
        // decoded.
        const auto tramo = [&](qsizetype hasta) {
            nuevo += EscaparTextoXml(p.texto.mid(desde, hasta - desde)).toUtf8();
        };
        for (qsizetype c = 0; c < p.texto.size(); ++c) {
            const auto it = acciones[e].constFind(c);
            if (it == acciones[e].constEnd()) continue;
            tramo(c);
            desde = c + 1;
            if (*it >= 0) nuevo += valor(*it, p);
        }
        tramo(p.texto.size());
        // The edit covers the start tag and the content but not the end tag, which stays in the
        // part and closes whichever text element was opened last.
        m_ediciones.append({p.ini, p.finContenido, nuevo});
    }
}

bool Rellenador::recorrer() {
    const QByteArray& x = m_xml;
    const qsizetype n = x.size();
    qsizetype i = 0;
    while (i < n) {
        if (x[i] != '<') {
            qsizetype j = x.indexOf('<', i);
            if (j < 0) j = n;
            // Text counts only directly inside a text element; it is appended because comments or
            // CDATA sections can split it.
            if (!m_pila.isEmpty() && m_pila.last().pieza >= 0)
                m_piezas[m_pila.last().pieza].texto += DecodificarTexto(x.mid(i, j - i));
            i = j;
            continue;
        }
        // Returns the position after the closing mark, or n + 1 when it is missing, which the
        // check at the end of the loop turns into a failure.
        const auto saltar = [&](const char* abre, const char* cierra) {
            const qsizetype j = x.indexOf(cierra, i + qstrlen(abre));
            return j < 0 ? n + 1 : j + qstrlen(cierra);
        };
        const auto desde = [&](qsizetype largo) {
            return QByteArrayView(x).sliced(i, std::min(largo, n - i));
        };
        qsizetype j = 0;
        if (desde(4) == "<!--")
            j = saltar("<!--", "-->");
        else if (desde(9) == "<![CDATA[") {
            j = saltar("<![CDATA[", "]]>");
            // CDATA content is taken without decoding references; 12 is the length of its opening
            // and closing marks together.
            if (j <= n && !m_pila.isEmpty() && m_pila.last().pieza >= 0)
                m_piezas[m_pila.last().pieza].texto += QString::fromUtf8(x.mid(i + 9, j - i - 12));
        } else if (desde(2) == "<?")
            j = saltar("<?", "?>");
        else if (desde(2) == "<!")
            j = saltar("<!", ">");
        else if (desde(2) == "</") {
            j = saltar("</", ">");
            if (j > n || !cerrar(i, x.mid(i + 2, j - i - 3).trimmed(), j)) return false;
        } else {
            // a start tag: a ">" inside a quoted attribute value does not end it
            char comilla = 0;
            j = i + 1;
            for (; j < n; ++j) {
                if (comilla) {
                    if (x[j] == comilla) comilla = 0;
                } else if (x[j] == '"' || x[j] == '\'') {
                    comilla = x[j];
                } else if (x[j] == '>') {
                    break;
                }
            }
            if (j >= n) return false;
            ++j;
            qsizetype finNombre = i + 1;
            while (finNombre < j && !QChar::isSpace(x[finNombre]) && x[finNombre] != '/' &&
                   x[finNombre] != '>')
                ++finNombre;
            abrir(i, j, x.mid(i + 1, finNombre - i - 1), x[j - 2] == '/');
        }
        if (j > n) return false;
        i = j;
    }
    // An element still open at the end means the tags did not balance.
    return m_pila.isEmpty();
}

QByteArray Rellenador::resultado() const {
    QList<Edicion> ediciones = m_ediciones;
    // A nested paragraph closes before the outer one and queues its edits first, so they are not
    // yet in byte order. They do not overlap, because each piece belongs to one paragraph.
    std::sort(ediciones.begin(), ediciones.end(),
              [](const Edicion& a, const Edicion& b) { return a.ini < b.ini; });
    QByteArray out;
    out.reserve(m_xml.size() + 1024);
    qsizetype desde = 0;
    for (const Edicion& e : ediciones) {
        out.append(m_xml.constData() + desde, e.ini - desde);
        out += e.texto;
        desde = e.fin;
    }
    out.append(m_xml.constData() + desde, m_xml.size() - desde);
    return out;
}

} // namespace

QString EscaparTextoXml(const QString& texto) {
    QString out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const char16_t u = c.unicode();
        // A complete surrogate pair is one valid character and is copied whole; a lone half is
        // dropped below.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            out += c;
            out += texto[++i];
        } else if (c.isSurrogate() || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE ||
                   u == 0xFFFF) {
            continue;
        } else if (u == u'&') {
            out += QLatin1String("&amp;");
        } else if (u == u'<') {
            out += QLatin1String("&lt;");
        } else if (u == u'>') {
            out += QLatin1String("&gt;");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray RellenarXml(const QByteArray& xml, const QStringList& valores, bool* cambiado, bool* correcto,
                       char16_t marca) {
    if (cambiado) *cambiado = false;
    if (correcto) *correcto = false;
    // a part that is not well formed is refused whole rather than filled in part
    QXmlStreamReader lector(xml);
    while (!lector.atEnd())
        lector.readNext();
    // The scanner relies on this check and does little checking of its own.
    if (lector.hasError()) return {};
    Rellenador r(xml, valores, marca);
    if (!r.recorrer()) return {};
    if (correcto) *correcto = true;
    // The part comes back byte for byte, with correcto true and cambiado false.
    if (!r.cambiado()) return xml;
    if (cambiado) *cambiado = true;
    return r.resultado();
}

} // namespace word
