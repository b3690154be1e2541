#include "printing/ticketpdf.h"

#include "startup/general.h"
#include "startup/programa.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// "20261218-143005-P01-000057": when, which platform, which weighing.
QString BaseTicketPdf(const trebuc::VariantList& blq) {
    const auto entero = [&](qsizetype i) {
        return i < blq.size() && blq[i].isNumeric() ? static_cast<qlonglong>(blq[i].toDouble()) : 0LL;
    };
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral("-P%1-%2").arg(entero(0), 2, 10, QLatin1Char('0')).arg(entero(1), 6, 10, QLatin1Char('0'));
}

// A file of the PDF printer that no earlier ticket holds: the time of printing, the platform and
// the weighing number, and a count when one second saw more than one.
QString FicheroTicketPdf(const QString& base) {
    QString carpeta = General().CarpetaPDF.trimmed();
    if (carpeta.isEmpty()) carpeta = CarpetaPrograma();
    QDir().mkpath(carpeta);
    const QString raiz = QDir(carpeta).filePath(base);
    QString fichero = raiz + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(fichero); ++n)
        fichero = raiz + QStringLiteral("-%1.pdf").arg(n);
    return fichero;
}
