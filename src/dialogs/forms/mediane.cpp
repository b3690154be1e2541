/*
 * Edits a table of shares, each row with a code, a name, a percentage and a weight, in a grid over
 * a working Reparto, and writes it back to the caller's table only on accept. EditarTodo loads the
 * Reparto, shows the dialog, disables the owner's window and runs an event loop until Cerrado. A
 * typed cell goes from the grid's editor through ModeloReparto::setData to Mediane::escribir,
 * which has Reparto take or refuse it and tells the model what changed. A refusal is noted in
 * RejillaReparto, so that accept and Enter stop there. The open dialog and the limits it starts
 * from are kept in file-wide variables.
 */
#include "dialogs/forms/mediane.h"

#include "compat/trebuc/vbformat.h"
#include "operation/selectorreferencia.h"
#include "operation/tablamedias.h"
#include "startup/formatos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/caramensaje.h"
#include "ui/toolkit/disenotwips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <memory>

using trebuc::Variant;

namespace {

// The design, in pixels.
constexpr int kAncho = 432, kAlto = 318;
// Indexed by column up to TablaMedias::kColumnas in the constructor, so a new column needs its
// width here too.
constexpr double kAnchos[] = {900, 2800, 700, 900, 250}; // twips

struct Limites {
    Variant falta, porcentaje;
    int32_t total = 0;
};
// Survives the call: EditarTodo called directly works with the limits last given to Techos.
Limites g_limites;
// Not an owner: EditarTodo holds the dialog, sets this pointer and clears it before the dialog is
// destroyed.
Mediane* g_abierto = nullptr;

// Numbers get 15 significant digits, which drops binary noise (0.1 + 0.2 reads 0.3), and the local
// separator; empty and null give a blank text.
QString textoCelda(const Variant& v) {
    if (v.isEmpty() || v.isNull()) return QString();
    if (v.type() == Variant::Type::String) return v.toString();
    return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), trebuc::Vb::separadorDecimal());
}

} // namespace

// The grid's view of Reparto: its rows, then the line on which a new row is typed.
class ModeloReparto : public QAbstractTableModel {
public:
    ModeloReparto(Mediane* form, Reparto& datos) : QAbstractTableModel(form), m_form(form), m_datos(datos) {}

    int rowCount(const QModelIndex& p = {}) const override {
        // One more than the data: with 3 rows stored the view has 4, and row 3 is the line for
        // typing, with nothing behind it in Reparto.
        return p.isValid() ? 0 : m_datos.FilasReparto() + 1;
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : TablaMedias::kColumnas;
    }

    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        const auto fila = static_cast<int16_t>(i.row());
        const auto col = static_cast<int16_t>(i.column());
        // Answered before the check for the new-row line, so that line is aligned like the others.
        if (role == Qt::TextAlignmentRole) {
            if (col == Reparto::Nombre) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
            if (col == Reparto::Marca) return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        if (fila >= m_datos.FilasReparto())
            return role == Qt::DisplayRole || role == Qt::EditRole ? QString() : QVariant();
        const Variant v = m_datos.Celda(fila, col);
        // The editor gets the unmasked value: a share of 33.333 shows as 33.3 in the grid but
        // opens with all its decimals, so editing does not start from a rounded figure.
        if (role == Qt::EditRole) return col == Reparto::Marca ? QString() : textoCelda(v);
        if (role != Qt::DisplayRole) return {};
        switch (col) {
        case Reparto::Codigo:
            // A code 42 shows as 000042; a blank one stays blank instead of turning into zeros.
            return EsNumerico(v) && !v.isEmpty() && !textoCelda(v).isEmpty()
                       ? trebuc::Vb::Format(v, QStringLiteral("000000"))
                       : textoCelda(v);
        case Reparto::Porcentaje:
            return EsNumerico(v) && !textoCelda(v).isEmpty() ? trebuc::Vb::Format(v, QStringLiteral("##0.0"))
                                                             : textoCelda(v);
        case Reparto::Peso:
            return EsNumerico(v) && !textoCelda(v).isEmpty() ? trebuc::Vb::Format(v, MascaraPeso())
                                                             : textoCelda(v);
        case Reparto::Marca:
            // The format's sections are positive, negative and zero: -1 takes the second and
            // prints an asterisk, 0 the third and prints a space.
            return trebuc::Vb::Format(Variant(int16_t(m_datos.Escrita(fila) ? -1 : 0)),
                                      QStringLiteral("\\*;\\*; "));
        default:
            return textoCelda(v);
        }
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Vertical) return s == m_datos.FilasReparto() ? QStringLiteral("*") : QString();
        switch (s) {
        case 0:
            return Literal::ObtenerTexto(176);
        case 1:
            return Literal::ObtenerTexto(177);
        case 2:
            return QStringLiteral("%");
        case 3:
            return Literal::ObtenerTexto(178);
        default:
            return QStringLiteral("T");
        }
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const auto fila = static_cast<int16_t>(i.row());
        const int col = i.column();
        // Names and marks are not typed, and a row that Reparto reports as Escrita is locked
        // whole.
        if (col != Reparto::Nombre && col != Reparto::Marca && !m_datos.Escrita(fila))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole) return false;
        // No dataChanged here: escribir emits it through Cambiada once Reparto has taken the
        // value.
        return m_form->escribir(static_cast<int16_t>(i.row()), static_cast<int16_t>(i.column()),
                                v.toString());
    }

    // A row appended before the new-row line; false past the limit.
    bool Agregar() {
        const int n = m_datos.FilasReparto();
        if (n >= Reparto::kMaximoFilas) return false;
        // The insertion is announced below the new-row line, not at it. With 2 rows stored, the
        // line being typed on is row 2 and the announced one row 3: row 2 becomes a stored row
        // under the same index, so the editor open on it stays in place.
        beginInsertRows({}, n + 1, n + 1);
        m_datos.AgregarFila();
        endInsertRows();
        return true;
    }
    int16_t Anadir() {
        const int n = m_datos.FilasReparto();
        beginInsertRows({}, n + 1, n + 1);
        const int16_t r = m_datos.AnadirFila();
        endInsertRows();
        return r;
    }
    void Quitar(int16_t fila) {
        // Reaches RejillaReparto::rowsAboutToBeRemoved, which is how Confirmar learns that the row
        // went while it was committing.
        beginRemoveRows({}, fila, fila);
        m_datos.BorrarFila(fila);
        endRemoveRows();
    }
    void Cambiada(int16_t fila) {
        // The whole row is repainted, since an edit in one cell may change others, and the row
        // headers too, since the asterisk moves down when a row is added.
        Q_EMIT dataChanged(index(fila, 0), index(fila, TablaMedias::kColumnas - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, m_datos.FilasReparto());
    }
    void Recargar() {
        // The data has already been replaced when this runs. The reset also drops the current
        // cell, so the caller has to set it again.
        beginResetModel();
        endResetModel();
    }

private:
    Mediane* m_form;
    Reparto& m_datos;
};

// The grid, with its pending edit committed on demand (accept, Enter).
class RejillaReparto : public QTableView {
public:
    using QTableView::QTableView;
    // False when an edit under way was refused.
    bool Confirmar() {
        // With no edit open there is nothing to refuse, and the caller may go on.
        if (state() != QAbstractItemView::EditingState) return true;
        const QModelIndex i = currentIndex();
        QWidget* editor = indexWidget(i);
        if (!editor) return true;
        // Both flags are cleared first because commitData runs setData, and with it escribir,
        // before it returns; what they hold afterwards belongs to this commit alone.
        m_rechazada = false;
        m_quitada = false;
        m_confirmando = true;
        commitData(editor);
        m_confirmando = false;
        // a refused new row took its editor with it
        if (!m_quitada) closeEditor(editor, QAbstractItemDelegate::NoHint);
        return !m_rechazada;
    }
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    void Rechazada() {
        // Refusals outside Confirmar are not kept: no caller is waiting for the answer.
        if (m_confirmando) m_rechazada = true;
    }

protected:
    void rowsAboutToBeRemoved(const QModelIndex& padre, int desde, int hasta) override {
        // Set before the base class acts on the removal and releases the editors of the rows that
        // go.
        m_quitada = true;
        QTableView::rowsAboutToBeRemoved(padre, desde, hasta);
    }

private:
    bool m_confirmando = false;
    bool m_rechazada = false;
    bool m_quitada = false;
};

// ---- the dialog ------------------------------------------------------------------------------------

void Mediane::Techos(const Variant& fal, const Variant& c, int32_t tot) {
    g_limites = {fal, c, tot};
}

Mediane* Mediane::Abierto() {
    return g_abierto;
}

bool Mediane::EditarMedias(QWidget* amo, TablaMedias& tabla, int16_t& ix, int32_t falta, const Variant& pc,
                           int32_t neto) {
    // Has to come first: EditarTodo takes its limits from what Techos stored.
    Techos(Variant(falta), pc, neto);
    return EditarTodo(amo, tabla, ix);
}

// Runs the whole edition and returns true only when it was accepted; otherwise Arr and ix stay as
// they were. The window of amo must live until the return, because it is enabled and activated
// again after the wait.
bool Mediane::EditarTodo(QWidget* amo, TablaMedias& Arr, int16_t& ix) {
    // asked again from a timer while it is open: that edition goes on
    if (g_abierto) return false;
    auto f = std::make_unique<Mediane>();
    g_abierto = f.get();
    // Limits and partner table are in place before cargar fills the grid and shows the weights.
    f->m_reparto.Techos(g_limites.falta, g_limites.porcentaje, g_limites.total);
    dao::Database db;
    try {
        db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
    } catch (const trebuc::VbError&) {
        // every lookup then tells the engine's error
    }
    f->m_reparto.AbrirSocios(db, General().Medianeria);
    f->cargar(Arr, ix);

    QWidget* dueno = amo ? amo->window() : nullptr;
    f->m_amo = dueno;
    if (dueno) {
        f->move(dueno->geometry().center() - f->rect().center());
    } else {
        CentrarEnPantalla(f.get());
    }
    // The dialog has no parent and is not modal by itself: disabling the owner's window is what
    // blocks it during the wait.
    if (dueno) dueno->setEnabled(false);
    f->show();
    f->activateWindow();
    f->Rejilla->setFocus();
    // If the dialog was closed while being shown, Cerrado has already been emitted and a loop
    // started now would not end.
    if (f->isVisible()) {
        QEventLoop bucle;
        connect(f.get(), &Mediane::Cerrado, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    // cerrarReparto enables the owner only while it is visible; this covers the other case.
    if (dueno) dueno->setEnabled(true);

    const bool aceptado = f->m_aceptado;
    if (aceptado) {
        f->m_reparto.Volcar(Arr);
        // Read while the grid still exists, since the chosen row comes from its current cell.
        ix = f->m_reparto.FilaElegida(f->filaActual());
    }
    f->m_reparto.CerrarSocios();
    g_abierto = nullptr;
    f.reset();
    if (dueno) dueno->activateWindow();
    return aceptado;
}

Mediane::Mediane(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Mediane"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setFixedSize(kAncho, kAlto);

    lbTot = new QLabel(QStringLiteral("TXT0001"), this);
    lbTot->setObjectName(QStringLiteral("lbTot"));
    lbTot->setGeometry(8, 8, 80, 22);
    PesoTot = new QLabel(this);
    PesoTot->setObjectName(QStringLiteral("PesoTot"));
    PesoTot->setGeometry(88, 8, 100, 22);
    PesoTot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PesoTot->setFrameShape(QFrame::Panel);
    PesoTot->setFrameShadow(QFrame::Sunken);
    lbPend = new QLabel(QStringLiteral("TXT0002"), this);
    lbPend->setObjectName(QStringLiteral("lbPend"));
    lbPend->setGeometry(220, 8, 90, 22);
    PesoPend = new QLabel(this);
    PesoPend->setObjectName(QStringLiteral("PesoPend"));
    PesoPend->setGeometry(312, 8, 100, 22);
    PesoPend->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PesoPend->setFrameShape(QFrame::Panel);
    PesoPend->setFrameShadow(QFrame::Sunken);

    m_modelo = new ModeloReparto(this, m_reparto);
    m_rejilla = new RejillaReparto(this);
    Rejilla = m_rejilla;
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setGeometry(8, 38, kAncho - 16, 226);
    Rejilla->setModel(m_modelo);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectItems);
    Rejilla->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab leaves the grid for the next control instead of going from cell to cell.
    Rejilla->setTabKeyNavigation(false);
    Rejilla->verticalHeader()->setFixedWidth(18);
    Rejilla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Rejilla->verticalHeader()->setDefaultSectionSize(22);
    Rejilla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Rejilla->horizontalHeader()->setSectionsMovable(false);
    for (int c = 0; c < TablaMedias::kColumnas; ++c)
        Rejilla->setColumnWidth(c, twips::px(kAnchos[c]));

    auto boton = [this](const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(ayuda);
        // Push buttons in a QDialog are auto-default: without this, one that has the focus would
        // take Enter away from Acepto.
        b->setAutoDefault(false);
        return b;
    };
    CmdCan = boton("CmdCan", QStyle::SP_DialogCancelButton, QStringLiteral("Esc"));
    Acepto = boton("Acepto", QStyle::SP_DialogOkButton, QStringLiteral("F4"));
    CmdBusca = boton("CmdBusca", QStyle::SP_FileDialogContentsView, QStringLiteral("F6"));
    CmdDel = boton("CmdDel", QStyle::SP_TrashIcon, QStringLiteral("F8"));
    // Cancel at the right, Accept to its left; Search and Delete from the left edge
    constexpr int kBoton = 64, kAltoBoton = 34, kY = kAlto - kAltoBoton - 8;
    // In numbers: Cancel starts at 432 - 8 - 64 = 360 and Accept at 432 - 12 - 128 = 292, so
    // Accept ends at 356 with 4 pixels between them.
    CmdCan->setGeometry(kAncho - 8 - kBoton, kY, kBoton, kAltoBoton);
    Acepto->setGeometry(kAncho - 12 - 2 * kBoton, kY, kBoton, kAltoBoton);
    CmdBusca->setGeometry(8, kY, kBoton, kAltoBoton);
    CmdDel->setGeometry(12 + kBoton, kY, kBoton, kAltoBoton);
    Acepto->setDefault(true);

    connect(Acepto, &QPushButton::clicked, this, &Mediane::Aceptar);
    connect(CmdCan, &QPushButton::clicked, this, &Mediane::Cancelar);
    connect(CmdBusca, &QPushButton::clicked, this, &Mediane::Buscar);
    connect(CmdDel, &QPushButton::clicked, this, &Mediane::Borrar);
    connect(Rejilla->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // Moves made by irA are left alone; without the flag its own change of cell would
                // be corrected again from here.
                if (m_moviendo || !actual.isValid()) return;
                const int16_t desde =
                    anterior.isValid() ? static_cast<int16_t>(anterior.column()) : m_columnaAnterior;
                // The column the cursor came from takes part in the choice, so that Reparto can
                // send it on to another cell than the one entered.
                const int16_t col = Reparto::ColumnaAlEntrar(static_cast<int16_t>(actual.column()), desde);
                m_columnaAnterior = col;
                if (col != actual.column()) irA(static_cast<int16_t>(actual.row()), col);
                mostrarPendiente(static_cast<int16_t>(actual.row()));
            });

    Literal::AplicarTextos(this);
    // the form sees the keys before its controls, the grid's editors included
    qApp->installEventFilter(this);
}

Mediane::~Mediane() {
    // Taken off while the dialog is still whole, as the application goes on sending events while
    // the children are destroyed.
    qApp->removeEventFilter(this);
}

QWidget* Mediane::hWndCpo() const {
    return Rejilla;
}

void Mediane::cargar(const TablaMedias& Arr, int16_t ix) {
    // The order matters: the rows first, then the model's reset, then the current cell that the
    // reset dropped. The pending weight is shown explicitly because irA keeps the cell-change
    // handler quiet.
    m_reparto.Cargar(Arr);
    m_modelo->Recargar();
    irA(m_reparto.FilaInicial(ix), m_reparto.ColumnaInicial(ix));
    PesoTot->setText(FormatoPeso(Variant(m_reparto.PesoTotal())));
    mostrarPendiente(filaActual());
}

// Gives 0 when no cell is current, and may give the new-row line, whose index equals FilasReparto;
// callers that need a stored row have to check for it.
int16_t Mediane::filaActual() const {
    const QModelIndex i = Rejilla->currentIndex();
    return static_cast<int16_t>(i.isValid() ? i.row() : 0);
}

int16_t Mediane::columnaActual() const {
    const QModelIndex i = Rejilla->currentIndex();
    return static_cast<int16_t>(i.isValid() ? i.column() : 0);
}

// Moves the cursor exactly where asked, without the correction by ColumnaAlEntrar, and records the
// column as the handler would have done.
void Mediane::irA(int16_t fila, int16_t col) {
    m_moviendo = true;
    Rejilla->setCurrentIndex(m_modelo->index(fila, col));
    m_moviendo = false;
    m_columnaAnterior = col;
}

void Mediane::mostrarPendiente(int16_t fila) {
    PesoPend->setText(FormatoPeso(Variant(m_reparto.Pendiente(fila))));
}

void Mediane::mostrarError(const QString& texto) {
    // Marked before the message is shown, so that a commit under way ends as refused and neither
    // Aceptar nor Enter goes on.
    m_rejilla->Rechazada();
    MensajeModal(texto, Variant(BotonesMensaje::Stop + BotonesMensaje::Aceptar), Variant(windowTitle()));
}

bool Mediane::escribir(int16_t fila, int16_t col, const QString& texto) {
    // Worked out before Agregar, which raises the row count and would make the new row look like
    // an old one.
    const bool nueva = fila >= m_reparto.FilasReparto();
    // a ninth row is not taken
    if (nueva && !m_modelo->Agregar()) {
        m_rejilla->Rechazada();
        return false;
    }
    QString error;
    // On the new-row line the row already exists by now, so Editar finds it like any other; a
    // refusal takes it away again before the message appears. An empty error means a refusal
    // without a message.
    if (!m_reparto.Editar(fila, col, texto, error)) {
        if (nueva) m_modelo->Quitar(fila);
        if (!error.isEmpty())
            mostrarError(error);
        else
            m_rejilla->Rechazada();
        return false;
    }
    m_modelo->Cambiada(fila);
    mostrarPendiente(fila);
    // after a code its share: once the editor has closed
    if (col == Reparto::Codigo) {
        // Queued, so the view finishes closing the editor first. The move is made only if the
        // cursor is still on that code: after Enter, eventFilter has already gone to the
        // percentage and this does nothing.
        QPointer<Mediane> yo(this);
        QMetaObject::invokeMethod(
            this,
            [yo, fila] {
                if (yo && yo->filaActual() == fila && yo->columnaActual() == Reparto::Codigo)
                    yo->irA(fila, Reparto::Porcentaje);
            },
            Qt::QueuedConnection);
    }
    return true;
}

void Mediane::Aceptar() {
    // A cell still being typed is committed first, or its text would be missing from the shares
    // that CompletarReparto checks. A refusal in either step leaves the dialog open.
    if (!m_rejilla->Confirmar()) return;
    QString error;
    if (!m_reparto.CompletarReparto(error)) {
        if (!error.isEmpty()) mostrarError(error);
        return;
    }
    m_aceptado = true;
    cerrarReparto();
}

void Mediane::Cancelar() {
    // A cell still being typed is not committed, and EditarTodo skips Volcar.
    m_aceptado = false;
    cerrarReparto();
}

void Mediane::cerrarReparto() {
    // Enabled before hiding: with its owner still disabled, the system could hand the activation
    // to some other window.
    if (m_amo && m_amo->isVisible()) m_amo->setEnabled(true);
    hide();
    // Ends the loop in EditarTodo, which also destroys the dialog; nothing is deleted here.
    Q_EMIT Cerrado();
}

void Mediane::Borrar() {
    const int16_t fila = filaActual();
    if (!m_reparto.SePuedeBorrar(fila)) return;
    // The open editor is closed with its text discarded, so it is not committed to a row that is
    // about to go.
    if (m_rejilla->Editando())
        if (QWidget* e = Rejilla->indexWidget(Rejilla->currentIndex()))
            Q_EMIT Rejilla->itemDelegate()->closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    const int16_t col = columnaActual();
    m_modelo->Quitar(fila);
    // After the last stored row goes, the cursor moves up instead of landing on the new-row line:
    // deleting row 2 of 0 to 2 leads to row 1. Deleting the only row leaves it on the new-row
    // line, row 0.
    if (fila == m_reparto.FilasReparto() && fila > 0)
        irA(static_cast<int16_t>(fila - 1), col);
    else
        irA(fila, col);
    mostrarPendiente(filaActual());
}

void Mediane::Buscar() {
    SelectorReferencia* selector = SelectorReferencias();
    int32_t codigo = 0;
    QString nombre;
    const int16_t tipo = General().Medianeria;
    // The same setting chose the table opened by AbrirSocios; for values other than 1 and 2 the
    // picker is not called.
    if (selector && (tipo == 1 || tipo == 2) && selector->Accion(this, tipo, codigo, nombre)) {
        int16_t fila = filaActual();
        const bool nueva = fila >= m_reparto.FilasReparto();
        // A row is added only after a choice was made, so a cancelled search leaves no blank row
        // behind.
        if (nueva) fila = m_modelo->Anadir();
        if (!m_reparto.Escrita(fila) && m_reparto.EscribirCelda(fila, Reparto::Codigo, Variant(codigo)) &&
            m_reparto.EscribirCelda(fila, Reparto::Nombre, Variant(nombre))) {
            m_modelo->Cambiada(fila);
            if (nueva) irA(fila, columnaActual());
            mostrarPendiente(filaActual());
        }
    }
    // Whatever the outcome, the keyboard goes back to the grid.
    Rejilla->setFocus();
}

bool Mediane::enRejilla(QObject* o) const {
    // The cell editors are descendants of the grid, not the grid itself, so the chain of parents
    // is climbed.
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (w == Rejilla) return true;
    return false;
}

bool Mediane::eventFilter(QObject* watched, QEvent* event) {
    const bool tecla = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    auto* w = qobject_cast<QWidget*>(watched);
    // Installed on the application, the filter sees the events of every window; the picker and the
    // messages keep their own keys because their window is not this one.
    if (!tecla || !w || w->window() != this || !isVisible()) return QDialog::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // Keeps combinations such as Alt+F4 from being taken for the plain key, which here accepts.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QDialog::eventFilter(watched, event);
    const bool rejilla = enRejilla(watched);
    const int key = k->key();
    // Enter is taken over only inside the grid; elsewhere it goes on to the default button.
    const bool propia = key == Qt::Key_Escape || key == Qt::Key_F4 || key == Qt::Key_F6 ||
                        key == Qt::Key_F8 || (rejilla && (key == Qt::Key_Return || key == Qt::Key_Enter));
    if (!propia) return QDialog::eventFilter(watched, event);
    // taken here, before the editors and the default buttons see it
    event->accept();
    // Accepting the override makes Qt deliver the key as a KeyPress instead of firing a shortcut;
    // acting here as well would run the action twice.
    if (event->type() == QEvent::ShortcutOverride) return true;
    switch (key) {
    case Qt::Key_Escape:
        Cancelar();
        break;
    case Qt::Key_F4:
        Aceptar();
        break;
    case Qt::Key_F6:
        Buscar();
        break;
    case Qt::Key_F8:
        Borrar();
        break;
    default: {
        const int16_t fila = filaActual();
        const int16_t col = columnaActual();
        // Asked before Confirmar, which closes the editor and would make the answer false.
        const bool editando = m_rejilla->Editando();
        if (!m_rejilla->Confirmar()) break;
        // rowCount includes the new-row line, so Enter on the last stored weight leads there: with
        // 2 rows stored, row 1 goes to row 2, since 2 < 3. From an untouched new-row line there is
        // nowhere further down.
        if (col == Reparto::Peso && fila + 1 < m_modelo->rowCount())
            irA(static_cast<int16_t>(fila + 1), Reparto::Codigo);
        else if (editando && col == Reparto::Codigo && fila < m_reparto.FilasReparto())
            irA(fila, Reparto::Porcentaje);
        break;
    }
    }
    return true;
}

void Mediane::closeEvent(QCloseEvent* event) {
    // closed from the window's frame: as Cancel
    event->ignore();
    // Hides the window and emits Cerrado; a plain close would leave EditarTodo waiting in its
    // loop.
    Cancelar();
}
