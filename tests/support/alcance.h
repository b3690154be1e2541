#pragma once
// Whether a user can reach what a window offers: every shown control (buttons, boxes, lists,
// tabs and any widget named in extra) lies wholly inside the screen area, is not cut by the
// edge of a parent, and is not covered at its centre by another widget. A control inside a
// scroll area's viewport is reached by scrolling: only the scroll area is checked for it.
#include <QList>
#include <QRect>
#include <QStringList>

class QWidget;

// The controls of ventana out of reach, each described with its place; empty when all are.
// zona is the screen area in global coordinates; the window's own frame is checked too.
QStringList FueraDeAlcance(QWidget* ventana, const QRect& zona, const QList<QWidget*>& extra = {});
