/*
 * Walks the widgets below a window and returns one line for each control that a pointer could not
 * reach. Each candidate passes a chain of filters (other window, hidden, parked panel, scrolled
 * content) and then the tests for screen, clipping and cover, in that order. The first test to
 * fail ends the chain, so a control is described for one cause only. Screen tests use global
 * coordinates, while clipping and cover tests map into the parent or the window.
 */
#include "support/alcance.h"

#include "controls/roundbutton/boton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {

// Widgets that are neither kind of button keep the quotes empty, so they are told apart by class,
// object name and place.
QString nombre(const QWidget* w) {
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    if (const auto* b = qobject_cast<const zumbel::Boton*>(w)) texto = b->Caption();
    const QPoint g = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1 %2 \"%3\" (%4,%5 %6x%7 on the screen)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), texto)
        .arg(g.x())
        .arg(g.y())
        .arg(w->width())
        .arg(w->height());
}

// The casts accept subclasses too, so lists and tables count through QAbstractScrollArea.
bool esControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const zumbel::Boton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The viewport of a scroll area that holds w, below ventana; nullptr when none.
QWidget* vistaDesplazable(QWidget* w, QWidget* ventana) {
    for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return p;
    return nullptr;
}

} // namespace

QStringList FueraDeAlcance(QWidget* ventana, const QRect& zona, const QList<QWidget*>& extra) {
    QStringList malos;
    if (!zona.contains(ventana->frameGeometry()))
        malos << QStringLiteral("the window's frame (%1,%2 %3x%4) leaves the screen (%5x%6)")
                     .arg(ventana->frameGeometry().x())
                     .arg(ventana->frameGeometry().y())
                     .arg(ventana->frameGeometry().width())
                     .arg(ventana->frameGeometry().height())
                     .arg(zona.width())
                     .arg(zona.height());
    // The widgets named by the caller go first, and the contains test keeps a control found again
    // below the window from being reported twice.
    QList<QWidget*> controles = extra;
    for (QWidget* w : ventana->findChildren<QWidget*>())
        if (esControl(w) && !controles.contains(w)) controles << w;
    for (QWidget* w : controles) {
        // isVisibleTo asks about the control relative to the window, so a page hidden by its own
        // parent is left out.
        if (w->isWindow() || w->window() != ventana || !w->isVisibleTo(ventana)) continue;
        // the scroll bars a scroll area shows are reached with it
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !esControl(w)) continue;
        // a panel put wholly out of the window's sight (to slide in when asked for) is not
        // offered while it rests there
        bool guardado = false;
        // Every ancestor is tried, since the parked panel may be several levels up. In a window
        // 800 wide, a panel at x 800 is parked; one at x 700 still overlaps and its controls are
        // checked.
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (!ventana->rect().intersects(QRect(p->mapTo(ventana, QPoint(0, 0)), p->size())))
                guardado = true;
        if (guardado) continue;
        QWidget* vista = vistaDesplazable(w, ventana);
        if (vista && !extra.contains(w)) continue;
        const QRect propio(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!zona.contains(propio)) {
            malos << nombre(w) + QStringLiteral(": off the screen");
            continue;
        }
        bool cortado = false;
        // Stops at the viewport, because content scrolled past its edge is judged separately
        // below.
        for (QWidget* p = w->parentWidget(); p && p != ventana && p != vista; p = p->parentWidget())
            if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) cortado = true;
        if (vista) {
            // scrolled out of sight is fine; what shows must show whole
            const QRect enVista(w->mapTo(vista, QPoint(0, 0)), w->size());
            // With a viewport 300 high, a control 40 high at y 280 shows only in part and counts
            // as cut; at y 300 it is out of sight and skipped.
            if (vista->rect().intersects(enVista) && !vista->rect().contains(enVista)) cortado = true;
            if (!vista->rect().intersects(enVista)) continue;
        }
        if (cortado) {
            malos << nombre(w) + QStringLiteral(": cut by a parent's edge");
            continue;
        }
        // childAt gives the deepest child at that point, so a hit on a part inside the control,
        // such as a combo box's editor, is accepted through isAncestorOf.
        const QPoint centro = w->mapTo(ventana, w->rect().center());
        QWidget* encima = ventana->childAt(centro);
        // a stand-in laid exactly over a control takes its pointer in its stead
        const bool suplente = encima && QRect(encima->mapToGlobal(QPoint(0, 0)), encima->size()) == propio;
        if (encima && encima != w && !w->isAncestorOf(encima) && !suplente)
            malos << nombre(w) + QStringLiteral(": covered by ") + nombre(encima);
    }
    return malos;
}
