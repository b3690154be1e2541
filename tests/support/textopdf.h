#pragma once
// What a PDF says, read back by pdftotext, laid out as printed.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The whole text; pages end with a form feed.
inline QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QStringLiteral("pdftotext did not finish");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Its lines, blanks cut at both ends.
inline QStringList LineasPdf(const QString& pdf) {
    QStringList lineas = TextoPdf(pdf).split(QLatin1Char('\n'));
    for (QString& l : lineas)
        l = l.trimmed();
    return lineas;
}

// A word as pdftotext -bbox places it, in points from the page's top left corner.
struct PalabraPdf {
    QString texto;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QList<PalabraPdf> PalabrasPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PalabraPdf> palabras;
    if (!p.waitForFinished(60000)) return palabras;
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        palabras.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return palabras;
}

// The fonts that pdffonts lists, by the name embedded (subset prefix cut).
inline QStringList FuentesPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {pdf});
    QStringList fuentes;
    if (!p.waitForFinished(60000)) return fuentes;
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lineas.size(); ++i) {
        QString nombre = lineas[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (nombre.isEmpty()) continue;
        if (nombre.size() > 7 && nombre[6] == QLatin1Char('+')) nombre = nombre.mid(7);
        fuentes << nombre;
    }
    return fuentes;
}
