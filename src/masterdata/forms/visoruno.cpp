/*
 * Lists stored weighings through one filter of type, code and two optional dates, which also feeds
 * the totals, the deletion of all listed rows and the report. Referente sets type and code and
 * then calls Refrescar, which rebuilds columns, query, window size and totals in that order.
 * Deletions go through WriteQueue, which may hold them until an operation ends, so the queued call
 * must be dropped before the window dies. The columns fix the width, and m_redimensionando keeps
 * the window's own resizes from setting off resizeEvent's work again.
 */
#include "masterdata/forms/visoruno.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "data/writequeue.h"
#include "masterdata/listadomaestro.h"
#include "printing/forms/exporpes.h"
#include "printing/forms/flistados.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/matriculas.h"
#include "startup/procedimientos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colocardialogo.h"
#include "ui/toolkit/querymodel.h"
#include "ui/toolkit/redondo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>

using trebuc::Variant;

namespace {

// The whole screen, not the area free of desktop bars. With no screen at all a fixed size keeps
// the width and height sums in Refrescar from starting at zero.
QRect pantalla(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// With a window 700 high the grid gets 700 - 64 - 52 = 584.
constexpr int kArriba = 64; // top of the grid
constexpr int kAbajo = 52;  // room under the grid for totals and buttons
constexpr int kAltoBoton = 28;

// A row's ID as a number, -1 for a row that has none.
qint64 idDe(const Variant& id) {
    // Callers count on the negative value: anotarSeleccion skips it and idsSeleccionados sorts it
    // last.
    return id.isNumeric() ? id.toLong() : -1;
}

} // namespace

VisorUno::VisorUno(QWidget* dueno) : QWidget(dueno, Qt::Window) {
    setObjectName(QStringLiteral("VisorUno"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The setDate calls below emit dateChanged; the flag keeps those signals from reaching
    // Refrescar before Referente has set the type and code.
    m_cargando = true;
    construir();
    Literal::AplicarTextos(this);
    try {
        // A failed opening is shown and the construction goes on, so the window can exist without
        // its database.
        m_db = dao::DBEngine::Workspaces(0).OpenDatabase(General().BaseDatos);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
    FchDd->setDate(QDate::currentDate());
    FchHt->setDate(QDate::currentDate());
    m_cargando = false;
}

// The queued deletion captures this. A window destroyed along with its parent gets no closeEvent,
// so the drop is needed here as well.
VisorUno::~VisorUno() {
    WriteQueue::instance().Drop(this);
}

void VisorUno::construir() {
    chkDd = new QCheckBox(QStringLiteral("TXT0001"), this);
    chkDd->setObjectName(QStringLiteral("chkDd"));
    chkHt = new QCheckBox(QStringLiteral("TXT0002"), this);
    chkHt->setObjectName(QStringLiteral("chkHt"));
    FchDd = new QDateEdit(this);
    FchHt = new QDateEdit(this);
    for (QDateEdit* f : {FchDd, FchHt}) {
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->setCalendarPopup(true);
        f->hide();
    }
    chkDd->setGeometry(4, 4, 80, 24);
    FchDd->setGeometry(4, 32, 100, 24);
    chkHt->setGeometry(112, 4, 80, 24);
    FchHt->setGeometry(112, 32, 100, 24);

    PanRef = new QFrame(this);
    PanRef->setFrameShape(QFrame::StyledPanel);
    PanRef->setGeometry(224, 4, 420, 52);
    LblCod = new QLabel(PanRef);
    LblCod->setGeometry(6, 14, 80, 24);
    LblNom = new QLabel(PanRef);
    LblNom->setGeometry(90, 14, 324, 24);
    PanRef->hide();
    // Takes the very rectangle of PanRef, so the notice covers the reference while a deletion
    // waits; esperar raises it.
    lbEspera = new QLabel(this);
    lbEspera->setObjectName(QStringLiteral("lbEspera"));
    lbEspera->setWordWrap(true);
    lbEspera->setAutoFillBackground(true);
    lbEspera->setGeometry(224, 4, 420, 52);
    lbEspera->hide();

    m_modelo = new QueryModel(this);
    Grid = new QTableView(this);
    Grid->setModel(m_modelo);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &VisorUno::anotarSeleccion);
    // A reset empties the view's selection without emitting selectionChanged, so the picked order
    // is cleared by hand or old IDs would stay in it.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { m_ordenSeleccion.clear(); });
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->hide();
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->move(0, kArriba);

    frBot = new QFrame(this);
    // The position in LblSum and m_separadores is the column's total number, used as an index in
    // colocarTotales, and also the position of its text in TextosTotales. The names below follow
    // the same order.
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QStringLiteral("0"), frBot);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LblSum << l;
        auto* linea = new QFrame(frBot);
        linea->setFrameShape(QFrame::VLine);
        m_separadores << linea;
    }
    const char* nombres[] = {"LblSumE", "LblSumS", "LblSumN", "LblSumP", "LblSumD"};
    for (int i = 0; i < 5; ++i)
        LblSum[i]->setObjectName(QString::fromLatin1(nombres[i]));

    // the buttons carry pictures, as the browse forms' do
    const auto boton = [this](QStyle::StandardPixmap icono) {
        auto* b = new QPushButton(frBot);
        b->setIcon(style()->standardIcon(icono));
        b->setIconSize(QSize(22, 22));
        return b;
    };
    Salir = boton(QStyle::SP_DialogCloseButton);
    Report = boton(QStyle::SP_DialogSaveButton);
    BorrarTodo = boton(QStyle::SP_TrashIcon);
    Exportar = boton(QStyle::SP_ArrowRight);
    Salir->setObjectName(QStringLiteral("Salir"));
    Report->setObjectName(QStringLiteral("Report"));
    BorrarTodo->setObjectName(QStringLiteral("BorrarTodo"));
    Exportar->setObjectName(QStringLiteral("Exportar"));
    // The size is set here because Refrescar reads Salir's width to work out the width of the
    // form.
    for (QPushButton* b : {Salir, Report, BorrarTodo, Exportar})
        b->resize(80, kAltoBoton);

    // Ticking or unticking changes the filter at once, so the list is refreshed either way; a
    // change of date matters only while its box is ticked.
    connect(chkDd, &QCheckBox::toggled, this, [this](bool on) {
        FchDd->setVisible(on);
        Refrescar();
    });
    connect(chkHt, &QCheckBox::toggled, this, [this](bool on) {
        FchHt->setVisible(on);
        Refrescar();
    });
    connect(FchDd, &QDateEdit::dateChanged, this, [this] {
        if (!m_cargando && chkDd->isChecked()) Refrescar();
    });
    connect(FchHt, &QDateEdit::dateChanged, this, [this] {
        if (!m_cargando && chkHt->isChecked()) Refrescar();
    });
    connect(Salir, &QPushButton::clicked, this, &QWidget::close);
    connect(BorrarTodo, &QPushButton::clicked, this, &VisorUno::BorrarPesadas);
    connect(Exportar, &QPushButton::clicked, this, &VisorUno::ExportarPesadas);
    connect(Report, &QPushButton::clicked, this, &VisorUno::Imprimir);
}

// Holds the caller until the viewer is gone: closing destroys the window, through
// WA_DeleteOnClose, and its destroyed signal ends the local loop. The modality is set before show
// because it has no effect on a window already visible.
void VisorUno::MostrarTodas(QWidget* portal) {
    QPointer<VisorUno> v = new VisorUno(portal);
    v->setWindowModality(Qt::ApplicationModal);
    v->Referente(Variant(), QString(), 0);
    v->show();
    QEventLoop bucle;
    connect(v, &QObject::destroyed, &bucle, &QEventLoop::quit);
    if (v) bucle.exec();
}

// Type 0 lists every reference, so the code is emptied and the panel hidden. Any other type
// filters by Cod and shows it in the panel.
void VisorUno::Referente(const Variant& Cod, const QString& Nom, int16_t tpo) {
    m_filtro.tipo = tpo;
    if (tpo == 0) {
        m_filtro.codigo = Variant();
        PanRef->hide();
    } else {
        m_filtro.codigo = Cod;
        setWindowTitle(Literal::ObtenerTexto(142) + Utilidades::TextoDe(NombreTipoReferencia(tpo)).toUpper());
        PanRef->show();
        // Type 11 has a text for a code, shown as it is, and its name is normalised as a plate.
        // The other codes are numbers padded to six digits: 57 shows as 000057, and a longer one
        // is not cut.
        if (tpo == 11) {
            LblCod->setText(Utilidades::TextoDe(Cod));
            LblNom->setText(Utilidades::TextoDe(NormalizarMatricula(Nom)));
        } else {
            LblCod->setText(QStringLiteral("%1").arg(Cod.toLong(), 6, 10, QLatin1Char('0')));
            LblNom->setText(Nom);
        }
    }
    // both the listing window and one reference's report need the report layer
    Report->setEnabled(bool(EjecutorInformesActual()));
    Refrescar();
}

Variant VisorUno::Codigo() const {
    return m_filtro.tipo == 0 ? Variant() : m_filtro.codigo;
}

void VisorUno::Mostrar() {
    show();
    raise();
}

// showNormal takes the window out of the minimised state before it is raised and given the focus.
void VisorUno::Traer() {
    showNormal();
    raise();
    activateWindow();
}

// Both limits are cleared first, so a box unticked since the last call leaves no old date behind.
// They are independent: with chkHt alone ticked the list has an end and no beginning.
void VisorUno::construirFiltro() {
    m_filtro.desde.reset();
    m_filtro.hasta.reset();
    if (chkDd->isChecked()) m_filtro.desde = FchDd->date();
    if (chkHt->isChecked()) m_filtro.hasta = FchHt->date();
}

// Safe to repeat at any time after Referente: everything is worked out anew from the filter and
// the boxes. The widths must be set before colocarTotales, which places the totals by the position
// of the columns.
void VisorUno::Refrescar() {
    construirFiltro();
    m_columnas = PesadasVisor::Columnas(m_filtro.tipo);
    QList<QueryModel::Column> cols;
    for (int i = 0; i < m_columnas.size(); ++i)
        cols << QueryModel::Column{m_columnas[i].titulo, m_columnas[i].formato, 0, i};
    m_modelo->setColumns(cols);
    QList<Variant> totales;
    try {
        RowQuery q;
        q.db = m_db;
        q.sql = PesadasVisor::SqlLista(m_filtro);
        q.params = m_filtro.Parametros();
        // The ID settles the order of weighings with the same exit date, so the rows keep their
        // places from one refresh to the next.
        q.orderBy = QStringLiteral("T.FCH_SAL, T.ID");
        // The key is what m_modelo->key gives for a row; selection, deletion and export all work
        // with it.
        q.key = QStringLiteral("ID");
        m_modelo->setQuery(q);
        totales = PesadasVisor::Totales(m_db, m_filtro);
    } catch (const trebuc::VbError& e) {
        // Without this the rows of the previous filter would stay under the new headings. The
        // totals stay empty too if their own query is the one that failed.
        m_modelo->clear();
        MostrarErrorBaseDatos(e);
    }

    // Hidden columns do not count: visible widths of 80 and 120 with a hidden one of 60 give 200.
    int suma = 0;
    for (int i = 0; i < m_columnas.size(); ++i) {
        Grid->setColumnHidden(i, !m_columnas[i].visible);
        Grid->setColumnWidth(i, m_columnas[i].ancho);
        if (m_columnas[i].visible) suma += m_columnas[i].ancho;
    }
    const QRect p = pantalla(this);
    const bool todas = m_filtro.tipo == 0;
    m_ancho = PesadasVisor::AnchoForma(suma, Salir->width(), chkHt->geometry().right() + 1, p.width(), todas);
    // setGeometry can deliver a resizeEvent at once; the flag makes it return, since the totals
    // are placed at the end with everything ready.
    m_redimensionando = true;
    if (todas) {
        setWindowTitle(QString());
        setGeometry(p.x(), p.y(), m_ancho, p.height());
        m_zona = p;
    } else {
        // The widget named Panel in the owner's main window keeps its height free. On a screen
        // 1080 high with a panel of 40, the window starts 2 down and is 1080 - 40 - 4 = 1036 high,
        // inside a zone of 1040.
        QWidget* panel =
            parentWidget() ? parentWidget()->window()->findChild<QWidget*>(QStringLiteral("Panel")) : nullptr;
        setGeometry(p.x() + 2, p.y() + 2, m_ancho, p.height() - (panel ? panel->height() : 0) - 4);
        m_zona = QRect(p.x(), p.y(), p.width(), p.height() - (panel ? panel->height() : 0));
    }
    // The frame can be measured only once the window is shown; for a hidden one showEvent does
    // this later.
    if (isVisible()) encajar();
    m_redimensionando = false;

    const int filas = m_modelo->rowCount();
    // current, not selected: a delete with no selection takes every listed row
    if (filas > 0) {
        Grid->selectionModel()->setCurrentIndex(m_modelo->index(filas - 1, 0), QItemSelectionModel::NoUpdate);
        Grid->scrollToBottom();
    }

    // value gives an empty text for a missing position, so a short list blanks the labels instead
    // of failing.
    const QStringList t = PesadasVisor::TextosTotales(totales);
    for (int i = 0; i < 5; ++i)
        LblSum[i]->setText(t.value(i));
    colocarTotales();
}

// Needs m_ancho and the column widths already set. It places everything by hand, so it has to run
// after each change of height, width or columns.
void VisorUno::colocarTotales() {
    const int h = height();
    // In a window of 116 or less nothing would be left for the grid, which then keeps the size it
    // had.
    if (h - kArriba > kAbajo) Grid->resize(m_ancho, h - kArriba - kAbajo);
    frBot->setGeometry(0, h - kAbajo, m_ancho, kAbajo);
    // All are hidden first because a total may have no column in the current type, and its label
    // would stay where an earlier list put it.
    for (QLabel* l : LblSum)
        l->hide();
    for (QFrame* s : m_separadores)
        s->hide();
    for (int i = 0; i < m_columnas.size(); ++i) {
        const int total = m_columnas[i].total;
        if (total == TotalNinguno) continue;
        QLabel* l = LblSum[total];
        // The grid and frBot both start at the left edge, so a position in one serves in the
        // other. A column at 200 and 90 wide gets its label from 200, 88 wide, and the separator
        // at 288.
        const int x = Grid->x() + Grid->columnViewportPosition(i);
        l->setGeometry(x, 2, m_columnas[i].ancho - 2, 18);
        l->setVisible(m_columnas[i].visible);
        m_separadores[total]->setGeometry(x + m_columnas[i].ancho - 2, 2, 2, 18);
        m_separadores[total]->setVisible(m_columnas[i].visible);
    }
    // the buttons keep to the right edge
    int x = m_ancho - 4;
    // Placed from right to left: with m_ancho 600 and buttons of 80, Exportar goes to 516,
    // BorrarTodo to 434, Report to 352 and Salir to 270.
    for (QPushButton* b : {Exportar, BorrarTodo, Report, Salir}) {
        x -= b->width();
        b->move(x, 22);
        x -= 2;
    }
}

void VisorUno::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    encajar();
}

void VisorUno::encajar() {
    // The zone is not valid until the first Refrescar has set it.
    if (!m_zona.isValid()) return;
    // sized by its inside: the frame would push the list's edge and the buttons off the screen
    m_ancho = std::min(m_ancho, m_zona.width() - (frameGeometry().width() - width()));
    m_redimensionando = true;
    ColocarDialogo::EncajarEnZona(this, m_zona);
    m_redimensionando = false;
    // resizeEvent was silenced during the fitting, so the contents are placed here for the final
    // size.
    colocarTotales();
}

// The height is free and the width is not: a window dragged wider goes back to m_ancho. That
// resize comes in here again and returns at the flag. An m_ancho of 0 means no Refrescar has run
// yet.
void VisorUno::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_redimensionando || m_ancho == 0) return;
    m_redimensionando = true;
    colocarTotales();
    if (width() != m_ancho) resize(m_ancho, height());
    m_redimensionando = false;
}

// Rows let go are taken out before the new ones are added at the end. Picking 12, 7 and 9, leaving
// 7 and picking it again gives 12, 9, 7. Rows that come in one range are added from top to bottom.
void VisorUno::anotarSeleccion(const QItemSelection& elegidas, const QItemSelection& dejadas) {
    for (const QItemSelectionRange& r : dejadas)
        for (int f = r.top(); f <= r.bottom(); ++f)
            m_ordenSeleccion.removeAll(idDe(m_modelo->key(f)));
    for (const QItemSelectionRange& r : elegidas)
        for (int f = r.top(); f <= r.bottom(); ++f) {
            const qint64 id = idDe(m_modelo->key(f));
            if (id >= 0 && !m_ordenSeleccion.contains(id)) m_ordenSeleccion << id;
        }
}

// The view decides which rows are selected and m_ordenSeleccion only sorts them. An ID not noted
// there ranks after all the noted ones: rows 7, 9 and 12 with 12, 7 noted give 12, 7, 9. The
// stable sort keeps the view's order among those left over.
QList<Variant> VisorUno::idsSeleccionados() const {
    QList<Variant> ids;
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows())
        ids << m_modelo->key(i.row());
    // in the order the operator picked them
    const auto orden = [this](const Variant& id) {
        const qsizetype n = m_ordenSeleccion.indexOf(idDe(id));
        return n < 0 ? m_ordenSeleccion.size() : n;
    };
    std::stable_sort(ids.begin(), ids.end(),
                     [&](const Variant& a, const Variant& b) { return orden(a) < orden(b); });
    return ids;
}

// Deletes the selected rows or, with none selected, all that pass the filter, after asking in both
// cases. borrar stays empty when the operator declines, nothing passes the filter or the count
// fails, and then the list is just refreshed.
void VisorUno::BorrarPesadas() {
    if (WriteQueue::instance().Waiting(this)) return;
    const auto aviso = [](const QString& t) { return Redondo::okWarning(t); };
    const QList<Variant> ids = idsSeleccionados();
    std::function<void()> borrar;
    if (!ids.isEmpty()) {
        if (!PesadasVisor::Confirmar(39, ids.size(), windowTitle(), aviso)) return;
        // The IDs are captured by value, so a selection changed while the deletion waits does not
        // alter what was confirmed.
        borrar = [this, ids] { PesadasVisor::BorrarIds(m_db, ids); };
    } else {
        try {
            // The dates are read again so that the count, the question and the deletion share one
            // filter.
            construirFiltro();
            const qint64 n = PesadasVisor::Contar(m_db, m_filtro);
            if (n > 0 && PesadasVisor::Confirmar(40, n, windowTitle(), aviso)) {
                if (WriteQueue::MustWait()) {
                    // what is deleted later is what the operator confirmed now, not rows
                    // stored meanwhile that pass the filter too
                    const QList<Variant> confirmadas = PesadasVisor::Ids(m_db, m_filtro);
                    borrar = [this, confirmadas] { PesadasVisor::BorrarIds(m_db, confirmadas); };
                } else {
                    borrar = [this, filtro = m_filtro] { PesadasVisor::BorrarFiltro(m_db, filtro); };
                }
            }
        } catch (const trebuc::VbError& e) {
            MostrarErrorBaseDatos(e);
        }
    }
    // A false answer is taken as a deletion put off: the rows are still stored, so the list is
    // left alone and the notice goes up. When its turn comes the queued call takes the notice
    // down, deletes and refreshes.
    if (borrar && !WriteQueue::instance().Submit(this, [this, borrar] {
            esperar(false);
            borrar();
            Refrescar();
        })) {
        esperar(true);
        return;
    }
    Refrescar();
}

// A deletion waits for the operation in progress: the window says so and takes no other.
void VisorUno::esperar(bool si) {
    lbEspera->setText(si ? WriteQueue::WaitingText() : QString());
    lbEspera->setVisible(si);
    if (si) lbEspera->raise();
    // Only the delete button is disabled; the list can still be filtered, exported and printed
    // meanwhile.
    BorrarTodo->setEnabled(!si);
}

// Opens the list's query again as a separate recordset, so walking it does not move the grid. With
// no selection it is passed on as opened, with no bookmarks.
void VisorUno::ExportarPesadas() {
    try {
        dao::Recordset rs = m_modelo->query().open();
        QList<qint64> bm;
        const QList<Variant> ids = idsSeleccionados();
        if (!ids.isEmpty()) {
            // Each selected ID starts at -1 and gets its bookmark when the walk meets it; one no
            // longer found keeps the -1 and is left out. With the list 5, 8, 9 and the picks 9
            // then 5, bm holds the bookmark of 9 and then that of 5.
            QHash<qint64, qint64> marcas;
            for (const Variant& id : ids)
                marcas.insert(idDe(id), -1);
            for (; !rs.Eof(); rs.MoveNext())
                if (auto m = marcas.find(rs.Value(QStringLiteral("ID")).toLong()); m != marcas.end())
                    *m = rs.Bookmark();
            // written in the order of the selection, not of the list
            for (const Variant& id : ids)
                if (const qint64 m = marcas.value(idDe(id), -1); m >= 0) bm << m;
            // The walk left the recordset past its end; this puts it on the first chosen row.
            if (!bm.isEmpty()) rs.setBookmark(bm.first());
        }
        ExporPes::Ver(rs, bm, this);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

// The list of all weighings goes through the listing window, while one reference is reported
// directly, with code and name as the panel shows them.
void VisorUno::Imprimir() {
    if (m_filtro.tipo == 0) {
        fListados::Mostrar(this);
        return;
    }
    const EjecutorInformes& ejecutar = EjecutorInformesActual();
    if (!ejecutar) return;
    // Takes the dates from the boxes as they stand now, as the deletion does.
    construirFiltro();
    ejecutar(PesadasVisor::PeticionReport(m_filtro, LblCod->text(), LblNom->text()));
}

void VisorUno::closeEvent(QCloseEvent* e) {
    // a deletion still waiting is given up with the window: nothing was deleted
    WriteQueue::instance().Drop(this);
    esperar(false);
    // The owner is told once even if the window gets a second close, and before the base class
    // call, while this is still a valid pointer for it.
    if (!m_avisado) {
        m_avisado = true;
        const int16_t t = m_filtro.tipo;
        // Type 0 belongs to no browse form, and the form of another type may already have been
        // taken off the register.
        if (t >= 1 && t <= 11)
            if (AmoHijos* amo = BrowseDeTipo(t)) amo->MeElimino(1, this);
    }
    QWidget::closeEvent(e);
}
