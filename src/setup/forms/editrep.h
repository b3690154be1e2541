#pragma once
// EditRep: the type and the address of one remote display. Accept writes the record in memory
// once a type is chosen; Cancel and the close box change nothing.
#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EditRep : public QDialog {
    Q_OBJECT
public:
    explicit EditRep(QWidget* parent = nullptr);

    // Remote display ix (0-based) of CfgRepetidores(); the dialog fills itself when shown.
    void ElRepe(int16_t& ix);
    void CargarRepetidor();
    void GuardarRepetidor(bool& ok);

    QLabel* LblNum = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* lstTipos = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txAddr = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    QLabel* avTipo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Aceptar();

    int16_t m_ix = 0;
    bool m_cargado = false;
};
