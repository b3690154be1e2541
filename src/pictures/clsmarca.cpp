// The picture library: three background pictures of 1024 x 768, drawn here so that the
// library carries its own pictures and can be exchanged without rebuilding the program.
#include "pictures/marca.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstring>

namespace {

// Draws in a space of 360 by 147 units whose origin is the box's top left corner, then scales it.
// The save and restore pair keeps the translation and scale from shifting whatever is painted
// next.
void dibujarCamion(QPainter& p, QPointF at, double scale, QColor color) {
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0, 0, 260, 110), 8, 8);     // box
    p.drawRoundedRect(QRectF(270, 30, 90, 80), 10, 10);  // cab
    p.setBrush(color.darker(160));
    for (double x : {40.0, 110.0, 200.0, 320.0}) p.drawEllipse(QPointF(x, 125), 22, 22);
    p.restore();
}

void dibujarBascula(QPainter& p, QRectF r, QColor color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRect(r);
    p.setBrush(color.darker(140));
    // Each plate takes a sixth of the width less 4 on either side: a 660 wide scale gives steps of
    // 110 and plates of 102.
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRectF(r.left() + i * r.width() / 6 + 4, r.top() + 4, r.width() / 6 - 8, r.height() - 8));
}

// Paints from back to front, so the order of the steps decides what covers what. variant changes
// the hills, the truck's size and place, and whether there is a gear.
QPixmap fondo(QColor top, QColor bottom, QColor accent, int variant) {
    QPixmap pm(1024, 768);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 768);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    QRadialGradient glow(QPointF(820, 140), 420);
    glow.setColorAt(0, QColor(255, 255, 255, 70));
    // Full transparency at the rim lets the glow be filled over the whole picture without a
    // visible edge.
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pm.rect(), glow);
    // hills
    QPainterPath hills;
    hills.moveTo(0, 560);
    hills.cubicTo(200, 470 - variant * 20, 420, 620, 640, 520);
    hills.cubicTo(800, 450, 930, 540, 1024, 500);
    // Runs down to the bottom corners so that the filled shape reaches the lower edge.
    hills.lineTo(1024, 768);
    hills.lineTo(0, 768);
    p.fillPath(hills, accent.lighter(120));
    dibujarBascula(p, QRectF(180, 640, 660, 36), QColor(90, 90, 96));
    // The heights set the wheels just above the scale's top at 640: 485 + 147 = 632 at full size,
    // and 540 + 0.6 * 147, about 628, at the smaller one.
    if (variant == 0) dibujarCamion(p, QPointF(300, 485), 1.0, accent.darker(130));
    else dibujarCamion(p, QPointF(variant == 1 ? 80 : 560, 540), 0.6, accent.darker(150));
    if (variant == 2) { // a gear: technical service
        p.setBrush(QColor(255, 255, 255, 90));
        p.setPen(Qt::NoPen);
        // Moves the origin to the gear's centre so that each 30 degree turn places one tooth. It
        // is not undone, so anything painted after this block would be displaced.
        p.translate(240, 260);
        for (int i = 0; i < 12; ++i) {
            p.rotate(30);
            p.drawRect(QRectF(-14, -120, 28, 40));
        }
        p.drawEllipse(QPointF(0, 0), 90, 90);
        // The hub is painted in the sky's top colour to look like a hole.
        p.setBrush(top);
        p.drawEllipse(QPointF(0, 0), 40, 40);
    }
    return pm;
}

class ClsMarca : public ObjetoMarca {
public:
    QPixmap tapiz(int ix) override {
        switch (ix) {
        case 0: return fondo(QColor(38, 84, 140), QColor(180, 210, 235), QColor(70, 130, 70), 0);
        case 1: return fondo(QColor(60, 60, 70), QColor(170, 170, 185), QColor(110, 110, 90), 1);
        case 2: return fondo(QColor(120, 50, 30), QColor(230, 190, 150), QColor(150, 100, 50), 2);
        default: return QPixmap();
        }
    }
};

} // namespace

// C linkage keeps the exported name as the plain text the loader looks up. The object is not kept
// here, so the caller owns it. A null progId is tested first because strcmp needs a real string.
extern "C" Q_DECL_EXPORT ObjetoMarca* mirvexCrearObjeto(const char* progId) {
    if (progId && std::strcmp(progId, "Fenlo.clsMarca") == 0) return new ClsMarca();
    return nullptr;
}
