#pragma once
// BrwAux: the six auxiliary references (REFER1 .. REFER6) in one browse form whose captions
// and questions carry the names the installation gave them; editors and viewers in one list of
// children, found by asking each its code.
#include "masterdata/forms/brwcodigonombre.h"

class BrwAux : public BrwCodigoNombre {
    Q_OBJECT
public:
    // ix: the reference, 1 to 6.
    BrwAux(int16_t ix, QWidget* dueno = nullptr);
    static BrwAux* Instancia();
    // The program-wide window of reference ix for the portal; a reference outside 1 to 6 opens
    // nothing (nullptr).
    static BrwAux* Mostrar(QWidget* portal, int16_t ix);

    const int16_t ix;

protected:
    QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const override;
    PeticionInforme PeticionListar() const override;
};

// The portal's buttons of the auxiliary references, their editor and the names dialog of the
// general options.
void RegistrarAuxiliares();
