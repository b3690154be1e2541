#pragma once
// OpcImpSoc: the column layout of the customer and supplier text import.
#include "printing/opcionesimportacion.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

class OpcImpSoc : public QDialog {
    Q_OBJECT
public:
    // Shows the current layout modally; true when valid entries were accepted, which are then
    // in ImportarTexto().
    static bool EdOpcImpSoc(QWidget* parent = nullptr);

    explicit OpcImpSoc(QWidget* parent = nullptr);
    ~OpcImpSoc() override;

    void Cargar(const CfgImportarTexto& formato);
    EntradasImportacion Entradas() const;
    bool Aceptado() const { return m_aceptado; }

    // The controls, named as on the design; the check boxes of code and name are null.
    QLineEdit* Exten = nullptr;
    std::array<QCheckBox*, EntradasImportacion::kColumnas> Uso{};
    std::array<QLineEdit*, EntradasImportacion::kColumnas> Pos{};
    std::array<QLineEdit*, EntradasImportacion::kColumnas> Lon{};
    QPushButton* Acepto = nullptr;
    QPushButton* cancel = nullptr;

private:
    void Aceptar();

    bool m_aceptado = false;
};
