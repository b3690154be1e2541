/*
 * Converts between stored colour numbers and QColor, and keeps a widget's back colour and drawing
 * together in one palette brush. The widget functions all go through backgroundRole(), so what the
 * setters write is what the getters read; a null widget is ignored, or gives 0 or a null image.
 */
#include "ui/toolkit/colorvb.h"

#include "controls/roundbutton/colorreal.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ColorVB {

// 0x80000005 is far below -1 as a signed number, so its low byte 5 is looked up; 0xFFFFFFFF is
// exactly -1 and is masked to white, 0xFFFFFF.
quint32 rgb(quint32 color) {
    // system colours (0x800000nn) are the round button's own mapping onto the palette
    if (static_cast<qint32>(color) < -1) return static_cast<quint32>(zumbel::ColorSistema(static_cast<int>(color & 0xFF)));
    return color & 0xFFFFFF;
}

QColor toQColor(quint32 color) {
    const quint32 c = rgb(color);
    // Red is the low byte: 0x00FFC0C0 gives red 192, green 192, blue 255.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

quint32 fromQColor(const QColor& color) {
    // A colour held in another model, such as HSV, is converted first; alpha is dropped.
    const QColor c = color.toRgb();
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8) |
           (static_cast<quint32>(c.blue()) << 16);
}

quint32 backColor(const QWidget* w) {
    if (!w) return 0;
    return fromQColor(w->palette().color(w->backgroundRole()));
}

void setBackColor(QWidget* w, quint32 color) {
    if (!w) return;
    QPalette pal = w->palette();
    pal.setBrush(w->backgroundRole(), QBrush(toQColor(color)));
    w->setPalette(pal);
    w->update();
}

void setPicture(QWidget* w, const QImage& image) {
    if (!w) return;
    QPalette pal = w->palette();
    const QColor back = pal.color(w->backgroundRole());
    // The brush keeps the back colour beside the texture, so reading the back colour still works.
    pal.setBrush(w->backgroundRole(), QBrush(back, QPixmap::fromImage(image)));
    w->setPalette(pal);
    // Without this a plain child widget would not paint its background brush, and the drawing
    // would not show.
    w->setAutoFillBackground(true);
    w->update();
}

QImage picture(const QWidget* w) {
    if (!w) return {};
    const QBrush brush = w->palette().brush(w->backgroundRole());
    if (brush.style() != Qt::TexturePattern) return {};
    return brush.texture().toImage();
}

} // namespace ColorVB
