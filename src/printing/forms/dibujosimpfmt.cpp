/*
 * Paints each button picture with vector calls on a transparent pixmap, in coordinates that assume
 * a side of 32. The two helpers draw the sheet and its writing, and Pintar lays the distinguishing
 * mark over them, so the order of painting decides what covers what. The helpers leave their own
 * pen and brush set in the painter, which is why each shape afterwards sets the ones it needs.
 */
#include "printing/forms/dibujosimpfmt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace DibujosImpfmt {

namespace {

const QColor kTinta(40, 40, 40);

// A sheet with its top right corner folded, standing in r.
void hoja(QPainter& p, const QRectF& r) {
    // The fold takes 30% of the width: for a sheet 19 wide it is 5.7, so the outline cuts the
    // corner from x 18.8 to y 8.2 when the sheet stands at 5.5, 2.5.
    const qreal pliegue = r.width() * 0.3;
    QPolygonF borde;
    borde << r.topLeft() << QPointF(r.right() - pliegue, r.top()) << QPointF(r.right(), r.top() + pliegue)
          << r.bottomRight() << r.bottomLeft();
    p.setPen(QPen(kTinta, 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(borde);
    QPolygonF doblez;
    doblez << QPointF(r.right() - pliegue, r.top()) << QPointF(r.right() - pliegue, r.top() + pliegue)
           << QPointF(r.right(), r.top() + pliegue);
    p.setBrush(QColor(210, 210, 210));
    p.drawPolygon(doblez);
}

// Lines of writing across r.
void renglones(QPainter& p, const QRectF& r, int n) {
    p.setPen(QPen(QColor(90, 110, 160), 1.5));
    for (int i = 0; i < n; ++i) {
        // Each line runs through the middle of its own band, n bands sharing the height: 3 lines
        // in a height of 8 fall 1.33, 4 and 6.67 below the top. Odd-numbered ones stop 30% short,
        // like the end of a paragraph.
        const qreal y = r.top() + (i + 0.5) * r.height() / n;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * r.width() * 0.3, y));
    }
}

} // namespace

QPixmap Pintar(Dibujo d) {
    QPixmap pm(kLado, kLado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pagina(5.5, 2.5, 19, 26);
    switch (d) {
    case Dibujo::Nueva: {
        hoja(p, pagina);
        // a green cross: something added
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 150, 50));
        p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(23, 18.5), QPointF(23, 27.5));
        p.drawLine(QPointF(18.5, 23), QPointF(27.5, 23));
        break;
    }
    case Dibujo::Editar: {
        hoja(p, pagina);
        renglones(p, pagina.adjusted(3, 8, -3, -10), 3);
        // a pencil across the sheet
        p.save();
        // The pencil is drawn lying along the x axis around its own origin and turned 45 degrees
        // anticlockwise, which brings its tip, at x -13, to the lower left. The save and restore
        // around it keep the turn from reaching later drawing.
        p.translate(21, 21);
        p.rotate(-45);
        p.setPen(QPen(kTinta, 1));
        p.setBrush(QColor(240, 190, 40));
        p.drawRect(QRectF(-9, -2.5, 14, 5));
        p.setBrush(QColor(230, 150, 150));
        p.drawRect(QRectF(5, -2.5, 3, 5));
        QPolygonF punta;
        punta << QPointF(-9, -2.5) << QPointF(-13, 0) << QPointF(-9, 2.5);
        p.setBrush(QColor(240, 220, 180));
        p.drawPolygon(punta);
        p.restore();
        break;
    }
    case Dibujo::Borrar: {
        hoja(p, pagina);
        renglones(p, pagina.adjusted(3, 8, -3, -4), 4);
        // struck out in red
        p.setPen(QPen(QColor(200, 30, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 10), QPointF(27, 28));
        p.drawLine(QPointF(27, 10), QPointF(9, 28));
        break;
    }
    case Dibujo::Bloc: {
        // a yellow pad with its spiral along the top
        const QRectF bloc(6.5, 5.5, 19, 24);
        p.setPen(QPen(kTinta, 1.2));
        p.setBrush(QColor(255, 245, 160));
        p.drawRect(bloc);
        renglones(p, bloc.adjusted(3, 6, -3, -3), 5);
        p.setPen(QPen(kTinta, 1.5));
        p.setBrush(Qt::NoBrush);
        // Ring centres at x 10, 14, 18 and 22 sit on the pad's top edge, so half of each stands
        // above it.
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(10 + i * 4, 5.5), 1.5, 2.5);
        break;
    }
    case Dibujo::Salir: {
        // an open door and an arrow going out through it
        p.setPen(QPen(kTinta, 1.2));
        p.setBrush(QColor(120, 80, 40));
        p.drawRect(QRectF(4.5, 3.5, 14, 25));
        // This polygon is the door leaf and hides the sheet helper of the same name within this
        // case. It shares the frame's left edge as its hinge.
        QPolygonF hoja;
        hoja << QPointF(4.5, 3.5) << QPointF(12, 6.5) << QPointF(12, 31) << QPointF(4.5, 28.5);
        p.setBrush(QColor(180, 130, 70));
        p.drawPolygon(hoja);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 110, 200));
        QPolygonF flecha;
        flecha << QPointF(15, 14) << QPointF(22, 14) << QPointF(22, 9.5) << QPointF(30, 16.5)
               << QPointF(22, 23.5) << QPointF(22, 19) << QPointF(15, 19);
        p.drawPolygon(flecha);
        break;
    }
    }
    return pm;
}

} // namespace DibujosImpfmt
