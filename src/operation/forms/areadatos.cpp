/*
 * Builds the rows of boxes and captions for a weighing's data and keeps them in step with the
 * screen model. Typing goes from a box into the model, and Refrescar carries a field's text and
 * flags back to its widget. The constructor creates rows and boxes first, because the focus ring,
 * the press targets and the saved heights are all taken from them. DisponerDatos then places or
 * hides the rows for an entry or an exit. Keys, presses and focus changes pass through
 * eventFilter, which keeps the ring on the box being used and decides when a choice list or
 * keyboard is asked for.
 */
#include "operation/forms/areadatos.h"

#include "dialogs/forms/filtrocaracteres.h"
#include "operation/camposreferencia.h"
#include "operation/nucleooperativa.h"
#include "operation/paginadotouch.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/qtfieldaccess.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace ReglasCampos;

namespace {

// The design, in pixels: rows as wide as the area, the boxes and labels in them.
// The rows' width: the valuation row's right end, so the amounts are never cut.
int anchoFilas() {
    // Worked out once, on the first call, because measuring text needs the application's font
    // system running. With the minimum amount width of 96 the sum is 278 + 96 + 4 + 44 + 2 + 96 +
    // 6 = 526.
    static const int ancho = [] {
        // an amount in the tens of millions, with its separators and decimals, fits its box
        const int importe =
            std::max(96, QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("99,999,999.99")) + 12);
        return 278 + importe + 4 + 44 + 2 + importe + 6;
    }();
    return ancho;
}
constexpr int kAlto = 30;
constexpr QRect kTitulo(6, 6, 110, 20);
constexpr QRect kCodigo(120, 4, 80, 22);
constexpr QRect kNombre(206, 4, 296, 22);
// the valuation's second and third columns
constexpr QRect kRotuloImporte(206, 6, 70, 20);
// the amount boxes: as wide as the rows leave them, after the caption of the total
int anchoImporte() {
    // Undoes the sum in anchoFilas, so the constants in both must change together: (526 - 278 - 4
    // - 44 - 2 - 6) / 2 = 96.
    return (anchoFilas() - 278 - 4 - 44 - 2 - 6) / 2;
}
QRect kImporteF() {
    return {278, 4, anchoImporte(), 22};
}
QRect kRotuloTotalF() {
    // QRect's right() is the last pixel inside, so + 5 leaves a gap of 4: a box from 278, 96 wide,
    // ends at 373 and the caption starts at 378.
    return {kImporteF().right() + 5, 6, 44, 20};
}
QRect kTotalF() {
    return {kRotuloTotalF().right() + 3, 4, anchoImporte(), 22};
}

QString texto(int32_t n) {
    return Literal::ObtenerTexto(n, GrupoTextos(u"Operativa"));
}

// The ring's SaltoFoco is given Windows virtual-key codes. Any other key gives -1, which teclaCaja
// leaves to the box.
int teclaWindows(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return -1;
    }
}

// A box in a row the layout hid is no field to focus, though the box itself is not hidden.
class AccesoArea : public QtFieldAccess {
public:
    explicit AccesoArea(const QWidget* area) : m_area(area) {}
    bool visible(QObject* control) override {
        auto* w = qobject_cast<QWidget*>(control);
        // Asking relative to the area sees a hidden row, yet does not count the area itself being
        // still unshown.
        return w && w->isVisibleTo(m_area);
    }

private:
    const QWidget* m_area;
};

} // namespace

AreaDatos::AreaDatos(NucleoOperativa& nucleo, CamposReferencia& campos, QWidget* parent)
    : QFrame(parent), m_n(nucleo), m_campos(campos) {
    setObjectName(QStringLiteral("GalletaDatos"));
    setAutoFillBackground(true);

    QFrame* f = nuevaFila(FilaMatricula, QStringLiteral("frMatr"), texto(7));
    // The plate box must be created before the trailer's: the first box of a row becomes the
    // target of its frame and title.
    nuevaCaja(Campo::Matri, f, QRect(120, 4, 130, 22));
    nuevaCaja(Campo::txRemq, f, QRect(256, 4, 130, 22));
    m_titulos[FilaMatricula]->setObjectName(QStringLiteral("TtMatri"));

    static const char* const kReferencias[][2] = {
        {"frCli", "TtCli"}, {"frPrv", "TtPrv"}, {"frPrd", "TtPrd"}, {"frTrp", "TtTrp"}};
    for (int16_t tipo = 1; tipo <= 10; ++tipo) {
        // Kinds 1 to 4 take texts 8 to 11; the auxiliary ones share text 24 and differ only in the
        // name put into it.
        const bool fija = tipo <= 4;
        // the auxiliary references' titles carry their singular name for "@S"
        QString titulo = fija ? texto(7 + tipo) : texto(24);
        if (!fija) {
            const QString nombre = General().NombreAuxSingular[tipo - 4];
            titulo.replace(QStringLiteral("@S"),
                           nombre.isEmpty() ? QStringLiteral("Referencia %1").arg(tipo - 4) : nombre);
        }
        // Relies on the ten reference rows following one another in Fila in the order of the
        // kinds.
        f = nuevaFila(static_cast<ReglasCampos::Fila>(FilaCliente + tipo - 1),
                      fija ? QString::fromLatin1(kReferencias[tipo - 1][0])
                           : QStringLiteral("frAux%1").arg(tipo - 4),
                      titulo);
        m_titulos[FilaCliente + tipo - 1]->setObjectName(fija ? QString::fromLatin1(kReferencias[tipo - 1][1])
                                                              : QStringLiteral("ttAux%1").arg(tipo - 4));
        Campo caja, etiqueta;
        // The result needs no test, since the loop stays within the kinds 1 to 10 that
        // CamposReferente knows.
        DatosPantalla::CamposReferente(tipo, caja, etiqueta);
        QLineEdit* c = nuevaCaja(caja, f, kCodigo);
        QLabel* l = nuevaEtiqueta(etiqueta, f, kNombre);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A press on the name caption focuses the code box. Being in m_tipos is what makes it
        // answer a double click and what tells it from the row's title in construirAnillo.
        m_destinos.insert(l, c);
        m_tipos.insert(l, tipo);
    }

    f = nuevaFila(FilaMerma, QStringLiteral("frMer"), texto(22));
    m_titulos[FilaMerma]->setObjectName(QStringLiteral("TtMerma"));
    QLineEdit* merma = nuevaCaja(Campo::txMerma, f, kCodigo);
    merma->setValidator(
        new FiltroCaracteres([](const QString& t) { return TextoAdmitido(t, FiltroMerma); }, merma));

    // valuation: price, amount and VAT rate; discount, amount after discount and total
    f = nuevaFila(FilaValor, QStringLiteral("frVal"), texto(14));
    m_titulos[FilaValor]->setObjectName(QStringLiteral("TtPrecio"));
    // Two lines of 30 pixels; the second line's widgets are the first line's rectangles moved down
    // by kAlto.
    f->setFixedHeight(2 * kAlto);
    QLineEdit* precio = nuevaCaja(Campo::Precio, f, kCodigo);
    precio->setValidator(
        new FiltroCaracteres([](const QString& t) { return TextoAdmitido(t, FiltroPrecio); }, precio));
    // The field's own label must exist before its caption is made, because the buddy is looked up
    // at once.
    const auto rotulo = [this, f](const char* nombre, int32_t n, const QRect& sitio, Campo c) {
        auto* l = new QLabel(texto(n), f);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(sitio);
        l->setBuddy(Control(c));
        return l;
    };
    nuevaEtiqueta(Campo::Importe, f, kImporteF());
    rotulo("lbImporte", 15, kRotuloImporte, Campo::Importe);
    nuevaEtiqueta(Campo::lbPcIVA, f, QRect(kImporteF().right() + 4, 4, 50, 22));
    auto* descTitulo = new QLabel(texto(16), f);
    descTitulo->setObjectName(QStringLiteral("TtDescto"));
    descTitulo->setGeometry(kTitulo.translated(0, kAlto));
    QLineEdit* descuento = nuevaCaja(Campo::Descuento, f, kCodigo.translated(0, kAlto));
    descuento->setValidator(
        new FiltroCaracteres([](const QString& t) { return DescuentoAdmitido(t); }, descuento));
    // Discount is the row's second box, so nuevaCaja has not linked it to a title. The entry in
    // m_destinos is also how construirAnillo finds this title.
    descTitulo->setBuddy(descuento);
    m_destinos.insert(descTitulo, descuento);
    nuevaEtiqueta(Campo::Total, f, kImporteF().translated(0, kAlto));
    // the amount after discount comes and goes with its caption
    m_rotuloTotal = rotulo("Label14", 17, kRotuloImporte.translated(0, kAlto), Campo::Total);
    nuevaEtiqueta(Campo::TotalOficial, f, kTotalF().translated(0, kAlto));
    rotulo("lbTotal", 25, kRotuloTotalF().translated(0, kAlto), Campo::TotalOficial);
    for (Campo c : {Campo::Importe, Campo::Total, Campo::TotalOficial}) {
        auto* l = qobject_cast<QLabel*>(Control(c));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Made without nuevaFila because it is lower, has no box to focus and takes no presses on its
    // frame.
    m_filas[FilaFondo] = new QFrame(this);
    m_filas[FilaFondo]->setObjectName(QStringLiteral("frbottm"));
    m_filas[FilaFondo]->setGeometry(0, 0, anchoFilas(), 20);
    // the number of the transit on the screen, in the bottom row
    m_rotuloIdentf = new QLabel(texto(2), m_filas[FilaFondo]);
    m_rotuloIdentf->setObjectName(QStringLiteral("lbIdentf"));
    m_rotuloIdentf->setGeometry(kTitulo.x(), 0, kTitulo.width(), 20);
    nuevaEtiqueta(Campo::Identf, m_filas[FilaFondo], QRect(kCodigo.x(), 0, kCodigo.width(), 20));
    m_linea = new QFrame(this);
    m_linea->setObjectName(QStringLiteral("lbl"));
    m_linea->setFrameShape(QFrame::HLine);

    // Taken once all rows have their final height, the double valuation row included; each later
    // layout starts from these figures.
    for (int i = 0; i < kFilas; ++i)
        m_altos[i] = m_filas[i]->height();
    m_topMatricula = 4;
    resize(anchoFilas(), 400);
    // The ring needs the boxes and the title links complete; the refresh then brings in what the
    // model already holds.
    construirAnillo();
    RefrescarTodo();
}

// m_acceso is a member and is destroyed only after this body, so it is still there while the ring
// goes.
AreaDatos::~AreaDatos() {
    // the ring reads the boxes through the area's access: it goes first
    delete m_foco;
    m_foco = nullptr;
}

// Rows start at the top left corner and get their place from DisponerDatos. The filter on frame
// and title is what lets a press on either reach the row's box.
QFrame* AreaDatos::nuevaFila(ReglasCampos::Fila f, const QString& nombre, const QString& titulo) {
    auto* fila = new QFrame(this);
    fila->setObjectName(nombre);
    fila->setGeometry(0, 0, anchoFilas(), kAlto);
    fila->installEventFilter(this);
    auto* t = new QLabel(titulo, fila);
    t->setGeometry(kTitulo);
    t->installEventFilter(this);
    m_filas[f] = fila;
    m_titulos[f] = t;
    return fila;
}

QLineEdit* AreaDatos::nuevaCaja(Campo c, QFrame* fila, const QRect& sitio) {
    auto* caja = new QLineEdit(fila);
    caja->setObjectName(DatosPantalla::Nombre(c));
    caja->setGeometry(sitio);
    caja->installEventFilter(this);
    // eventFilter searches this map backwards to learn which field a box stands for, so a box
    // missing from it would be taken for field 0.
    m_controles.insert(int(c), caja);
    // the first box of a row is the one a press on its title or frame focuses, and the one
    // its title's access key reaches
    if (!m_destinos.contains(fila)) {
        m_destinos.insert(fila, caja);
        for (QObject* o : fila->children())
            if (auto* l = qobject_cast<QLabel*>(o)) {
                m_destinos.insert(l, caja);
                l->setBuddy(caja);
            }
    }
    // textEdited is sent for the operator's typing only, not for setText, so a refresh does not
    // write back into the model.
    connect(caja, &QLineEdit::textEdited, this, [this, c](const QString& t) { m_n.Pantalla.setTexto(c, t); });
    return caja;
}

QLabel* AreaDatos::nuevaEtiqueta(Campo c, QFrame* fila, const QRect& sitio) {
    auto* l = new QLabel(fila);
    l->setObjectName(DatosPantalla::Nombre(c));
    l->setGeometry(sitio);
    l->installEventFilter(this);
    m_controles.insert(int(c), l);
    return l;
}

QLineEdit* AreaDatos::Caja(Campo c) const {
    return qobject_cast<QLineEdit*>(Control(c));
}

void AreaDatos::construirAnillo() {
    m_acceso = std::make_unique<AccesoArea>(this);
    m_foco = new Enfocar(*m_acceso, QtFieldAccess::screenSettings(), this);
    m_foco->CargaParams(this, 0);
    connect(m_foco, &Enfocar::Cambio, this, &AreaDatos::CambioFoco);
    // Inverts PosicionAnillo by searching for the field at each place. The 15 must match the
    // length of the ring in DatosPantalla; a place without a field would load the plate box again.
    for (int16_t ix = 0; ix < 15; ++ix) {
        Campo campo = Campo::Matri;
        for (int c = 0; c < DatosPantalla::kCampos; ++c)
            if (DatosPantalla::PosicionAnillo(static_cast<Campo>(c)) == ix) campo = static_cast<Campo>(c);
        PasosCampo pasos;
        // Side steps are set for the plate, trailer and discount boxes only; the others keep the
        // defaults of PasosCampo.
        if (campo == Campo::Matri) pasos.PasoDerecha = 1;
        if (campo == Campo::txRemq) pasos.PasoIzquierda = 1;
        if (campo == Campo::Descuento) pasos.PasoIzquierda = 1, pasos.PasoDerecha = 1;
        QWidget* caja = Control(campo);
        QObject* titulo = nullptr;
        // Name captions point to the same box as the title, so they are passed over. The trailer
        // box has no title of its own and is loaded with a null one.
        for (auto it = m_destinos.cbegin(); it != m_destinos.cend(); ++it)
            if (it.value() == caja && qobject_cast<QLabel*>(it.key()) && !m_tipos.contains(it.key()))
                titulo = it.key();
        m_foco->CargaCampo(titulo, caja, nullptr, pasos);
    }
}

// Fields without a widget here, such as the weight, are skipped, which lets RefrescarTodo run
// through the whole enum.
void AreaDatos::Refrescar(Campo c) {
    QWidget* w = Control(c);
    if (!w) return;
    const DatosPantalla& d = m_n.Pantalla;
    if (auto* caja = qobject_cast<QLineEdit*>(w)) {
        // setText moves the caret to the end, so an equal text is left alone and the operator can
        // go on typing in the middle.
        if (caja->text() != d.Texto(c)) caja->setText(d.Texto(c));
        caja->setReadOnly(d.Bloqueado(c));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(d.Texto(c));
    }
    w->setEnabled(d.Habilitado(c));
    // a field the layout hides stays hidden with its row
    if (!d.Visible(c))
        w->hide();
    else if (w->parentWidget() && !w->property("ocultoPorFila").toBool())
        w->show();
    if (c == Campo::Total) {
        // isHidden tells whether the label itself was hidden, so the caption follows it correctly
        // even while the row or the area is not showing.
        m_rotuloTotal->setVisible(!w->isHidden());
    } else if (c == Campo::Identf) {
        // only a transit on the screen has a number to show
        const bool numero = !d.Vacio(c) && !w->isHidden();
        w->setVisible(numero);
        m_rotuloIdentf->setVisible(numero);
    }
}

void AreaDatos::RefrescarTodo() {
    for (int c = 0; c < DatosPantalla::kCampos; ++c)
        Refrescar(static_cast<Campo>(c));
}

int AreaDatos::AnchoFilas() {
    return anchoFilas();
}

// Lays out the rows for an entry or an exit, then fits the auxiliary boxes and sets the locks.
// What it hides inside a visible row is also marked with ocultoPorFila, since Refrescar would
// otherwise show it again at the next change.
void AreaDatos::DisponerDatos(bool modoSalida, int botonera) {
    const Disposicion d = ReglasCampos::DisponerDatos(m_altos, m_topMatricula, botonera, modoSalida);
    for (int i = 0; i < kFilas; ++i) {
        m_filas[i]->move(0, d.top[i]);
        m_filas[i]->setVisible(d.visible[i]);
    }
    QWidget* remolque = Control(Campo::txRemq);
    // Written both ways, so a trailer box hidden by one layout can be shown again by the next.
    remolque->setProperty("ocultoPorFila", !d.remolque);
    remolque->setVisible(d.remolque);
    // the auxiliary boxes change no data while they are fitted
    m_campos.Disponiendo = true;
    for (int i = 1; i <= 6; ++i) {
        EntradaDirecta e;
        QLineEdit* caja = Caja(DatosPantalla::txAux(i));
        QWidget* etiqueta = Control(DatosPantalla::lbAux(i));
        // Without direct input to fit, the box and its name caption stay as they are.
        if (!AjustarEntradaDirecta(i, General().UsoAuxiliar[i], e)) continue;
        // 32767 is QLineEdit's own default, so a maximum of 0 means no limit.
        caja->setMaxLength(e.maximo > 0 ? e.maximo : 32767);
        caja->setAlignment(e.alineacion == 1 ? Qt::AlignRight : Qt::AlignLeft);
        // The box becomes as wide as that many zeros in its font plus 8 pixels; with 0 it keeps
        // its width.
        if (e.ceros > 0)
            caja->setFixedWidth(
                QFontMetrics(caja->font()).horizontalAdvance(QString(e.ceros, QLatin1Char('0'))) + 8);
        etiqueta->setProperty("ocultoPorFila", true);
        etiqueta->hide();
    }
    m_campos.Disponiendo = false;
    // The locks are set in the model and not on the widgets, so a later refresh does not undo
    // them.
    m_n.Pantalla.setBloqueado(Campo::Precio, d.precioBloqueado);
    m_n.Pantalla.setBloqueado(Campo::Importe, true);
    m_n.Pantalla.setBloqueado(Campo::Total, true);
    m_linea->setGeometry(0, d.linea, width(), 1);
    setFixedHeight(d.alto);
}

// Answers the ring's move to place ix. Any open choice list is closed before a keyboard or another
// list is asked for, and the callbacks may be unset.
void AreaDatos::CambioFoco(int16_t ix) {
    const AccionFoco accion = DecidirFoco(ix, General().TouchScreen, General().TecladoDatos);
    if (accion == AccionFoco::Nada) return;
    if (DescargarSelector) DescargarSelector();
    if (accion == AccionFoco::Teclado) {
        if (MostrarTeclado) MostrarTeclado();
        return;
    }
    const QFrame* cliente = m_filas[FilaCliente];
    // The list goes just right of the customer row; adding pos() turns the area's coordinates into
    // its parent's.
    const int x = cliente->geometry().right() + 1 + pos().x();
    const int y = pos().y();
    if (kyB::Cargado()) kyB::Descargar();
    // Ring places 2 to 11 are the references, so the place less 1 is the kind: 2 gives 1,
    // customer, and 11 gives 10, the sixth auxiliary.
    if (AbrirSelector) AbrirSelector(static_cast<int16_t>(ix - 1), x, y);
}

void AreaDatos::sethWndCpo(QWidget* destino) {
    m_foco->sethWnd(destino);
}

QWidget* AreaDatos::hWndCpo() const {
    // While the manual weight box is showing it takes precedence; if there is no such widget, the
    // ring's box is used.
    if (m_n.Pantalla.Visible(Campo::Pes) && CajaPeso)
        if (QWidget* pes = CajaPeso()) return pes;
    return qobject_cast<QWidget*>(m_foco->hWnd());
}

void AreaDatos::setConTeclado(bool X) {
    m_foco->setConTeclado(X);
    // Passes true only when the keyboard is switched off on a touch screen.
    if (TeclaTactil) TeclaTactil(!X && General().TouchScreen);
}

bool AreaDatos::ConTeclado() const {
    return m_foco->ConTeclado();
}

void AreaDatos::ClicEnCampo(QWidget* ctl) {
    // Has to be read before EnfocarEn, which makes ctl the focused control; afterwards every press
    // would look like a second one.
    const bool repetida = m_foco->ControlEnfocado() == ctl && General().TouchScreen;
    m_foco->EnfocarEn(ctl);
    // Pressing a data field puts the manual weight box away, so hWndCpo goes back to the ring's
    // box.
    m_n.Pantalla.setVisible(Campo::Pes, false);
    if (repetida && FocoRepetido) FocoRepetido(m_foco->Posicion());
}

// Returns true when the box must not see the key. An arrow that SaltoFoco does not use, leaving
// codigo as it was, goes on to the box and moves the caret.
bool AreaDatos::teclaCaja(QLineEdit* caja, QKeyEvent* e) {
    const int t = teclaWindows(e->key());
    if (t < 0) return false;
    // The jump starts from the ring's current place, so the ring is first brought to the box that
    // received the key.
    if (m_foco->ControlEnfocado() != caja) m_foco->EnfocarEn(caja);
    int16_t codigo = static_cast<int16_t>(t);
    m_foco->SaltoFoco(codigo);
    // Enter and Esc never reach a box
    return codigo == 0 || t == 13 || t == 27;
}

bool AreaDatos::salirRemolque() {
    QLineEdit* caja = Caja(Campo::txRemq);
    QString texto = caja->text();
    // The check may rewrite the text it is given, so the model receives that text and not the
    // box's.
    if (ComprobarRemolque(texto)) {
        m_n.Pantalla.setTexto(Campo::txRemq, texto);
        return true;
    }
    // Raised before the message, because the window and the return of the focus cause focus events
    // that would start this check again.
    m_comprobandoRemolque = true;
    MensajeModal(Literal::ObtenerTexto(14), trebuc::Variant(int16_t(16)), trebuc::Variant(" "));
    // the focus stays; the focus change this makes is no new attempt to leave
    caja->setFocus();
    m_foco->EnfocarEn(caja);
    m_comprobandoRemolque = false;
    return false;
}

void AreaDatos::focoEnCaja(QLineEdit* caja, Campo c) {
    // Captures by value, as it runs a second time from the timer after this function has returned.
    auto seleccionar = [caja, c] {
        if (c == Campo::Descuento) {
            const Seleccion s = SeleccionDescuento(caja->text());
            if (s.largo > 0)
                caja->setSelection(s.inicio, s.largo);
            else
                caja->setCursorPosition(s.inicio);
        } else {
            caja->selectAll();
        }
    };
    seleccionar();
    // a click places the caret after the focus arrives
    QTimer::singleShot(0, caja, [caja, seleccionar] {
        // The focus may have moved on before the timer fires, and a box left behind must not be
        // selected again.
        if (caja->hasFocus()) seleccionar();
    });
    // Covers a focus that did not come through the ring, such as Tab or a title's access key. The
    // test avoids setting a box the ring already has.
    if (m_foco->ControlEnfocado() != caja) m_foco->EnfocarEn(caja);
}

// Boxes mostly let their events continue, so the line edit still edits and places its caret; only
// keys claimed by teclaCaja stop here. Presses on frames, titles and captions are turned into a
// focus on the box they stand for.
bool AreaDatos::eventFilter(QObject* watched, QEvent* e) {
    auto* caja = qobject_cast<QLineEdit*>(watched);
    if (caja) {
        const Campo c = static_cast<Campo>(m_controles.key(caja, 0));
        switch (e->type()) {
        case QEvent::KeyPress:
            if (teclaCaja(caja, static_cast<QKeyEvent*>(e))) return true;
            break;
        case QEvent::FocusIn:
            focoEnCaja(caja, c);
            break;
        case QEvent::FocusOut:
            // A box that is no longer visible, or one already being checked, is left without a
            // second check.
            if (c == Campo::txRemq && !m_comprobandoRemolque && caja->isVisible()) salirRemolque();
            break;
        case QEvent::MouseButtonPress:
            ClicEnCampo(caja);
            break;
        default:
            break;
        }
        return QFrame::eventFilter(watched, e);
    }
    if (e->type() == QEvent::MouseButtonPress) {
        QWidget* destino = m_destinos.value(watched);
        if (watched->objectName() == QLatin1String("frMatr")) {
            // right of the plate box the press is for the trailer
            const auto* m = static_cast<QMouseEvent*>(e);
            // Both figures are relative to the row's frame. The plate box spans 120 to 249, so a
            // press at 250 goes to the trailer.
            if (m->position().x() > Control(Campo::Matri)->geometry().right())
                destino = Control(Campo::txRemq);
        }
        if (destino) {
            ClicEnCampo(destino);
            return true; // the row under a title is not pressed a second time
        }
    } else if (e->type() == QEvent::MouseButtonDblClick && m_tipos.contains(watched)) {
        // Only the name captions have a kind. The first press of the double click has already
        // focused the code box.
        m_campos.ElegirReferente(m_tipos.value(watched));
        return true;
    }
    return QFrame::eventFilter(watched, e);
}
