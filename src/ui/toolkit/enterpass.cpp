/*
 * Asks a password as a plain blocking call. pass builds the dialog, disables the owner and waits
 * in a local event loop, which ends when hiding the dialog emits Oculto. The key, mouse, timer,
 * close and keyboard handlers all end in cerrar, which records whether the question was answered,
 * stops the countdown, frees the owner and hides. Only then does pass let ClaveOperador judge the
 * typed text and delete the dialog, so the handlers never decide about access themselves.
 */
#include "ui/toolkit/enterpass.h"

#include "startup/general.h"
#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/cajaclave.h"
#include "ui/toolkit/cambioclave.h"
#include "ui/toolkit/claveoperador.h"
#include "ui/toolkit/colocardialogo.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"

#include <QCursor>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// Set by pass and cleared by the destructor; while it is set, pass opens no second dialog.
QPointer<EnterPass> s_actual;

// Twips of the design, in pixels.
QRect twips(int left, int top, int width, int height) {
    // 15 twips make a pixel, so the form's 5835 x 2235 becomes 389 x 149. The division drops any
    // remainder.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QFont arialNegrita(double puntos) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(true);
    return f;
}

void pintar(QWidget* w, quint32 color) {
    w->setAutoFillBackground(true);
    ColorVB::setBackColor(w, color);
}

} // namespace

EnterPass::EnterPass(QWidget* amo, int16_t nivel)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_nivel(nivel), m_amo(amo) {
    setObjectName(QStringLiteral("EnterPass"));
    setFixedSize(twips(0, 0, 5835, 2235).size());
    setFont(arialNegrita(20.25));
    pintar(this, 0x000000);

    auto titulo = [this](const char* nombre, const char* token) {
        auto* l = new QLabel(QString::fromLatin1(token), this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->move(twips(480, 240, 0, 0).topLeft());
        l->setFont(arialNegrita(18));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        // Drawn on the background: a click on it is a click on the dialog.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    // Both titles lie on the same spot; pass shows the first for level 1 and the second for any
    // other level.
    m_titulo1 = titulo("Titulo1", "TXT0000");
    m_titulo2 = titulo("Titulo2", "TXT0001");

    m_pwd = NuevaCajaClave(this, "txPwd");
    m_pwd->setGeometry(twips(480, 960, 2775, 600));
    // The filter sees Enter and Esc before the box does.
    m_pwd->installEventFilter(this);

    // The button goes before its frame (it watches the frame's events until the frame is gone).
    m_cambio = new flatButt(this);
    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::NoFrame);
    m_frame1->setGeometry(twips(4080, 1320, 1575, 735));
    pintar(m_frame1, 0x000000);
    m_oval = new ShapeControl(m_frame1);
    m_oval->setObjectName(QStringLiteral("Oval"));
    m_oval->setShape(ShapeControl::Oval);
    m_oval->setBackStyle(1);
    m_oval->setBackColor(0x80FFFF);
    m_oval->setBorderColor(0x808080);
    m_oval->setBorderWidth(4);
    m_oval->setBounds(30, 30, 1545, 705);
    auto* frCam = new QFrame(m_frame1);
    frCam->setObjectName(QStringLiteral("frCam"));
    frCam->setFrameShape(QFrame::NoFrame);
    frCam->setGeometry(twips(240, 240, 1215, 255));
    pintar(frCam, 0x80FFFF);
    auto* lbCam = new QLabel(QStringLiteral("TXT0002"), frCam);
    lbCam->setObjectName(QStringLiteral("lbCam"));
    // The caption takes the whole strip: fonts wider than Arial must not clip it.
    lbCam->setGeometry(frCam->rect());
    lbCam->setAlignment(Qt::AlignCenter);
    lbCam->setFont(arialNegrita(9.75));

    // The titles are sized after this call, so that they fit whatever texts it leaves in them.
    Literal::AplicarTextos(this);
    m_titulo1->adjustSize();
    m_titulo2->adjustSize();
    // Needs the oval already coloured and lying on its frame: Inicio takes the current face colour
    // as the released one and paints the strip with it.
    m_cambio->Inicio(m_oval, frCam);
    m_cambio->setColorPulsado(0x8080);
    connect(m_cambio, &flatButt::ClickIzq, this, &EnterPass::cambiar);

    m_pwd->setFocus();
    move(ColocarDialogo::IzquierdaCentrada(this), y());
    // The countdown runs from construction, before the dialog is shown.
    contar();
}

EnterPass::~EnterPass() {
    if (s_actual == this) s_actual = nullptr;
}

EnterPass* EnterPass::Actual() { return s_actual; }

bool EnterPass::pass(QWidget* amo, int16_t nivel) {
    // Tested before s_actual, so a level without a password is granted even while another question
    // is open.
    if (ClaveOperador::NivelAbierto(nivel)) return true;
    if (s_actual) return false; // one question at a time
    auto* d = new EnterPass(amo, nivel);
    s_actual = d;
    d->m_titulo1->setVisible(nivel == 1);
    d->m_titulo2->setVisible(nivel != 1);
    if (amo) amo->setEnabled(false);
    if (General().TouchScreen) {
        kyB::Mostrar(d);
    } else {
        d->move(d->x(), ColocarDialogo::ArribaCentrada(d, false));
    }
    QEventLoop espera;
    // Connected before the dialog is shown, so that no hiding from then on is missed.
    connect(d, &EnterPass::Oculto, &espera, &QEventLoop::quit);
    // Placing it above the keyboard may already have closed it.
    if (!d->m_cerrado) {
        ColocarDialogo::MostrarSobre(d, amo);
        // Placed again now that its frame is known.
        d->move(ColocarDialogo::IzquierdaCentrada(d), ColocarDialogo::ArribaCentrada(d, d->m_conTeclado));
        // The pointer out of the way, right of the password box.
        QCursor::setPos(d->m_pwd->mapToGlobal(QPoint(d->m_pwd->width() + 32, d->m_pwd->height() / 2)));
        // A dialog closed while being shown has already emitted Oculto; a quit sent before exec
        // has no effect, so waiting then would not end.
        if (d->isVisible()) espera.exec();
    }
    // A change may have replaced the stored password.
    const bool concedido = ClaveOperador::Concede(nivel, d->m_aceptado, d->m_pwd->text());
    // Deleted only after the text has been read from its box; the destructor frees s_actual for
    // the next question.
    delete d;
    return concedido;
}

QWidget* EnterPass::hWndCpo() const { return m_pwd; }

void EnterPass::setConTeclado(bool X) {
    m_conTeclado = X;
    move(x(), ColocarDialogo::ArribaCentrada(this, X));
    // Hiding the keyboard cancels the question.
    if (!X && isVisible()) cerrar(false);
}

void EnterPass::contar() {
    // Starting again replaces the running countdown, which is how a key press extends the time.
    m_tim.start(kEsperaMs, [this] { cerrar(false); });
}

// The owner is enabled before the dialog hides, because a disabled window cannot take the
// activation back. Clearing m_amo makes a second call leave the owner alone, and hide leads
// through hideEvent to the end of the wait in pass.
void EnterPass::cerrar(bool aceptado) {
    m_cerrado = true;
    m_aceptado = aceptado;
    m_tim.stop();
    if (m_amo) {
        m_amo->setEnabled(true);
        m_amo->activateWindow();
        m_amo = nullptr;
    }
    hide();
}

void EnterPass::cambiar() {
    // Stopped so that the question cannot expire behind the change dialog.
    m_tim.stop();
    QString nueva = ClaveOperador::Guardada(m_nivel);
    // The change dialog runs its own wait, during which this one may be destroyed; vivo tells
    // before any member is touched.
    QPointer<EnterPass> vivo(this);
    const bool cambiada = CambioClave::Haz(this, nueva);
    if (!vivo) return;
    if (cambiada && ClaveOperador::Cambiar(m_nivel, nueva)) {
        // pass judges the text of the box, so the new password must be there before the question
        // closes as answered.
        m_pwd->setText(nueva);
        cerrar(true);
    } else {
        cerrar(false);
    }
}

// Enter and Esc are consumed here; other keys go on to the box after renewing the countdown,
// unless it is stopped.
bool EnterPass::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pwd && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cerrar(true);
            return true;
        }
        if (k == Qt::Key_Escape) {
            cerrar(false);
            return true;
        }
        // Any other key gives ten more seconds.
        if (m_tim.isActive()) contar();
    }
    return QWidget::eventFilter(watched, event);
}

// Presses on the change button do not arrive here, since flatButt consumes the mouse events of its
// frame. Releasing outside the dialog answers nothing.
void EnterPass::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) cerrar(true);
}

void EnterPass::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    Q_EMIT Oculto();
}

void EnterPass::closeEvent(QCloseEvent* event) {
    // Refusing the close leaves the hiding to cerrar and the deletion to pass, which still reads
    // the dialog afterwards.
    event->ignore();
    cerrar(false);
}
