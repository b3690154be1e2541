#pragma once
// The pointer test of the round button: is the pointer over this very control?
#include "controls/roundbutton/zumbelexport.h"

#include <QPoint>
#include <functional>

class QWidget;

namespace zumbel::Util {

// Where the pointer is on the screen (global coordinates). The real source reads QCursor;
// tests install their own so that no real mouse is needed.
using PointerSource = std::function<QPoint()>;
ZUMBEL_EXPORT void setPointerSource(PointerSource source); // empty restores the real one
ZUMBEL_EXPORT QPoint PointerPosition();

// True when the widget under the global point is w itself (or a part of w with no pointer
// handling of its own). The corners cut off by a mask belong to the parent: outside.
ZUMBEL_EXPORT bool CursorSobreVentana(const QWidget* w, const QPoint& global);
// The same at the current pointer position.
ZUMBEL_EXPORT bool CursorSobreVentana(const QWidget* w);

} // namespace zumbel::Util
