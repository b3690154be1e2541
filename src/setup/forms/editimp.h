#pragma once
// EditImp: the type and the RS-485 address of one line printer, and where it hangs (shown only:
// the installation diagram moves it). Accept writes the record in memory; Cancel and the close
// box change nothing.
#include "setup/edicionimpresora.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EditImp : public QDialog {
    Q_OBJECT
public:
    explicit EditImp(QWidget* parent = nullptr);

    // Printer x (0-based) of CfgImpresoras(); the caller then shows the dialog modally.
    void LaImpre(int16_t& x);

    QLabel* LblNum = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblCan = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Addr = nullptr;
    QLabel* lblColg = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Tipo = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;

private:
    void Aceptar();

    int16_t m_x = 0;
    EdicionImpresora::Pagina m_pagina;
};
