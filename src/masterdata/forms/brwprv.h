#pragma once
// BrwPrv: the suppliers (PROVEE), with the import of suppliers and their printed list.
#include "masterdata/forms/brwmaestro.h"

class BrwPrv : public BrwMaestro {
    Q_OBJECT
public:
    explicit BrwPrv(QWidget* dueno = nullptr);
    // The program-wide window, shown for the portal.
    static BrwPrv* Instancia();
    static void Mostrar(QWidget* portal);

    void RefrescoRemto(int32_t Cod, const QString& Nom);
    using BrwMaestro::RefrescoRemto;

protected:
    QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const override;
};

// The two columns of a supplier's or product's list: code (six digits, 54 pixels) and name
// (the form's width less 106), captioned with general texts.
QList<QueryModel::Column> ColumnasCodigoNombre(const QStringList& campos, const QString& codigo,
                                               const QString& nombre, int textoCodigo, int textoNombre,
                                               int anchoForma, QList<int>& anchos);
