#pragma once
// The export outbox. An exit's export line is stored in the table ExportacionPendiente inside
// the exit's own transaction and appended to the export file only after the commit, so a
// weighing rolled back leaves no line and a kill between the commit and the append loses none.
//
// Delivery takes this station's rows in the order they were queued. Before a line is appended
// the file's length is committed into its row; the row is deleted once the line is in. A row
// found with a length already stored was being appended when the program stopped: when the
// file holds exactly that line at that place it went out and is only deleted, so no line is
// written twice. A line that cannot be appended stays, with those after it, for the next
// delivery.
#include "compat/dao/dao.h"

#include <QString>

class BandejaExportacion {
public:
    explicit BandejaExportacion(const dao::Database& db) : m_db(db) {}

    // This station in the outbox: host name and program folder.
    static QString Estacion();

    // Queues linea for the file fichero in the caller's transaction. Engine errors reach the
    // caller.
    void Encolar(const QString& fichero, const QString& linea);

    // Sends this station's queued lines. A line that cannot be appended stops the delivery and
    // is shown as general text 33 unless silencioso. Nothing is sent while a transaction is
    // open (its lines may still be rolled back). True when nothing is left waiting.
    bool Entregar(bool silencioso);

    // Lines of this station still waiting.
    int32_t Pendientes() const;

private:
    dao::Database m_db;
};
