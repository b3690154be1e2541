#pragma once
// Tab "Base datos" of the general options: the import of the older product's database and the
// clean-up of the database, each shown modally over the options just below the tab's line.
// Both act at once on the database and on the running settings (the import rebuilds the work
// series): the form takes those values again when either closes.
#include "setup/forms/paginaopciones.h"

class QDialog;
class QFrame;
class QPushButton;

class PaginaBaseDatos : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaBaseDatos(ConfigGeneral& copia, QWidget* parent = nullptr);

    void Cargar() override {}
    void Tomar(ConfigGeneral&) override {}

    // The controls, named as on the design.
    QPushButton* ImportoZorb = nullptr;
    QPushButton* LimpioYTal = nullptr;
    QFrame* raya = nullptr;

Q_SIGNALS:
    void UtilidadCerrada();

private:
    void Mostrar(QDialog* utilidad);
};
