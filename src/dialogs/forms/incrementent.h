#pragma once
// IncremEnt: when a vehicle enters and its weighing numbers are given at entry, asks how many
// consecutive numbers its transit takes (one per ticket its exit will print) and lists them.
// The store calls it through DialogoIncremEnt right after the transit got its own number; it
// reads the settings and writes nothing. Its only way out is the accept button with a count
// from 1 to 8: Esc does nothing, and a window closed anyway answers 0.
#include "data/dialogoincrement.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class IncremEnt : public QDialog, public DialogoIncremEnt {
    Q_OBJECT
public:
    explicit IncremEnt(QWidget* parent = nullptr);
    ~IncremEnt() override;

    // Loads the dialog, shows it modally and answers the count minus one (0 to 7).
    int16_t Gap() override;
    // The load (the texts are applied when the window is made): the first number from Entrada, the count "1",
    // locked unless IncrementarPartida is on.
    void Cargar();
    int32_t Primero() const { return m_primero; }

    // The controls, named as on the design.
    QLabel* lbTitulo = nullptr;
    QLabel* lbCuan = nullptr;
    QLineEdit* Cuan = nullptr;
    QListWidget* Lista = nullptr;
    QPushButton* Acepto = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Listar();
    void Aceptar();

    int32_t m_primero = 0;
    bool m_aceptado = false;
};
