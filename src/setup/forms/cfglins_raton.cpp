// The diagram under the mouse: presses that may become drags, the ghost that follows the
// pointer, drops, clicks, double clicks and the device dialogs they open.
#include "setup/forms/cfglins.h"

#include "devices/forms/comboimagenes.h"
#include "setup/forms/editimp.h"
#include "setup/forms/editrep.h"
#include "startup/catalogotextos.h"
#include "startup/configdispositivos.h"
#include "startup/serviciomensajes.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QMouseEvent>

using ReglasArrastre::Pieza;

// Finds what lies under a scene point by walking the items from the topmost down. The first
// visible item that isn't the ghost decides: if it carries no class data it counts as the surface,
// even with a picture beneath it. With no item at all the answer is also the surface, with number
// -1 and no picture.
CfgLins::Blanco CfgLins::BlancoEn(const QPointF& p) const {
    for (QGraphicsItem* i : escena->items(p, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        if (i == fantasma || !i->isVisible()) continue;
        const QVariant clase = i->data(kDatoClase);
        if (!clase.isValid()) return {};
        return {static_cast<Clase>(clase.toInt()), static_cast<int16_t>(i->data(kDatoNumero).toInt()),
                qgraphicsitem_cast<QGraphicsPixmapItem*>(i)};
    }
    return {};
}

// Says which targets can be dragged. The surface, the Windows printer and Otro give no piece, and
// Pulsar then prepares nothing.
std::optional<Pieza> CfgLins::PiezaDe(const Blanco& b) {
    using C = ReglasArrastre::Clase;
    switch (b.clase) {
    case Clase::Indicador:
        return Pieza{C::Indicador, b.n};
    case Clase::Impresora:
        return Pieza{C::Impresora, b.n};
    case Clase::Maniobra:
        return Pieza{C::Maniobra, b.n};
    case Clase::Repetidor:
        return Pieza{C::Repetidor, b.n};
    case Clase::Plataforma:
        return Pieza{C::Plataforma, b.n};
    default:
        return std::nullopt;
    }
}

bool CfgLins::eventFilter(QObject* o, QEvent* e) {
    if (o == lstTipo && e->type() == QEvent::FocusOut) {
        // its own list dropped down, or another program taking the screen, is no leaving
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && !lstTipo->view()->isVisible())
            lstTipo_LostFocus();
        // Not consumed: the combo box still needs its own focus handling.
        return false;
    }
    if (o != vista->viewport()) return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPoint local = m->position().toPoint();
        // Hit tests work in scene coordinates; Soltar also receives the point in dialog
        // coordinates, because DejarCaer asks which widget lies there.
        const QPointF p = vista->mapToScene(local);
        if (e->type() == QEvent::MouseButtonPress)
            Pulsar(p, m->button());
        else if (e->type() == QEvent::MouseMove)
            Mover(p);
        else if (e->type() == QEvent::MouseButtonRelease)
            Soltar(p, vista->viewport()->mapTo(this, local), m->button());
        else
            DobleClic(p);
        // Consumed, so the view doesn't also handle the mouse itself.
        return true;
    }
    default:
        return QDialog::eventFilter(o, e);
    }
}

void CfgLins::Pulsar(const QPointF& p, Qt::MouseButton boton) {
    // Kept current here and in Mover because EmpezarArrastre gets no point and places the ghost
    // from this one.
    m_puntero = p;
    // another button pressed while dragging: the drag goes on to its drop
    if (m_pulsacion.estado() == PulsacionArrastre::Estado::Arrastrando) return;
    // Set before the chooser is checked, so that a release following an ignored press does
    // nothing.
    m_pulsado = {Clase::Otro};
    if (panPrefe->isVisible()) return;
    m_pulsado = BlancoEn(p);
    const std::optional<Pieza> pieza = PiezaDe(m_pulsado);
    if (!pieza) return;
    // A platform is prepared for dragging with any button, a device picture with the left one
    // only; another button on a device marks its dialog to open on release.
    if (m_pulsado.clase == Clase::Plataforma || boton == Qt::LeftButton) {
        // Keeps the ghost under the pointer at the spot where it was grabbed: a press at (130, 75)
        // on a picture at (100, 50) stores (30, 25), and a pointer at (200, 90) then puts the
        // ghost at (170, 65).
        m_agarre = p - m_pulsado.imagen->pos();
        m_pulsacion.Preparar(*pieza, p);
    } else {
        PulsacionSecundaria = true;
    }
}

void CfgLins::Mover(const QPointF& p) {
    m_puntero = p;
    if (m_pulsacion.estado() == PulsacionArrastre::Estado::Arrastrando) {
        fantasma->setPos(p - m_agarre);
        return;
    }
    m_pulsacion.Vigilar(p);
}

// Turns the pressed picture into the ghost, copying its transform along with its pixmap so that
// both show at the same scale. The platform selection is dropped even if there is no picture to
// copy.
void CfgLins::EmpezarArrastre() {
    DeseleccionarPlataforma();
    if (!m_pulsado.imagen) return;
    fantasma->setPixmap(m_pulsado.imagen->pixmap());
    fantasma->setTransform(m_pulsado.imagen->transform());
    fantasma->setPos(m_puntero - m_agarre);
    fantasma->show();
}

void CfgLins::Soltar(const QPointF& p, const QPoint& enDialogo, Qt::MouseButton boton) {
    m_puntero = p;
    if (m_pulsacion.estado() == PulsacionArrastre::Estado::Arrastrando) {
        const std::optional<Pieza> pieza = m_pulsacion.Soltar();
        // The ghost is hidden and the press forgotten before the drop is handled, since DejarCaer
        // can open modal dialogs.
        fantasma->hide();
        m_pulsado = {Clase::Otro};
        if (pieza) DejarCaer(*pieza, p, enDialogo);
        return;
    }
    // Copied and reset first: the branches below may open a dialog, and the old press must not
    // outlive it.
    const Blanco b = m_pulsado;
    m_pulsado = {Clase::Otro};
    const bool izquierdo = boton == Qt::LeftButton;
    switch (b.clase) {
    case Clase::Indicador:
    case Clase::Impresora:
    case Clase::Maniobra:
    case Clase::Repetidor:
        // A left release before the drag began is a plain click, so the prepared piece is
        // withdrawn, provided it is the one pressed.
        if (izquierdo && m_pulsacion.actual() == PiezaDe(b)) m_pulsacion.Cancelar();
        if (PulsacionSecundaria) {
            PulsacionSecundaria = false;
            AbrirDialogo(b);
        }
        break;
    case Clase::Plataforma:
        if (m_pulsacion.actual() == PiezaDe(b)) m_pulsacion.Cancelar();
        if (!izquierdo) break;
        // A click toggles: with platform 3 selected, clicking 5 selects 5 and clicking 3 again
        // clears the selection.
        if (b.n != m_seleccion.Elegida())
            SeleccionarPlataforma(b.n);
        else
            DeseleccionarPlataforma();
        break;
    case Clase::Windows:
        if (izquierdo) prnWin_Click();
        break;
    case Clase::Superficie:
        if (izquierdo) DeseleccionarPlataforma();
        break;
    case Clase::Otro:
        break;
    }
}

void CfgLins::DobleClic(const QPointF& p) {
    // the release that follows belongs to this double click
    m_pulsado = {Clase::Otro};
    if (panPrefe->isVisible()) return;
    const Blanco b = BlancoEn(p);
    if (b.clase == Clase::Plataforma) {
        PlataformaDobleClic(b.n);
    } else if (b.clase == Clase::Indicador && b.n > UltimoIndicador()) {
        // An indicator picture past the last one in use has no record to edit, so the type chooser
        // appears instead. It takes the focus, so that eventFilter notices when the operator
        // leaves it.
        panPrefe->show();
        lstTipo->setFocus();
    } else {
        AbrirDialogo(b);
    }
}

void CfgLins::DejarCaer(const Pieza& pieza, const QPointF& p, const QPoint& enDialogo) {
    // only the diagram's surface and the indicator pictures take a drop: not the buttons nor
    // the chooser, nor anywhere outside the window
    if (childAt(enDialogo) != vista->viewport()) return;
    const Blanco b = BlancoEn(p);
    ReglasArrastre::Resultado r;
    if (b.clase == Clase::Indicador) {
        r = ReglasArrastre::SoltarEnIndicador(pieza, b.n);
    } else if (b.clase == Clase::Superficie) {
        // The rules decide the drop from the zone under the point, and call back here when a
        // device's dialog has to open, for an indicator or else a repeater.
        r = ReglasArrastre::SoltarEnSuperficie(pieza, DiagramaLayout::ZonaDelPunto(p.x(), p.y()),
                                               [this](ReglasArrastre::Clase c, int16_t n) {
                                                   if (c == ReglasArrastre::Clase::Indicador)
                                                       AbrirIndicador(n);
                                                   else
                                                       AbrirRepetidor(n);
                                               });
    } else {
        return;
    }
    // A negative number means there is no platform to select.
    if (r.seleccionar >= 0) SeleccionarPlataforma(r.seleccionar);
    if (r.efecto == ReglasArrastre::Efecto::Cambiado || r.efecto == ReglasArrastre::Efecto::Descartado)
        Redibujar();
    // Told last, so the modal message appears over a diagram that is already up to date.
    if (!r.mensaje.isEmpty())
        MensajeModal(r.mensaje, trebuc::Variant(BotonesMensaje::Exclamacion),
                     trebuc::Variant(Literal::ObtenerTexto(0, "CfgLins")));
}

// Opens the dialog only for a device whose number is within those in use; pictures beyond the last
// one are ignored.
void CfgLins::AbrirDialogo(const Blanco& b) {
    switch (b.clase) {
    case Clase::Indicador:
        if (b.n <= UltimoIndicador()) AbrirIndicador(b.n);
        break;
    case Clase::Impresora:
        if (b.n <= UltimaImpresora()) AbrirImpresora(b.n);
        break;
    case Clase::Repetidor:
        if (b.n <= UltimoRepetidor()) AbrirRepetidor(b.n);
        break;
    default: // a manoeuvre has no dialog
        break;
    }
}

// Without a handler in abrirEditInd no dialog opens, but the clean-up and the redraw still run.
// The clean-up must follow the dialog, as it depends on the model chosen there.
void CfgLins::AbrirIndicador(int16_t n) {
    if (abrirEditInd) abrirEditInd(n);
    // no message: what the new model cannot drive just goes
    ReglasArrastre::QuitarNoAdmitidos(n);
    Redibujar();
}

void CfgLins::AbrirImpresora(int16_t n) {
    EditImp dlg(this);
    int16_t x = n;
    dlg.LaImpre(x);
    dlg.exec();
    // Redrawn whatever the dialog's outcome, as its result isn't looked at.
    Redibujar();
}

void CfgLins::AbrirRepetidor(int16_t n) {
    EditRep dlg(this);
    int16_t x = n;
    dlg.ElRepe(x);
    dlg.exec();
    Redibujar();
}
