/*
 * Shows the weights of the operation and takes those typed by hand, with the core's Pantalla as
 * the source of texts and visibility. Typing goes to TeclearPeso; Refrescar carries a field back
 * to its widget and, where the layout depends on it, runs Colocar. Colocar has two layouts, chosen
 * by whether Peso_E is visible: three lines for an exit, a lower frame with one line for an entry.
 * Pes, the box for a manual weight, lies over Peso_A and follows it.
 */
#include "operation/forms/pesospantalla.h"

#include "compat/trebuc/utilidades.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "operation/forms/panelplataforma.h"
#include "operation/nucleooperativa.h"
#include "operation/teclasoperativa.h"
#include "startup/catalogotextos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <tuple>

namespace {

constexpr int kAncho = 500;
// three lines of weights: the margin above and below, the lines and the space between them
constexpr int kMargen = 8, kAltoLinea = 34, kEntreLineas = 10;
// Three lines need 16 + 102 + 20 = 138 pixels; the single line of an entry needs 16 + 34 = 50.
constexpr int kAltoSalida = 2 * kMargen + 3 * kAltoLinea + 2 * kEntreLineas;
constexpr int kAltoEntrada = 2 * kMargen + kAltoLinea;
constexpr int kIzquierdaPeso = 84, kAnchoPeso = 200;
constexpr int kIzquierdaNeto2 = 292, kAnchoTituloNeto2 = 88, kAnchoNeto2 = 120;

int arribaLinea(int linea) {
    return kMargen + linea * (kAltoLinea + kEntreLineas);
}

// A character is refused when FiltroNumerico leaves k at 0. An empty text passes, so a box can be
// cleared.
bool SoloDigitos(const QString& t) {
    for (const QChar c : t) {
        int k = c.unicode();
        Utilidades::FiltroNumerico(k);
        if (k == 0) return false;
    }
    return true;
}

QLabel* titulo(QWidget* padre, const char* nombre, int32_t texto, const QRect& sitio) {
    auto* l = new QLabel(Literal::ObtenerTexto(texto, GrupoTextos(u"Operativa")), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(sitio);
    return l;
}

QLabel* peso(QWidget* padre, Campo c, const QRect& sitio, int puntos) {
    auto* l = new QLabel(padre);
    l->setObjectName(DatosPantalla::Nombre(c));
    l->setGeometry(sitio);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(true);
    l->setFont(f);
    QPalette pa = l->palette();
    pa.setColor(QPalette::Window, PesosPantalla::ColorFondo());
    pa.setColor(QPalette::WindowText, PanelPlataforma::ColorPeso());
    l->setPalette(pa);
    return l;
}

} // namespace

PesosPantalla::PesosPantalla(NucleoOperativa& nucleo, QWidget* parent) : QFrame(parent), m_n(nucleo) {
    setObjectName(QStringLiteral("Galleta2"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(kAncho, kAltoSalida);
    const auto linea = [](int x, int n, int ancho) { return QRect(x, arribaLinea(n), ancho, kAltoLinea); };
    lbBru = titulo(this, "lbBru", 5, linea(kMargen, 0, 70));
    lbTar = titulo(this, "lbTar", 4, linea(kMargen, 1, 70));
    lbNeto = titulo(this, "lbNeto", 6, linea(kMargen, 2, 70));
    // Shares the last line with lbNeto; Colocar shows lbPeso for an entry and lets lbNeto show for
    // an exit, so they do not overlap.
    lbPeso = titulo(this, "lbPeso", 3, linea(kMargen, 2, 70));
    lbNeto2 = titulo(this, "lbNeto2", 23, linea(kIzquierdaNeto2, 2, kAnchoTituloNeto2));
    Peso_A = peso(this, Campo::Peso_A, linea(kIzquierdaPeso, 0, kAnchoPeso), 18);
    Neto1 = peso(this, Campo::Neto1, linea(kIzquierdaPeso, 2, kAnchoPeso), 18);
    Neto2 = peso(this, Campo::Neto2, linea(kIzquierdaNeto2 + kAnchoTituloNeto2, 2, kAnchoNeto2), 14);
    Peso_E = nuevaCaja(Campo::Peso_E, linea(kIzquierdaPeso, 1, kAnchoPeso));
    Pes = nuevaCaja(Campo::Pes, linea(kIzquierdaPeso, 0, kAnchoPeso));
    Pes->setFont(Peso_A->font());
    RefrescarTodo();
    ColorPesoVivo(false);
}

QLineEdit* PesosPantalla::nuevaCaja(Campo c, const QRect& sitio) {
    auto* caja = new QLineEdit(this);
    caja->setObjectName(DatosPantalla::Nombre(c));
    caja->setGeometry(sitio);
    caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // typed or pasted, only digits get in
    caja->setValidator(new FiltroCaracteres(SoloDigitos, caja));
    // Both boxes are filtered, but eventFilter acts on Pes alone.
    caja->installEventFilter(this);
    // textEdited comes from the user's editing and not from setText, so putting the old weight
    // back does not call this again.
    connect(caja, &QLineEdit::textEdited, this, [this, caja, c](const QString& t) {
        // a weight too large is refused here: the box shows the weight it had
        if (!m_n.TeclearPeso(c, t)) caja->setText(m_n.Pantalla.Texto(c));
    });
    return caja;
}

void PesosPantalla::ponerTexto(QLabel* l, Campo c) {
    const DatosPantalla& d = m_n.Pantalla;
    if (l->text() != d.Texto(c)) l->setText(d.Texto(c));
}

void PesosPantalla::Refrescar(Campo c) {
    const DatosPantalla& d = m_n.Pantalla;
    // Peso_A and Pes leave before Colocar, which does not depend on their values; the other
    // weights go on to it.
    switch (c) {
    case Campo::Peso_A:
        ponerTexto(Peso_A, c);
        return;
    case Campo::Neto1:
        ponerTexto(Neto1, c);
        break;
    case Campo::Neto2:
        ponerTexto(Neto2, c);
        break;
    case Campo::Pes:
        // Setting an equal text would still move the cursor and drop the selection while someone
        // types.
        if (Pes->text() != d.Texto(c)) Pes->setText(d.Texto(c));
        if (Pes->isHidden() == d.Visible(c)) Pes->setVisible(d.Visible(c));
        // the colour follows whether a weight is typed
        ColorPesoVivo(m_oculto);
        return;
    case Campo::Peso_E:
        if (Peso_E->text() != d.Texto(c)) Peso_E->setText(d.Texto(c));
        Peso_E->setReadOnly(d.Bloqueado(c));
        break;
    default:
        return;
    }
    // the lines and captions go with the mode the selection laid out
    Colocar();
}

void PesosPantalla::Colocar() {
    const DatosPantalla& d = m_n.Pantalla;
    const PanelesOperativa& p = m_n.Paneles;
    const bool salida = d.Visible(Campo::Peso_E);
    // with no transit the live weight takes the entry weight's line when the truck came in
    // loaded, so the gross always reads on top; an entry shows its weight on the last line
    // alone, so that line stands first
    const bool cruzar = d.EntradaCargada && d.BtoEntTransito.isNull();
    const int corrimiento = salida ? 0 : arribaLinea(0) - arribaLinea(2);
    const auto enLinea = [corrimiento](QWidget* w, int n) { w->move(w->x(), arribaLinea(n) + corrimiento); };
    for (QWidget* w :
         {static_cast<QWidget*>(lbNeto), static_cast<QWidget*>(lbPeso), static_cast<QWidget*>(lbNeto2),
          static_cast<QWidget*>(Neto1), static_cast<QWidget*>(Neto2)})
        enLinea(w, 2);
    enLinea(lbBru, 0);
    enLinea(lbTar, 1);
    // On an exit Peso_A and Peso_E share the two upper lines: Peso_A takes the second when cruzar
    // holds, else the first.
    enLinea(Peso_A, !salida ? 2 : cruzar ? 1 : 0);
    enLinea(Peso_E, cruzar ? 0 : 1);
    Pes->move(Peso_A->pos());
    if (Peso_E->isHidden() == salida) Peso_E->setVisible(salida);
    lbBru->setVisible(salida && p.VerLbBru);
    lbTar->setVisible(salida && p.VerLbTar);
    lbPeso->setVisible(!salida);
    for (auto [l, t, c] :
         {std::tuple{lbNeto, Neto1, Campo::Neto1}, std::tuple{lbNeto2, Neto2, Campo::Neto2}}) {
        const bool ver = salida && d.Visible(c);
        l->setVisible(ver);
        t->setVisible(ver);
    }
    // the frame keeps its bottom edge
    const int alto = salida ? kAltoSalida : kAltoEntrada;
    // Going from 138 to 50 high at y = 400 moves the top to 488, so the bottom stays at 538.
    if (height() != alto) setGeometry(x(), y() + height() - alto, width(), alto);
}

void PesosPantalla::RefrescarTodo() {
    for (Campo c : {Campo::Peso_A, Campo::Pes, Campo::Peso_E, Campo::Neto1, Campo::Neto2})
        Refrescar(c);
    Colocar();
}

// Stores oculto so that Refrescar can work out the colour again when Pes changes. A hidden weight
// is written in the background's colour, so the label keeps its place and text.
void PesosPantalla::ColorPesoVivo(bool oculto) {
    m_oculto = oculto;
    QColor color;
    switch (ColorPesoA(oculto, !m_n.Pantalla.Vacio(Campo::Pes))) {
    case ColorPeso::Oculto:
        color = ColorFondo();
        break;
    case ColorPeso::Manual:
        color = ColorManual();
        break;
    case ColorPeso::Normal:
        color = PanelPlataforma::ColorPeso();
        break;
    }
    if (Peso_A->palette().color(QPalette::WindowText) == color) return;
    QPalette pa = Peso_A->palette();
    pa.setColor(QPalette::WindowText, color);
    Peso_A->setPalette(pa);
}

// Lays the box over the live weight, raised so that Peso_A does not cover it, and shows it before
// it takes the focus. The text is selected, so the first digit typed replaces it.
void PesosPantalla::ColocarPesoManual() {
    Pes->move(Peso_A->pos());
    Pes->raise();
    Pes->show();
    Pes->setFocus();
    Pes->selectAll();
}

bool PesosPantalla::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Pes && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            // the weight typed stays
            m_n.Pantalla.setVisible(Campo::Pes, false);
            return true;
        }
        // Other keys reset TiempoPesoManual and still reach the box.
        m_n.TiempoPesoManual = 0;
    }
    return QFrame::eventFilter(watched, e);
}

void PesosPantalla::mousePressEvent(QMouseEvent* e) {
    // lbBru keeps x = 8, so a right press counts in the strip from 0 to 8 at the frame's left
    // edge.
    if (e->button() == Qt::RightButton && e->position().x() <= lbBru->x()) Q_EMIT PesoManualPedido();
    QFrame::mousePressEvent(e);
}
