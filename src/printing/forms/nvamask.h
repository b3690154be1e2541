#pragma once
// NvaMask: asks for the name and the kind (plain text or word processor) of a new ticket mask.
// The name never holds a dot: the mask file's name is the name plus ".MSK".
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

class NvaMask : public QDialog {
    Q_OBJECT
public:
    // Nom: the name typed; flat: the plain kind chosen. True when accepted.
    static bool NvoNombre(QString& Nom, bool& flat, QWidget* amo = nullptr);

    explicit NvaMask(QWidget* parent = nullptr);
    bool Aceptado() const { return m_aceptado; }

    // The controls, named as on the design.
    QLineEdit* txtDno = nullptr;
    QRadioButton* opFlat = nullptr;
    QRadioButton* opWrd = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Abandono = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_aceptado = false;
};
