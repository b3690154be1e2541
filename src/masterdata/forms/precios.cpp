/*
 * Edits one customer's prices: a single text box floats over the price cell of the current row of
 * a table that has no editing of its own. Typing goes at once into m_datos and the cell, and
 * leaving a row lets m_datos settle its price, which the cell then shows. Handlers stay quiet
 * while m_suprimir is set, so filling the table or moving the box is not taken for typing. The
 * prices are written once, when the window closes or is destroyed, through WriteQueue; m_guardado
 * marks that this has been done or must not be.
 */
#include "masterdata/forms/precios.h"

#include "compat/trebuc/utilidades.h"
#include "data/svrdat.h"
#include "data/writequeue.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>

namespace {

// The header is as tall as a row and counts as one, so 12 prices show.
constexpr int kFilasVisibles = 13;
constexpr int kArriba = 56; // the grid's top, below the customer's code and name
QPointer<Precios> g_unica;

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const QRect& sitio) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    return l;
}

} // namespace

// Returns at once without waiting for the editing, with false in each case. While a window is open
// a further call changes nothing, even for another customer.
bool Precios::Editar(int32_t Cod, QWidget* amo) {
    if (g_unica) return false;
    auto* p = new Precios(amo);
    if (!p->cargar(Cod)) {
        p->m_guardado = true; // nothing was read, so nothing may be written
        delete p;
        return false;
    }
    g_unica = p;
    p->show();
    p->raise();
    p->activateWindow();
    p->colocarEditor();
    return false;
}

Precios* Precios::Instancia() {
    return g_unica;
}

Precios::Precios(QWidget* amo) : QWidget(amo, Qt::Window), m_servicio(std::make_unique<SvrDat>()) {
    setObjectName(QStringLiteral("Precios"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("TXT0000"));
    Label1 = etiqueta(this, "Label1", QStringLiteral("TXT0001"), QRect(8, 6, 90, 20));
    lbCodCli = etiqueta(this, "lbCodCli", QString(), QRect(100, 6, 80, 20));
    Label2 = etiqueta(this, "Label2", QStringLiteral("TXT0002"), QRect(8, 30, 90, 20));
    lbNomCli = etiqueta(this, "lbNomCli", QString(), QRect(100, 30, 230, 20));

    grd = new QTableWidget(0, 3, this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setHorizontalHeaderLabels(
        {Literal::ObtenerTexto(284), Literal::ObtenerTexto(285), Literal::ObtenerTexto(286)});
    grd->verticalHeader()->hide();
    grd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd->setTextElideMode(Qt::ElideNone);
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd->setSelectionMode(QAbstractItemView::SingleSelection);
    grd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grd->setFrameShape(QFrame::NoFrame);
    const int alto = fontMetrics().height() + 6;
    QHeaderView* cabecera = grd->horizontalHeader();
    cabecera->setFixedHeight(alto);
    cabecera->setSectionResizeMode(QHeaderView::Fixed);
    cabecera->setHighlightSections(false);
    grd->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grd->verticalHeader()->setDefaultSectionSize(alto);
    const int anchos[] = {50, 200, 64};
    const Qt::Alignment alineados[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                       Qt::AlignRight | Qt::AlignVCenter};
    for (int c = 0; c < 3; ++c) {
        grd->setColumnWidth(c, anchos[c]);
        grd->horizontalHeaderItem(c)->setTextAlignment(alineados[c]);
    }
    grd->verticalScrollBar()->setFixedWidth(18);
    // The scroll bar is always on, so its 18 pixels are always taken: 50 + 200 + 64 + 18 = 332.
    const int ancho = anchos[0] + anchos[1] + anchos[2] + 18;
    grd->setGeometry(0, kArriba, ancho, kFilasVisibles * alto);

    // A child of the viewport, so that cell rectangles from visualRect serve as its position
    // without conversion.
    txEd = new QLineEdit(grd->viewport());
    txEd->setObjectName(QStringLiteral("txEd"));
    txEd->setAlignment(Qt::AlignRight);
    txEd->setFrame(false);
    txEd->hide();
    txEd->installEventFilter(this);

    lbEspera = new QLabel(this);
    lbEspera->setObjectName(QStringLiteral("lbEspera"));
    lbEspera->setWordWrap(true);
    lbEspera->setAlignment(Qt::AlignCenter);
    lbEspera->setAutoFillBackground(true);
    lbEspera->hide();

    Literal::AplicarTextos(this);
    m_anchoForma = ancho;
    setFixedWidth(ancho);
    resize(ancho, grd->geometry().bottom() + 1);

    connect(txEd, &QLineEdit::textChanged, this, [this](const QString& t) {
        const int f = FilaActual();
        if (m_suprimir || f < 0) return;
        m_datos.Escribir(f, t);
        grd->item(f, 2)->setText(t);
    });
    connect(grd->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& anterior) {
                if (m_suprimir) return;
                // The row left is settled before the box moves on; anterior has row -1 when there
                // was none, which dejarFila ignores.
                dejarFila(anterior.row());
                colocarEditor();
            });
    connect(grd->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { colocarEditor(); });
}

Precios::~Precios() {
    // an owner that goes takes the window with it without closing it: the prices still count
    guardar();
}

bool Precios::cargar(int32_t Cod) {
    m_suprimir = true;
    if (!m_servicio->Abierta() || !m_datos.Cargar(*m_servicio, Cod)) return false;
    lbCodCli->setText(Utilidades::CerosIzquierda(Cod, 6));
    lbNomCli->setText(m_datos.Nombre());
    const QList<FilaPrecio>& filas = m_datos.Filas();
    grd->setRowCount(static_cast<int>(filas.size()));
    const Qt::Alignment alineados[] = {Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                       Qt::AlignRight | Qt::AlignVCenter};
    // Row r of the table stands for row r of m_datos throughout, so the table must not be sorted.
    for (int r = 0; r < filas.size(); ++r) {
        const FilaPrecio& f = filas.at(r);
        const QString textos[] = {Utilidades::CerosIzquierda(f.producto, 6), f.nombre, f.precio};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setTextAlignment(alineados[c]);
            grd->setItem(r, c, item);
        }
    }
    if (!filas.isEmpty()) grd->setCurrentCell(0, 2);
    m_suprimir = false;
    return true;
}

int Precios::FilaActual() const {
    return grd->rowCount() > 0 ? grd->currentRow() : -1;
}

void Precios::irAFila(int fila) {
    if (fila == FilaActual()) return;
    grd->setCurrentCell(fila, 2);
    grd->scrollToItem(grd->item(fila, 2));
    // Changing the cell already placed the box, but the row may have been out of view then and the
    // box hidden; after scrolling it is placed again.
    colocarEditor();
}

void Precios::dejarFila(int fila) {
    if (fila < 0 || fila >= grd->rowCount()) return;
    m_datos.Dejar(fila);
    grd->item(fila, 2)->setText(m_datos.Filas().at(fila).precio);
}

void Precios::colocarEditor() {
    const int f = FilaActual();
    if (f < 0) {
        txEd->hide();
        return;
    }
    const QRect celda = grd->visualRect(grd->model()->index(f, 2));
    // A row cut off at either edge hides the box: in a viewport 240 high a cell ending at 239
    // shows it, one ending at 240 does not.
    if (celda.top() < 0 || celda.bottom() >= grd->viewport()->height()) {
        txEd->hide();
        return;
    }
    // setText and selectRow both send signals whose handlers would write the price again or come
    // back here. The earlier value is put back, not false, so a caller that had silenced them
    // stays silent.
    const bool antes = std::exchange(m_suprimir, true);
    txEd->setGeometry(celda.x() + 1, celda.y() + 1, celda.width() - 2, celda.height() - 3);
    txEd->setText(grd->item(f, 2)->text());
    txEd->show();
    txEd->setFocus();
    txEd->selectAll();
    grd->selectRow(f);
    m_suprimir = antes;
}

// The window goes without closing (its owner went): the prices are stored now or, while an
// operation holds its transaction, after it, from a copy with a service of its own.
void Precios::guardar() {
    if (std::exchange(m_guardado, true)) return;
    // A write still queued by closeEvent works on this window, which is going, so it is withdrawn
    // before the copy is handed over.
    WriteQueue::instance().Drop(this);
    WriteQueue::instance().Submit(nullptr, [datos = m_datos] {
        // a failure here has no message of its own: the prices stay as they were
        try {
            SvrDat servicio;
            datos.Guardar(servicio);
        } catch (const trebuc::VbError&) {
        }
    });
}

void Precios::guardarAhora() {
    // Set before writing, so a failed write is not tried again by the destructor and the window
    // can still close.
    if (std::exchange(m_guardado, true)) return;
    // a failure here has no message of its own: the prices stay as they were
    try {
        m_datos.Guardar(*m_servicio);
    } catch (const trebuc::VbError&) {
    }
}

void Precios::closeEvent(QCloseEvent* e) {
    if (m_guardado) {
        e->accept();
        return;
    }
    // the window stays until its prices are stored; the grid holds what will be stored
    if (WriteQueue::instance().Waiting(this)) {
        e->ignore();
        return;
    }
    // Tells the write whether it runs inside Submit. There this event accepts the close itself;
    // later, close() comes back here with m_guardado set and passes at the top.
    m_cerrando = true;
    const bool ahora = WriteQueue::instance().Submit(this, [this] {
        guardarAhora();
        // stored later: the window closes now
        if (!m_cerrando) close();
    });
    m_cerrando = false;
    if (ahora) {
        e->accept();
        return;
    }
    e->ignore();
    // The queued write reads m_datos when it runs, so editing is stopped until then.
    grd->setEnabled(false);
    txEd->setEnabled(false);
    lbEspera->setText(WriteQueue::WaitingText());
    lbEspera->setGeometry(grd->geometry());
    lbEspera->show();
    lbEspera->raise();
}

void Precios::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_suprimir || !grd) return;
    // whole rows only, and the window ends where the grid does
    const int alto = grd->horizontalHeader()->height();
    // The header counts as a row: with rows of 20 and a height of 330, 274 / 20 gives 13, the grid
    // gets 260 and the window 316. The resize that follows finds 13 again and ends there.
    const int filas = (height() - grd->y()) / alto;
    if (filas < 1) return;
    grd->resize(grd->width(), filas * alto);
    const int altura = grd->y() + grd->height();
    if (height() != altura || width() != m_anchoForma) resize(m_anchoForma, altura);
    colocarEditor();
}

bool Precios::eventFilter(QObject* watched, QEvent* e) {
    if (watched != txEd || e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* tecla = static_cast<QKeyEvent*>(e);
    if (const std::optional<int> fila =
            PreciosEspeciales::Mover(FilaActual(), grd->rowCount(), tecla->key())) {
        irAFila(*fila);
        return true;
    }
    const QString texto = tecla->text();
    // Control characters such as Backspace, 8, go to the box unfiltered. FiltroNumerico sets k to
    // 0 for a character it refuses, and the key is swallowed.
    if (texto.size() == 1 && texto.at(0).unicode() >= 32) {
        int k = texto.at(0).unicode();
        Utilidades::FiltroNumerico(k, General().SeparadorDecimal);
        if (k == 0) return true;
    }
    return QWidget::eventFilter(watched, e);
}
