#pragma once
// The boxes of a customer, supplier or transporter editor and their row: code, name, four
// address lines and the tax number, in the columns named after the table's short code
// (CODPRV, NOMPRV, DIRPRV1 .. DIRPRV4, NIFPRV).
#include "masterdata/edicionregistro.h"

#include <QString>
#include <array>

struct FichaSocio {
    QString Cod = QStringLiteral("000000");
    QString Nom;
    std::array<QString, 4> Dir;
    QString Nif;

    static QStringList Columnas(const QString& codigo);
    // The boxes of a row in edit (code in six digits, Null as empty).
    static FichaSocio DeFila(const EdicionRegistro& e, const QString& codigo);
    // The row from boxes that passed ValidarCodigoNombre; texts as typed, not trimmed.
    ValoresColumnas AFila(const QString& codigo) const;
    int Validar() const { return ValidarCodigoNombre(Cod, Nom); }
};
