/*
 * Reads a report template, a Windows-1252 text of sections and "key=value" lines, into a
 * PlantillaInforme. LeerPlantilla goes line by line, remembers the current section and lets it
 * decide which keys are valid; the first line it can't accept ends the reading with an error that
 * carries the line's number. Line numbers are also stored with most entries. EsPlantilla is a
 * cheap test for the "[Informe]" header and checks nothing else.
 */
#include "compat/report/plantillainforme.h"

#include "compat/trebuc/codec1252.h"

#include <QRegularExpression>

namespace report {

namespace {

const QStringList kOperadores{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("="),
                              QStringLiteral("<"), QStringLiteral(">")};

QString fallo(int linea, const QString& texto) {
    return QStringLiteral("line %1: %2").arg(linea).arg(texto);
}

// Cuts a trailing "? Name=values" off texto.
bool condicion(QString& texto, CondicionFormula& si) {
    // The mark needs a blank on both sides and the last one counts, so a question mark elsewhere
    // stays in the text. Without a mark the text is left whole and si is not touched, which is a
    // success.
    const qsizetype q = texto.lastIndexOf(QStringLiteral(" ? "));
    if (q < 0) return true;
    QString c = texto.mid(q + 3).trimmed();
    texto = texto.left(q).trimmed();
    // "<>" is looked for before "=" and sets negada. "Zona ? Nivel=1,2" leaves "Zona" in texto,
    // with formula "Nivel" and the values "1" and "2".
    qsizetype op = c.indexOf(QStringLiteral("<>"));
    si.negada = op >= 0;
    if (op < 0) op = c.indexOf(u'=');
    // Fails when there is no operator or nothing stands before it; texto has already been cut by
    // then.
    if (op <= 0) return false;
    si.formula = c.left(op).trimmed();
    const QString valores = c.mid(op + (si.negada ? 2 : 1));
    for (const QString& v : valores.split(u','))
        si.valores << v.trimmed();
    return true;
}

} // namespace

bool EsPlantilla(const QByteArray& bytes) {
    // Only the first megabyte is decoded, so a large file of another kind costs little; a header
    // further down is not found.
    const QString texto = trebuc::Cp1252::decode(bytes.left(1 << 20));
    for (const QString& l : texto.split(u'\n'))
        if (l.trimmed().compare(QStringLiteral("[Informe]"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// p is reset first, so nothing from an earlier reading remains. On failure it holds what was read
// up to the bad line and should not be used. The returns use the comma operator: error is
// assigned, then false is returned.
bool LeerPlantilla(const QByteArray& bytes, PlantillaInforme& p, QString& error) {
    p = PlantillaInforme();
    const QStringList lineas = trebuc::Cp1252::decode(bytes).split(u'\n');
    QString seccion;
    for (int n = 0; n < lineas.size(); ++n) {
        const int num = n + 1;
        // Trimming also takes off the carriage return of Windows line ends. A semicolon starts a
        // comment only at the beginning of a line.
        const QString l = lineas[n].trimmed();
        if (l.isEmpty() || l.startsWith(u';')) continue;
        if (l.startsWith(u'[')) {
            if (!l.endsWith(u']')) return error = fallo(num, QStringLiteral("bad section")), false;
            // An unknown section is not an error by itself; the first key inside it is.
            seccion = l.mid(1, l.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype igual = l.indexOf(u'=');
        if (igual <= 0) return error = fallo(num, QStringLiteral("no key")), false;
        // Keys are compared in lower case, while values keep theirs.
        const QString clave = l.left(igual).trimmed().toLower();
        QString valor = l.mid(igual + 1).trimmed();

        if (seccion == u"informe") {
            if (clave == u"papel") {
                p.papel = valor;
            } else if (clave == u"orientacion") {
                p.apaisada = valor.compare(QStringLiteral("Horizontal"), Qt::CaseInsensitive) == 0;
            } else if (clave == u"margenes") {
                const QStringList m = valor.split(u',');
                bool ok = m.size() == 4;
                double v[4] = {};
                // Stops at the first bad number. The four go in QMarginsF order, left, top, right
                // and bottom, each from 0 to 100.
                for (int i = 0; ok && i < 4; ++i) {
                    v[i] = m[i].trimmed().toDouble(&ok);
                    ok = ok && v[i] >= 0 && v[i] <= 100;
                }
                if (!ok) return error = fallo(num, QStringLiteral("bad margins")), false;
                p.margenes = QMarginsF(v[0], v[1], v[2], v[3]);
            } else if (clave == u"letra") {
                // Split at the last comma, so the part before it, the font's name, may contain
                // commas. The size is required and goes from 4 to 72 points.
                const qsizetype coma = valor.lastIndexOf(u',');
                bool ok = coma > 0;
                const double puntos = ok ? valor.mid(coma + 1).trimmed().toDouble(&ok) : 0;
                if (!ok || puntos < 4 || puntos > 72)
                    return error = fallo(num, QStringLiteral("bad font")), false;
                p.letra = valor.left(coma).trimmed();
                p.puntos = puntos;
            } else if (clave == u"linea") {
                LineaCabecera c{valor, {}, num};
                if (!condicion(c.texto, c.si))
                    return error = fallo(num, QStringLiteral("bad condition")), false;
                p.cabecera << c;
            } else {
                return error = fallo(num, QStringLiteral("unknown key")), false;
            }
        } else if (seccion == u"datos") {
            if (clave == u"origen") {
                p.origen = valor;
                p.lineaOrigen = num;
            } else if (clave == u"orden") {
                // Repeated keys add to the list, though only the last one's line number is kept.
                for (const QString& c : valor.split(u','))
                    p.orden << c.trimmed();
                p.lineaOrden = num;
            } else if (clave == u"condicion") {
                CondicionDatos c;
                c.linea = num;
                // Cuts the optional " ? " part off valor first, since the pattern below must match
                // all that is left.
                if (!condicion(valor, c.si))
                    return error = fallo(num, QStringLiteral("bad condition")), false;
                static const QRegularExpression forma(QStringLiteral("^(\\S+)\\s*(<=|>=|=|<|>)\\s*(\\S+)$"));
                const QRegularExpressionMatch m = forma.match(valor);
                if (!m.hasMatch()) return error = fallo(num, QStringLiteral("bad condition")), false;
                c.columna = m.captured(1);
                c.operador = m.captured(2);
                const QString derecha = m.captured(3);
                // A right side in brackets is another column and anything else is a formula's
                // name: "A <= [B]" fills otraColumna with "B", "A <= B" fills formula. Only one of
                // the two is set.
                if (derecha.startsWith(u'[') && derecha.endsWith(u']')) {
                    c.otraColumna = derecha.mid(1, derecha.size() - 2);
                    // "[]" names no column: it must not pass for a bound either
                    if (c.otraColumna.isEmpty())
                        return error = fallo(num, QStringLiteral("bad condition")), false;
                } else {
                    c.formula = derecha;
                }
                p.condiciones << c;
            } else {
                return error = fallo(num, QStringLiteral("unknown key")), false;
            }
        } else if (seccion == u"grupos") {
            if (clave == u"clave1") {
                p.clave1 = valor;
            } else if (clave == u"clave2") {
                p.clave2 = valor;
            } else {
                bool ok = false;
                // Any other key here must be a whole number, the one that the clave1 and clave2
                // formulas select by. A repeated number replaces the earlier group.
                const int k = clave.toInt(&ok);
                if (!ok) return error = fallo(num, QStringLiteral("unknown key")), false;
                GrupoInforme g;
                g.linea = num;
                static const QRegularExpression mes(QStringLiteral("^mes\\(\\s*(\\S+)\\s*\\)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
                if (const QRegularExpressionMatch m = mes.match(valor); m.hasMatch()) {
                    // A month group breaks on and is titled by the same column; the other form
                    // needs exactly two parts, key and title.
                    g.rompe = g.titulo = m.captured(1);
                    g.mes = true;
                } else {
                    const QStringList partes = valor.split(u'|');
                    if (partes.size() != 2) return error = fallo(num, QStringLiteral("bad group")), false;
                    g.rompe = partes[0].trimmed();
                    g.titulo = partes[1].trimmed();
                }
                p.grupos.insert(k, g);
            }
        } else if (seccion == u"columnas") {
            if (clave == u"total") {
                p.total = valor;
            } else if (clave == u"columna") {
                // source | heading | width | alignment | format | sum; the source may hold "|"
                QStringList partes = valor.split(u'|');
                if (partes.size() < 6) return error = fallo(num, QStringLiteral("bad column")), false;
                ColumnaInforme c;
                c.linea = num;
                // The last five parts are fixed, so all before them are sources:
                // "A|B|Importe|12|D|{n}|S" has seven parts and therefore two sources, A and B.
                // This is why the fields are counted from the end.
                const int fuentes = static_cast<int>(partes.size()) - 5;
                for (int i = 0; i < fuentes; ++i)
                    c.fuentes << partes[i].trimmed();
                c.cabecera = partes[fuentes].trimmed();
                bool ok = false;
                // Width in characters, from 1 to 200; the layout later turns it into a share of
                // the page, and the lower limit keeps each share above zero.
                c.ancho = partes[fuentes + 1].trimmed().toInt(&ok);
                if (!ok || c.ancho < 1 || c.ancho > 200)
                    return error = fallo(num, QStringLiteral("bad width")), false;
                const QString a = partes[fuentes + 2].trimmed().toUpper();
                if (a != u"I" && a != u"C" && a != u"D")
                    return error = fallo(num, QStringLiteral("bad alignment")), false;
                c.alineacion = a.at(0);
                c.formato = partes[fuentes + 3].trimmed();
                // Only "S", in either case, makes the column summed; any other text means no,
                // without an error.
                c.suma = partes[fuentes + 4].trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
                p.columnas << c;
            } else {
                return error = fallo(num, QStringLiteral("unknown key")), false;
            }
        } else {
            return error = fallo(num, QStringLiteral("key outside a known section")), false;
        }
    }
    // Source and columns can only be checked once all lines are read, so these errors carry the
    // number of the last line.
    if (p.origen.isEmpty()) return error = fallo(lineas.size(), QStringLiteral("no source")), false;
    if (p.columnas.isEmpty()) return error = fallo(lineas.size(), QStringLiteral("no columns")), false;
    return true;
}

} // namespace report
