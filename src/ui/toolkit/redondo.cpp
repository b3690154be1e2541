/*
 * Shows a modal message box shaped like a cloud and returns whether it was accepted. The
 * constructor builds the plain two-button box, cuts the window to the union of its shapes and
 * sounds the warning; Preguntar() then adapts colour, title, captions and message and waits in
 * exec(). Button clicks and access keys both end in Responder(), which stores the answer in
 * m_aceptado and hides the box to end the wait. The warning sound is shared by every box.
 */
#include "ui/toolkit/redondo.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "startup/procedimientos.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/arrastreventana.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/iconosmensaje.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"
#include "ui/toolkit/disenotwips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>

using zumbel::Boton;

using twips::px;
using twips::rectTwips;

namespace {

constexpr double kAncho = 8445, kAlto = 4845; // twips
// Red is in the low byte and blue in the high one, so 0x00FFFF is red plus green, which is yellow.
constexpr quint32 kAmarillo = 0x00FFFF;
constexpr quint32 kRojo = 0x0000FF;
constexpr quint32 kRojoOscuro = 0x000080; // the title
constexpr quint32 kAzulOscuro = 0x800000; // the message

struct Forma {
    int kind;
    double left, top, width, height;
};
// The cloud: the union of these shapes is the window.
constexpr Forma kNube[10] = {
    {ShapeControl::Oval, 120, 120, 2295, 1935},
    {ShapeControl::Oval, 2520, 2040, 2295, 1695},
    {ShapeControl::Oval, 3840, 135, 2775, 2400},
    {ShapeControl::Oval, 120, 1560, 2775, 1935},
    {ShapeControl::Oval, 5520, 1920, 2655, 1455},
    {ShapeControl::Oval, 5400, 480, 3015, 1575},
    {ShapeControl::Oval, 2160, 240, 2295, 1695},
    {ShapeControl::Rectangle, 600, 720, 6855, 2415},
    {ShapeControl::RoundedRectangle, 4320, 3720, 4095, 1095},
    {ShapeControl::Oval, 3840, 2040, 2655, 1335},
};
// Index in kNube, and so in sh, of the plain rectangle in the middle. It has to follow that entry
// if the table is reordered.
constexpr int kSinBorde = 7;

// Holds the one sound for all boxes, made on first use. While it is empty, the constructor beeps
// instead.
Redondo::Sonido& sonidoAviso() {
    static Redondo::Sonido sonido;
    return sonido;
}

QLabel* imagenAviso(QWidget* padre, const char* nombre, double left) {
    auto* im = new QLabel(padre);
    im->setObjectName(QLatin1String(nombre));
    im->setGeometry(rectTwips(left, 1020, 480, 480));
    im->setPixmap(IconosMensaje::Exclamacion());
    im->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return im;
}

void colorTexto(QLabel* l, quint32 color) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ColorVB::toQColor(color));
    l->setPalette(p);
}

// Both buttons have to stay inside the cloud's rounded rectangle, 4320 to 8415 across and 3720 to
// 4815 down, or the window's outline would cut them. They reach 6480 + 1695 = 8175 and 3840 + 855
// = 4695.
Boton* boton(QWidget* padre, const char* nombre, const QString& caption, double left) {
    auto* b = new Boton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(rectTwips(left, 3840, 1695, 855));
    b->setCaption(caption);
    return b;
}

// Uses the available area, which leaves out task bars and docks. Without a screen the box stays
// where it is.
void centrar(QWidget* ventana) {
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    ventana->move(area.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}

} // namespace

void Redondo::setSonidoAviso(Sonido sonido) {
    sonidoAviso() = std::move(sonido);
}

Redondo::Redondo(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Redondo"));
    setFixedSize(px(kAncho), px(kAlto));
    QFont letra(QStringLiteral("Arial"));
    letra.setPointSizeF(10);
    letra.setBold(true);
    setFont(letra);
    ColorVB::setBackColor(this, kAmarillo);

    // The shapes first, so that everything else is drawn over them.
    for (int i = 0; i < 10; ++i) {
        const Forma& f = kNube[i];
        auto* s = new ShapeControl(this);
        s->setObjectName(QStringLiteral("sh%1").arg(i));
        s->setShape(f.kind);
        s->setBounds(f.left, f.top, f.width, f.height);
        s->setBackStyle(1);
        s->setBackColor(kAmarillo);
        s->setBorderWidth(2);
        if (i == kSinBorde) s->setBorderStyle(0);
        sh << s;
    }
    // The borderless middle covers the inner edges of the ellipses: only the scalloped rim shows.
    sh[kSinBorde]->raise();

    // The labels and buttons are made after the raise() above, which lifts the rectangle over the
    // siblings that exist at that moment; one made earlier would end up behind it.
    lbTtlo = new QLabel(this);
    lbTtlo->setObjectName(QStringLiteral("lbTtlo"));
    lbTtlo->setGeometry(rectTwips(1320, 960, 2355, 555));
    QFont letraTitulo(QStringLiteral("Arial"));
    letraTitulo.setPointSizeF(24);
    letraTitulo.setBold(true);
    letraTitulo.setUnderline(true);
    lbTtlo->setFont(letraTitulo);
    lbTtlo->setTextFormat(Qt::PlainText);
    colorTexto(lbTtlo, kRojoOscuro);

    Image1 = imagenAviso(this, "Image1", 720);
    Image2 = imagenAviso(this, "Image2", 3795);

    lbMsg = new QLabel(this);
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setGeometry(rectTwips(1080, 1680, 6165, 1440));
    QFont letraMensaje(QStringLiteral("Arial"));
    letraMensaje.setPointSizeF(15.75);
    letraMensaje.setBold(false);
    lbMsg->setFont(letraMensaje);
    lbMsg->setTextFormat(Qt::PlainText);
    lbMsg->setWordWrap(true);
    lbMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbMsg->setText(kMensaje);
    colorTexto(lbMsg, kAzulOscuro);

    Acepto = boton(this, "Acepto", QStringLiteral("&Aceptar"), 4560);
    Cancelar = boton(this, "Cancelar", QStringLiteral("&Cancelar"), 6480);
    Cancelar->setCancel(true);
    setTabOrder(Acepto, Cancelar);
    connect(Acepto, &Boton::Click, this, [this] { Responder(true); });
    connect(Cancelar, &Boton::Click, this, [this] { Responder(false); });

    // Load: texts (the accept picture), the cloud, the sound.
    Literal::AplicarTextos(this);
    // Comes after the title has its font and Image2 exists, because PonerTitulo() measures the one
    // and moves the other.
    PonerTitulo(kTitulo);
    Transparencia::RecortarVentana(this, sh, {});
    if (sonidoAviso())
        sonidoAviso()();
    else
        QApplication::beep();

    new ArrastreVentana(this);
    // A key press goes to the widget with the focus first, so the box watches both buttons as well
    // as itself.
    installEventFilter(this);
    Acepto->installEventFilter(this);
    Cancelar->installEventFilter(this);
}

Redondo::~Redondo() = default;

bool Redondo::okWarning(const QString& msg, const QString& ttlo, const QString& SiNo) {
    return Preguntar(false, msg, ttlo, SiNo);
}

bool Redondo::msgError(const QString& msg, const QString& ttlo, const QString& SiNo) {
    return Preguntar(true, msg, ttlo, SiNo);
}

bool Redondo::Preguntar(bool error, const QString& msg, const QString& ttlo, const QString& SiNo) {
    // The box could be destroyed while exec() runs its event loop. The QPointer then turns null,
    // and the answer is false.
    QPointer<Redondo> f(new Redondo());
    if (error) {
        ColorVB::setBackColor(f, kRojo);
        // Each shape has a back colour of its own, which the form's colour does not change.
        for (ShapeControl* s : std::as_const(f->sh))
            s->setBackColor(kRojo);
        f->AceptarSolo();
    }
    if (!ttlo.isEmpty()) f->PonerTitulo(ttlo);
    if (!SiNo.isEmpty()) f->PonerCaptions(SiNo); // the error box keeps Cancel hidden
    // An empty title or caption text keeps the default, but the message is replaced even by an
    // empty one.
    f->lbMsg->setText(msg);
    // Stays false unless Responder(true) runs, so a box ended in some other way counts as not
    // accepted.
    f->m_aceptado = false;
    centrar(f);
    f->exec();
    if (!f) return false;
    const bool aceptado = f->m_aceptado;
    delete f.data();
    return aceptado;
}

void Redondo::PonerTitulo(const QString& titulo) {
    lbTtlo->setText(titulo);
    // The label has to take the size of its new text first, since the icon is placed from its
    // right edge.
    lbTtlo->adjustSize();
    // The second icon stays 10 twips right of the title.
    Image2->move(px(Utilidades::BordeDerecho(lbTtlo) + 10), Image2->y());
}

// Takes the captions from a text split by "|": "Sí|No" gives Accept "Sí" and Cancel "No". When
// nothing is left after the first caption, the box keeps a single button.
void Redondo::PonerCaptions(const QString& SiNo) {
    QString resto = SiNo;
    Acepto->setCaption(Utilidades::CortaHasta(resto, QStringLiteral("|")));
    if (resto.isEmpty()) {
        AceptarSolo();
        return;
    }
    Cancelar->setCaption(Utilidades::CortaHasta(resto, QStringLiteral("|")));
}

// Can run twice for one box, when an error comes with a single caption. The width is worked out
// from the positions of both buttons, not from the current width, so the result is the same: 6480
// + 1695 - 4560 = 3615 twips.
void Redondo::AceptarSolo() {
    Cancelar->hide();
    // Accept covers both places and takes Esc.
    Acepto->resize(Cancelar->x() + Cancelar->width() - Acepto->x(), Acepto->height());
    Acepto->setCancel(true);
}

void Redondo::Responder(bool aceptado) {
    // Stored before hide(), because Preguntar() reads it as soon as exec() returns.
    m_aceptado = aceptado;
    hide(); // ends the wait
}

bool Redondo::eventFilter(QObject* watched, QEvent* event) {
    // The access keys of the captions, from anywhere on the box: the first control whose
    // access key matches decides. A hidden button takes no key.
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Shift is left out on purpose of the test, so a capital letter works as an access key
        // too.
        const bool atajo = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Enter, Esc and Tab give no printable character and go on to their usual handling.
        if (!atajo && ke->text().size() == 1 && ke->text().at(0).isPrint()) {
            const QList<QWidget*> controles = {lbTtlo, Image1, Image2, lbMsg, Acepto, Cancelar};
            for (QWidget* c : controles) {
                if (c->isHidden() || !EsTeclaAceleradora(ke->text(), c)) continue;
                if (c == Acepto) Responder(true);
                else if (c == Cancelar) Responder(false);
                // The key is used up even when a label matched, in which case the box stays open
                // without an answer.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
