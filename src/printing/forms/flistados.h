#pragma once
// fListados: the general listing of weighings. The operator picks the exit dates, code ranges,
// entries or exits and two grouping levels; Hacer hands the request to the report layer. The
// rules live in printing/listados.h.
#include "printing/listados.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class fListados : public QDialog {
    Q_OBJECT
public:
    explicit fListados(QWidget* dueno = nullptr);
    ~fListados() override;

    // Modal, owned by dueno; returns when the window closes.
    static void Mostrar(QWidget* dueno);

    // The choices as the window holds them.
    OpcionesListado Opciones() const;
    const AgrupacionListado& Agrupacion() const { return m_agrup; }

    void Imprimir();

    // The controls, named as on the design; the code boxes' index 0 is unused.
    QCheckBox *chkDd = nullptr, *chkHt = nullptr;
    QDateEdit *FchDd = nullptr, *FchHt = nullptr;
    std::array<QLabel*, 5> lbCota{};
    std::array<QLineEdit*, 5> txDd{}, txHt{};
    QListWidget* lstEoS = nullptr;
    QGroupBox *frAgr1 = nullptr, *frAgr2 = nullptr;
    std::array<QRadioButton*, AgrupacionListado::kOpciones> Agrup1{}, Agrup2{};
    QPushButton *Hacer = nullptr, *Salir = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void construir();
    void mostrarAgrupacion();
    QLineEdit* caja(const CajaCodigo& c) const;
    std::optional<CajaCodigo> cajaDe(const QObject* o) const;

    AgrupacionListado m_agrup;
};
