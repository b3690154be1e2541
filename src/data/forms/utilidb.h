#pragma once
// UtiliDB: the maintenance form that cleans the database. A first press of Proceder shows
// the notice and asks for confirmation, a second one runs the clean-up while "PROCESANDO..."
// shows; at the end the form tells where the backup copy is. A run that was refused or failed
// is told in a message (with the backup's path when one was made) and the form goes back to
// its first step. Cancelo closes it in any step; the caller shows it modally.
#include "data/limpiezabasedatos.h"

#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

class UtiliDB : public QDialog {
    Q_OBJECT
public:
    explicit UtiliDB(QWidget* parent = nullptr);
    ~UtiliDB() override;

    // 0 start, 1 confirming, 2 processing, 3 done.
    int16_t PasoActual() const { return m_paso; }
    // What the last run did.
    const InformeLimpieza& Informe() const { return m_informe; }

    // The controls, named as on the design.
    QPushButton* Proceder = nullptr;
    QPushButton* Cancelo = nullptr;
    QFrame* frAviso = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbConf = nullptr;
    QLabel* lbProc = nullptr;
    QFrame* frOK = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lbCopia = nullptr;

private:
    void MostrarPaso(int16_t paso);
    void LimpiarBaseDatos();
    void ProcederClick();

    int16_t m_paso = 0;
    InformeLimpieza m_informe;
};
