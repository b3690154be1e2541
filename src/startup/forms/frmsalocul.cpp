/*
 * Asks how to leave the program and hands the answer to a waiting caller. Preguntar builds a new
 * dialog, has Colocar show and place the buttons of the mask, and blocks in exec. A click and an
 * access key both end in Pulsar, which stores the answer and hides the dialog. Cancelar is stored
 * before the wait, so closing without a button counts as cancel.
 */
#include "startup/forms/frmsalocul.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "startup/procedimientos.h"
#include "startup/salida.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/arrastreventana.h"
#include "ui/toolkit/caramensaje.h"
#include "ui/toolkit/iconosmensaje.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"
#include "ui/toolkit/disenotwips.h"

#include <QKeyEvent>
#include <QLabel>

using zumbel::Boton;

using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kAncho = 7260, kAlto = 2400;
constexpr double kArribaBotones = 1080, kAnchoBoton = 1575, kAltoBoton = 1095;
constexpr double kPaso = 1680; // between the left edges of two neighbouring buttons
constexpr double kIzquierdaSalir = 360;
constexpr quint32 kColorFondo = 0xE0E0E0;

// Row from the left: Salir, ocul, Apagar, cancel.
Boton* boton(QWidget* padre, const char* nombre, const char* caption, int columna) {
    auto* b = new Boton(padre);
    b->setObjectName(QLatin1String(nombre));
    // Column 3, cancel's, starts at 360 + 3 * 1680 = 5400 twips and ends at 6975, inside the width
    // of 7260.
    b->setGeometry(rectTwips(kIzquierdaSalir + columna * kPaso, kArribaBotones, kAnchoBoton, kAltoBoton));
    b->setCaption(QLatin1String(caption));
    return b;
}

// Centres over the owner's whole window, frame included. A missing or hidden owner offers no place
// to centre on, so the screen is used instead.
void centrar(QWidget* ventana, const QWidget* amo) {
    if (amo && amo->isVisible()) {
        const QRect zona = amo->window()->frameGeometry();
        ventana->move(zona.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
        return;
    }
    CentrarEnPantalla(ventana);
}

} // namespace

frmSalOcul::frmSalOcul(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSalOcul"));
    setFixedSize(px(kAncho), px(kAlto));
    PintarCaraMensaje(this, kColorFondo, px(kAlto / 4));

    Sh = new ShapeControl(this);
    Sh->setObjectName(QStringLiteral("Sh"));
    Sh->setShape(ShapeControl::RoundedRectangle);
    Sh->setBounds(0, 0, kAncho, kAlto);
    Sh->hide(); // only its outline matters: it cuts the window

    imQues = new QLabel(this);
    imQues->setObjectName(QStringLiteral("imQues"));
    imQues->setGeometry(rectTwips(300, 300, 480, 480));
    imQues->setPixmap(IconosMensaje::Pregunta());
    imQues->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setGeometry(rectTwips(960, 300, 6000, 600));
    QFont letraTexto(QStringLiteral("Arial"));
    letraTexto.setPointSizeF(12);
    letraTexto.setBold(true);
    lbl->setFont(letraTexto);
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbl->setText(QStringLiteral("TXT0000"));

    Salir = boton(this, "Salir", "TXT0001", 0);
    ocul = boton(this, "ocul", "TXT0002", 1);
    Apagar = boton(this, "Apagar", "TXT0004", 2);
    cancel = boton(this, "cancel", "TXT0003", 3);
    setTabOrder(Salir, ocul);
    setTabOrder(ocul, Apagar);
    setTabOrder(Apagar, cancel);
    cancel->setCancel(true); // Esc, while cancel shows

    connect(Salir, &Boton::Click, this, [this] { Pulsar(Salida::Salir); });
    connect(ocul, &Boton::Click, this, [this] { Pulsar(Salida::Ocultar); });
    connect(cancel, &Boton::Click, this, [this] { Pulsar(Salida::Cancelar); });
    connect(Apagar, &Boton::Click, this, [this] { Pulsar(Salida::Apagar); });

    // Load: texts, then the window cut to the rounded rectangle.
    Literal::AplicarTextos(this);
    // Both measures are taken in pixels while the buttons still stand where the design puts them.
    // Colocar moves the buttons, so after it the positions could no longer serve as a reference.
    m_sitioCancel = cancel->x();
    m_paso = cancel->x() - Apagar->x();
    Transparencia::RecortarVentana(this, {Sh}, {});

    new ArrastreVentana(this);
    // A key press goes to the widget that has the focus, often a button, so the filter sits on the
    // four buttons as well as on the dialog.
    installEventFilter(this);
    for (Boton* b : {Salir, ocul, cancel, Apagar})
        b->installEventFilter(this);
}

frmSalOcul::~frmSalOcul() = default;

// Goes from right to left and gives up a place only to a button that shows. When only Salir and
// cancel show, cancel keeps column 3 and Salir moves to column 2 beside it. Starting from
// m_sitioCancel and not from the current positions makes repeated calls give the same layout.
void frmSalOcul::Colocar(int16_t msk) {
    msk = Salida::MascaraEfectiva(msk);
    int sitio = m_sitioCancel;
    const std::pair<Boton*, int16_t> orden[] = {
        {cancel, Salida::BitCancelar}, {Apagar, Salida::BitApagar}, {ocul, Salida::BitOcultar}, {Salir, Salida::BitSalir}};
    for (const auto& [b, bit] : orden) {
        if (msk & bit) {
            b->move(sitio, b->y());
            b->show();
            sitio -= m_paso;
        } else {
            b->hide();
        }
    }
}

int16_t frmSalOcul::Preguntar(QWidget* amo, int16_t msk) {
    // exec runs its own event loop, in which the owner may be destroyed and take the dialog, its
    // window's child, along. The guarded pointers then turn null, which is why both are tested
    // after the wait.
    QPointer<QWidget> elAmo(amo);
    QPointer<frmSalOcul> f(new frmSalOcul(amo ? amo->window() : nullptr));
    f->Colocar(msk);
    f->m_respuesta = Salida::Cancelar;
    // the safe choice has the focus, so a stray Enter only cancels
    if (f->cancel->isVisibleTo(f)) f->cancel->setFocus();
    centrar(f, amo);
    f->exec();
    int16_t respuesta = Salida::Cancelar;
    if (f) {
        // The answer lives in the dialog, so it is copied out before the delete.
        respuesta = f->m_respuesta;
        delete f.data();
    }
    if (elAmo && elAmo->isVisible()) elAmo->activateWindow();
    return respuesta;
}

// Hiding leaves the object alive, so Preguntar can still read m_respuesta; the result code of
// QDialog is not used.
void frmSalOcul::Pulsar(int16_t respuesta) {
    m_respuesta = respuesta;
    hide(); // ends the wait in Preguntar
}

bool frmSalOcul::eventFilter(QObject* watched, QEvent* event) {
    // The access keys of the shown buttons, from anywhere on the dialog, in the form's order.
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Shift is left out of the test, so capitals still count as access keys.
        const bool atajo = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!atajo && ke->text().size() == 1 && ke->text().at(0).isPrint()) {
            // If two shown buttons share an access key, the first in this order answers.
            const std::pair<Boton*, int16_t> controles[] = {
                {Salir, Salida::Salir}, {ocul, Salida::Ocultar}, {cancel, Salida::Cancelar}, {Apagar, Salida::Apagar}};
            for (const auto& [b, respuesta] : controles) {
                if (b->isHidden() || !EsTeclaAceleradora(ke->text(), b)) continue;
                Pulsar(respuesta);
                // The key stops here, so the focused button does not act on it as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
