#pragma once
// cfgASCII: where the export of weighings goes and the column mask of its line. It edits the
// settings object it is given (the general options' copy, or the running settings); Acepto
// stores both boxes as typed, Cancelo leaves the settings as they were. Shown modally.
#include <QDialog>
#include <functional>

struct ConfigGeneral;
class QLabel;
class QLineEdit;
class QPushButton;

class cfgASCII : public QDialog {
    Q_OBJECT
public:
    // The file dialog: the chosen path, or a null text when it was cancelled. inicial is a
    // folder or a file name; extension is the default one.
    using SelectorFichero = std::function<QString(QWidget* amo, const QString& inicial, const QString& titulo,
                                                  const QString& filtro, const QString& extension)>;
    // Tests put their own dialog here; an empty function puts the system's back.
    static void setSelectorFichero(SelectorFichero selector);

    explicit cfgASCII(ConfigGeneral& ajustes, QWidget* parent = nullptr);

    // For the export window: edits the running settings and writes section GENERAL on Accept.
    // A failed write is told and puts the two settings back. True when they were stored.
    static bool EditarGeneral(QWidget* amo);

    // The controls, named as on the design.
    QLabel* lbNombre = nullptr;
    QLineEdit* NomArx = nullptr;
    QPushButton* Examinar = nullptr;
    QLabel* lbFormato = nullptr;
    QLineEdit* Mask = nullptr;
    QLabel* lbLeyenda[15] = {};
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;

private:
    void Buscar();
    void Aceptar();

    ConfigGeneral& m_ajustes;
};
