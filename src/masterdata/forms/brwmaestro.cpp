/*
 * Runs the browse window shared by the master tables: a toolbar, order buttons, a search box and a
 * grid over one recordset list. The list, m_lista, owns the current row and the selection; the
 * grid mirrors them through mostrarActual and reports the user's moves back, with m_sincronizando
 * stopping the echo between the two. A derived constructor must call Cargar, which builds the
 * widgets, opens the table and fills the grid. Editors and viewers are created through registered
 * factories, kept in registers by code, and report back through MeElimino when they go.
 */
#include "masterdata/forms/brwmaestro.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "masterdata/forms/fabricahijos.h"
#include "masterdata/listadomaestro.h"
#include "printing/forms/importsoc.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

using trebuc::Variant;

namespace {

constexpr int kAltoBarra = 40;
constexpr int kAltoBusqueda = 32;
constexpr int kAnchoLateral = 150;
constexpr int kPasoEditores = 32;
// In twips, turned into pixels when a viewer is placed: at 15 twips per pixel the step is 17
// pixels.
constexpr double kPasoVisoresTwips = 250;

QToolButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    // Clicking a button leaves the focus in the grid or the search box, so keys keep going where
    // they went before.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QRect pantalla(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

BrwMaestro::BrwMaestro(const QString& nombre, DefinicionLista definicion, Reglas reglas, int ancho,
                       QWidget* dueno)
    : QWidget(dueno, Qt::Window), m_nombre(nombre), m_reglas(std::move(reglas)), m_ancho(ancho),
      m_lista(std::move(definicion)), m_editores(m_reglas.unaLista) {
    setObjectName(nombre);
    setAttribute(Qt::WA_DeleteOnClose);
}

BrwMaestro::~BrwMaestro() {
    // Repeats part of closeEvent for a window destroyed without being closed, which would
    // otherwise leave the portal's panel disabled.
    QuitarBrowse(this);
    if (m_panel) m_panel->setEnabled(true);
}

void BrwMaestro::construir(const QStringList& captionsOrdenes) {
    // Captions go in as keys such as TXT0000; Cargar runs AplicarTextos over the finished form
    // afterwards.
    setWindowTitle(QStringLiteral("TXT0000"));
    SSPanel1 = new QFrame(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Raised);
    PanBot = new QFrame(this);
    PanBot->setObjectName(m_reglas.panelLateral ? QStringLiteral("SSPanel2") : QStringLiteral("PanBot"));
    PanBot->setFrameShape(QFrame::Panel);
    PanBot->setFrameShadow(QFrame::Raised);

    Nuevo = boton(SSPanel1, "Nuevo", QStyle::SP_FileIcon);
    Edito = boton(SSPanel1, "Edito", QStyle::SP_FileDialogDetailedView);
    Borrar = boton(SSPanel1, "Borrar", QStyle::SP_TrashIcon);
    Ver = boton(SSPanel1, "Ver", QStyle::SP_FileDialogContentsView);
    Listar = boton(SSPanel1, "Listar", QStyle::SP_DialogSaveButton);
    Importar = boton(SSPanel1, "Importar", QStyle::SP_ArrowDown);
    Salir = boton(SSPanel1, "Salir", QStyle::SP_DialogCloseButton);
    Listar->setVisible(!m_reglas.listado.isEmpty());
    // the list needs the report engine; without one the button is not available
    Listar->setEnabled(bool(EjecutorInformesActual()));
    Importar->setVisible(m_reglas.importar != 0);
    // windows the program has not registered are not available
    const bool conEditor = bool(FabricasHijos::Registro().editores.value(m_nombre));
    Nuevo->setEnabled(conEditor);
    Edito->setEnabled(conEditor);
    Ver->setEnabled(bool(FabricasHijos::Registro().visor));

    QWidget* opciones = m_reglas.panelLateral ? static_cast<QWidget*>(PanBot) : SSPanel1;
    const char* nombres[] = {"PorCod", "PorNom", "PorCli", "PorPrv", "PorPrd", "PorTrp"};
    // The index does double duty: it picks the object name, so at most six captions are allowed,
    // and it becomes the order's number in the list. The captions must therefore follow the
    // sequence of the definition's orders.
    for (int i = 0; i < captionsOrdenes.size(); ++i) {
        auto* r = new QRadioButton(captionsOrdenes.at(i), opciones);
        r->setObjectName(QString::fromLatin1(nombres[i]));
        Ordenes << r;
        // clicked is emitted for the user's choice and not by setChecked, so checking the first
        // button in Cargar does not rebuild the model.
        connect(r, &QRadioButton::clicked, this, [this, i] {
            m_lista.setOrden(i);
            reconstruirModelo();
            mostrarActual();
            if (m_activa && m_reglas.unaLista) Grid->setFocus();
        });
    }

    // The search label takes the text after the last order: two orders give TXT0003, six give
    // TXT0007.
    LblBus =
        new QLabel(QStringLiteral("TXT%1").arg(captionsOrdenes.size() + 1, 4, 10, QLatin1Char('0')), PanBot);
    LblBus->setObjectName(QStringLiteral("LblBus"));
    Buscon = new QLineEdit(PanBot);
    Buscon->setObjectName(QStringLiteral("Buscon"));
    LblBus->setBuddy(Buscon);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 4);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->horizontalHeader()->setStretchLastSection(false);
    m_modelo = new QueryModel(this);
    Grid->setModel(m_modelo);

    connect(Nuevo, &QToolButton::clicked, this, &BrwMaestro::NuevoRegistro);
    connect(Edito, &QToolButton::clicked, this, &BrwMaestro::EditarActual);
    connect(Borrar, &QToolButton::clicked, this, &BrwMaestro::BorrarSeleccion);
    connect(Ver, &QToolButton::clicked, this, &BrwMaestro::VerActual);
    connect(Listar, &QToolButton::clicked, this, &BrwMaestro::ListarRegistros);
    connect(Importar, &QToolButton::clicked, this, &BrwMaestro::ImportarRegistros);
    connect(Salir, &QToolButton::clicked, this, &QWidget::close);
    // The row's index is dropped because the first click has already made that row current in the
    // list.
    connect(Grid, &QTableView::doubleClicked, this, [this] { EditarActual(); });
    // Connected after setModel, since setting a model gives the view a new selection model and
    // earlier connections would stay with the old one.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) { filaActualCambio(actual); });
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { seleccionCambio(); });
    connect(Buscon, &QLineEdit::textChanged, this, &BrwMaestro::buscar);
}

void BrwMaestro::Cargar(const QStringList& captionsOrdenes) {
    construir(captionsOrdenes);
    Literal::AplicarTextos(this);
    // When opening fails, the message is shown and the form still comes up; reconstruirModelo then
    // finds the list closed and leaves the grid empty.
    try {
        m_lista.Abrir(dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos));
        m_campos = m_lista.BaseDatos().ColumnNames(m_lista.Definicion().tabla);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
    if (!Ordenes.isEmpty()) Ordenes.first()->setChecked(true);
    reconstruirModelo();
    mostrarActual();
    // Done once the child widgets exist, because the filter is installed on those found at this
    // moment.
    filtrar(this);

    const QRect p = pantalla(this);
    setFixedWidth(m_ancho);
    setGeometry(p.x() + 2, p.y() + 2, m_ancho, p.height() - 4);
    colocar();
}

void BrwMaestro::setPanel(QWidget* panel) {
    m_panel = panel;
    if (!m_panel) return;
    const QRect p = pantalla(this);
    // Leaves room for the panel and disables it while this window is open; closeEvent or the
    // destructor enables it again.
    resize(m_ancho, p.height() - m_panel->height() - 4);
    m_panel->setEnabled(false);
}

void BrwMaestro::filtrar(QWidget* w) {
    w->installEventFilter(this);
    // A scroll area receives part of its events through its viewport, which needs the filter as
    // well. Child windows such as editors are left out, so their keys do not trigger this form's
    // commands.
    if (auto* v = qobject_cast<QAbstractScrollArea*>(w)) v->viewport()->installEventFilter(this);
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) filtrar(c);
}

void BrwMaestro::colocar() {
    const int w = width();
    const int h = height();
    if (h <= 32) return;
    SSPanel1->setGeometry(0, 0, w, kAltoBarra);
    int x = 4;
    for (QToolButton* b : {Nuevo, Edito, Borrar, Ver, Listar, Importar}) {
        // isHidden tells what was hidden on purpose, even before the form is first shown, when
        // isVisible would be false for the whole toolbar. Hidden buttons leave no gap.
        if (b->isHidden()) continue;
        b->setGeometry(x, 4, 32, 32);
        x += 34;
    }
    Salir->setGeometry(w - 36, 4, 32, 32);
    if (m_reglas.panelLateral) {
        // With a side panel the grid takes the width left of it, the orders stack from the top and
        // the search box sits at the bottom.
        const int anchoGrilla = w - kAnchoLateral;
        Grid->setGeometry(0, kAltoBarra, anchoGrilla, h - kAltoBarra);
        PanBot->setGeometry(anchoGrilla, kAltoBarra, kAnchoLateral, h - kAltoBarra);
        for (int i = 0; i < Ordenes.size(); ++i)
            Ordenes[i]->setGeometry(8, 8 + i * 26, kAnchoLateral - 16, 24);
        Buscon->setGeometry(8, PanBot->height() - 32, kAnchoLateral - 16, 24);
        LblBus->setGeometry(8, Buscon->y() - 22, kAnchoLateral - 16, 20);
    } else {
        // x is where the toolbar buttons ended: with six of them it is 208, so the orders start at
        // 216 and 308.
        for (int i = 0; i < Ordenes.size(); ++i)
            Ordenes[i]->setGeometry(x + 8 + i * 92, 8, 90, 24);
        Grid->setGeometry(0, kAltoBarra, w, h - kAltoBarra - kAltoBusqueda);
        PanBot->setGeometry(0, h - kAltoBusqueda, w, kAltoBusqueda);
        LblBus->setGeometry(6, 6, 60, 20);
        Buscon->setGeometry(70, 4, w - 78, 24);
    }
}

void BrwMaestro::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A resize can arrive before construir has made the widgets.
    if (SSPanel1) colocar();
}

void BrwMaestro::changeEvent(QEvent* e) {
    // Remembered so that a refresh moves the focus to the grid just when this window is the active
    // one, not while the user is typing in an editor.
    if (e->type() == QEvent::ActivationChange) m_activa = isActiveWindow();
    QWidget::changeEvent(e);
}

void BrwMaestro::disenarGrilla() {
    QList<int> anchos;
    const QList<QueryModel::Column> cols = Columnas(m_campos, anchos);
    m_modelo->setColumns(cols);
    for (int i = 0; i < cols.size() && i < anchos.size(); ++i)
        Grid->setColumnWidth(i, anchos.at(i));
}

// Loads the grid again from the table in the list's current order. It does not restore the current
// row or the selection, so callers follow it with mostrarActual.
void BrwMaestro::reconstruirModelo() {
    disenarGrilla();
    if (!m_lista.Abierta()) {
        m_modelo->clear();
        return;
    }
    const DefinicionLista& d = m_lista.Definicion();
    RowQuery q;
    q.db = m_lista.BaseDatos();
    q.sql = d.tabla;
    // the grid's rows in the recordset's order, read along the same index
    q.orderBy = QStringLiteral("[%1]").arg(m_lista.OrdenActual().indice);
    // The key read with each row is what filaDe and the selection handlers use to match a grid row
    // with a record.
    q.key = d.campoCodigo;
    // Resetting the model makes the selection model signal; without the flag those signals would
    // move the recordset or change its selection. It is lowered on the error path too, or the grid
    // would stop reporting for good.
    m_sincronizando = true;
    // The row numbers cached by filaDe belong to the old contents.
    m_filas.clear();
    try {
        m_modelo->setQuery(q);
    } catch (const trebuc::VbError& e) {
        m_sincronizando = false;
        MostrarErrorBaseDatos(e);
        return;
    }
    m_sincronizando = false;
}

int BrwMaestro::filaDe(const Variant& codigo) {
    // a scan of the keys on every key typed would not stay quick on long tables
    if (codigo.isNull() || codigo.isEmpty()) return -1;
    // The map from code text to row is built on the first search after a reload and reused until
    // the next one; a code that is not in the grid gives -1.
    if (m_filas.isEmpty()) {
        const int n = m_modelo->rowCount();
        m_filas.reserve(n);
        for (int r = 0; r < n; ++r)
            m_filas.insert(m_modelo->key(r).toString(), r);
    }
    return m_filas.value(codigo.toString(), -1);
}

// Copies the list's current row and selection to the grid, the opposite direction to
// filaActualCambio and seleccionCambio.
void BrwMaestro::mostrarActual() {
    m_sincronizando = true;
    QItemSelectionModel* sm = Grid->selectionModel();
    const int fila = filaDe(m_lista.CodigoActual());
    if (fila >= 0) {
        // NoUpdate moves the current row without touching the selection, which is then replaced in
        // a single step below.
        sm->setCurrentIndex(m_modelo->index(fila, 0), QItemSelectionModel::NoUpdate);
        Grid->scrollTo(m_modelo->index(fila, 0));
    }
    QItemSelection sel;
    const int ultima = std::max(0, m_modelo->columnCount() - 1);
    for (const qint64 b : m_lista.Seleccion()) {
        const int r = filaDe(m_lista.CodigoDeBookmark(b));
        // The range runs to the last column so that the row counts as fully selected; selectedRows
        // would leave it out otherwise.
        if (r >= 0) sel.select(m_modelo->index(r, 0), m_modelo->index(r, ultima));
    }
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    m_sincronizando = false;
}

void BrwMaestro::filaActualCambio(const QModelIndex& actual) {
    // Moves made by mostrarActual or by a model reset come from the list itself and must not be
    // sent back to it.
    if (m_sincronizando || !actual.isValid()) return;
    m_lista.IrACodigo(m_modelo->key(actual.row()));
}

void BrwMaestro::seleccionCambio() {
    if (m_sincronizando) return;
    // the grid's clicks and keys decide what stays selected; rows keep the order they came in
    const QModelIndexList filas = Grid->selectionModel()->selectedRows();
    QList<qint64> ahora;
    for (const QModelIndex& i : filas)
        ahora << m_lista.BookmarkDeCodigo(m_modelo->key(i.row()));
    // Rows still selected come first in their old order, then the new ones. With C, A selected
    // before and A, B, C reported by the grid, the result is C, A, B.
    QList<qint64> nueva;
    for (const qint64 b : m_lista.Seleccion())
        if (ahora.contains(b)) nueva << b;
    for (const qint64 b : std::as_const(ahora))
        if (!nueva.contains(b)) nueva << b;
    m_lista.setSeleccion(nueva);
}

void BrwMaestro::buscar(const QString& texto) {
    // The list does the seeking and the grid then follows to the row it landed on.
    m_lista.Buscar(texto);
    mostrarActual();
}

void BrwMaestro::RefrescarLista() {
    m_lista.RefrescarLista();
    reconstruirModelo();
    mostrarActual();
    if (m_activa && m_reglas.unaLista) Grid->setFocus();
}

bool BrwMaestro::abierto(const Variant& codigo) const {
    // Both registers are asked, which also covers the single-list mode, where viewers are kept
    // among the editors.
    return m_editores.Buscar(codigo) || m_visores.Buscar(codigo);
}

HijoBrowse* BrwMaestro::nuevoEditor(bool nuevo) {
    const auto fabrica = FabricasHijos::Registro().editores.value(m_nombre);
    // The F1 and F2 keys and a double click arrive here even when the buttons are disabled, so a
    // missing factory has to end quietly.
    if (!fabrica) return nullptr;
    EditorHijo* ed = fabrica(this, *this);
    if (!ed) return nullptr;
    // The place is worked out before the editor is added, as the cascade depends on the children
    // already in the register.
    QPoint sitio;
    if (m_reglas.unaLista)
        sitio = PosicionEnCascada(m_editores, ed->Posicion(), m_reglas.pasoHijos);
    else if (m_editores.Vacio())
        sitio = PosicionCentrada(ed->Tamano(), pantalla(this));
    else
        sitio = PosicionEnCascada(m_editores, ed->Posicion(), kPasoEditores);
    // A new row has no code yet and is registered under 0; an existing one goes under its code, by
    // which EditarActual, VerActual and the delete check find it.
    m_editores.Agregar(ed, nuevo ? Variant(int32_t(0)) : m_lista.CodigoActual());
    ed->Mover(sitio);
    return ed;
}

void BrwMaestro::NuevoRegistro() {
    if (!m_lista.Abierta()) return;
    // The cast holds because nuevoEditor creates nothing but EditorHijo objects; it may also
    // return null.
    if (auto* ed = static_cast<EditorHijo*>(nuevoEditor(true))) ed->WhoAmI(true, m_lista.Registros());
}

void BrwMaestro::EditarActual() {
    if (m_lista.Fin()) return;
    const Variant codigo = m_lista.CodigoActual();
    // The viewer is looked for first: depending on the rules, an open one blocks the edit with a
    // message or just comes forward. An editor already open for the row is brought forward instead
    // of opening a second.
    if (HijoBrowse* v = m_visores.Buscar(codigo)) {
        if (m_reglas.textoEditarConVisor)
            MensajeModal(Literal::ObtenerTexto(m_reglas.textoEditarConVisor), BotonesMensaje::Stop,
                         windowTitle());
        else
            v->Traer();
        return;
    }
    if (HijoBrowse* ed = m_editores.Buscar(codigo)) {
        ed->Traer();
        return;
    }
    if (auto* ed = static_cast<EditorHijo*>(nuevoEditor(false))) ed->WhoAmI(false, m_lista.Registros());
}

void BrwMaestro::VerActual() {
    if (m_lista.Fin()) return;
    const Variant codigo = m_lista.CodigoActual();
    // In single-list mode this search also finds an open viewer, since viewers are registered in
    // m_editores there.
    if (HijoBrowse* ed = m_editores.Buscar(codigo)) {
        // in one list of children the child of the row comes forward, whatever it is
        if (m_reglas.textoVerConEditor && !m_reglas.unaLista)
            MensajeModal(Literal::ObtenerTexto(m_reglas.textoVerConEditor), BotonesMensaje::Stop,
                         windowTitle());
        else
            ed->Traer();
        return;
    }
    if (HijoBrowse* v = m_visores.Buscar(codigo)) {
        v->Traer();
        return;
    }
    const auto& fabrica = FabricasHijos::Registro().visor;
    if (!fabrica) return;
    VisorHijo* v = fabrica(this, *this);
    if (!v) return;
    RegistroHijos& lista = m_reglas.unaLista ? m_editores : m_visores;
    const QPoint paso = m_reglas.unaLista ? QPoint(m_reglas.pasoHijos, m_reglas.pasoHijos)
                                          : QPoint(qRound(kPasoVisoresTwips / Utilidades::TwipsPixelX()),
                                                   qRound(kPasoVisoresTwips / Utilidades::TwipsPixelY()));
    // Taken before the viewer is added, or Ultimo would be the viewer itself. The first one keeps
    // its own position and later ones step on from the last.
    const QPoint sitio = lista.Vacio() ? v->Posicion() : lista.Ultimo()->Posicion() + paso;
    lista.Agregar(v, codigo);
    if (m_reglas.visoresEnCascada || m_reglas.unaLista) v->Mover(sitio);
    const QString nombre =
        Utilidades::TextoDe(m_lista.ValorActual(m_lista.Definicion().ordenes.value(1).indice));
    // The viewer gets its code, name and reference kind before it is shown. The name comes from
    // the second order, which for vehicles is MATRIC.
    v->Referente(codigo, nombre, m_reglas.tipoVisor);
    v->Mostrar();
}

void BrwMaestro::BorrarSeleccion() {
    if (!m_lista.Abierta()) return;
    // The list is given abierto so that it can ask whether a row has an editor or viewer open.
    const bool borrado = m_lista.Borrar(windowTitle(), [this](const Variant& c) { return abierto(c); });
    if (borrado) {
        reconstruirModelo();
        mostrarActual();
    }
}

void BrwMaestro::ImportarRegistros() {
    // F4 gets here on forms without an import, where the button is hidden.
    if (m_reglas.importar == 0) return;
    ImportSoc::Accion(m_reglas.importar, this);
    RefrescarLista();
}

void BrwMaestro::ListarRegistros() {
    if (m_reglas.listado.isEmpty()) return;
    if (const EjecutorInformes& ejecutar = EjecutorInformesActual())
        ejecutar(PeticionListar());
}

PeticionInforme BrwMaestro::PeticionListar() const {
    return PeticionListado(m_reglas.listado, m_reglas.grupoListado);
}

void BrwMaestro::MeElimino(int16_t e, HijoBrowse* f) {
    // With a single list the child's kind e does not matter. With two, 0 is an editor and 1 a
    // viewer.
    if (m_reglas.unaLista) {
        // While the form is closing its children also report here; m_cerrando keeps it from
        // activating itself again on their account.
        if (m_editores.Quitar(f) && !m_cerrando) {
            activateWindow();
            Grid->setFocus();
        }
        return;
    }
    if (e == 0)
        m_editores.Quitar(f);
    else if (e == 1)
        m_visores.Quitar(f);
}

void BrwMaestro::RefrescoRemto(const ValoresFila& fila) {
    // The list seeks the stored row first, so that the rebuilt grid can show it as current.
    m_lista.RefrescoRemto(fila);
    reconstruirModelo();
    mostrarActual();
}

void BrwMaestro::closeEvent(QCloseEvent* e) {
    // Set before the children are closed, because MeElimino reads it.
    m_cerrando = true;
    if (m_panel) {
        m_panel->setEnabled(true);
        m_panel->window()->activateWindow();
        m_panel->setFocus();
    }
    // Children go before the list is closed: editors were started on its recordset.
    m_editores.CerrarTodos();
    m_visores.CerrarTodos();
    QuitarBrowse(this);
    m_lista.Cerrar();
    e->accept();
}

bool BrwMaestro::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    // once per key: not again as it travels up to the parents
    QWidget* foco = focusWidget();
    // An unhandled key is offered to the parents in turn, and they carry this filter too. Acting
    // just for the focus widget, or for the form when nothing has the focus, makes one F1 open one
    // editor.
    if (watched != (foco ? static_cast<QObject*>(foco) : this)) return QWidget::eventFilter(watched, e);
    // the form sees keys before its controls; the control still gets them
    switch (static_cast<QKeyEvent*>(e)->key()) {
    case Qt::Key_F1:
        NuevoRegistro();
        break;
    case Qt::Key_F2:
        EditarActual();
        break;
    case Qt::Key_F4:
        ImportarRegistros();
        break;
    case Qt::Key_F8:
        BorrarSeleccion();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter edits the row when pressed in the grid; from elsewhere, such as the search box, it
        // moves to the grid, so a second Enter edits the row found.
        if (watched == Grid || watched == Grid->viewport())
            EditarActual();
        else
            Grid->setFocus();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}
