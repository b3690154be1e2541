#pragma once
// How often records about to be deleted are named elsewhere: weighings of every work series,
// transits and memorised vehicles keep the code they hold when the record goes, so the
// operator is told how many there are before confirming.
#include "compat/dao/dao.h"

#include <QString>

struct UsosReferencia {
    qint64 pesadas = 0;
    qint64 transitos = 0;
    qint64 vehiculos = 0;
    bool ninguno() const { return pesadas == 0 && transitos == 0 && vehiculos == 0; }
};

// Rows of every series' weighings table, of TRANSITO and of VEHICU whose column columna holds
// one of codigos. A series table that does not exist counts nothing.
UsosReferencia ContarUsos(const dao::Database& db, const QString& columna,
                          const trebuc::VariantList& codigos);

// The line added to the delete question: text 20 of the form's group with @1, @2 and @3 for
// the three counts.
QString TextoUsos(const QString& grupo, const UsosReferencia& usos);
