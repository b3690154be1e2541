/*
 * Runs a modal, frameless list of weighings from which the user picks one row and an action.
 * Seleccion opens the database, has ConstruirLista fill and size the form, and blocks in exec
 * until some path hides the dialog. Buttons, double click and keys all end in elegir, mover or
 * hide. The outcome is kept in two places, m_accion and the grid's current row, and Seleccion
 * reads both after exec returns, while the dialog still exists.
 */
#include "dialogs/forms/revisar.h"

#include "controls/roundbutton/boton.h"
#include "data/basedatos.h"
#include "data/esquema.h"
#include "dialogs/forms/piezaslista.h"
#include "dialogs/listarevision.h"
#include "startup/catalogotextos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/querymodel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTableView>
#include <algorithm>

namespace {
// Local to this form; PiezasLista::kAltoPanel is a different height, 24.
constexpr int kAltoPanel = 28;
// The height equals the side of the round arrows, so arrows and buttons share one top edge along
// the bottom.
constexpr int kBoton = 56, kAltoBoton = 40;
constexpr int kHueco = 4;
} // namespace

Revisar::Revisar(QWidget* amo) : QDialog(amo, Qt::FramelessWindowHint) {
    setModal(true);
    m_panel = new QWidget(this);
    setObjectName(QStringLiteral("Revisar"));
    m_titulo = new QLabel(QStringLiteral("TXT0000"), m_panel);
    m_titulo->move(8, 4);
    m_grilla = new QTableView(this);
    m_modelo = new QueryModel(m_grilla);
    m_grilla->setModel(m_modelo);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->verticalHeader()->hide();
    m_grilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid holds the focus, so the action keys reach it first; the filter passes them on to
    // the form.
    m_grilla->installEventFilter(this);
    connect(m_grilla, &QTableView::doubleClicked, this, [this] { elegir(1); });

    PiezasLista::Flecha(this, "Arr", QStyle::SP_ArrowUp, m_frArr, m_shArr, m_imArr);
    PiezasLista::Flecha(this, "Aba", QStyle::SP_ArrowDown, m_frAba, m_shAba, m_imAba);
    // one row a click: a held arrow does not run down the list
    m_arriba = new flatButt(this);
    // Inicio needs the shape and picture that Flecha has just created, so the arrows are built
    // after both calls.
    m_arriba->Inicio(m_shArr, m_imArr);
    m_abajo = new flatButt(this);
    m_abajo->Inicio(m_shAba, m_imAba);
    auto boton = [this](const char* nombre, const char* caption) {
        auto* b = new zumbel::Boton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(QString::fromLatin1(caption));
        // Clicking a button must not take the focus from the grid, or the arrow keys would stop
        // moving through the rows.
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(kBoton, kAltoBoton);
        return b;
    };
    m_salir = boton("Salir", "Esc");
    m_editar = boton("Editar", "Intro");
    m_imprimir = boton("Imprimir", "R");
    connect(m_arriba, &flatButt::ClickIzq, this, [this] { mover(-1); });
    connect(m_abajo, &flatButt::ClickIzq, this, [this] { mover(1); });
    connect(m_salir, &zumbel::Boton::Click, this, [this] {
        // Clears the action before hiding, so Seleccion returns 0 whatever row is current.
        m_accion = 0;
        hide();
    });
    connect(m_editar, &zumbel::Boton::Click, this, [this] { elegir(1); });
    connect(m_imprimir, &zumbel::Boton::Click, this, [this] { elegir(2); });
    Literal::AplicarTextos(this);
    if (m_titulo->text().isEmpty()) m_titulo->setText(QStringLiteral("Pesadas completas"));
    // The label is sized last, once its final text is known.
    m_titulo->adjustSize();
}

Revisar::~Revisar() {
    // the arrows watch their frames: they go first
    delete m_arriba;
    delete m_abajo;
}

// Fills the model, then sizes the form around it. Errors from the database pass through to
// Seleccion, which reports them.
void Revisar::ConstruirLista(const dao::Database& db) {
    const QList<ColumnaRevision> columnas = ColumnasRevision();
    QList<QueryModel::Column> cols;
    for (int i = 0; i < columnas.size(); ++i) {
        QueryModel::Column c;
        c.title = columnas[i].titulo;
        c.format = columnas[i].formato;
        // Columns are matched to query fields by position, so the order of ColumnasRevision must
        // follow the field order of kConsultaPesadas.
        c.field = i;
        c.alignment = 9;
        cols << c;
    }
    m_modelo->setColumns(cols);
    RowQuery q;
    q.db = db;
    q.sql = QString::fromLatin1(kConsultaPesadas);
    q.orderBy = QStringLiteral("ID DESC");
    // Resultado returns this key for the current row, so the field must stay in the query even if
    // its column is hidden.
    q.key = QStringLiteral("ID");
    m_modelo->setQuery(q);
    // the query may give more fields than are listed: those never show
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const bool ver = i < columnas.size() && columnas[i].visible;
        m_grilla->setColumnHidden(i, !ver);
        if (ver) m_grilla->setColumnWidth(i, columnas[i].ancho);
    }

    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const int altoFila = m_grilla->verticalHeader()->defaultSectionSize();
    const MedidasRevision m =
        MedirRevision(columnas, pantalla.width(), pantalla.height(), altoFila, kAltoPanel);
    // arribaForma is an offset within the screen, so the screen's own origin is added to it.
    setGeometry(pantalla.x(), pantalla.y() + m.arribaForma, pantalla.width(), m.altoForma);
    m_panel->setGeometry(0, 0, pantalla.width(), kAltoPanel);
    m_grilla->setGeometry(m.izquierdaGrilla, kAltoPanel, m.anchoGrilla, m.altoGrilla);
    colocarBotones();
    // Rows run from the highest ID down, so the list opens on that one and Intro works without
    // moving first.
    if (m_modelo->rowCount() > 0) m_grilla->setCurrentIndex(m_modelo->index(0, 0));
}

// Places the buttons from right to left along the bottom edge, x being the left side of the last
// one placed. With a width of 1024, x starts at 1020, the arrows land at 980 and 940, and the
// three buttons at 880, 820 and 760. It uses the form's size, so it must follow setGeometry.
void Revisar::colocarBotones() {
    int x = width() - kHueco;
    auto poner = [&](QWidget* b, int hueco) {
        x -= hueco + b->width();
        b->move(x, height() - b->height() - kHueco);
        b->raise();
    };
    poner(m_frArr, 0);
    poner(m_frAba, 0);
    poner(m_salir, kHueco);
    poner(m_editar, kHueco);
    poner(m_imprimir, kHueco);
}

// Gives the key of the current row, or 0 when no action was chosen, no row is current or the key
// is not numeric.
int32_t Revisar::Resultado() const {
    if (m_accion != 1 && m_accion != 2) return 0;
    const QModelIndex i = m_grilla->currentIndex();
    if (!i.isValid()) return 0;
    const trebuc::Variant id = m_modelo->key(i.row());
    return id.isNumeric() ? id.toLong() : 0;
}

void Revisar::elegir(int16_t accion) {
    // An empty list has nothing to act on, so the action becomes 0 and the dialog closes as if
    // left without a choice.
    m_accion = m_modelo->rowCount() >= 1 ? accion : int16_t(0);
    // Hiding a modal dialog ends its exec loop, which lets Seleccion continue.
    hide();
}

void Revisar::mover(int paso) {
    const int n = m_modelo->rowCount();
    if (n == 0) return;
    const QModelIndex actual = m_grilla->currentIndex();
    // before any row was chosen the list stands on its first row
    const int desde = actual.isValid() ? actual.row() : 0;
    // Stops at both ends instead of wrapping: with 5 rows, a step down from row 4 gives 5 and is
    // held at 4.
    const int fila = std::clamp(desde + paso, 0, n - 1);
    // In MultiSelection mode earlier rows would stay selected, so they are cleared before the new
    // one is added.
    m_grilla->selectionModel()->clearSelection();
    const QModelIndex destino = m_modelo->index(fila, actual.isValid() ? actual.column() : 0);
    m_grilla->selectionModel()->setCurrentIndex(destino,
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_grilla->scrollTo(destino);
}

bool Revisar::eventFilter(QObject* o, QEvent* e) {
    if (o == m_grilla && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_R ||
            k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            // The event ends here, so the grid does not also handle the key, for instance by
            // searching for text that starts with R.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Revisar::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        elegir(1);
        break;
    case Qt::Key_R:
        elegir(2);
        break;
    case Qt::Key_Escape:
        // Handled here rather than left to QDialog, so Escape closes by hiding like the other
        // exits.
        hide();
        break;
    default:
        QDialog::keyPressEvent(e);
    }
}

void Revisar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Gradiente fondo;
    fondo.setGrado(64);
    fondo.setProfundidad(200);
    fondo.setModo(1);
    fondo.PintarGradiente(this);
    Gradiente panel;
    panel.setGrado(48);
    panel.setProfundidad(10);
    panel.setModo(1);
    panel.PintarGradiente(m_panel);
    // the arrows' frames blend into the form around them
    for (QWidget* fr : {static_cast<QWidget*>(m_frArr), static_cast<QWidget*>(m_frAba)})
        ColorVB::setBackColor(fr, ColorVB::backColor(this));
    // Without the focus on the grid, neither its row navigation nor the key filter would receive
    // anything.
    m_grilla->setFocus();
}

int32_t Revisar::Seleccion(int16_t& m, QWidget* amo) {
    // The caller's action is reset first, so every early return leaves it at 0.
    m = 0;
    // Declared before the dialog and therefore destroyed after it, since the model is given this
    // database for its query.
    dao::Database db;
    if (!AbrirBaseDatos(db)) return 0;
    Revisar f(amo);
    try {
        f.ConstruirLista(db);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return 0;
    }
    f.exec();
    m = f.Accion();
    return f.Resultado();
}
