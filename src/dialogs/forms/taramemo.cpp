/*
 * Lets the operator pick one vehicle and hands its code back to a caller that waits inside a
 * nested event loop. Seleccion builds the window, fills the grid and lets ResultadoLista decide
 * from the row count whether the list has to be shown at all. Buttons, keys and double click end
 * in CerrarLista, which records Accion and hides the window; hideEvent then ends the loop and
 * Seleccion turns the current row into its result. g_abierta ties the static entry points to the
 * one live window. The grid must be filled before Disponer, which takes the window's height from
 * it.
 */
#include "dialogs/forms/taramemo.h"

#include "compat/trebuc/temporizador.h"
#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "data/basedatos.h"
#include "dialogs/forms/filtrocaracteres.h"
#include "dialogs/forms/piezaslista.h"
#include "dialogs/resultadolista.h"
#include "startup/catalogotextos.h"
#include "startup/general.h"
#include "startup/serviciomensajes.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/auxvvehi.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/disenotwips.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <memory>

using trebuc::Variant;
using zumbel::Boton;

namespace {

// Does not own the window: Seleccion holds it in a unique_ptr and clears this pointer before the
// window is destroyed.
TaraMemo* g_abierta = nullptr;

constexpr int kBoton = 56, kAltoBoton = 40, kAnchoBusca = 260;

using PiezasLista::Cabecera;
using PiezasLista::Flecha;
using PiezasLista::kAltoPanel;
using PiezasLista::kFlecha;
using PiezasLista::Pantalla;

// Only digits search by code.
bool SoloCifras(const QString& texto) {
    // The filter answers through k, where zero means refused. One refused character rejects the
    // whole text, while an empty text passes, so the box can be cleared.
    for (QChar c : texto) {
        int k = c.unicode();
        Utilidades::FiltroNumerico(k);
        if (k == 0) return false;
    }
    return true;
}

// The stored height is in twips and the window is placed in pixels: at 15 twips per pixel, 3000
// becomes 200.
int AltoTecladoPixeles() {
    return qRound(General().AltoTeclado / Utilidades::TwipsPixelY());
}

} // namespace

TaraMemo* TaraMemo::Abierta() {
    return g_abierta;
}

// Also true while Seleccion runs without a visible list, for instance during the message for an
// empty one.
bool TaraMemo::Cargada() {
    return g_abierta != nullptr;
}

bool TaraMemo::Seleccion(QString& id, bool ActConUno, bool mute, QWidget* pantalla) {
    // asked again from a timer while it is open: that choice goes on
    if (g_abierta) return false;
    // A keyboard that is already up is taken down first; it comes back further on, tied to this
    // window, if the settings ask for it.
    if (kyB::Cargado()) kyB::Descargar();
    auto f = std::make_unique<TaraMemo>();
    g_abierta = f.get();
    // Locals are destroyed in reverse order, so this clears g_abierta before f deletes the window,
    // whichever return is taken.
    struct Descarga {
        ~Descarga() { g_abierta = nullptr; }
    } descarga;

    int32_t filas = 0;
    if (!f->ConstruirGrilla(filas)) return false;
    const ResultadoLista::Carga carga = ResultadoLista::Cargar(filas, ActConUno);
    if (carga == ResultadoLista::Carga::Vacia) {
        // A text number of 0 means that nothing is to be told, and the method then returns false
        // silently.
        if (const int32_t t = ResultadoLista::TextoVacia(false, mute))
            MensajeModal(Literal::ObtenerTexto(t), Variant(BotonesMensaje::Informacion));
        return false;
    }
    if (carga == ResultadoLista::Carga::Mostrar) {
        f->Disponer();
        const bool k = General().TouchScreen && General().TecladoVehiculos;
        f->ConTeclado(k);
        // Kept so that CerrarLista can enable the screen again. As a QPointer it turns null if the
        // screen is destroyed during the wait.
        f->m_pantalla = pantalla;
        if (pantalla) pantalla->setEnabled(false);
        f->show();
        f->raise();
        f->activateWindow();
        f->grd->setFocus();
        if (k) kyB::Mostrar(f.get());
        QEventLoop espera;
        f->m_espera = &espera;
        // Showing and activating the window can already have hidden it again. A quit sent before
        // exec is lost, so entering the loop then would wait with nothing left to end it.
        if (f->isVisible()) espera.exec();
        f->m_espera = nullptr;
    }
    // Reached with or without the list having been shown, so a single vehicle taken directly goes
    // through here too. The grid is still alive and gives the current row.
    return ResultadoLista::Vehiculos(carga, f->mGrill->idActual(), f->Accion, id);
}

// Only hides the window; Seleccion, still on the stack, wakes up and destroys it.
void TaraMemo::Desmontar() {
    if (g_abierta && g_abierta->isVisible()) g_abierta->CerrarLista(false);
}

TaraMemo::TaraMemo(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TaraMemo"));
    setWindowTitle(QStringLiteral("TXT0000"));

    // Cabecera and Flecha fill the member pointers passed to them, so they come before the grid
    // browser and the flat buttons that use those widgets.
    Cabecera(this, Panel, Label1, Pic, grd);

    Flecha(this, "Arr", QStyle::SP_ArrowUp, frArr, shArr, imArr);
    Flecha(this, "Aba", QStyle::SP_ArrowDown, frAba, shAba, imAba);
    Flecha(this, "Tou", QStyle::SP_ComputerIcon, frTou, shTou, imTou);

    frBusca = new QFrame(this);
    frBusca->setObjectName(QStringLiteral("frBusca"));
    frBusca->resize(kAnchoBusca, kAltoBoton);
    auto* busca = new QHBoxLayout(frBusca);
    busca->setContentsMargins(4, 4, 4, 4);
    LbAcc = new QLabel(frBusca);
    LbAcc->setObjectName(QStringLiteral("LbAcc"));
    Entrada = new QLineEdit(frBusca);
    Entrada->setObjectName(QStringLiteral("Entrada"));
    LbAcc->setBuddy(Entrada);
    busca->addWidget(LbAcc);
    busca->addWidget(Entrada, 1);
    // The setting is read once, when the window is built. In mode 1 the validator refuses typed
    // text that SoloCifras rejects.
    if (General().AccesoTarasMem == 1) Entrada->setValidator(new FiltroCaracteres(SoloCifras, Entrada));

    auto boton = [this](const char* nombre, const char* caption) {
        auto* b = new Boton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCaption(QString::fromLatin1(caption));
        b->resize(kBoton, kAltoBoton);
        return b;
    };
    DarSalida = boton("DarSalida", "Intro");
    Cancelar = boton("Cancelar", "Esc");
    for (int i = 0; i < 2; ++i) {
        // These stay hidden: they only carry the two rectangles that RecortarLista hands over to
        // shape the window.
        Shape1[i] = new ShapeControl(this);
        Shape1[i]->setObjectName(QStringLiteral("Shape1_%1").arg(i));
        Shape1[i]->hide();
    }

    AutoRe = new Temporizador(nullptr, this);
    mGrill = new clsGrilla3D(this);
    mGrill->setColorSele(0xFFE0B0);
    Toca = new flatButt(this);
    Toca->Inicio(shTou, imTou);
    Arriba = new flatButt(this);
    Arriba->Inicio(shArr, imArr);
    Arriba->AutoRepetir(AutoRe, 1000, 100);
    Abajo = new flatButt(this);
    Abajo->Inicio(shAba, imAba);
    Abajo->AutoRepetir(AutoRe, 1000, 100);

    connect(DarSalida, &Boton::Click, this, [this] { CerrarLista(true); });
    connect(Cancelar, &Boton::Click, this, [this] { CerrarLista(false); });
    connect(grd, &QTableView::doubleClicked, this, [this] { CerrarLista(true); });
    connect(Arriba, &flatButt::ClickIzq, this, [this] { mGrill->Mover(-1); });
    connect(Abajo, &flatButt::ClickIzq, this, [this] { mGrill->Mover(1); });
    connect(Toca, &flatButt::ClickIzq, this, [this] { kyB::Mostrar(this); });
    connect(Entrada, &QLineEdit::textChanged, this, &TaraMemo::Filtrar);
    connect(mGrill, &clsGrilla3D::Refrescar, this, &TaraMemo::RecortarLista);

    Literal::AplicarTextos(this);
    // the form sees the keys before its controls
    qApp->installEventFilter(this);
}

TaraMemo::~TaraMemo() {
    // Done first, so that no event reaches eventFilter while the widgets it compares against are
    // being torn down.
    qApp->removeEventFilter(this);
    // the browser and the buttons watch the widgets: they go before them
    delete Toca;
    delete Arriba;
    delete Abajo;
    delete mGrill;
}

QWidget* TaraMemo::hWndCpo() const {
    return Entrada;
}

void TaraMemo::setConTeclado(bool X) {
    ConTeclado(X);
}

// On failure filas keeps the caller's value; on success it is the row count, which may be 0.
bool TaraMemo::ConstruirGrilla(int32_t& filas) {
    if (!PiezasLista::ConstruirGrilla(mGrill, Panel, Pic, grd, [] { return std::make_unique<auxVvehi>(); }))
        return false;
    filas = mGrill->rowCount();
    return true;
}

// Sets caption, size and shape before the first show. The width must be set before ColocarBotones,
// which works inwards from the right edge. The button layout made here is provisional, since
// Seleccion calls ConTeclado next with the real keyboard state.
void TaraMemo::Disponer() {
    switch (General().AccesoTarasMem) {
    case 0:
        LbAcc->setText(Literal::ObtenerTexto(168));
        break;
    case 1:
        LbAcc->setText(Literal::ObtenerTexto(169));
        break;
    case 2:
        LbAcc->setText(Literal::ObtenerTexto(170));
        break;
    case 3:
        LbAcc->setText(Literal::ObtenerTexto(239));
        break;
    default:
        break;
    }
    const QRect p = Pantalla();
    resize(p.width(), grd->y() + grd->height());
    ColocarBotones(true);
    RecortarLista();
    Gradiente g;
    g.setGrado(48);
    g.setProfundidad(10);
    g.setModo(1);
    g.PintarGradiente(Panel);
}

// Rests the strip on the bottom of the screen or on top of the keyboard. With a screen 1080 high
// starting at 0, a strip of 300 and a keyboard of 200, the top lands at 580; without the keyboard,
// at 780. The buttons are placed again because the keyboard button depends on k.
void TaraMemo::ConTeclado(bool k) {
    const QRect p = Pantalla();
    move(p.x(), p.y() + p.height() - height() - (k ? AltoTecladoPixeles() : 0));
    ColocarBotones(k);
}

void TaraMemo::ColocarBotones(bool k) {
    const bool toque = !k && General().TouchScreen;
    frTou->setVisible(toque);
    const float px = Utilidades::TwipsPixelX();
    // x is the free right edge in twips, and each placed widget moves it left. A width of 1920
    // pixels at 15 twips per pixel starts it at 28800, and the gap of 8 pixels takes off 120.
    float x = static_cast<float>(width()) * px;
    const int y = kAltoPanel + 1;
    auto colocar = [&](QWidget* w) {
        w->move(w->x(), y);
        Utilidades::ColocaDerecha(w, x);
        w->raise();
    };
    colocar(frAba);
    colocar(frArr);
    x -= 8 * px;
    colocar(Cancelar);
    x -= 4 * px;
    colocar(DarSalida);
    if (toque) colocar(frTou);
    colocar(frBusca);
}

void TaraMemo::RecortarLista() {
    Shape1[0]->setGeometry(grd->geometry());
    Shape1[1]->setGeometry(Panel->geometry());
    Transparencia::RecortarVentana(this, {Shape1[0], Shape1[1]}, {});
}

// Accion is set before hide, because hiding releases Seleccion, which reads it. The screen is
// enabled before it is activated and focused, as a disabled widget cannot take the focus.
void TaraMemo::CerrarLista(bool accion) {
    Accion = accion;
    if (m_pantalla) {
        m_pantalla->setEnabled(true);
        m_pantalla->activateWindow();
        m_pantalla->setFocus();
    }
    hide(); // ends the wait in Seleccion
}

void TaraMemo::Filtrar(const QString& texto) {
    try {
        // The error is caught here because an exception must not travel through Qt's signal
        // delivery.
        mGrill->setEntradaFiltro(texto);
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
    }
}

void TaraMemo::AlBuscador(const QString& texto) {
    Entrada->setFocus();
    QString t = texto;
    int pos = t.size();
    // setText does not apply the validator, so the character is tested by hand. validate may alter
    // its arguments, hence the copy in t. A refused character leaves the box's text as it was,
    // though the focus has already moved.
    if (const QValidator* v = Entrada->validator(); v && v->validate(t, pos) == QValidator::Invalid) return;
    Entrada->setText(texto);
    Entrada->setCursorPosition(static_cast<int>(Entrada->text().size()));
}

bool TaraMemo::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees events of every window; only key presses for
    // widgets of this window, while it is visible, are handled.
    if (event->type() != QEvent::KeyPress || !w || w->window() != this || !isVisible())
        return QWidget::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Escape:
        CerrarLista(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CerrarLista(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // From the search box the arrows move the selection and give the grid the focus; elsewhere
        // the key goes on to its widget.
        if (w != Entrada) break;
        grd->setFocus();
        mGrill->Mover(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
    default:
        break;
    }
    // the character of Enter or Esc from the on-screen keyboard: already acted on
    if (w == Entrada && (k->text() == QStringLiteral("\r") || k->text() == QStringLiteral("\x1b")))
        return true;
    // Typing on the grid starts a search: "4" replaces the box's text with "4", and the following
    // keys go straight to the box, which now has the focus. Ctrl and Alt combinations are left
    // alone.
    if (w == grd && !k->text().isEmpty() && k->text().at(0).isPrint() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        AlBuscador(k->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TaraMemo::closeEvent(QCloseEvent* event) {
    // The window must not close by itself: hiding it as a cancel lets Seleccion finish and destroy
    // it.
    event->ignore();
    CerrarLista(false);
}

void TaraMemo::hideEvent(QHideEvent* event) {
    // Every way out hides the window, so ending the wait here covers them all. m_espera is null
    // when no loop is waiting.
    QWidget::hideEvent(event);
    if (m_espera) m_espera->quit();
}
