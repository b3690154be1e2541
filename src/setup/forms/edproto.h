#pragma once
// EdProto: the generic indicator's protocol profile edited as boxes in place of its raw text.
// Editar shows it modally and changes the text only when the technician accepts.
#include "setup/perfilprotocolo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class EdProto : public QDialog {
    Q_OBJECT
public:
    explicit EdProto(QWidget* parent = nullptr);

    // A fresh form at screen position (X, Y), in pixels, on the profile txt; txt takes the boxes
    // when accepted. True when accepted.
    static bool Editar(int X, int Y, QString& txt, QWidget* amo = nullptr);

    void Cargar(const QString& txt);
    PerfilProtocolo::Perfil Perfil() const;
    bool Aceptado() const { return m_aceptado; }

    QLineEdit* txPet = nullptr;
    QLineEdit* txLon = nullptr;
    QLineEdit* txTer = nullptr;
    QLineEdit* txPesPos = nullptr;
    QLineEdit* txPesLon = nullptr;
    QRadioButton* opAsc = nullptr;
    QRadioButton* opBCD = nullptr;
    QRadioButton* opHex = nullptr;
    QLineEdit* txEstPos = nullptr;
    QLineEdit* txEstMsk = nullptr;
    QLineEdit* txEstRes = nullptr;
    QLineEdit* txZerPos = nullptr;
    QLineEdit* txZerMsk = nullptr;
    QLineEdit* txZerRes = nullptr;
    QLineEdit* txNegPos = nullptr;
    QLineEdit* txNegMsk = nullptr;
    QLineEdit* txNegRes = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    QLabel* avPerfil = nullptr; // why Accept was refused

private:
    void Aceptar();

    bool m_aceptado = false;
};
