#pragma once
// UtiliDBx: the maintenance form that imports the older product's database. A first press of
// Proceder shows the notice with the older file's path (Cambio picks another) and asks for
// confirmation; the second runs the import; at the end the form shows where the backup of
// the replaced database is. Shown modally by its caller (exec); Cancelo closes it.
#include "data/zorb2mvx.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class UtiliDBx : public QDialog {
    Q_OBJECT
public:
    // The file dialog: the chosen path, or a null text when it was cancelled.
    using SelectorFichero = std::function<QString(QWidget* amo, const QString& inicial, const QString& titulo,
                                                  const QString& filtro)>;
    // Tests put their own dialog here; an empty function puts the system's back.
    static void setSelectorFichero(SelectorFichero selector);

    explicit UtiliDBx(QWidget* parent = nullptr);
    ~UtiliDBx() override;

    int16_t PasoActual() const { return m_paso; }
    const QString& RutaAntigua() const { return m_rutaAntigua; }
    // How the last import ended (SinCambios before any).
    const ResultadoImportacion& Resultado() const { return m_resultado; }

    // The controls, named as on the design.
    QPushButton* Proceder = nullptr;
    QPushButton* Cancelo = nullptr;
    QFrame* frAviso = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* lbZorb = nullptr;
    QPushButton* Cambio = nullptr;
    QLabel* lbConf = nullptr;
    QLabel* lbProc = nullptr;
    QFrame* frOK = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lbCopia = nullptr;

private:
    void MostrarPaso(int16_t paso);
    void ProcederClick();
    void CambioClick();
    void ImportarBaseAntiguaForm();

    int16_t m_paso = 0;
    QString m_rutaAntigua;
    ResultadoImportacion m_resultado;
};
