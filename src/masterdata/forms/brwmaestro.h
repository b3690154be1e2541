#pragma once
// The browse form of one master table: a grid over the table in the chosen order, the search
// box, the order options and the command buttons; it opens an editor or a weighings viewer per
// row and keeps them, deletes the selected rows and closes its windows when it closes. The
// rows, the orders and the delete live in ListaMaestra; each table's form only says which
// table, orders, columns, texts and rules it has.
#include "masterdata/hijosbrowse.h"
#include "masterdata/listadomaestro.h"
#include "masterdata/listamaestra.h"
#include "ui/toolkit/querymodel.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class QFrame;

class BrwMaestro : public QWidget, public AmoHijos {
    Q_OBJECT
public:
    // What sets one browse form apart from another.
    struct Reglas {
        int16_t tipoVisor = 0;       // the reference kind the viewer is given
        bool unaLista = false;       // editors and viewers in one list of children
        int textoEditarConVisor = 0; // an edit of a row with a viewer: refused with it, 0: viewer forward
        int textoVerConEditor = 0;   // a view of a row with an editor: refused with it, 0: editor forward
        int pasoHijos = 16;          // pixels between children in one list
        bool visoresEnCascada = true; // false: each viewer places itself
        int16_t importar = 0;        // the text import it runs: 1 customers, 2 suppliers; 0 none
        QString listado;             // the report template; empty: no list
        QString grupoListado;        // its formulas' text group
        bool panelLateral = false;   // orders and search in a side panel (vehicles)
    };

    ~BrwMaestro() override;

    ListaMaestra& Lista() { return m_lista; }
    const ListaMaestra& Lista() const { return m_lista; }
    const Reglas& ReglasForma() const { return m_reglas; }
    const RegistroHijos& Editores() const { return m_editores; }
    const RegistroHijos& Visores() const { return m_visores; }
    QueryModel* Modelo() const { return m_modelo; }

    // The portal's button panel: disabled while the form is open.
    void setPanel(QWidget* panel);

    // Commands.
    void NuevoRegistro();
    void EditarActual();
    void VerActual();
    void BorrarSeleccion();
    void ImportarRegistros();
    void ListarRegistros();
    void RefrescarLista();

    void MeElimino(int16_t e, HijoBrowse* f) override;
    void RefrescoRemto(const ValoresFila& fila) override;

    // The controls, named as on the design.
    QTableView* Grid = nullptr;
    QLineEdit* Buscon = nullptr;
    QLabel* LblBus = nullptr;
    QList<QRadioButton*> Ordenes; // PorCod, PorNom, ...
    QToolButton *Nuevo = nullptr, *Edito = nullptr, *Borrar = nullptr, *Importar = nullptr, *Listar = nullptr,
                *Ver = nullptr, *Salir = nullptr;
    QFrame* SSPanel1 = nullptr; // the button bar
    QFrame* PanBot = nullptr;   // search bar, or the side panel of orders and search

protected:
    // nombre: the form's name and text group; ancho: its designed width in pixels.
    BrwMaestro(const QString& nombre, DefinicionLista definicion, Reglas reglas, int ancho, QWidget* dueno);
    // Opens the table and lays the form out (run once by the subclass's constructor).
    void Cargar(const QStringList& captionsOrdenes);

    // The grid's columns over the table's columns (names as the query gives them); the widths
    // in pixels, one per column.
    virtual QList<QueryModel::Column> Columnas(const QStringList& campos, QList<int>& anchos) const = 0;
    // What the list button asks of the report layer.
    virtual PeticionInforme PeticionListar() const;

    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void construir(const QStringList& captionsOrdenes);
    void colocar();
    void disenarGrilla();
    void reconstruirModelo();
    void mostrarActual();
    int filaDe(const trebuc::Variant& codigo);
    void filaActualCambio(const QModelIndex& actual);
    void seleccionCambio();
    void buscar(const QString& texto);
    HijoBrowse* nuevoEditor(bool nuevo);
    bool abierto(const trebuc::Variant& codigo) const;
    void filtrar(QWidget* w);

    QString m_nombre;
    Reglas m_reglas;
    int m_ancho;
    ListaMaestra m_lista;
    QueryModel* m_modelo = nullptr;
    QStringList m_campos;
    QHash<QString, int> m_filas; // the grid's row of each code, built when first asked
    RegistroHijos m_editores;
    RegistroHijos m_visores;
    QPointer<QWidget> m_panel;
    bool m_sincronizando = false;
    bool m_cerrando = false;
    bool m_activa = false;
};

// Shows the one window of a browse form, created on first use with the portal as owner (its
// "Panel" disabled while the form is open).
// args: what the form is built with before its owner.
template <class Forma, class... Args>
Forma* MostrarBrowse(QPointer<Forma>& unica, QWidget* portal, Args... args) {
    if (!unica) {
        unica = new Forma(args..., portal);
        unica->setPanel(portal ? portal->findChild<QWidget*>(QStringLiteral("Panel")) : nullptr);
    }
    unica->show();
    unica->raise();
    unica->activateWindow();
    return unica;
}
