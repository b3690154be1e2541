#pragma once
// Tab "Referencias" of the general options: for each weighing datum whether it is used, how
// it may be typed, when it is obligatory and on which tickets it prints; and the buttons to
// the names of the auxiliary references and to their direct-entry parameters, both of which
// act at once on the running settings and on the form's copy.
#include "setup/forms/paginaopciones.h"
#include "setup/usodatos.h"

#include <array>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;

class PaginaReferencias : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaReferencias(ConfigGeneral& copia, QWidget* parent = nullptr);

    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;

    // The boxes of row r as they stand.
    UsoDatos::Fila Fila(int r) const;

    // The controls, named as on the design, indexed by row (null where a row has none). Rows
    // 11 and 12 keep their obligation in ObligSali (ValObliga, MerObliga) against a hidden
    // Optativo (Dum1, Dum2), and their ticket box in ImprSal (ValImprim, MerImprim).
    using Filas = std::array<QCheckBox*, UsoDatos::kFilas>;
    using Opciones = std::array<QRadioButton*, UsoDatos::kFilas>;
    Filas Habilitado{}, EntraLib{}, EntraDir{}, ImprEnt{}, ImprSal{};
    std::array<QFrame*, UsoDatos::kFilas> FrmOblig{};
    Opciones Optativo{}, ObligEntr{}, ObligSali{};
    QPushButton* NomRef = nullptr;
    QPushButton* ParmDir = nullptr;

private:
    void NombrarAuxiliares();
    void Mostrar(int r, const UsoDatos::Fila& f);
    void MostrarControles(int r);
    void NomRefClick();
    void ParmDirClick();
};
