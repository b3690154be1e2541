#pragma once
// EditPrd: the product editor (PRODUC), opened by BrwPrd. Tab order only; numeric boxes drop
// keys that are not digits (and the price's decimal separator where prices have decimals).
#include "masterdata/fichaproducto.h"
#include "masterdata/forms/editormaestro.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class EditPrd : public EditorMaestro {
    Q_OBJECT
public:
    EditPrd(QWidget* dueno, AmoHijos& amo);

    FichaProducto Ficha() const;

    QLineEdit *Cod = nullptr, *Nom = nullptr, *pre = nullptr, *stk = nullptr, *txTva = nullptr,
              *txPesCol = nullptr, *txAux = nullptr;
    QCheckBox *chkDosf = nullptr, *chkEnPlata = nullptr;
    QComboBox* lstIVA = nullptr;
    QFrame* frDosf = nullptr;

protected:
    QStringList Columnas() const override { return FichaProducto::Columnas(); }
    void Llenar() override;
    int Validar() const override { return Ficha().Validar(); }
    ValoresColumnas Fila() const override { return Ficha().AFila(); }
    ValoresFila Clave() const override;
    QWidget* PrimerCampo() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    trebuc::Variant m_ivaLeido;
};
