#pragma once
// Tabs "Operativa", "Seguridad" and "Idioma" of the general options: how the operating screen
// behaves, the passwords with the operator's permissions, and the language of the texts (which
// acts at once when activated).
#include "setup/forms/paginaopciones.h"
#include "setup/opcionesvarias.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PaginaOperativa : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaOperativa(ConfigGeneral& copia, QWidget* parent = nullptr);
    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;

    QCheckBox *vervarias = nullptr, *AnimarPlata = nullptr, *normalizama = nullptr, *ckUsoRemq = nullptr;
    QCheckBox *ckUsoTrans = nullptr, *ckSiemVisTra = nullptr, *ckUsoVehic = nullptr, *ckSiemVisTar = nullptr;
    QCheckBox *chkTouch = nullptr, *ckTecTar = nullptr, *ckTecTra = nullptr, *ckTecDat = nullptr;
    QCheckBox *ckUsoEscena = nullptr, *ckSeguido = nullptr;
    QGroupBox *frTrans = nullptr, *frTaras = nullptr, *frTouch = nullptr;

private:
    OpcionesVarias::Operativa Estado() const;
    void Poner(const OpcionesVarias::Operativa& o);
};

class PaginaSeguridad : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaSeguridad(ConfigGeneral& copia, QWidget* parent = nullptr);
    void Cargar() override;
    // A password that does not match its confirmation refuses: the confirmation is emptied.
    bool Comprobar() override;
    void MostrarRechazo() override;
    void Tomar(ConfigGeneral& destino) override;

    // Maintenance (1), technical service (2) and the master password (3), from index 1.
    std::array<QLineEdit*, 4> txClave{}, txRepe{};
    std::array<QCheckBox*, 4> ckSinClave{};
    std::array<QLabel*, 4> lbEstado{};
    // not used, view only, data only, data and weights
    std::array<QRadioButton*, 4> opAcceso{};
    QCheckBox *ckSalOp = nullptr, *ckApaOp = nullptr;

private:
    QLineEdit* m_rechazo = nullptr;
};

class PaginaIdioma : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaIdioma(ConfigGeneral& copia, QWidget* parent = nullptr);
    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;

    QComboBox* LstIdio = nullptr;
    QPushButton* ActvIdio = nullptr;
    QLabel* lbIdioAct = nullptr;

private:
    void Activar();
};
