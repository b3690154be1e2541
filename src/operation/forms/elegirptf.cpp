/*
 * Asks which platform takes an entry by means of a frameless modal window. The constructor builds
 * every button slot once; PrepararBotones fills and shows as many as the list needs and sizes the
 * window to them. Clicks and keys both end in Responder, which stores a 1-based answer and hides
 * the window, and Pregunta then turns that answer into a platform. What is offered and which keys
 * count is left to EleccionPlataforma.
 */
#include "operation/forms/elegirptf.h"

#include "ui/toolkit/aplicartextos.h"
#include "ui/toolkit/colorvb.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/gradiente.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>

namespace {

// The design, in pixels: the caption over one row of square buttons.
constexpr int kMargen = 6;
constexpr int kArribaBotones = 26;
constexpr int kLado = 60;
constexpr quint32 kCara = 0xC0E0FF; // the buttons' face, light
constexpr quint32 kBorde = 0x808080;

QFrame* nuevoMarco(QWidget* padre, const QString& nombre) {
    auto* f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::NoFrame);
    f->resize(kLado, kLado);
    return f;
}

ShapeControl* nuevaCara(QFrame* marco, const QString& nombre) {
    auto* sh = new ShapeControl(marco);
    sh->setObjectName(nombre);
    sh->setShape(ShapeControl::RoundedRectangle);
    sh->setBackStyle(1);
    sh->setBackColor(kCara);
    sh->setBorderColor(kBorde);
    sh->setBorderWidth(2);
    sh->setGeometry(3, 3, kLado - 6, kLado - 6);
    return sh;
}

} // namespace

frElegirPtf::frElegirPtf(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frElegirPtf"));
    setFocusPolicy(Qt::StrongFocus);
    Label1 = new QLabel(QStringLiteral("TXT0000"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(kMargen, kMargen);
    QFont negrita = font();
    negrita.setBold(true);
    for (int k = 0; k < EleccionPlataforma::kBotones; ++k) {
        const QString n = QString::number(k + 1);
        // the button goes before its frame: it watches the frame until the frame is gone
        m_bot[k] = new flatButt(this);
        frBot[k] = nuevoMarco(this, QStringLiteral("frBot") + n);
        m_sh[k] = nuevaCara(frBot[k], QStringLiteral("sh") + n);
        m_im[k] = new QFrame(frBot[k]);
        m_im[k]->setObjectName(QStringLiteral("im") + n);
        // Inset 12 pixels on each side, 36 by 36 within the 60-pixel frame, so a 9-pixel band of
        // the rounded face stays visible around it.
        m_im[k]->setGeometry(12, 12, kLado - 24, kLado - 24);
        m_im[k]->setAutoFillBackground(true);
        lb[k] = new QLabel(m_im[k]);
        lb[k]->setObjectName(QStringLiteral("lb") + n);
        QFont grande = negrita;
        grande.setPointSize(18);
        lb[k]->setFont(grande);
        lb[k]->setAlignment(Qt::AlignCenter);
        lb[k]->setGeometry(m_im[k]->rect());
        // The label covers the whole picture, so it must let the mouse through for presses to
        // reach the picture beneath.
        lb[k]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The choice is read at the click, not captured here, because PrepararBotones replaces
        // m_eleccion afterwards.
        connect(m_bot[k], &flatButt::ClickIzq, this, [this, k] { Responder(m_eleccion.Boton(k)); });
    }
    m_botX = new flatButt(this);
    frX = nuevoMarco(this, QStringLiteral("frX"));
    m_shX = nuevaCara(frX, QStringLiteral("shX"));
    m_imX = new QLabel(frX);
    m_imX->setObjectName(QStringLiteral("imX"));
    m_imX->setGeometry(12, 12, kLado - 24, kLado - 24);
    m_imX->setAlignment(Qt::AlignCenter);
    m_imX->setAutoFillBackground(true);
    m_imX->setPixmap(style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(24, 24));
    connect(m_botX, &flatButt::ClickIzq, this, [this] { Responder(0); });

    Literal::AplicarTextos(this);
    // Measured after the texts are applied, since PrepararBotones counts the caption's width in
    // the window's.
    Label1->adjustSize();
}

frElegirPtf::~frElegirPtf() = default;

void frElegirPtf::PrepararBotones(const trebuc::Variant& Arr) {
    m_eleccion = EleccionPlataforma(Arr);
    // Zero stands for none, so a window closed without passing through Responder counts as no
    // choice.
    m_respuesta = 0;
    for (int k = 0; k < EleccionPlataforma::kBotones; ++k) {
        frBot[k]->hide();
        lb[k]->clear();
    }
    // With two platforms the buttons stand at 6 and 66 and cancel at 126, ending at 186; the
    // window is 192 wide, or more if the caption is longer, and 92 high.
    int x = kMargen;
    const QList<QString>& rotulos = m_eleccion.Rotulos();
    // k indexes the fixed arrays, so the list must not hold more than kBotones labels.
    for (int k = 0; k < rotulos.size(); ++k) {
        m_bot[k]->Inicio(m_sh[k], m_im[k]);
        lb[k]->setText(rotulos.at(k));
        frBot[k]->move(x, kArribaBotones);
        frBot[k]->show();
        x += frBot[k]->width(); // side by side, no gap
    }
    m_botX->Inicio(m_shX, m_imX);
    frX->move(x, kArribaBotones);
    // sized before it is placed, so its corner lands where asked whatever the buttons
    const int ancho = std::max(frX->x() + frX->width(), Label1->x() + Label1->width()) + kMargen;
    setFixedSize(ancho, kArribaBotones + kLado + kMargen);
    Gradiente g;
    g.setProfundidad(12);
    g.setGrado(100);
    g.setModo(4);
    g.PintarGradiente(this);
}

int16_t frElegirPtf::Pregunta(const trebuc::Variant& Arr, int X, int Y, QWidget* parent) {
    if (!EleccionPlataforma(Arr).Preguntar()) return -1;
    // The parent may be destroyed while exec runs its own event loop, taking this child with it.
    // The guarded pointer is then null, which avoids a second delete and leaves the answer at 0.
    QPointer<frElegirPtf> f(new frElegirPtf(parent));
    f->PrepararBotones(Arr);
    // The point given is the bottom-right corner: a window of 192 by 92 asked for at (600, 400)
    // goes to (408, 308). It needs the size set by PrepararBotones.
    f->move(X - f->width(), Y - f->height());
    f->exec();
    int16_t respuesta = 0;
    if (f) {
        respuesta = f->m_respuesta;
        delete f.data();
    }
    return EleccionPlataforma::Plataforma(respuesta);
}

void frElegirPtf::Responder(int16_t respuesta) {
    // Stored before hiding, because Pregunta reads it as soon as exec returns.
    m_respuesta = respuesta;
    hide(); // ends the modal wait
}

// QDialog's own handler is not called, so its built-in Esc and Enter behaviour never runs and
// Tecla decides every key. Keys reach it as character codes: 2 as 50, Esc as 27, Enter as 13, and
// a key without a single character as 0.
void frElegirPtf::keyPressEvent(QKeyEvent* e) {
    int ascii = 0;
    if (e->key() == Qt::Key_Escape)
        ascii = 27;
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ascii = 13;
    else if (e->text().size() == 1)
        ascii = e->text().at(0).unicode();
    // The test is whether there is an answer, not whether it is nonzero, so a cancelling 0 also
    // closes the window.
    if (const std::optional<int16_t> r = m_eleccion.Tecla(ascii)) {
        e->accept();
        Responder(*r);
        return;
    }
    // any other key is ignored, Esc and Enter included when they got here some other way
    e->accept();
}
