/*
 * Runs the name search as a nested event loop: Accion shows the popup, disables the owner and
 * waits until the popup's hiding emits Oculto. Each edit of the name box goes through Escribir,
 * which refills the list, counts the matches and lets m_escritura decide the code label and the
 * completion. A row picked in the grid writes code and name together through FilaElegida.
 * Accepting and cancelling both end in Cerrar, after which Accion reads the result out of the
 * widgets and deletes the popup. m_guarda keeps texts written by code from starting another
 * search.
 */
#include "masterdata/forms/mnuref.h"

#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/clienteteclado.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/querymodel.h"
#include "ui/toolkit/rowquery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

using trebuc::Variant;

namespace {
QPointer<MnuRef> s_abierta;

// The design, in pixels.
constexpr QRect kCodigo(8, 8, 70, 24);
constexpr QRect kNombre(82, 8, 330, 24);
constexpr int kBotones = 40;

// While the popup is open, the keys that still arrive at its owner's window (typed before the
// popup took the keyboard) are the rest of the name being typed: they go on into the popup,
// in the order they came.
class TeclasDelAmo : public QObject {
public:
    TeclasDelAmo(QWidget* amo, MnuRef* popup) : m_ventana(amo ? amo->window() : nullptr), m_popup(popup) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sits on the application and sees the events of all windows. The copy sent
        // below is addressed to a widget of the popup, so its window differs from m_ventana and it
        // passes through here without looping.
        if (!w || !m_ventana || !m_popup || !m_popup->isVisible() || w->window() != m_ventana) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copia(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                        k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count());
        QWidget* destino = m_popup->focusWidget() ? m_popup->focusWidget() : m_popup->txEnt;
        QCoreApplication::sendEvent(destino, &copia);
        // The owner's widget must not get the key as well, or the character would land in both
        // boxes.
        return true;
    }

private:
    QPointer<QWidget> m_ventana;
    QPointer<MnuRef> m_popup;
};

} // namespace

MnuRef::MnuRef() : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QStringLiteral("MnuRef"));
    setWindowTitle(QStringLiteral("TXT0000"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    lbEnt = new QLabel(this);
    lbEnt->setObjectName(QStringLiteral("lbEnt"));
    lbEnt->setGeometry(kCodigo);
    lbEnt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbEnt->setAlignment(Qt::AlignCenter);

    txEnt = new QLineEdit(this);
    txEnt->setObjectName(QStringLiteral("txEnt"));
    txEnt->setGeometry(kNombre);
    txEnt->installEventFilter(this);

    m_lista = new QueryModel(this);
    // a table of tens of thousands of names shows its first screen before the rest is read
    m_lista->setFirstRows(kPrimerasFilas);
    m_lista->setColumns({{QString(), QStringLiteral("000000"), 0, 0}, {QString(), QString(), 0, 1}});
    grd = new QTableView(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setModel(m_lista);
    grd->horizontalHeader()->hide();
    grd->verticalHeader()->hide();
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->verticalHeader()->setDefaultSectionSize(20);
    grd->installEventFilter(this);
    grd->hide();
    // With the focus in the grid, keeps the row highlighted and the current cell in the name
    // column. Moving the cell runs this slot a second time, now with column 1, where it stops.
    connect(grd->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual) {
                if (!grd->hasFocus() || !actual.isValid()) return;
                Resaltar(actual.row());
                if (actual.column() != 1)
                    grd->selectionModel()->setCurrentIndex(m_lista->index(actual.row(), 1),
                                                           QItemSelectionModel::NoUpdate);
            });
    connect(grd, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) FilaElegida(i.row(), true);
    });

    lbErr = new QLabel(QStringLiteral("TXT0001"), this);
    lbErr->setObjectName(QStringLiteral("lbErr"));
    lbErr->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lbErr->hide();

    Acepto = new QToolButton(this);
    Acepto->setObjectName(QStringLiteral("Acepto"));
    Acepto->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Cancelo = new QToolButton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QToolButton* b : {Acepto, Cancelo}) {
        b->setIconSize(QSize(24, 24));
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(Acepto, &QToolButton::clicked, this, &MnuRef::IntentarAceptar);
    connect(Cancelo, &QToolButton::clicked, this, &MnuRef::Cancelar);

    m_tim = new Temporizador(nullptr, this);
    m_tim->setIntervalo(kPlazoError);
    connect(m_tim, &Temporizador::tic, this, [this] {
        m_tim->setActivo(false);
        lbErr->hide();
    });

    Literal::AplicarTextos(this);
    resize(kTamano);
    AbrirBaseDatos(m_db);
    // Connected last, since Escribir needs the open database and the controls made above.
    connect(txEnt, &QLineEdit::textChanged, this, &MnuRef::Escribir);
}

MnuRef::~MnuRef() {
    m_db.Close();
}

MnuRef* MnuRef::Abierta() {
    return s_abierta.data();
}

// Other windows' events run during the wait, so the owner or the popup may be gone afterwards;
// both are held in guarded pointers and tested again.
bool MnuRef::Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) {
    if (s_abierta) {
        // one popup at a time: a second call (a timer of another window) leaves it alone
        Cod = 0;
        Nom.clear();
        return false;
    }
    QPointer<MnuRef> f(new MnuRef());
    s_abierta = f;
    f->m_amo = amo;
    const bool teclado = kyB::Cargado();
    const QScreen* pantalla = amo && amo->screen() ? amo->screen() : QGuiApplication::primaryScreen();
    const QRect area = pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
    const int altoTeclado = qRound(kyB::Alto() / Utilidades::TwipsPixelY());
    const QRect sitio = ReglasMnuRef::Colocacion(area, f->size(), teclado, altoTeclado);
    // Must come before show: changing the flags of a visible window hides it, and hiding ends the
    // wait.
    if (teclado) f->setWindowFlag(Qt::FramelessWindowHint, true);
    f->move(sitio.topLeft());

    f->m_ref = ref;
    f->m_aceptada = false;
    f->m_libre = ReglasMnuRef::EntradaLibre(ref);
    f->setWindowTitle(ReglasMnuRef::Titulo(ref, teclado));
    f->m_escritura.Reiniciar();
    f->m_guarda = false;
    // The kind and the fresh m_escritura must be in place by now: setting a text already runs
    // Escribir, which fills the list. An empty name changes nothing in the box and sends no
    // signal, so the list is filled directly.
    if (!Nom.isEmpty())
        f->txEnt->setText(Nom);
    else
        f->Refrescar();
    if (teclado) f->resize(f->width(), sitio.height());
    f->txEnt->setCursorPosition(int(Nom.size()));

    QPointer<QWidget> elAmo(amo);
    ClienteTeclado* cliente = dynamic_cast<ClienteTeclado*>(amo);
    if (amo) amo->setEnabled(false);
    if (cliente) cliente->sethWndCpo(f->txEnt);

    QEventLoop espera;
    connect(f.data(), &MnuRef::Oculto, &espera, &QEventLoop::quit);
    f->show();
    f->activateWindow();
    f->txEnt->setFocus();
    TeclasDelAmo reenvio(amo, f);
    qApp->installEventFilter(&reenvio);
    // If the popup was already hidden while being shown, Oculto has passed and the loop would
    // never end.
    if (f->isVisible()) espera.exec();

    // cliente points into the owner, so it may be used only while elAmo still holds.
    if (elAmo && cliente) cliente->sethWndCpo(nullptr);
    bool aceptada = false;
    Cod = 0;
    QString nombre;
    if (f) {
        aceptada = f->m_aceptada;
        if (aceptada) {
            // The base is ten, so leading zeros do no harm: 000042 gives 42. An empty label is
            // accepted only for kinds with free entry and gives 0.
            Cod = f->lbEnt->text().isEmpty() ? 0 : f->lbEnt->text().toInt();
            nombre = f->txEnt->text();
        }
        delete f.data();
    }
    Nom = nombre;
    return aceptada;
}

void MnuRef::Resaltar(int fila) {
    // the row highlighted without moving the current cell
    grd->selectionModel()->select(m_lista->index(fila, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MnuRef::Refrescar() {
    trebuc::VariantList params;
    QString tabla, codigo, nombre;
    ReglasMnuRef::Tabla(m_ref, tabla, codigo, nombre);
    const QString sql = ReglasMnuRef::ConsultaLista(m_ref, txEnt->text(), params);
    try {
        if (sql.isEmpty())
            m_lista->clear();
        else
            m_lista->setQuery(RowQuery{m_db, sql, params, nombre, QStringLiteral("Codigo")});
    } catch (const std::exception&) {
        // the popup shows no message of its own: an empty list
        m_lista->clear();
    }
    grd->setVisible(m_lista->rowCount() > 1);
    grd->setColumnWidth(0, lbEnt->width());
    grd->setColumnWidth(1, txEnt->width() - 18);
}

void MnuRef::Escribir() {
    if (m_guarda) return;
    // Completing the name below changes the box again; the guard makes that nested signal return
    // at once.
    m_guarda = true;
    Refrescar();
    int32_t codigo = 0;
    QString nombre;
    int filas = 0;
    try {
        filas = ReglasMnuRef::FilasHastaDos(m_db, m_ref, txEnt->text(), codigo, nombre);
    } catch (const std::exception&) {
        filas = 0;
    }
    const ReglasMnuRef::Respuesta r = m_escritura.Cambio(txEnt->text(), filas, codigo, nombre);
    lbEnt->setText(r.etiqueta);
    if (r.completar) {
        txEnt->setText(r.texto);
        // setText drops the selection, so the completed tail is selected after it; the next key
        // typed then replaces the tail.
        txEnt->setSelection(r.selInicio, r.selLargo);
    }
    m_guarda = false;
    if (txEnt->isVisible()) txEnt->setFocus();
}

void MnuRef::FilaElegida(int fila, bool filtrar) {
    if (filtrar) {
        // as if the name had been typed: the list narrows to it
        txEnt->setText(m_lista->text(fila, 1));
        // Setting the name ran Escribir, which may have replaced the rows, so the number passed in
        // no longer holds. Without a current cell the first row is taken; if the list is empty the
        // test below returns and leaves the boxes as they are.
        const QModelIndex actual = grd->currentIndex();
        fila = actual.isValid() ? actual.row() : 0;
    }
    if (fila < 0 || fila >= m_lista->rowCount()) return;
    // A search here would overwrite the chosen code with the answer for the name alone, which two
    // rows may share.
    m_guarda = true;
    lbEnt->setText(m_lista->text(fila, 0));
    txEnt->setText(m_lista->text(fila, 1));
    m_guarda = false;
    txEnt->setFocus();
    txEnt->selectAll();
}

void MnuRef::IntentarAceptar() {
    if (lbEnt->text().isEmpty() && !m_libre) {
        lbErr->show();
        // Switching off and on restarts the time: a second refusal 1500 after the first stays
        // shown until 3500.
        m_tim->setActivo(false);
        m_tim->setActivo(true);
        return;
    }
    m_aceptada = true;
    Cerrar();
}

void MnuRef::Cancelar() {
    m_aceptada = false;
    Cerrar();
}

void MnuRef::Cerrar() {
    if (m_amo) {
        // The owner is enabled and activated first, since a disabled window cannot take the focus
        // and hiding the active popup could hand the activation to another window. Hiding comes
        // last because it ends the wait in Accion.
        m_amo->setEnabled(true);
        m_amo->activateWindow();
        m_amo->setFocus();
    }
    hide();
}

bool MnuRef::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && focusWidget() == txEnt && !txEnt->text().isEmpty()) {
        // the caret put after the text that came in: what was completed beyond it is selected
        const int desde = txEnt->hasSelectedText() ? txEnt->selectionStart() : txEnt->cursorPosition();
        txEnt->setSelection(desde, int(txEnt->text().size()) - desde);
    }
    return QWidget::event(e);
}

bool MnuRef::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txEnt) {
        if (e->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Down:
                if (!grd->isVisible()) break;
                // The focus moves before the cell, because the currentChanged slot ignores changes
                // while the grid lacks it. Resaltar is still called, as no signal comes when that
                // cell was already current.
                grd->setFocus();
                grd->setCurrentIndex(m_lista->index(0, 1));
                Resaltar(0);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                IntentarAceptar();
                return true;
            case Qt::Key_Escape:
                Cancelar();
                return true;
            default:
                break;
            }
        } else if (e->type() == QEvent::FocusIn) {
            grd->clearSelection();
        }
    } else if (watched == grd) {
        if (e->type() == QEvent::KeyPress) {
            const QModelIndex actual = grd->currentIndex();
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up:
                if (actual.isValid() && actual.row() > 0) break;
                txEnt->setFocus();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // The pick leaves the list as it is and puts the focus in the name box, where a
                // second Enter accepts.
                if (actual.isValid()) FilaElegida(actual.row(), false);
                return true;
            default:
                break;
            }
        } else if (e->type() == QEvent::FocusIn) {
            const QModelIndex actual = grd->currentIndex();
            if (actual.isValid()) Resaltar(actual.row());
        }
    }
    return QWidget::eventFilter(watched, e);
}

void MnuRef::closeEvent(QCloseEvent* e) {
    // the window's close box cancels
    e->ignore();
    Cancelar();
}

void MnuRef::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    Q_EMIT Oculto();
}

void MnuRef::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // At a height of 300 the buttons start at 256, the error line runs from 232 to 251 and the
    // grid from 37 to 227, so nothing overlaps.
    const int abajo = height() - kBotones - 4;
    grd->setGeometry(kCodigo.left(), kNombre.bottom() + 6, kCodigo.width() + kNombre.width(),
                     abajo - kNombre.bottom() - 34);
    lbErr->setGeometry(kCodigo.left(), abajo - 24, kCodigo.width() + kNombre.width(), 20);
    Cancelo->setGeometry(width() - 8 - kBotones, abajo, kBotones, kBotones);
    Acepto->setGeometry(width() - 16 - 2 * kBotones, abajo, kBotones, kBotones);
}
