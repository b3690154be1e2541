#pragma once
// The browse form of a table listed by code and name (customers, suppliers, products,
// transporters): two columns, code in six digits and name, and a stored row sought again by
// its code or its name.
#include "masterdata/forms/brwmaestro.h"

#include <array>

class BrwCodigoNombre : public BrwMaestro {
    Q_OBJECT
public:
    void RefrescoRemto(int32_t Cod, const QString& Nom);
    using BrwMaestro::RefrescoRemto;

protected:
    // columnas: the general texts of the two column captions. The form registers itself as the
    // browse form of the viewer's reference kind.
    BrwCodigoNombre(const QString& nombre, DefinicionLista definicion, Reglas reglas,
                    std::array<int, 2> columnas, QWidget* dueno);

    QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const override;

private:
    std::array<int, 2> m_columnas;
};
