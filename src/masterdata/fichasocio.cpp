/*
 * Translates between a customer, supplier or transporter row and its editor's boxes, with the
 * table's short code c completing the column names. Columnas fixes the positions that DeFila and
 * AFila index by: 0 code, 1 name, 2 to 5 address lines, 6 tax number; a column inserted there
 * shifts both.
 */
#include "masterdata/fichasocio.h"

#include "compat/trebuc/utilidades.h"

QStringList FichaSocio::Columnas(const QString& c) {
    QStringList l{QStringLiteral("COD") + c, QStringLiteral("NOM") + c};
    for (int n = 1; n <= 4; ++n)
        l << QStringLiteral("DIR%1%2").arg(c).arg(n);
    l << QStringLiteral("NIF") + c;
    return l;
}

FichaSocio FichaSocio::DeFila(const EdicionRegistro& e, const QString& c) {
    const QStringList col = Columnas(c);
    FichaSocio f;
    const trebuc::Variant cod = e.Valor(col[0]);
    f.Cod = Utilidades::CerosIzquierda(cod.isNull() ? 0 : static_cast<qint64>(cod.toDouble()), 6);
    f.Nom = Utilidades::TextoDe(e.Valor(col[1]));
    for (int n = 0; n < 4; ++n)
        f.Dir[static_cast<size_t>(n)] = Utilidades::TextoDe(e.Valor(col[2 + n]));
    f.Nif = Utilidades::TextoDe(e.Valor(col[6]));
    return f;
}

ValoresColumnas FichaSocio::AFila(const QString& c) const {
    const QStringList col = Columnas(c);
    ValoresColumnas v;
    // Validar must have returned 0, as an empty optional is dereferenced here otherwise.
    v.append({col[0], trebuc::Variant(*CodigoDeTexto(Cod))});
    v.append({col[1], trebuc::Variant(Nom)});
    for (int n = 0; n < 4; ++n)
        v.append({col[2 + n], trebuc::Variant(Dir[static_cast<size_t>(n)])});
    v.append({col[6], trebuc::Variant(Nif)});
    return v;
}
