#pragma once
// EditInd: the settings of one weighing indicator (its model and the fields its driver reads).
// The caller sets the indicator with ElIndi, shows the dialog modally and reads the record after.
// The dialog works on a copy: nothing reaches the record or its line before an Accept that
// passes; a refused Accept says why.
#include "setup/edicionindicador.h"

#include <QDialog>
#include <QPoint>
#include <array>
#include <cstdint>

class ComboImagenes;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class EditInd : public QDialog {
    Q_OBJECT
public:
    explicit EditInd(QWidget* parent = nullptr);

    // Indicator x (0-based) of CfgIndicadores(); the caller then shows the dialog modally.
    void ElIndi(int16_t x);

    // A reference label dropped on the code-row panel at a point of the panel.
    void SoltarEtiqueta(int etiqueta, const QPoint& enPanel);

    // The controls, named as on the design.
    QLabel* LblNum = nullptr;
    ComboImagenes* lstTipo = nullptr;
    QLabel* ImgInd = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    QLabel* avIndicador = nullptr; // why Accept was refused

    QFrame* panBase = nullptr;
    QLineEdit* Addr1 = nullptr;
    QLineEdit* TOut1 = nullptr;
    QGroupBox* frPetG = nullptr;
    QLineEdit* txPetG = nullptr;
    QPushButton* DetllProt = nullptr;

    QFrame* panWifo = nullptr;
    QLineEdit* TOut4 = nullptr;
    QGroupBox* frWif = nullptr;
    QLineEdit* txPet = nullptr;
    QLineEdit* txCI = nullptr;
    QLineEdit* txCF = nullptr;
    QGroupBox* frWif2 = nullptr;
    QLineEdit* txPet2 = nullptr;
    QLineEdit* txStress = nullptr;

    QFrame* panIE152 = nullptr;
    QLineEdit* Addr2 = nullptr;
    QLineEdit* TOut2 = nullptr;
    QLineEdit* TOutI2 = nullptr;
    QCheckBox* Mejora = nullptr;
    std::array<QLabel*, 4> Cod{};
    std::array<QLabel*, 4> Asig{};
    QFrame* sombra = nullptr;
    QFrame* linea = nullptr;

    QFrame* panPoste = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Addr3 = nullptr;
    QLineEdit* TOut3 = nullptr;
    QLineEdit* TOutI3 = nullptr;
    QLineEdit* txTx1 = nullptr;
    QLineEdit* txTx2 = nullptr;
    QCheckBox* ckDesaten1 = nullptr;
    QCheckBox* ckDesaten2 = nullptr;
    QGroupBox* frAsg = nullptr;
    QListWidget* lstAsg = nullptr;
    QListWidget* lstBas = nullptr;
    QToolButton* imUp = nullptr;
    QToolButton* imDn = nullptr;
    QGroupBox* frOrg = nullptr;
    QLineEdit* txCoP = nullptr;

    QFrame* panGravi = nullptr;
    QLineEdit* txGrvIni = nullptr;
    QLineEdit* txGrvFlg = nullptr;
    QLineEdit* txGrvPes = nullptr;
    QLineEdit* txGrvTO = nullptr;
    QLineEdit* txGrvStrss = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CrearBase();
    void CrearWifo();
    void CrearIE152();
    void CrearPoste();
    void CrearGravi();

    void MostrarPagina();
    void LeerPagina();
    void DistribuirPaneles();
    void ColocarEtiquetas();
    void MostrarTeclado(int seleccionAsignada);
    void ModeloElegido(int indice);
    void Protocolo();
    void Aceptar();

    int16_t m_x = -1;
    CfgIndicador m_registro; // the record as loaded (old codes normalised)
    EdicionIndicador::Pagina m_pagina;
    bool m_cargando = false;
    bool m_modeloElegido = false;   // the line takes its settings only then, at Accept
    std::array<QPoint, 4> m_casa{}; // the labels' home places
    int m_izqAsignadas = 0;
    int m_arrastre = -1; // the label being dragged
    QPoint m_agarre;     // where it was taken, in its own coordinates
};
