/*
 * Puts a draggable token over the platform area and ties two list buttons to the operation core.
 * The core's Testigo record is the shared state: Disponer writes the screen's measures into it,
 * and MostrarTestigo, installed as its observer, reads the position back and moves the widget.
 * Mouse events on the token pass through eventFilter to the core as press, step and release, so
 * the widget never moves itself. The buttons note the pressed mouse button in the core and act on
 * it at release. The core must outlive this object, whose destructor still writes to it.
 */
#include "operation/forms/listaspantalla.h"

#include "controls/roundbutton/boton.h"
#include "operation/forms/panelplataforma.h"
#include "operation/nucleooperativa.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// The core keeps lengths in twips and Qt in pixels: values are multiplied by this on the way in
// and divided on the way out.
constexpr float kTw = MovimientoPaneles::kTwipsPorPixel;
constexpr int kAnchoTestigo = 100, kAltoTestigo = 40; // pixels
} // namespace

ListasPantalla::ListasPantalla(NucleoOperativa& nucleo, QWidget* zona, QWidget* base, zumbel::Boton* Trans,
                               zumbel::Boton* TarasMe, QLabel* Nota)
    : QObject(zona), m_nucleo(nucleo), m_zona(zona), m_base(base), m_trans(Trans), m_tarasMe(TarasMe),
      m_nota(Nota), m_listas(zona ? zona->window() : nullptr) {
    // The core is handed a pointer to a member of this object, so the destructor has to take it
    // back.
    m_nucleo.setListas(&m_listas);
    testigo = new QFrame(zona);
    testigo->setObjectName(QStringLiteral("testigo"));
    testigo->setFrameShape(QFrame::Box);
    testigo->setLineWidth(2);
    testigo->setAutoFillBackground(true);
    testigo->setStyleSheet(
        QStringLiteral("QFrame#testigo { background: #ffd23f; border: 2px solid black; }"));
    testigo->resize(kAnchoTestigo, kAltoTestigo);
    testigo->setCursor(Qt::OpenHandCursor);
    auto* caja = new QVBoxLayout(testigo);
    caja->setContentsMargins(2, 2, 2, 2);
    lbMatSal = new QLabel(testigo);
    lbMatSal->setObjectName(QStringLiteral("lbMatSal"));
    lbMatSal->setAlignment(Qt::AlignCenter);
    QFont letra = lbMatSal->font();
    letra.setBold(true);
    lbMatSal->setFont(letra);
    caja->addWidget(lbMatSal);
    testigo->hide();
    testigo->installEventFilter(this);
    // The label fills the frame inside its margins and is what lies under the pointer there, so
    // both are watched and the token can be gripped anywhere.
    lbMatSal->installEventFilter(this);
    zona->installEventFilter(this);
    if (base) base->installEventFilter(this);
    m_nucleo.Testigo.ancho = kAnchoTestigo * kTw;
    m_nucleo.Testigo.alto = kAltoTestigo * kTw;
    // The callback captures this, so it must not outlive the object; the destructor clears it.
    m_nucleo.Testigo.Observador = [this] { MostrarTestigo(); };

    if (m_trans) {
        m_trans->installEventFilter(this);
        connect(m_trans, &zumbel::Boton::Click, this, [this] {
            if (m_nota) m_nota->hide();
            m_nucleo.ElegirTransito(true, false);
        });
        // The release handler goes by the button noted here, since its own arguments are dropped.
        connect(m_trans, &zumbel::Boton::MouseDown, this,
                [this](int boton, int, float, float) { m_nucleo.BotonTrans = static_cast<int16_t>(boton); });
        connect(m_trans, &zumbel::Boton::MouseUp, this, [this](int, int, float, float) { TransSoltado(); });
    }
    if (m_tarasMe) {
        connect(m_tarasMe, &zumbel::Boton::Click, this,
                [this] { m_nucleo.ElegirTaraMemorizada(true, false); });
        connect(m_tarasMe, &zumbel::Boton::MouseDown, this,
                [this](int boton, int, float, float) { m_nucleo.BotonTaras = static_cast<int16_t>(boton); });
        connect(m_tarasMe, &zumbel::Boton::MouseUp, this,
                [this](int, int, float, float) { TarasMeSoltado(); });
    }
    Disponer();
}

ListasPantalla::~ListasPantalla() {
    m_nucleo.Testigo.Observador = nullptr;
    m_nucleo.setListas(nullptr);
}

void ListasPantalla::Disponer() {
    TestigoTransito& t = m_nucleo.Testigo;
    t.AnchoContenedor = static_cast<float>(m_zona->width()) * kTw;
    t.AltoContenedor = static_cast<float>(m_zona->height()) * kTw;
    // With no base panel the lower limit is the zone's bottom edge.
    t.ArribaBase = static_cast<float>(m_base ? m_base->y() : m_zona->height()) * kTw;
    t.AltoPanel = PanelPlataforma::kAlto * kTw;
    // The panel is found by object name. While there is none, or it has no display, the display's
    // measures in the core keep their former values.
    if (auto* panel = m_zona->findChild<PanelPlataforma*>(QStringLiteral("Plata0"));
        panel && panel->Display()) {
        t.IzquierdaDisplay = static_cast<float>(panel->Display()->x()) * kTw;
        t.AnchoDisplay = static_cast<float>(panel->Display()->width()) * kTw;
    }
}

void ListasPantalla::MostrarTestigo() {
    const TestigoTransito& t = m_nucleo.Testigo;
    lbMatSal->setText(t.matricula);
    // the panels sit on an area at the screen's top left: their twips are the token's too
    testigo->move(qRound(t.left / kTw), qRound(t.top / kTw));
    // Visibility follows the core's flag and not the position; the token is raised at each showing
    // so that panels made later do not cover it.
    testigo->setVisible(m_nucleo.TestigoVisible);
    if (m_nucleo.TestigoVisible) testigo->raise();
}

void ListasPantalla::TransSoltado() {
    const int16_t boton = m_nucleo.BotonTrans;
    // Cleared before the options open, so one press is answered once; a release with no press
    // noted reads 0 and ends at the next test.
    m_nucleo.BotonTrans = 0;
    if (boton != 2) return;
    const QPoint p = m_trans->mapToGlobal(QPoint(0, 0));
    m_trans->setEnabled(false);
    const int16_t r = m_listas.OpcionesTransitos(p.x(), p.y(), m_trans->width());
    // Enabled again before the core opens the list, whereas TarasMeSoltado keeps its button off
    // until that call has returned.
    m_trans->setEnabled(true);
    if (r == 2) m_nucleo.ElegirTransito(false, false);
}

void ListasPantalla::TarasMeSoltado() {
    const int16_t boton = m_nucleo.BotonTaras;
    m_nucleo.BotonTaras = 0;
    if (boton != 2) return;
    const QPoint p = m_tarasMe->mapToGlobal(QPoint(0, 0));
    m_tarasMe->setEnabled(false);
    // the list opens while the button is still off, so it is not pressed twice
    if (m_listas.OpcionesTaras(p.x(), p.y()) == 2) m_nucleo.ElegirTaraMemorizada(false, false);
    m_tarasMe->setEnabled(true);
}

// Only the token's press, move and release are consumed; the layout and hover events are just
// observed and go on to their widgets.
bool ListasPantalla::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_zona || watched == m_base) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        Disponer();
    } else if (watched == m_trans && m_nota) {
        if (event->type() == QEvent::Enter) {
            m_nota->show();
            m_nota->raise();
        } else if (event->type() == QEvent::Leave) {
            m_nota->hide();
        }
    } else if (watched == testigo || watched == lbMatSal) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(event);
            // The grip point is set only when the core accepts the press. It is in global pixels
            // because the token moves under the pointer, which would shift local coordinates
            // during the drag.
            if (m->button() == Qt::LeftButton && m_nucleo.PulsarTestigo())
                m_agarre = m->globalPosition().toPoint();
            return true;
        }
        case QEvent::MouseMove:
            if (m_nucleo.TestigoArrastrado) {
                const QPoint ahora = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                const QPoint d = ahora - m_agarre;
                // The grip moves on with the pointer, so the core gets the step since the last
                // event and not the whole way again. From (500,300) to (512,297) the step is
                // (12,-3), sent as 12 * kTw and -3 * kTw.
                m_agarre = ahora;
                m_nucleo.ArrastrarTestigo(static_cast<float>(d.x()) * kTw, static_cast<float>(d.y()) * kTw);
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_nucleo.SoltarTestigo();
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
