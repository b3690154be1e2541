#pragma once
// Appending export lines to the export file. A line that cannot be written is not lost: it is
// kept, after any earlier one, in a pending file of the program folder, and the pending lines
// go out before the next line, in order. The file is opened and closed for every append.
#include "printing/lineaexportacion.h"

#include <QByteArray>
#include <QString>

class FicheroExportacion {
public:
    // The pending file's name in the program folder.
    static QString NombrePendientes();

    // pendientes: the pending file's path; empty for NombrePendientes() in the program folder
    // (looked up at every append, so it follows the folder).
    explicit FicheroExportacion(const QString& pendientes = QString());

    // Appends the pending lines, then linea and CR LF, to fichero in Windows-1252 (a missing
    // file is created). False when nothing could be written: linea then waits with the others.
    // A failed write leaves no part of a line behind in fichero.
    bool Anexar(const QString& fichero, const QString& linea);

    // The lines waiting, each with its CR LF.
    QByteArray Pendientes() const;

private:
    QString rutaPendientes() const;
    // The pending file's bytes; false when it is there but cannot be read.
    bool leerPendientes(QByteArray& bytes) const;

    QString m_pendientes;
    QByteArray m_enMemoria; // lines that the pending file could not take either
};

// Appends linea and CR LF to fichero in Windows-1252 (a missing file is created), whole or not
// at all; nothing is kept when it fails (the caller keeps the line).
bool AnexarLineaExportacion(const QString& fichero, const QString& linea);

// The program's appender, used by every automatic export.
FicheroExportacion& ExportacionPrograma();

// The automatic export of a stored weighing: when FicheroTexto is set and NombreTexto is not
// empty, appends the weighing's line through ExportacionPrograma(). A failure is shown as
// general text 33 (stop icon, OK) unless silencioso (a weighing started by an outside request
// or an unattended terminal); the line is kept pending either way. False only when it was kept.
bool ExportarPesada(const DatosExportacion& pesada, bool silencioso);
