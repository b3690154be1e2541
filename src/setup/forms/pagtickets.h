#pragma once
// Tabs "Imprimir", "Automático" and "Numeradores" of the general options: when tickets print,
// the waiting times and weight thresholds of the automatic weighing with the memorising
// options, and the ticket numbering with its two counters.
#include "setup/forms/paginaopciones.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PaginaImprimir : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaImprimir(ConfigGeneral& copia, QWidget* parent = nullptr);
    // Out-of-range ticket options are put right in the running settings too, at once.
    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;

    std::array<QRadioButton*, 3> TkEnt{}, TkSal{}, TpoTk{};
};

class PaginaAutomatico : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaAutomatico(ConfigGeneral& copia, QWidget* parent = nullptr);
    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;

    QLineEdit *T_O_Est = nullptr, *T_O_Imp = nullptr;
    QLineEdit *PesoMini = nullptr, *txMinMin = nullptr;
    QLineEdit *txNtoMin = nullptr, *txNtoMax = nullptr, *txBtoMin = nullptr, *txBtoMax = nullptr;
    // never, sometimes, always
    std::array<QRadioButton*, 3> opMmTar{}, opMmRef{};
};

class PaginaNumeradores : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaNumeradores(ConfigGeneral& copia, QWidget* parent = nullptr);
    void Cargar() override;
    // Both counters are adjusted against the database first.
    void Tomar(ConfigGeneral& destino) override;
    // A utility may have renumbered: the counters show the copy's again.
    void Refrescar() override;

    QRadioButton *AsgEnt = nullptr, *AsgSal = nullptr;
    QCheckBox* Most = nullptr;
    QLineEdit *NumEnt = nullptr, *NumSal = nullptr;
    QPushButton *AjusteEnt = nullptr, *AjusteSal = nullptr;

private:
    void AjustarEntrada();
    void AjustarPartida(const QString& tabla);
};
