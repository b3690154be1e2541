#pragma once
// Ticket mask files (.MSK): the header tags, the built-in mask and reading a mask from the
// program folder. Mask text is Windows-1252 bytes with CR LF lines.
#include "printing/serviciosmascara.h"

#include <QByteArray>
#include <QString>

// The settings a mask header gives, or their defaults.
struct AjustesMascara {
    int copias = 1;
    QString fechas = QStringLiteral("dd/mm/yyyy");
    QString horas = QStringLiteral("hh:nn:ss");
    QString codigos = QStringLiteral("000000");
    QString pesos; // the current weight format unless the mask gives one
    bool word = false;
    QByteArray documento; // the Word document of a "<WORD=" tag
};

// Reads the header tags of a mask. On return mascara holds the body (the lines that are no tag
// and not empty, joined by CR LF, none after the last), or the document path of a Word mask.
AjustesMascara LeerCabeceraMascara(QByteArray& mascara, const ServiciosMascara& servicios = {});

// True when the text holds "<WORD=" (exact case) anywhere.
bool EsMascaraWord(const QByteArray& mascara);

// The tag lines of the settings that differ from their defaults, in the order copies, codes,
// weights, dates, times, joined by CR LF; empty for an all-default header.
QByteArray ComponerCabeceraMascara(int copias, const QString& codigos, const QString& pesos, const QString& fechas,
                                   const QString& horas, const ServiciosMascara& servicios = {});

// The mask printed when a platform's mask file cannot be read.
QByteArray MascaraTicketDefecto();

// The mask named nombre (nombre + ".MSK" in the folder; a name differing only in letter case is
// found too, as masks come from systems that ignore case), or the built-in mask when the file
// cannot be read.
QByteArray LeerFicheroMascara(const QString& carpeta, const QString& nombre);

// The path of a file of the folder; when no file has exactly that name, the one whose name
// differs only in letter case. The exact path when neither exists.
QString BuscarFicheroPrograma(const QString& carpeta, const QString& fichero);
