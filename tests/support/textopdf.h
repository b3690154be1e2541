#pragma once
// What a PDF says, read back by pdftotext, laid out as printed.
#include <QProcess>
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
