/*
 * Asks the print question in a frameless window and turns buttons and keys into one Respuesta.
 * DecidoImpr gives DecisionImpresion::Decidir a callback that creates the window, lets Preparar
 * lay out the plan and Colocar place it, and waits in exec. Responder stores the answer and hides
 * the window, which ends that wait. Until something is answered the value is Cancelar, so a window
 * that goes away unanswered counts as cancelled.
 */
#include "printing/forms/imprsino.h"

#include "controls/roundbutton/boton.h"
#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/caramensaje.h"
#include "ui/toolkit/flatbutt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using DecisionImpresion::Planteamiento;
using DecisionImpresion::Respuesta;
using zumbel::Boton;

namespace {

// The design, in pixels: the picture (or DoIt) over Cancelo on the left, the print buttons in
// the middle, the total/partial choice on the right.
constexpr int kMargen = 8;
constexpr int kAlto = 128;
constexpr QRect kImagen(8, 8, 64, 64);
constexpr QRect kCancelo(8, 80, 64, 40);
constexpr QRect kSiTicket(80, 8, 104, 52);
constexpr QRect kNoTicket(80, 68, 104, 52);
constexpr QRect kOptar(192, 8, 104, 112);
// 192 + 104 + 8 = 304 pixels, the width with the total/partial frame in its designed place.
constexpr int kAncho = kOptar.x() + kOptar.width() + kMargen;

// Shrinks a picture to fit and never enlarges it: in a 64x64 place, 128x64 becomes 64x32 while
// 32x32 stays as it is. A null picture comes back null.
QPixmap ajustada(const QPixmap& imagen, const QSize& sitio) {
    if (imagen.isNull() || (imagen.width() <= sitio.width() && imagen.height() <= sitio.height()))
        return imagen;
    return imagen.scaled(sitio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

ImprSiNo::ImprSiNo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ImprSiNo"));
    setFixedSize(kAncho, kAlto);

    // The window has no system frame, so this box draws its border. It is created first and
    // therefore lies beneath the other controls.
    m_fondo = new QFrame(this);
    m_fondo->setFrameShape(QFrame::Box);
    m_fondo->setGeometry(rect());

    Monito = new QLabel(this);
    Monito->setObjectName(QStringLiteral("Monito"));
    Monito->setGeometry(kImagen);
    Monito->setAlignment(Qt::AlignCenter);

    // Takes the same rectangle as Monito; the flags of the plan decide in Preparar which of them
    // is seen.
    DoIt = new Boton(this);
    DoIt->setObjectName(QStringLiteral("DoIt"));
    DoIt->setGeometry(kImagen);
    DoIt->setCaption(QString());

    Cancelo = new Boton(this);
    Cancelo->setObjectName(QStringLiteral("Cancelo"));
    Cancelo->setGeometry(kCancelo);
    Cancelo->setCaption(QString());
    Cancelo->setPicture(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(24));

    SiTicket = new QPushButton(QStringLiteral("Sí"), this);
    SiTicket->setObjectName(QStringLiteral("SiTicket"));
    SiTicket->setGeometry(kSiTicket);
    NoTicket = new QPushButton(QStringLiteral("No"), this);
    NoTicket->setObjectName(QStringLiteral("NoTicket"));
    NoTicket->setGeometry(kNoTicket);
    for (QPushButton* b : {SiTicket, NoTicket})
        b->setAutoDefault(false); // Enter does not answer the print question by itself

    frmOptar = new QFrame(this);
    frmOptar->setObjectName(QStringLiteral("frmOptar"));
    frmOptar->setFrameShape(QFrame::StyledPanel);
    frmOptar->setGeometry(kOptar);
    // The two radio buttons share frmOptar as parent, which makes them exclusive. TkTot starts
    // checked, so the choice reads as total when the frame is hidden or left alone.
    TkTot = new QRadioButton(QStringLiteral("TXT0002"), frmOptar);
    TkTot->setObjectName(QStringLiteral("TkTot"));
    TkTot->setGeometry(8, 16, kOptar.width() - 16, 32);
    TkPar = new QRadioButton(QStringLiteral("TXT0001"), frmOptar);
    TkPar->setObjectName(QStringLiteral("TkPar"));
    TkPar->setGeometry(8, 64, kOptar.width() - 16, 32);
    TkTot->setChecked(true);

    connect(SiTicket, &QPushButton::clicked, this, [this] { Responder(Respuesta::Imprimir); });
    connect(NoTicket, &QPushButton::clicked, this, [this] { Responder(Respuesta::NoImprimir); });
    connect(DoIt, &Boton::Click, this, [this] { Responder(Respuesta::Seguir); });
    connect(Cancelo, &Boton::Click, this, [this] { Responder(Respuesta::Cancelar); });

    Literal::AplicarTextos(this);

    // S, N and Esc answer whatever control has the focus.
    installEventFilter(this);
    // A key press goes first to the control with the focus, so each child needs the filter as well
    // as the dialog. This has to follow the creation of the controls, since a widget added later
    // would not be covered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

ImprSiNo::~ImprSiNo() = default;

// Must run before Colocar, which centres the window by the width set here.
void ImprSiNo::Preparar(const Planteamiento& p, const QPixmap& imagen) {
    const QPixmap cuadro = ajustada(imagen, kImagen.size());
    Monito->setPixmap(cuadro);
    DoIt->setPicture(cuadro);

    frmOptar->setVisible(p.verOptar);
    SiTicket->setVisible(p.verImprimir);
    NoTicket->setVisible(p.verImprimir);
    DoIt->setVisible(p.verDoIt);
    Monito->setVisible(p.verMonito);

    int ancho = kAncho;
    // The narrow width is 192 + 8 = 200 pixels instead of 304. A frame moved to the left starts at
    // x = 80 and ends at 184, so it fits in either width, in the place of the print buttons.
    if (p.estrecha) ancho = kOptar.x() + kMargen; // frmOptar's left edge as designed
    if (p.optarALaIzquierda)
        frmOptar->move(kSiTicket.x(), kOptar.y());
    else
        frmOptar->move(kOptar.topLeft());
    setFixedSize(ancho, kAlto);
    // The border does not follow the window by itself, so it is fitted again after each change of
    // size.
    m_fondo->setGeometry(rect());

    if (p.verImprimir)
        SiTicket->setFocus();
    else if (p.verDoIt)
        DoIt->setFocus();
}

void ImprSiNo::Colocar(const QWidget* img) {
    if (!img) {
        CentrarEnPantalla(this);
        return;
    }
    // Works in screen coordinates, as the window is top level. For a button at (500, 300) of 80x40
    // and a window 200 wide, x = 500 + 40 - 100 = 440 and y = 300 + 20 = 320.
    const QPoint arriba = img->mapToGlobal(QPoint(0, 0));
    move(arriba.x() + img->width() / 2 - width() / 2, arriba.y() + img->height() / 2);
}

QPixmap ImprSiNo::ImagenDe(const QWidget* img) {
    if (!img) return {};
    // The property is tried first, and its exact type is checked, so a missing property or one of
    // another type falls through to the tests below.
    const QVariant picture = img->property("Picture");
    if (picture.metaType() == QMetaType::fromType<QPixmap>()) return picture.value<QPixmap>();
    if (picture.metaType() == QMetaType::fromType<QIcon>())
        return picture.value<QIcon>().pixmap(kImagen.size());
    // A flat button is resolved through the control that carries its image. The comparison with
    // img stops the method from calling itself without end when that control is img itself.
    if (const flatButt* plano = flatButt::DeMarco(img); plano && plano->Imagen() != img)
        return ImagenDe(plano->Imagen());
    if (const auto* etiqueta = qobject_cast<const QLabel*>(img)) return etiqueta->pixmap();
    if (const auto* boton = qobject_cast<const QAbstractButton*>(img)) {
        if (!boton->icon().isNull()) return boton->icon().pixmap(boton->iconSize());
    }
    return {};
}

bool ImprSiNo::DecidoImpr(QWidget* img, bool sali, bool& impr, bool& ttal) {
    // exec runs an event loop in which the pressed button may be destroyed, so it is tracked and
    // tested again before each use.
    QPointer<QWidget> elImg(img);
    const auto ventana = [&](const Planteamiento& p, bool& totalElegido) {
        QPointer<ImprSiNo> f(new ImprSiNo(elImg ? elImg->window() : nullptr));
        f->Preparar(p, ImagenDe(elImg));
        f->Colocar(elImg);
        f->exec();
        // If the window was destroyed during exec the answer stays Cancelar and totalElegido is
        // left untouched. Otherwise both values are read before the window is deleted.
        Respuesta r = Respuesta::Cancelar;
        if (f) {
            r = f->m_respuesta;
            totalElegido = f->TkTot->isChecked();
            delete f.data();
        }
        // Gives the activation back to the window of the pressed button, provided the button still
        // exists and is visible.
        if (elImg && elImg->isVisible()) elImg->window()->activateWindow();
        return r;
    };
    return DecisionImpresion::Decidir(sali, General(), ventana, impr, ttal);
}

// The answer is stored before hiding, because DecidoImpr reads it as soon as exec returns. Closing
// through reject would overwrite it with Cancelar.
void ImprSiNo::Responder(Respuesta r) {
    m_respuesta = r;
    hide(); // ends the wait in DecidoImpr
}

void ImprSiNo::reject() {
    // Esc or the window closed: the operation is cancelled
    m_respuesta = Respuesta::Cancelar;
    QDialog::reject();
}

bool ImprSiNo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Ctrl, Alt and Meta combinations are left to their usual handling. Shift is not tested,
        // so "s" and "S" both answer.
        const bool atajo = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!atajo) {
            switch (ke->key()) {
            case Qt::Key_S:
                Responder(Respuesta::Imprimir);
                // Returning true consumes the key, so the focused control does not act on it too.
                return true;
            case Qt::Key_N:
                Responder(Respuesta::NoImprimir);
                return true;
            case Qt::Key_Escape:
                Responder(Respuesta::Cancelar);
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
