/*
 * Draws the four message icons with QPainter on transparent square images. Each public function
 * hands its strokes as a lambda to dibujar, which owns the image and the painter; circulo and
 * letra are shared pieces that leave their own pen set on that painter.
 */
#include "ui/toolkit/iconosmensaje.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace IconosMensaje {

namespace {

QPixmap dibujar(const std::function<void(QPainter&)>& figura) {
    QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter lives in an inner block so that it has finished with the image before the
        // conversion.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        figura(p);
    }
    return QPixmap::fromImage(img);
}

void circulo(QPainter& p, const QColor& relleno) {
    // Half of the 1.5 pen falls outside the ellipse, so the outline spans 0.75 to 31.25 and is not
    // cut at the edge.
    p.setPen(QPen(relleno.darker(150), 1.5));
    p.setBrush(relleno);
    p.drawEllipse(QRectF(1.5, 1.5, kLado - 3, kLado - 3));
}

void letra(QPainter& p, const QString& texto, const QColor& color, const QRectF& caja) {
    QFont f(QStringLiteral("Arial"));
    // A size in pixels keeps the letter in proportion to the picture at any screen resolution.
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, Qt::AlignCenter, texto);
}

} // namespace

QPixmap Critico() {
    return dibujar([](QPainter& p) {
        circulo(p, QColor(0xD0, 0x10, 0x10));
        // Set after circulo, which would otherwise replace it with its outline pen.
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
    });
}

QPixmap Pregunta() {
    return dibujar([](QPainter& p) {
        circulo(p, QColor(0x20, 0x60, 0xC0));
        letra(p, QStringLiteral("?"), Qt::white, QRectF(0, 0, kLado, kLado));
    });
}

QPixmap Exclamacion() {
    return dibujar([](QPainter& p) {
        QPainterPath triangulo;
        triangulo.moveTo(16, 2);
        triangulo.lineTo(30.5, 29);
        triangulo.lineTo(1.5, 29);
        triangulo.closeSubpath();
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawPath(triangulo);
        // The box runs from 7 to 29, the triangle's base, so the mark sits low where the shape is
        // wide enough.
        letra(p, QStringLiteral("!"), Qt::black, QRectF(0, 7, kLado, 22));
    });
}

QPixmap Informacion() {
    return dibujar([](QPainter& p) {
        circulo(p, QColor(0x20, 0x60, 0xC0));
        letra(p, QStringLiteral("i"), Qt::white, QRectF(0, 0, kLado, kLado));
    });
}

} // namespace IconosMensaje
