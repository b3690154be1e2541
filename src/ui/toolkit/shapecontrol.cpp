/*
 * Paints one of six simple shapes from a handful of stored properties. Each setter stores its
 * value and schedules a repaint, and paintEvent reads them all afresh. Position and size have no
 * copy of their own: they are converted to and from the widget's pixel geometry on every call.
 */
#include "ui/toolkit/shapecontrol.h"

#include "compat/trebuc/utilidades.h"
#include "ui/toolkit/colorvb.h"

#include <QPainter>
#include <algorithm>

ShapeControl::ShapeControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeControl::setShape(int kind) {
    m_shape = kind;
    update();
}

void ShapeControl::setBackStyle(int style) {
    m_backStyle = style;
    update();
}

void ShapeControl::setBackColor(quint32 color) {
    m_backColor = color;
    update();
}

void ShapeControl::setBorderStyle(int style) {
    m_borderStyle = style;
    update();
}

void ShapeControl::setBorderColor(quint32 color) {
    m_borderColor = color;
    update();
}

void ShapeControl::setBorderWidth(int pixels) {
    // At least 1, because a Qt pen of width 0 still draws a hairline; setBorderStyle(0) is what
    // removes the outline.
    m_borderWidth = std::max(1, pixels);
    update();
}

double ShapeControl::Left() const { return x() * double(Utilidades::TwipsPixelX()); }
double ShapeControl::Top() const { return y() * double(Utilidades::TwipsPixelY()); }
double ShapeControl::Width() const { return width() * double(Utilidades::TwipsPixelX()); }
double ShapeControl::Height() const { return height() * double(Utilidades::TwipsPixelY()); }

void ShapeControl::setBounds(double left, double top, double width, double height) {
    const double tx = Utilidades::TwipsPixelX(), ty = Utilidades::TwipsPixelY();
    // Rounding to whole pixels loses twips: at 15 per pixel, a left of 100 becomes pixel 7 and
    // Left() then answers 105.
    setGeometry(qRound(left / tx), qRound(top / ty), qRound(width / tx), qRound(height / ty));
}

QRectF ShapeControl::outline(int kind, const QRectF& box) {
    if (kind != Square && kind != Circle && kind != RoundedSquare) return box;
    // A 100 x 60 box gives a side of 60 and the square (20, 0, 60, 60).
    const double side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double pen = m_borderStyle ? m_borderWidth : 0;
    // The pen straddles the path, so the box shrinks by half its width on each side; otherwise the
    // widget's edge would clip the outer half of the outline.
    const QRectF area = outline(m_shape, QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    if (m_borderStyle) p.setPen(QPen(ColorVB::toQColor(m_borderColor), pen));
    else p.setPen(Qt::NoPen);
    if (m_backStyle) p.setBrush(ColorVB::toQColor(m_backColor));
    else p.setBrush(Qt::NoBrush);
    const double corner = std::min(area.width(), area.height()) / 8; // corner ellipse: a quarter of the short side
    switch (m_shape) {
    case Rectangle:
    case Square: p.drawRect(area); break;
    case Oval:
    case Circle: p.drawEllipse(area); break;
    case RoundedRectangle:
    case RoundedSquare: p.drawRoundedRect(area, corner, corner); break;
    default: break;
    }
}
