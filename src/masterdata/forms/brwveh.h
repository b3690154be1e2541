#pragma once
// BrwVeh: the memorised vehicles (VEHICU) in six orders; editors and viewers in one list of
// children, found by asking each its code.
#include "masterdata/forms/brwmaestro.h"

class BrwVeh : public BrwMaestro {
    Q_OBJECT
public:
    explicit BrwVeh(QWidget* dueno = nullptr);
    static BrwVeh* Instancia();
    static void Mostrar(QWidget* portal);

    void RefrescoRemto(const QString& Nom, int32_t cli, int32_t prv, int32_t prd, int32_t trp,
                       const trebuc::Variant& Cod);
    using BrwMaestro::RefrescoRemto;

protected:
    QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const override;
};
