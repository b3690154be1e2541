/*
 * Answers whether the pointer is over a given widget, taking its position from an installed source
 * or, when that is empty, from QCursor.
 */
#include "controls/roundbutton/util.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace zumbel::Util {

namespace {
PointerSource& fuente() {
    static PointerSource s;
    return s;
}
} // namespace

void setPointerSource(PointerSource source) {
    fuente() = std::move(source);
}

QPoint PointerPosition() {
    if (const PointerSource& s = fuente()) return s();
    return QCursor::pos();
}

bool CursorSobreVentana(const QWidget* w, const QPoint& global) {
    if (!w || !w->isVisible()) return false;
    // widgetAt returns null where no widget of this application lies, which counts as outside.
    const QWidget* debajo = QApplication::widgetAt(global);
    return debajo && (debajo == w || w->isAncestorOf(debajo));
}

bool CursorSobreVentana(const QWidget* w) {
    return CursorSobreVentana(w, PointerPosition());
}

} // namespace zumbel::Util
