#pragma once
// PreEsclavo: the station set-up of the service edition, shown at start before the general
// settings are read. The technician chooses (or types) the computer of the main installation and
// the folder, mounted here, that holds it. The choice is checked every 3 seconds after the last
// change and the dialog closes by itself once it passes; Continuar checks at once and says what
// is wrong; Cancelar ends the program.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class Temporizador;
class WNetRes;

class PreEsclavo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloTim = 3000; // ms

    // red: where the computers and their folders come from (not owned).
    explicit PreEsclavo(WNetRes& red, QWidget* parent = nullptr);
    ~PreEsclavo() override;

    // In the service edition: the station file read, then the dialog shown modally with no
    // owner; false when the operator ended the program there. In the ordinary edition nothing
    // is read or shown and the answer is true. red: the mounted network folders when nullptr.
    static bool Comprobar(WNetRes* red = nullptr);

    // True once the choice passed and the dialog closed; false after Cancelar (or the close box).
    bool Aceptada() const { return m_aceptada; }

    // The controls, named as on the design.
    QComboBox* lstEquipos = nullptr;
    QComboBox* lstCarpetas = nullptr;
    QPushButton* Continua = nullptr;
    QPushButton* Cancela = nullptr;
    Temporizador* Tim = nullptr;
    QFrame* frlistas = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lbOli = nullptr;
    QLabel* lbVer = nullptr;
    QLabel* tapiz = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Cargar();
    void Colocar();
    void EquipoCambiado();
    void CarpetaCambiada();
    void TimTic();
    void Continuar();
    QString Validar();

    WNetRes& m_red;
    bool m_aceptada = false;
    bool m_cargando = false;
};
