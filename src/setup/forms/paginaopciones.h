#pragma once
// One tab of the general options. It shows the form's copy of the settings and, on Accept,
// puts what its controls hold into the settings it is handed; a page may refuse the Accept
// first (Comprobar), and then it is shown with the caret where the fault is.
#include <QWidget>

struct ConfigGeneral;

class PaginaOpciones : public QWidget {
    Q_OBJECT
public:
    PaginaOpciones(ConfigGeneral& copia, QWidget* parent = nullptr) : QWidget(parent), m_copia(copia) {}

    // Shows the copy's values.
    virtual void Cargar() = 0;
    // Puts the controls' values into destino.
    virtual void Tomar(ConfigGeneral& destino) = 0;
    // False refuses the Accept: nothing is taken then.
    virtual bool Comprobar() { return true; }
    // After a refusal, with the page shown: the caret goes where the fault is.
    virtual void MostrarRechazo() {}
    // A database utility changed the series or the counters under the form: show those again
    // from the copy, keeping the operator's other edits.
    virtual void Refrescar() {}
    // After the settings have been written: what acts outside them.
    virtual void TrasAceptar() {}

protected:
    ConfigGeneral& copia() { return m_copia; }
    const ConfigGeneral& copia() const { return m_copia; }

private:
    ConfigGeneral& m_copia;
};
