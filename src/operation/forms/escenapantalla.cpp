/*
 * Draws the two trucks of the weighing scene and reports clicks on it. The positions of the
 * pictures are the only record of the direction: setInvertida moves them and Invertida reads them
 * back. A click does not swap anything here; it emits Pulsada, and whoever listens must call
 * setInvertida.
 */
#include "operation/forms/escenapantalla.h"

#include "startup/catalogotextos.h"

#include <QBrush>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The scene sits 4 pixels inside this square, which leaves it 64 by 64.
constexpr int kLado = 72;
constexpr int kAnchoCamion = 32;
constexpr int kAltoCamion = 22;

// A small side view of a truck; a loaded one carries its load over the box.
QPixmap camion(bool cargado) {
    QPixmap pm(kAnchoCamion, kAltoCamion);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(1, 5, 20, 11); // box
    p.setBrush(QColor(60, 110, 200));
    p.drawRect(22, 8, 9, 8); // cab
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(6, 18), 3, 3);
    p.drawEllipse(QPointF(16, 18), 3, 3);
    p.drawEllipse(QPointF(27, 18), 3, 3);
    if (cargado) {
        p.setBrush(QColor(150, 100, 40));
        // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, its flat
        // side at y 6, just under the box's top edge.
        p.drawChord(QRectF(2, 0, 18, 12), 0, 180 * 16);
    }
    return pm;
}

QLabel* imagen(QWidget* padre, const char* nombre, bool cargado, int x, int32_t texto) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setPixmap(camion(cargado));
    l->setGeometry(x, (kLado - 8 - kAltoCamion) / 2, kAnchoCamion, kAltoCamion);
    // The label ignores the mouse, so this tip is not shown from here; it is kept for the scene,
    // which copies the tip of the truck on the entry side.
    l->setToolTip(Literal::ObtenerTexto(texto, GrupoTextos(u"Operativa")));
    // the press belongs to the scene
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

EscenaPantalla::EscenaPantalla(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("frEos"));
    setAutoFillBackground(true);
    resize(kLado, kLado);
    Escena = new QWidget(this);
    Escena->setObjectName(QStringLiteral("Escena"));
    Escena->setAutoFillBackground(true);
    Escena->setGeometry(4, 4, kLado - 8, kLado - 8);
    m_posImCa = 0;
    // 64 less 32 gives 32, so the trucks stand side by side at 0 and 32. The two places must
    // differ, or Invertida could not tell them apart.
    m_posImFa = Escena->width() - kAnchoCamion;
    imCa = imagen(Escena, "imCa", true, m_posImCa, 31);
    imFa = imagen(Escena, "imFa", false, m_posImFa, 32);
    Escena->setToolTip(imCa->toolTip());
    Escena->installEventFilter(this);
}

void EscenaPantalla::setInvertida(bool X) {
    imCa->show();
    imFa->show();
    imCa->move(X ? m_posImFa : m_posImCa, imCa->y());
    imFa->move(X ? m_posImCa : m_posImFa, imFa->y());
    Escena->setToolTip(X ? imFa->toolTip() : imCa->toolTip());
}

bool EscenaPantalla::Invertida() const {
    return imCa->x() == m_posImFa;
}

bool EscenaPantalla::eventFilter(QObject* watched, QEvent* e) {
    if (watched != Escena) return QFrame::eventFilter(watched, e);
    // Panel and scene are coloured together, so the 4-pixel border changes with the rest.
    auto colorear = [this](const QBrush& b) {
        for (QWidget* w : {static_cast<QWidget*>(this), Escena}) {
            QPalette pa = w->palette();
            pa.setBrush(QPalette::Window, b);
            w->setPalette(pa);
        }
    };
    // a scene that is off (an operation under way) takes no press
    if (!Escena->isEnabled()) return QFrame::eventFilter(watched, e);
    // Any button darkens the scene. The background is saved only on the first press, since a
    // second button pressed meanwhile would otherwise save the black.
    if (e->type() == QEvent::MouseButtonPress) {
        // black while held, so the operator sees the press take
        if (!m_pulsada) m_fondoGuardado = Escena->palette().brush(QPalette::Window);
        m_pulsada = true;
        colorear(QBrush(Qt::black));
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        if (m_pulsada) colorear(m_fondoGuardado);
        m_pulsada = false;
        const auto* m = static_cast<QMouseEvent*>(e);
        // The release comes to the scene even when the pointer has left it, so dragging out before
        // letting go cancels the click. m_pulsada is not required: the second press of a double
        // click arrives as another event type, yet its release emits too.
        if (m->button() == Qt::LeftButton && Escena->rect().contains(m->position().toPoint()))
            Q_EMIT Pulsada();
        return true;
    }
    return QFrame::eventFilter(watched, e);
}
