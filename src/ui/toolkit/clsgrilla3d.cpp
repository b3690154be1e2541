/*
 * Runs a table view as a list with shaded rows, one of them highlighted, fed by an adapter that
 * supplies columns, query and deletion. Construir lays out columns, loads rows, paints them, fits
 * the height and selects the first row; a new filter repeats this from the loading on. Row
 * backgrounds are pictures taken from a single canvas widget, which is coloured and shaded anew
 * for each state. The row marked as highlighted is remembered, and a busy flag keeps changes made
 * by the code itself from being handled as moves of the user.
 */
#include "ui/toolkit/clsgrilla3d.h"

#include "compat/trebuc/utilidades.h"
#include "compat/trebuc/vbconv.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/gridmodel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

using trebuc::Variant;

namespace {

// Sets a flag for the length of a scope, putting back what it was.
class Bandera {
public:
    // Restoring the former value instead of false lets scopes nest: PintarFila may end inside a
    // caller that is still busy without lifting the caller's flag.
    explicit Bandera(bool& b) : m_b(b), m_antes(b) { m_b = true; }
    ~Bandera() { m_b = m_antes; }
    Bandera(const Bandera&) = delete;
    Bandera& operator=(const Bandera&) = delete;

private:
    bool& m_b;
    bool m_antes;
};

// Layout figures are kept in twips and turned into whole pixels here; at 15 twips to the pixel,
// 1500 become 100.
int pixelesX(double twips) { return static_cast<int>(std::lround(twips / Utilidades::TwipsPixelX())); }
int pixelesY(double twips) { return static_cast<int>(std::lround(twips / Utilidades::TwipsPixelY())); }

} // namespace

clsGrilla3D::clsGrilla3D(QObject* parent) : QObject(parent) {
    m_gradiente.setGrado(50);
    m_gradiente.setProfundidad(18);
    m_gradiente.setModo(2);
    m_modelo = new GridModel(this);
    m_delegado = new GridDelegate(this);
}

// The view may outlive this object, while the model and the delegate are its children and go with
// it. The view is therefore released from both first, but only if it still uses them.
clsGrilla3D::~clsGrilla3D() {
    if (m_grid) {
        m_grid->horizontalHeader()->viewport()->removeEventFilter(this);
        if (m_grid->selectionModel()) disconnect(m_grid->selectionModel(), nullptr, this, nullptr);
        if (m_grid->model() == m_modelo) m_grid->setModel(nullptr);
        if (m_grid->itemDelegate() == m_delegado) m_grid->setItemDelegate(nullptr);
    }
}

// The canvas for row pictures: the widget given by setPicture or, without one, a hidden widget
// made on first use. It keeps the last colour painted, so whoever needs a certain state must paint
// it just before taking the picture.
QWidget* clsGrilla3D::pintura() {
    if (m_picture) return m_picture;
    if (!m_pictureInterna) {
        m_pictureInterna = std::make_unique<QWidget>();
        m_pictureInterna->resize(1, kAltoFilaPixeles);
        ColorVB::setBackColor(m_pictureInterna.get(), m_colorNormal);
    }
    return m_pictureInterna.get();
}

void clsGrilla3D::setPicture(QWidget* p) {
    m_picture = p;
    if (!p) return;
    p->resize(p->width(), kAltoFilaPixeles);
    // The colour of the given widget becomes that of the normal rows.
    m_colorNormal = ColorVB::backColor(p);
}

// Attaches the view and sets it up as a list that neither selects nor edits by itself. A view
// attached before loses its event filter and its connection first, so that its events no longer
// arrive here. Passing null only detaches.
void clsGrilla3D::setParrilla(QTableView* fx) {
    if (m_grid) {
        m_grid->horizontalHeader()->viewport()->removeEventFilter(this);
        if (m_grid->selectionModel()) disconnect(m_grid->selectionModel(), nullptr, this, nullptr);
    }
    m_grid = fx;
    if (!fx) return;
    fx->setModel(m_modelo);
    fx->setItemDelegate(m_delegado);
    fx->setSelectionMode(QAbstractItemView::NoSelection);
    fx->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by whole rows makes the scroll bar's value a row number, which filaSuperior and
    // ponerFilaSuperior rely on.
    fx->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    fx->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    fx->setFrameShape(QFrame::NoFrame);
    fx->setWordWrap(false);
    fx->setTabKeyNavigation(false);
    fx->verticalHeader()->hide();
    fx->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fx->verticalHeader()->setMinimumSectionSize(1);
    fx->verticalHeader()->setDefaultSectionSize(kAltoFilaPixeles);

    QHeaderView* cabecera = fx->horizontalHeader();
    cabecera->setSectionsClickable(false);
    cabecera->setHighlightSections(false);
    cabecera->setStretchLastSection(false);
    cabecera->setMinimumSectionSize(0);
    cabecera->setSectionResizeMode(QHeaderView::Interactive);
    // the header keeps the height it has now (its font's, when nothing gave it one)
    int alto = cabecera->minimumHeight() > 0 ? cabecera->minimumHeight() : cabecera->sizeHint().height();
    if (alto <= 0) alto = QFontMetrics(cabecera->font()).height() + 8;
    cabecera->setFixedHeight(alto);
    m_altoCabecera = float(alto) * Utilidades::TwipsPixelY();
    cabecera->viewport()->setMouseTracking(true);
    // Mouse events of a header arrive at its viewport, so the filter sits there and not on the
    // header.
    cabecera->viewport()->installEventFilter(this);

    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay with the old one.
    connect(fx->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { grd_EnterCell(); });
}

void clsGrilla3D::setAuxiliar(std::unique_ptr<AdaptadorGrilla> a) { m_aux = std::move(a); }

// ---- rows and painting

int32_t clsGrilla3D::rowCount() const { return m_modelo->rowCount(); }

// Rows count from 1 in this class and from 0 in the model; 0 means that there is no current row.
int clsGrilla3D::filaActual() const {
    if (!m_grid) return 0;
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int clsGrilla3D::filaSuperior() const {
    if (!m_grid || m_modelo->rowCount() == 0) return 0;
    return m_grid->verticalScrollBar()->value() + 1;
}

// Keeps the current column. Unless the busy flag is set, the change of index reaches
// grd_EnterCell, which moves the highlight.
void clsGrilla3D::ponerFilaActual(int r) {
    if (!m_grid || r < 1 || r > m_modelo->rowCount()) return;
    const QModelIndex antes = m_grid->currentIndex();
    const int columna = antes.isValid() ? antes.column() : 0;
    m_grid->setCurrentIndex(m_modelo->index(r - 1, columna));
}

void clsGrilla3D::ponerFilaSuperior(int r) {
    if (!m_grid) return;
    alDia();
    m_grid->verticalScrollBar()->setValue(r - 1);
}

void clsGrilla3D::alDia() {
    // the view lays out rows and scroll range lazily; positions are read from it now
    if (m_grid) m_grid->doItemsLayout();
}

Variant clsGrilla3D::idActual() const {
    if (m_modelo->rowCount() < 1) return Variant::null();
    return m_modelo->key(filaActual() - 1);
}

// Gives the row whatever the canvas shows at this moment; the two methods below prepare the canvas
// first.
void clsGrilla3D::PintarFila(int r) {
    if (r < 1 || r > m_modelo->rowCount()) return;
    Bandera ocupado(m_ocupado);
    m_modelo->setRowPicture(r - 1, ColorVB::picture(pintura()));
}

void clsGrilla3D::PintarFilaNormal(int r) {
    if (r < 1 || r > m_modelo->rowCount()) return;
    ColorVB::setBackColor(pintura(), m_colorNormal);
    m_gradiente.PintarGradiente(pintura());
    PintarFila(r);
}

void clsGrilla3D::PintarFilaSeleccion(int r) {
    if (r < 1 || r > m_modelo->rowCount()) return;
    ColorVB::setBackColor(pintura(), m_colorSele);
    m_gradiente.PintarGradiente(pintura());
    PintarFila(r);
}

void clsGrilla3D::grd_EnterCell() {
    if (m_ocupado) return;
    const int r = filaActual();
    // A move between columns of the same row needs no painting.
    if (r == m_filaMarcada) return;
    // a row marked before a deletion may be gone: PintarFilaNormal skips it
    PintarFilaNormal(m_filaMarcada);
    m_filaMarcada = r;
    PintarFilaSeleccion(r);
}

// ---- layout

float clsGrilla3D::DisponerColumnas() {
    // Takes the visible fields from the adapter, in their order, and sizes the view to them.
    // Returns the height in twips to reserve for a horizontal scroll bar, or 0 when the columns
    // fit. Without a list of visible fields the layout stays as it is.
    Bandera ocupado(m_ocupado);
    if (!m_aux || !m_grid) return 0;
    const std::optional<QList<int16_t>> ver = m_aux->Ver();
    if (!ver) return 0;
    QList<GridModel::Column> columnas;
    QList<int32_t> anchos;
    double suma = 0;
    for (const int16_t k : *ver) {
        columnas.append({m_aux->Titulo(k), m_aux->Formato(k), m_aux->flxAlign(k), k});
        anchos.append(m_aux->ancho(k));
        suma += anchos.last();
    }
    m_modelo->setColumns(columnas);
    QHeaderView* cabecera = m_grid->horizontalHeader();
    m_anchosPuestos.clear();
    for (int c = 0; c < anchos.size(); ++c) {
        cabecera->resizeSection(c, std::max(0, pixelesX(anchos.at(c))));
        // The width is read back from the header, since it may differ from the one asked for.
        // revisarAncho compares with this value, so a rounded width is not taken for a dragged
        // one.
        m_anchosPuestos.append(cabecera->sectionSize(c));
    }

    double total = suma + kBarraPixeles * double(Utilidades::TwipsPixelX());
    const QScreen* pantalla = m_grid->screen() ? m_grid->screen() : QGuiApplication::primaryScreen();
    const double anchoPantalla = pantalla ? pantalla->geometry().width() * double(Utilidades::TwipsPixelX()) : total;
    float extra = 0;
    double izquierda = 0;
    // Columns wider than the screen are cut to its width and need the horizontal bar. Narrower
    // ones put the view against the right edge: with 15360 twips of screen and 9000 in total, it
    // starts at 6360, which is pixel 424 at 15 twips each.
    if (total > anchoPantalla) {
        total = anchoPantalla;
        extra = kBarraPixeles * Utilidades::TwipsPixelY();
    } else {
        izquierda = anchoPantalla - total;
    }
    m_grid->move(pixelesX(izquierda), m_grid->y());
    m_grid->resize(pixelesX(total), m_grid->height());
    QWidget* p = pintura();
    // The canvas takes the width of the view, so that the row pictures span it.
    p->resize(pixelesX(total), p->height());
    return extra;
}

void clsGrilla3D::CargarFilas() {
    Bandera ocupado(m_ocupado);
    // With no adapter or no visible fields the list is emptied instead of keeping rows of an
    // earlier query.
    const std::optional<QList<int16_t>> ver = m_aux ? m_aux->Ver() : std::nullopt;
    // only the keys are read here; the cells are read as the grid shows them
    if (ver) m_modelo->setQuery(m_aux->Consulta());
    else m_modelo->clear();
}

void clsGrilla3D::PintarFilas() {
    QWidget* p = pintura();
    ColorVB::setBackColor(p, m_colorNormal);
    m_gradiente.PintarGradiente(p);
    Bandera ocupado(m_ocupado);
    // One picture serves for all rows, so the cost of shading does not grow with their number.
    m_modelo->setAllPictures(ColorVB::picture(p));
    // every row is in the normal colour now
    m_filaMarcada = -1;
}

// Makes the view as high as its rows, up to m_altoMaximo, counting in whole rows. With rows of 300
// twips, a header of 300, e at 0 and a maximum of 3000, 20 rows would need 6300; 2700 remain below
// the header, so 9 rows show.
void clsGrilla3D::AjustarAltura(float e) {
    if (!m_grid) return;
    const int n = m_modelo->rowCount();
    const double h = kAltoFilaPixeles * double(Utilidades::TwipsPixelY());
    int v = n;
    if (h * n + m_altoCabecera + e >= m_altoMaximo) {
        const double libre = trebuc::Vb::roundHalfEven(double(m_altoMaximo) - m_altoCabecera - e);
        // The cast drops the fraction, so a row that would fit only in part is not counted.
        v = static_cast<int>(libre / trebuc::Vb::roundHalfEven(h));
        // with too little room the grid still shows one row
        v = std::clamp(v, std::min(n, 1), n);
    }
    const double alto = h * v + m_altoCabecera + e + Utilidades::TwipsPixelY();
    m_grid->resize(m_grid->width(), pixelesY(alto));
}

// Moves to the first row with the busy flag set and paints it explicitly. Relying on grd_EnterCell
// would not do, because no change is signalled when row 1 is current already.
void clsGrilla3D::seleccionarPrimera() {
    if (m_modelo->rowCount() < 1) return;
    {
        Bandera ocupado(m_ocupado);
        ponerFilaActual(1);
        ponerFilaSuperior(1);
    }
    PintarFilaSeleccion(1);
    m_filaMarcada = 1;
}

// The order matters: the columns set the canvas width that the row pictures need, the loaded rows
// give the count for the height, and the highlight comes last because PintarFilas puts every row
// back to normal.
void clsGrilla3D::Construir() {
    const float e = DisponerColumnas();
    CargarFilas();
    PintarFilas();
    AjustarAltura(e);
    seleccionarPrimera();
}

void clsGrilla3D::setEntradaFiltro(const QString& txt) {
    if (!m_aux) return;
    // The adapter must have the new filter before CargarFilas asks it for the query. The columns
    // stay as they were laid out.
    m_aux->setFiltro(txt);
    CargarFilas();
    PintarFilas();
    AjustarAltura(0);
    seleccionarPrimera();
}

// ---- moving and deleting

void clsGrilla3D::Mover(int16_t delta) {
    // Moves the current row by one, down for 1 and up for -1; any other delta moves nothing. At
    // either end of the list the call has no effect.
    const int n = m_modelo->rowCount();
    if (n == 0 || !m_grid) return;
    const int r = filaActual();
    // The positions read below are only right once the pending layout is done.
    alDia();
    if (delta == 1) {
        if (r >= n) return;
        ponerFilaActual(r + 1);
        const int actual = r + 1;
        const int altoVisible = m_grid->viewport()->height();
        // Scrolls row by row until the lower edge of the current row is inside the view. With 200
        // pixels of room, rows of 20 and row 1 on top, moving to row 11 puts its edge at 220; one
        // step brings it to 200, which fits. A row taller than the view ends up on top.
        while (filaSuperior() < actual &&
               m_grid->rowViewportPosition(actual - 1) + m_grid->rowHeight(actual - 1) > altoVisible) {
            const int antes = filaSuperior();
            ponerFilaSuperior(antes + 1);
            if (filaSuperior() == antes) break; // the view cannot scroll further
        }
    } else if (delta == -1) {
        if (r <= 1) return;
        ponerFilaActual(r - 1);
        const int actual = r - 1;
        while (filaSuperior() > 1 && m_grid->rowViewportPosition(actual - 1) < 0) {
            const int antes = filaSuperior();
            ponerFilaSuperior(antes - 1);
            if (filaSuperior() == antes) break;
        }
        // Covers a current row that is still above the first visible one after the loop.
        if (actual < filaSuperior()) ponerFilaSuperior(actual);
    }
}

// Deletes through the adapter first and takes the row out of the list only if that succeeded, so
// that the two stay in step. False means that the list is unchanged.
bool clsGrilla3D::EliminarActual() {
    const int n = m_modelo->rowCount();
    if (n == 0 || !m_aux) return false;
    const int r = filaActual();
    if (r < 1) return false;
    Variant id = m_modelo->key(r - 1);
    if (!m_aux->Eliminar(id)) return false;
    {
        // Taking out the current row makes the view choose another one; the flag keeps that change
        // from painting while the row numbers are shifting.
        Bandera ocupado(m_ocupado);
        m_modelo->removeRowAt(r - 1);
    }
    const int restantes = m_modelo->rowCount();
    // The row that followed takes the place of the deleted one: deleting row 2 of 5 leaves row 2
    // current. Deleting the last, row 5 of 5, gives min(5, 4) = 4.
    const int nueva = std::min(r, restantes);
    if (nueva >= 1) {
        {
            Bandera ocupado(m_ocupado);
            ponerFilaActual(nueva);
        }
        PintarFilaSeleccion(nueva);
        // the highlight follows the new current row, so the next move clears it
        m_filaMarcada = nueva;
        while (nueva < filaSuperior()) {
            const int antes = filaSuperior();
            ponerFilaSuperior(antes - 1);
            if (filaSuperior() == antes) break;
        }
    } else {
        // With no rows left nothing is marked.
        m_filaMarcada = -1;
    }
    return true;
}

// ---- column widths dragged in the header

bool clsGrilla3D::eventFilter(QObject* watched, QEvent* event) {
    if (m_grid && watched == m_grid->horizontalHeader()->viewport()) {
        // widths are looked at once the border is let go, not while it is dragged
        const QEvent::Type tipo = event->type();
        if (tipo == QEvent::MouseMove || tipo == QEvent::MouseButtonRelease) {
            const auto* raton = static_cast<QMouseEvent*>(event);
            // a dragged border has resized its column already during the drag
            if (tipo == QEvent::MouseButtonRelease || raton->buttons() == Qt::NoButton)
                grd_MouseMove(int(raton->position().x()));
        }
    }
    // The events are only watched and go on to the header, which does the resizing itself.
    return QObject::eventFilter(watched, event);
}

// Finds the columns whose border may have been dragged. The pointer can rest on either side of
// that border, so both the column under it and the neighbour on the nearer side are checked.
void clsGrilla3D::grd_MouseMove(int x) {
    if (!m_grid || !m_aux) return;
    QHeaderView* cabecera = m_grid->horizontalHeader();
    const int c = cabecera->logicalIndexAt(x);
    if (c < 0) return;
    const int w = cabecera->sectionSize(c);
    const int d = x - cabecera->sectionViewportPosition(c);
    revisarAncho(c);
    // In a column that starts at 200 and is 100 wide, x = 230 gives d = 30, which is within the
    // left half of 50, so the column before it is checked.
    const int vecino = double(w) / 2 >= d ? c - 1 : c + 1;
    if (vecino >= 0 && vecino < cabecera->count()) revisarAncho(vecino);
}

// Compares the width on the screen with the one last laid out and, if they differ, stores the new
// one in twips: 120 pixels become 1800 at 15 each. ver translates the column's position into the
// field number that the adapter expects.
void clsGrilla3D::revisarAncho(int columna) {
    const std::optional<QList<int16_t>> ver = m_aux->Ver();
    if (!ver || columna >= ver->size() || columna >= m_anchosPuestos.size()) return;
    const int puesto = m_grid->horizontalHeader()->sectionSize(columna);
    if (puesto == m_anchosPuestos.at(columna)) return;
    m_aux->setAncho(ver->at(columna), static_cast<int32_t>(std::lround(puesto * double(Utilidades::TwipsPixelX()))));
    // Laying out again also renews m_anchosPuestos, so the same drag is not reported twice when
    // the neighbouring column is checked or the mouse moves on.
    const float e = DisponerColumnas();
    AjustarAltura(e);
    Q_EMIT Refrescar();
}
