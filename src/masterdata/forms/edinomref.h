#pragma once
// EdiNomRef: the singular, plural and abbreviated names of the six auxiliary references,
// edited in a small modal dialog; a box left empty gets its default back as it is left.
#include "masterdata/nombresauxiliares.h"

#include <QDialog>
#include <array>

struct ConfigGeneral;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class EdiNomRef : public QDialog {
    Q_OBJECT
public:
    // Edits the names of ajustes: Acepto puts them there, Cancelo and the close box nothing.
    EdiNomRef(ConfigGeneral& ajustes, QWidget* dueno = nullptr);
    // Shown modally over amo; true when accepted.
    static bool Mostrar(QWidget* amo, ConfigGeneral& ajustes);

    NombresAuxiliares Nombres() const;
    void Acepto_Click();

    // Indexes 1 to 6, as on the design.
    std::array<QFrame*, 7> frm{};
    std::array<QLabel*, 7> lbN{};
    std::array<QLineEdit*, 7> Sing{}, Plur{}, Abrv{};
    QLabel *lbSing = nullptr, *lbPlur = nullptr, *lbAbrv = nullptr;
    QPushButton *Acepto = nullptr, *Cancelo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::array<QLineEdit*, 7>& cajas(int clase);
    ConfigGeneral& m_ajustes;
};
