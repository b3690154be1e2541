/*
 * Shows a message box described by one flags word. The constructor creates all icons and buttons
 * hidden and notes the button places; Preparar then reveals what the flags ask for and sets the
 * Enter and Esc roles. A button or a letter key ends in Pulsar, which stores the answer and takes
 * the box down. VerModal waits for that and returns the answer, while VerNoModal returns at once
 * and leaves a box that deletes itself when closed. Preparar hides nothing again, so each box
 * serves one message.
 */
#include "ui/toolkit/frmmessage.h"

#include "compat/trebuc/utilidades.h"
#include "controls/roundbutton/boton.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/arrastreventana.h"
#include "ui/toolkit/caramensaje.h"
#include "ui/toolkit/iconosmensaje.h"
#include "ui/toolkit/shapecontrol.h"
#include "ui/toolkit/transparencia.h"
#include "ui/toolkit/disenotwips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

using zumbel::Boton;

using twips::px;
using twips::rectTwips;

namespace {

// The design, in twips.
constexpr double kAncho = 9000, kAlto = 2700;
constexpr quint32 kColorFondo = 0xE0E0E0;

double twipsX(int pixels) {
    return pixels * double(Utilidades::TwipsPixelX());
}

// The executable's file name without its extension.
QString NombreEjecutable() {
    const QString ruta = QCoreApplication::applicationFilePath();
    // Only the last extension goes: a file named a.b.exe gives a.b.
    return ruta.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(ruta).completeBaseName();
}

// The flags word as a number; what does not read as one shows no icon and no buttons.
int32_t valorFlags(const trebuc::Variant& flg) {
    if (flg.isEmpty()) return 0;
    try {
        return flg.toLong();
    } catch (const trebuc::VbError&) {
        return 0;
    }
}

QString textoTitulo(const trebuc::Variant& cap) {
    // A missing title and one that cannot be turned into text both fall back to the program's
    // name.
    if (cap.isEmpty()) return NombreEjecutable();
    try {
        return cap.toString();
    } catch (const trebuc::VbError&) {
        return NombreEjecutable();
    }
}

QLabel* icono(QWidget* padre, const char* nombre, const QPixmap& imagen) {
    auto* im = new QLabel(padre);
    im->setObjectName(QLatin1String(nombre));
    // All icons share this place, since Preparar shows at most one.
    im->setGeometry(rectTwips(120, 120, 480, 480));
    im->setPixmap(imagen);
    im->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    im->hide();
    return im;
}

Boton* boton(QWidget* padre, const char* nombre, const QString& caption, const QRect& sitio) {
    auto* b = new Boton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(sitio);
    b->setCaption(caption);
    b->hide();
    return b;
}


} // namespace

frmMessage::frmMessage(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmMessage"));
    setFixedSize(px(kAncho), px(kAlto));
    PintarCaraMensaje(this, kColorFondo, px(kAlto / 4));

    sh = new ShapeControl(this);
    sh->setObjectName(QStringLiteral("sh"));
    sh->setShape(ShapeControl::RoundedRectangle);
    sh->setBounds(0, 0, kAncho, kAlto);
    // The shape stays hidden: it serves below as the outline to which the window is cut.
    sh->hide();

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setGeometry(rectTwips(840, 240, 7815, 975));
    QFont letraMensaje(QStringLiteral("Arial"));
    letraMensaje.setPointSizeF(14.25);
    letraMensaje.setBold(true);
    lbl->setFont(letraMensaje);
    // Message text containing angle brackets is shown as written instead of being read as markup.
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette paleta = lbl->palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    lbl->setPalette(paleta);

    imCrit = icono(this, "imCrit", IconosMensaje::Critico());
    imQues = icono(this, "imQues", IconosMensaje::Pregunta());
    imExcl = icono(this, "imExcl", IconosMensaje::Exclamacion());
    imgInf = icono(this, "imgInf", IconosMensaje::Informacion());

    retry = boton(this, "retry", QStringLiteral("TXT0001"), rectTwips(420, 1380, 1575, 1095));
    ok = boton(this, "ok", QStringLiteral("TXT0002"), rectTwips(2100, 1380, 1575, 1095));
    yes = boton(this, "yes", QStringLiteral("TXT0003"), rectTwips(3780, 1380, 1635, 1095));
    no = boton(this, "no", QStringLiteral("TXT0004"), rectTwips(5460, 1380, 1635, 1095));
    cancel = boton(this, "cancel", QStringLiteral("TXT0005"), rectTwips(7140, 1380, 1635, 1095));
    setTabOrder(retry, ok);
    setTabOrder(ok, yes);
    setTabOrder(yes, no);
    setTabOrder(no, cancel);

    // The numbers are the usual Windows message box answers: 1 ok, 2 cancel, 4 retry, 6 yes, 7 no.
    // Callers compare against them, so they must not change.
    connect(retry, &Boton::Click, this, [this] { Pulsar(4); });
    connect(ok, &Boton::Click, this, [this] { Pulsar(1); });
    connect(yes, &Boton::Click, this, [this] { Pulsar(6); });
    connect(no, &Boton::Click, this, [this] { Pulsar(7); });
    connect(cancel, &Boton::Click, this, [this] { Pulsar(2); });

    // Load: texts, the places of the buttons, the outline.
    Literal::AplicarTextos(this);
    // Taken from the design before Preparar moves any button: the rightmost place, 7140 twips, and
    // the step between neighbours, 7140 - 5460 = 1680, give or take the rounding to pixels.
    m_sitioDerecho = static_cast<float>(twipsX(cancel->x()));
    m_paso = static_cast<float>(twipsX(cancel->x()) - twipsX(no->x()));
    Transparencia::RecortarVentana(this, {sh}, {});

    new ArrastreVentana(this);
    // A key goes first to the focused widget, so the filter must sit on each button as well as on
    // the box.
    installEventFilter(this);
    for (Boton* b : {retry, ok, yes, no, cancel})
        b->installEventFilter(this);
}

frmMessage::~frmMessage() = default;

int16_t frmMessage::VerModal(const QString& msg, const trebuc::Variant& flg, const trebuc::Variant& cap) {
    // Set before the box can be answered, because Pulsar chooses by it between hiding and closing.
    m_modal = true;
    Preparar(msg, flg, cap);
    CentrarEnPantalla(this);
    QPointer<frmMessage> vivo(this);
    exec();
    // The box may be destroyed during the wait, for instance along with its parent; the answer is
    // then 0 and no member is read.
    return vivo ? m_answer : 0;
}

void frmMessage::VerNoModal(const QString& msg, const trebuc::Variant& flg, const trebuc::Variant& cap,
                            QWidget* amo) {
    m_modal = false;
    Preparar(msg, flg, cap);
    // Changing the parent hides a widget and replaces its window flags, so the flags are passed on
    // and this comes before show.
    if (amo && amo->isWindow()) setParent(amo, windowFlags()); // stays above its owner
    setModal(false);
    // Closing now destroys the box, so a caller must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    CentrarEnPantalla(this);
    show();
    raise();
    activateWindow();
}

void frmMessage::Preparar(const QString& msg, const trebuc::Variant& flg, const trebuc::Variant& cap) {
    lbl->setText(msg);
    const int32_t flags = valorFlags(flg);
    setWindowTitle(textoTitulo(cap));

    // Bits 4 to 7 choose the icon and the low four bits the buttons: 52 is 48 + 4, an exclamation
    // with yes and no. Higher bits are not looked at.
    switch (flags & 240) {
    case 16:
        imCrit->show();
        break;
    case 32:
        imQues->show();
        break;
    case 48:
        imExcl->show();
        break;
    case 64:
        imgInf->show();
        break;
    default:
        break;
    }

    // Buttons left to right, and the Enter and Esc roles.
    QList<Boton*> juego;
    Boton* porDefecto = nullptr;
    Boton* deCancelar = nullptr;
    switch (flags & 15) {
    // Also reached with missing or unreadable flags, which count as 0. The only button takes the
    // Esc role, so Esc answers 1 here.
    case 0:
        juego = {ok};
        deCancelar = ok;
        break;
    case 1:
        juego = {ok, cancel};
        porDefecto = ok;
        deCancelar = cancel;
        break;
    case 3:
        juego = {yes, no, cancel};
        porDefecto = yes;
        deCancelar = cancel;
        break;
    case 4:
        juego = {yes, no};
        porDefecto = yes;
        // Without a cancel button, Esc answers no.
        deCancelar = no;
        break;
    case 5:
        juego = {retry, cancel};
        deCancelar = cancel;
        break;
    default:
        // No buttons: Esc or the system's close command still close the box, answering 0.
        break;
    }
    for (qsizetype i = 0; i < juego.size(); ++i) {
        Boton* b = juego[i];
        // Packs the set against the right edge: yes, no and cancel land at 3780, 5460 and 7140
        // twips, while a single ok lands at 7140. Only the horizontal place changes.
        const double left = m_sitioDerecho - double(juego.size() - 1 - i) * m_paso;
        b->move(px(left), b->y());
        b->show();
    }
    if (porDefecto) porDefecto->setDefault(true);
    if (deCancelar) deCancelar->setCancel(true);
    // The focus goes to the first button shown, also for the sets that name no default one.
    if (!juego.isEmpty()) juego.first()->setFocus();
}

void frmMessage::Pulsar(int16_t respuesta) {
    // Stored before the box goes: hiding lets VerModal go on to read it, and closing leads to the
    // deletion of a non-modal box.
    m_answer = respuesta;
    if (m_modal)
        hide(); // ends the wait in VerModal
    else
        close();
}

// The letters come from the captions as shown, so they follow the language: a caption "Sí" is
// answered by s or S. Hidden buttons do not count, and if both captions start alike, yes wins.
bool frmMessage::TeclaSiNo(const QString& tecla) {
    const QString t = tecla.toUpper();
    const auto coincide = [&t](const Boton* b) {
        return !b->isHidden() && !b->Caption().isEmpty() && b->Caption().left(1).toUpper() == t;
    };
    if (coincide(yes)) {
        Pulsar(6);
        return true;
    }
    if (coincide(no)) {
        Pulsar(7);
        return true;
    }
    return false;
}

bool frmMessage::eventFilter(QObject* watched, QEvent* event) {
    // Seen before the focused button: the first letters of Yes and No answer from anywhere.
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Shift is left out on purpose of this test, so capitals answer too, while Ctrl, Alt and
        // Meta combinations pass on.
        const bool atajo = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Enter and Esc carry control characters, which isPrint rejects, so they still reach the
        // button roles. A letter that answers is consumed, because the box may already be closing.
        if (!atajo && ke->text().size() == 1 && ke->text().at(0).isPrint() && TeclaSiNo(ke->text())) return true;
    }
    return QDialog::eventFilter(watched, event);
}
