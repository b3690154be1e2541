/*
 * Cuts and inserts blocks by character offset in the XML text, so what lies outside a block is
 * never serialised again. Leer lists the body's children with their offsets, Marca finds a marker
 * among them, and the two public functions edit the string there. Both assign xml only after their
 * last check has passed.
 */
#include "compat/word/bloquesxml.h"

#include <QList>
#include <QXmlStreamReader>

namespace word {

namespace {

// One top-level element of the body: where it starts and ends in the text, and, for a
// paragraph, its text.
struct Hijo {
    qsizetype ini = 0;
    qsizetype fin = 0;
    bool parrafo = false;
    bool seccion = false;
    QString texto;
};

struct Cuerpo {
    QList<Hijo> hijos;
    qsizetype finCuerpo = -1; // where the body's end tag starts
};

// Offsets count the characters of texto, which is why the part is read as text, not bytes.
bool Leer(const QString& texto, Cuerpo& c) {
    QXmlStreamReader r(texto);
    int nivel = 0;
    bool enCuerpo = false;
    while (!r.atEnd()) {
        // Before the read, the offset is the end of the previous token, hence the start of the
        // next tag.
        const qsizetype antes = r.characterOffset();
        r.readNext();
        if (r.isStartElement()) {
            ++nivel;
            // Level 1 is the root, 2 the body, 3 its children; a paragraph inside a table belongs
            // to the table.
            if (nivel == 2 && r.name() == u"body") enCuerpo = true;
            if (enCuerpo && nivel == 3) {
                Hijo h;
                h.ini = antes;
                h.parrafo = r.name() == u"p";
                h.seccion = r.name() == u"sectPr";
                c.hijos.append(h);
            } else if (enCuerpo && nivel > 3 && r.name() == u"t" && !c.hijos.isEmpty()) {
                c.hijos.last().texto += r.readElementText(QXmlStreamReader::IncludeChildElements);
                // readElementText has consumed the end tag too, so its level is given back here.
                --nivel;
            }
        } else if (r.isEndElement()) {
            if (enCuerpo && nivel == 3 && !c.hijos.isEmpty()) c.hijos.last().fin = r.characterOffset();
            if (enCuerpo && nivel == 2) {
                c.finCuerpo = antes;
                enCuerpo = false;
            }
            --nivel;
        }
    }
    return !r.hasError() && c.finCuerpo >= 0;
}

qsizetype Marca(const Cuerpo& c, const QString& nombre, qsizetype desde) {
    const QString buscado = QStringLiteral("@@") + nombre;
    for (qsizetype i = desde; i < c.hijos.size(); ++i)
        if (c.hijos[i].parrafo && c.hijos[i].texto.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

bool CortarBloqueXml(QByteArray& xml, const QString& desde, const QString& hasta, QByteArray& bloque,
                     int& posicion) {
    QString texto = QString::fromUtf8(xml);
    Cuerpo c;
    if (!Leer(texto, c)) return false;
    const qsizetype i = Marca(c, desde, 0);
    const qsizetype j = i < 0 ? -1 : Marca(c, hasta, i + 1);
    if (j < 0) return false;
    bloque = texto.mid(c.hijos[i].fin, c.hijos[j].ini - c.hijos[i].fin).toUtf8();
    // With markers at children 1 and 3, bloque gets child 2, all three are removed and posicion is
    // 1.
    texto.remove(c.hijos[i].ini, c.hijos[j].fin - c.hijos[i].ini);
    xml = texto.toUtf8();
    posicion = static_cast<int>(i);
    return true;
}

bool PegarBloqueXml(QByteArray& xml, int posicion, const QByteArray& bloque) {
    QString texto = QString::fromUtf8(xml);
    Cuerpo c;
    if (!Leer(texto, c)) return false;
    qsizetype donde = c.finCuerpo;
    if (posicion >= 0 && posicion < c.hijos.size())
        donde = c.hijos[posicion].ini;
    else if (!c.hijos.isEmpty() && c.hijos.last().seccion)
        donde = c.hijos.last().ini;
    texto.insert(donde, QString::fromUtf8(bloque));
    // Reading the result again refuses a block that breaks the XML, for example by using a
    // namespace prefix this body does not declare.
    Cuerpo comprobado;
    if (!Leer(texto, comprobado)) return false;
    xml = texto.toUtf8();
    return true;
}

} // namespace word
