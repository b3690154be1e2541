#pragma once
// cfgtaras: the memorised-vehicle list's columns, the reference table shown beside the vehicles
// and what its search box matches. Accepting (or Ver) writes section GENERAL at once; cancelling
// or the close box writes nothing.
#include <QDialog>
#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

class cfgtaras : public QDialog {
    Q_OBJECT
public:
    explicit cfgtaras(QWidget* parent = nullptr);
    // Shown modally with its right edge 32 px from the screen's right and its bottom 32 px above
    // Y (X is not used): 0 cancelled, 1 accepted, 2 accepted with Ver.
    static int Editar(int X, int Y, QWidget* parent = nullptr);

    int Resultado() const { return m_resultado; }

    QComboBox* LisTab = nullptr;
    QList<QRadioButton*> OpcAcc;
    QList<QCheckBox*> OpcVis;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelar = nullptr;
    QPushButton* Ver = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Guardar(int resultado);

    // The bottom edge Editar asked for; the window's frame is only known once shown.
    std::optional<int> m_fondo;

    int m_resultado = 0;
};
