#pragma once
// EdiParDir: how a directly typed auxiliary reference is shaped (alignment, length, input
// formats), one row per reference in use. It edits the settings object it is given; Acepto
// puts the shown rows into it, Cancelo and the close box change nothing. The caller shows it
// modally and decides where the values go from there.
#include <QDialog>
#include <array>

struct ConfigGeneral;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class EdiParDir : public QDialog {
    Q_OBJECT
public:
    explicit EdiParDir(ConfigGeneral& ajustes, QWidget* parent = nullptr);

    // The controls, named as on the design; index 1..6 is the auxiliary reference.
    std::array<QFrame*, 7> frm{};
    std::array<QLabel*, 7> lbN{};
    std::array<QComboBox*, 7> lstAju{};
    std::array<QLineEdit*, 7> txLon{};
    std::array<QLineEdit*, 7> txMsk{};
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;

private:
    void Aceptar();

    ConfigGeneral& m_ajustes;
    std::array<bool, 7> m_visible{};
};
