#pragma once
// BrwPrd: the products (PRODUC); deleting one takes its special prices with it.
#include "masterdata/forms/brwmaestro.h"

class BrwPrd : public BrwMaestro {
    Q_OBJECT
public:
    explicit BrwPrd(QWidget* dueno = nullptr);
    static BrwPrd* Instancia();
    static void Mostrar(QWidget* portal);

    void RefrescoRemto(int32_t Cod, const QString& Nom);
    using BrwMaestro::RefrescoRemto;

protected:
    QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const override;
};
