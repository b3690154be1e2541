/*
 * Shows the stored transits in a modal strip at the bottom of the screen and returns what the
 * operator decided about one of them. Seleccion creates the dialog, CargarLista fills the grid and
 * works out whether it needs showing, and exec waits. Every way out goes through Cerrar, which
 * stores an action code in Accion and hides the dialog; ResultadoLista then combines code, current
 * row and service mode into the result. g_abierta lets refresco and Desmontar reach the open list
 * from outside.
 */
#include "dialogs/forms/transitos.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "data/basedatos.h"
#include "dialogs/forms/piezaslista.h"
#include "dialogs/resultadolista.h"
#include "startup/catalogotextos.h"
#include "startup/edicion.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/auxvtran.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/disenotwips.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <memory>

using trebuc::Variant;
using zumbel::Boton;

namespace {

// Set and cleared by Seleccion, which owns the dialog; the other static methods only borrow it.
Transitos* g_abierta = nullptr;

constexpr int kBoton = 56, kAltoBoton = 40;

using PiezasLista::Cabecera;
using PiezasLista::Flecha;
using PiezasLista::kAltoPanel;
using PiezasLista::kFlecha;
using PiezasLista::Pantalla;

} // namespace

Transitos* Transitos::Abierta() {
    return g_abierta;
}

// Also true while the message for an empty list is up, when no dialog is visible.
bool Transitos::Cargada() {
    return g_abierta != nullptr;
}

int16_t Transitos::Seleccion(int32_t& id, bool asumir, bool mute) {
    // asked again from a timer while it is open: that choice goes on
    if (g_abierta) return 0;
    auto f = std::make_unique<Transitos>();
    g_abierta = f.get();
    int16_t carga = 0;
    int16_t resultado = 0;
    // A failed load skips everything below, so the result stays 0 and id is not passed on.
    if (f->CargarLista(asumir, carga)) {
        const auto c = static_cast<ResultadoLista::Carga>(carga);
        if (c == ResultadoLista::Carga::Vacia) {
            if (const int32_t t = ResultadoLista::TextoVacia(true, mute))
                MensajeModal(Literal::ObtenerTexto(t), Variant(BotonesMensaje::Informacion));
        } else {
            if (c == ResultadoLista::Carga::Mostrar) {
                // Shapes the window for its first appearance; from then on the grid's Refrescar
                // signal repeats it.
                f->RecortarLista();
                f->exec();
            }
            // Also reached when the list was not shown, with Accion then still at its starting
            // value. The current row is read while the grid is alive.
            resultado =
                ResultadoLista::Transitos(c, f->mGrill->idActual(), f->Accion, EsVersionServicio(), id);
        }
    }
    // Cleared before f goes out of scope and deletes the dialog, so the pointer does not outlive
    // it.
    g_abierta = nullptr;
    return resultado;
}

// Rereads the rows of a list already on screen, and does nothing otherwise. A database error or an
// empty result closes the list with action 0, which also ends the wait in Seleccion.
void Transitos::refresco() {
    Transitos* f = g_abierta;
    if (!f || !f->isVisible()) return;
    try {
        f->mGrill->Construir();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        f->Cerrar(0);
        return;
    }
    if (f->mGrill->rowCount() == 0) f->Cerrar(0);
}

void Transitos::Desmontar() {
    // Hiding is enough: Seleccion is still running and destroys the dialog when its wait ends.
    if (g_abierta && g_abierta->isVisible()) g_abierta->Cerrar(0);
}

Transitos::Transitos(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Transitos"));
    setWindowTitle(QStringLiteral("TXT0000"));

    // Fills Panel, Label1, Pic and grd, as Flecha does for the arrow parts; the grid browser and
    // the flat buttons below depend on them.
    Cabecera(this, Panel, Label1, Pic, grd);

    Flecha(this, "Arr", QStyle::SP_ArrowUp, frArr, shArr, imArr);
    Flecha(this, "Aba", QStyle::SP_ArrowDown, frAba, shAba, imAba);
    auto boton = [this](const char* nombre, const char* caption) {
        auto* b = new Boton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(QString::fromLatin1(caption));
        b->resize(kBoton, kAltoBoton);
        return b;
    };
    DarSalida = boton("DarSalida", "Intro");
    Editar = boton("Editar", "E");
    Eliminar = boton("Eliminar", "Supr");
    Cancelar = boton("Cancelar", "Esc");
    for (int i = 0; i < 2; ++i) {
        // Hidden carriers of the two rectangles that RecortarLista uses to shape the window.
        Shape1[i] = new ShapeControl(this);
        Shape1[i]->setObjectName(QStringLiteral("Shape1_%1").arg(i));
        Shape1[i]->hide();
    }

    mGrill = new clsGrilla3D(this);
    mGrill->setColorSele(0xC0F0F0);
    Arriba = new flatButt(this);
    Arriba->Inicio(shArr, imArr);
    Abajo = new flatButt(this);
    Abajo->Inicio(shAba, imAba);

    // The action is worked out at the click, from the row that is current then, not when the
    // button is built.
    connect(DarSalida, &Boton::Click, this,
            [this] { Cerrar(ResultadoLista::AccionDarSalida(mGrill->idActual())); });
    connect(Editar, &Boton::Click, this, [this] { Cerrar(2); });
    connect(Cancelar, &Boton::Click, this, [this] { Cerrar(0); });
    // The one button of the four that does not close the list by itself.
    connect(Eliminar, &Boton::Click, this, &Transitos::Borrar);
    connect(Arriba, &flatButt::ClickIzq, this, [this] { mGrill->Mover(-1); });
    connect(Abajo, &flatButt::ClickIzq, this, [this] { mGrill->Mover(1); });
    connect(grd, &QTableView::doubleClicked, this,
            [this] { Cerrar(ResultadoLista::AccionIntro(EsVersionServicio())); });
    connect(mGrill, &clsGrilla3D::Refrescar, this, &Transitos::RecortarLista);

    Literal::AplicarTextos(this);
    // the form sees the keys before its controls
    qApp->installEventFilter(this);
}

Transitos::~Transitos() {
    // Comes first, so that eventFilter is not called while the widgets are being deleted.
    qApp->removeEventFilter(this);
    // the browser and the arrows watch the widgets: they go before them
    delete Arriba;
    delete Abajo;
    delete mGrill;
}

bool Transitos::CargarLista(bool asumir, int16_t& carga) {
    if (!PiezasLista::ConstruirGrilla(mGrill, Panel, Pic, grd, [] { return std::make_unique<auxVtran>(); }))
        return false;
    const QRect p = Pantalla();
    carga = static_cast<int16_t>(ResultadoLista::Cargar(mGrill->rowCount(), asumir));
    // Nothing is laid out when the list will not be shown; the call still succeeds and carga tells
    // the caller why.
    if (carga != static_cast<int16_t>(ResultadoLista::Carga::Mostrar)) return true;
    const int alto = grd->height() + kAltoPanel;
    // Full width, resting on the bottom edge: with a screen 1080 high starting at 0 and alto 300,
    // the top is at 780. The size is set before ColocarBotones, which starts from the right edge.
    setGeometry(p.x(), p.y() + p.height() - alto, p.width(), alto);
    ColocarBotones();
    Gradiente g;
    g.setGrado(48);
    g.setProfundidad(10);
    g.setModo(1);
    g.PintarGradiente(Panel);
    return true;
}

// In service mode DarSalida is hidden and takes no space, and Editar shows "Intro" in its place.
// From the right the order is down, up, Cancelar, DarSalida if visible, Editar, Eliminar.
void Transitos::ColocarBotones() {
    const bool servicio = EsVersionServicio();
    DarSalida->setVisible(!servicio);
    if (servicio) Editar->setCaption(QStringLiteral("Intro"));
    const float px = Utilidades::TwipsPixelX();
    // Free right edge in twips, moved left by each placement: 1920 pixels at 15 twips per pixel
    // give 28800, and the gap of 4 pixels takes off 60.
    float x = static_cast<float>(width()) * px;
    const int y = kAltoPanel + 1;
    for (QWidget* w : {static_cast<QWidget*>(frAba), static_cast<QWidget*>(frArr)}) {
        w->move(w->x(), y);
        Utilidades::ColocaDerecha(w, x);
    }
    x -= 8 * px;
    Cancelar->move(Cancelar->x(), y);
    Utilidades::ColocaDerecha(Cancelar, x);
    QList<QWidget*> resto;
    if (!servicio) resto << DarSalida;
    resto << Editar << Eliminar;
    for (QWidget* w : resto) {
        x -= 4 * px;
        w->move(w->x(), y);
        Utilidades::ColocaDerecha(w, x);
    }
    // Brings the buttons above their sibling widgets, which would otherwise cover them where they
    // overlap.
    for (QWidget* w :
         {static_cast<QWidget*>(frArr), static_cast<QWidget*>(frAba), static_cast<QWidget*>(DarSalida),
          static_cast<QWidget*>(Editar), static_cast<QWidget*>(Eliminar), static_cast<QWidget*>(Cancelar)})
        w->raise();
}

// Copies the present geometry each time, because the grid's size can change when its rows are
// refreshed.
void Transitos::RecortarLista() {
    Shape1[0]->setGeometry(grd->geometry());
    Shape1[1]->setGeometry(Panel->geometry());
    Transparencia::RecortarVentana(this, {Shape1[0], Shape1[1]}, {});
}

void Transitos::Cerrar(int16_t accion) {
    // Stored before hiding, since hide ends exec and Seleccion reads it right after.
    Accion = accion;
    hide(); // ends the wait in Seleccion
}

void Transitos::Borrar() {
    // only an explicit OK deletes: Cancel or a closed message keeps the transit
    if (MensajeModal(Literal::ObtenerTexto(30),
                     Variant(BotonesMensaje::Exclamacion + BotonesMensaje::AceptarCancelar),
                     Variant(windowTitle())) != RespuestaMensaje::Aceptar)
        return;
    try {
        // Acts on the current row and leaves the list open. An error is shown here rather than
        // thrown through Qt's signal delivery.
        mGrill->EliminarActual();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

bool Transitos::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter receives the whole application's events. Keys for another window, such as the
    // confirmation opened by Borrar, pass untouched.
    if (event->type() != QEvent::KeyPress || !w || w->window() != this || !isVisible())
        return QDialog::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Escape:
        Cerrar(0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Cerrar(ResultadoLista::AccionIntro(EsVersionServicio()));
        return true;
    // A plain letter can be a command because the form has no text field; it does the same as the
    // Editar button.
    case Qt::Key_E:
        Cerrar(2);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows go on to the focused widget, so the grid can move its own selection.
        return QDialog::eventFilter(watched, event);
    default:
        // no other key acts; Delete does not delete
        return true;
    }
}

void Transitos::closeEvent(QCloseEvent* event) {
    // The close is refused and turned into a cancel, so that Seleccion stays the one to destroy
    // the dialog.
    event->ignore();
    Cerrar(0);
}
