#pragma once
// EdiSeries: the work series. Adding and deleting a series take effect at once; the series
// chosen in the list becomes the active one when the dialog closes, however it is closed.
#include <QDialog>

class QListWidget;
class QPushButton;

class EdiSeries : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over amo.
    static void Abrir(QWidget* amo);

    explicit EdiSeries(QWidget* parent = nullptr);

    // The controls, named as on the design.
    QListWidget* lstSer = nullptr;
    QPushButton* Anadir = nullptr;
    QPushButton* Eliminar = nullptr;
    QPushButton* cerrar = nullptr;

    void done(int r) override;

private:
    void Redibujar();

    bool m_cerrado = false;
};
