/*
 * Draws a line in a widget of its own, sized around it. The end points stay in twips and become
 * pixels in place(), which sets the geometry, and again in paintEvent(). New points or a new width
 * go through place(); a new colour only repaints.
 */
#include "ui/toolkit/linecontrol.h"

#include "compat/trebuc/utilidades.h"
#include "ui/toolkit/colorvb.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

LineControl::LineControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    place();
}

void LineControl::setPoints(double x1, double y1, double x2, double y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    place();
}

void LineControl::setBorderColor(quint32 color) {
    m_borderColor = color;
    update();
}

void LineControl::setBorderWidth(int pixels) {
    m_borderWidth = std::max(1, pixels);
    place();
}

// The widget covers the line's bounding box with room for the pen.
void LineControl::place() {
    const double tx = Utilidades::TwipsPixelX(), ty = Utilidades::TwipsPixelY();
    const int pad = m_borderWidth;
    const int left = static_cast<int>(std::floor(std::min(m_x1, m_x2) / tx)) - pad;
    const int top = static_cast<int>(std::floor(std::min(m_y1, m_y2) / ty)) - pad;
    const int right = static_cast<int>(std::ceil(std::max(m_x1, m_x2) / tx)) + pad;
    const int bottom = static_cast<int>(std::ceil(std::max(m_y1, m_y2) / ty)) + pad;
    // Both edge pixels count, hence the 1: for X from 150 to 300 at 15 twips a pixel and a pen of
    // 1, left is 9, right is 21 and the width is 13.
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    const double tx = Utilidades::TwipsPixelX(), ty = Utilidades::TwipsPixelY();
    QPainter p(this);
    p.setPen(QPen(ColorVB::toQColor(m_borderColor), m_borderWidth));
    // The points are relative to the container, the painter to this widget.
    const QPointF origin(x(), y());
    p.drawLine(QPointF(m_x1 / tx, m_y1 / ty) - origin, QPointF(m_x2 / tx, m_y2 / ty) - origin);
}
