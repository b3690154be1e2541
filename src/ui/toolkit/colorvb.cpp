#include "ui/toolkit/colorvb.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace ColorVB {

namespace {

QColor systemColor(int index) {
    const QPalette pal = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 0: return pal.color(QPalette::Button);           // scroll bar
    case 1: return QColor(58, 110, 165);                  // desktop
    case 2: return pal.color(QPalette::Highlight);        // active caption
    case 3: return pal.color(QPalette::Mid);              // inactive caption
    case 4: return pal.color(QPalette::Window);           // menu
    case 5: return pal.color(QPalette::Base);             // window
    case 6: return pal.color(QPalette::Shadow);           // window frame
    case 7: return pal.color(QPalette::WindowText);       // menu text
    case 8: return pal.color(QPalette::Text);             // window text
    case 9: return pal.color(QPalette::HighlightedText);  // caption text
    case 10:
    case 11: return pal.color(QPalette::Button);          // borders
    case 12: return pal.color(QPalette::Dark);            // application workspace
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);          // button face
    case 16: return pal.color(QPalette::Dark);            // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::WindowText);      // inactive caption text
    case 20: return pal.color(QPalette::Light);           // button highlight
    case 21: return pal.color(QPalette::Shadow);          // 3-D dark shadow
    case 22: return pal.color(QPalette::Midlight);        // 3-D light
    case 23: return pal.color(QPalette::ToolTipText);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);            // hot-tracked item
    case 27: return pal.color(QPalette::Highlight);       // caption gradients
    case 28: return pal.color(QPalette::Mid);
    case 29: return pal.color(QPalette::Highlight);       // menu highlight
    case 30: return pal.color(QPalette::Window);          // menu bar
    default: return QColor(0, 0, 0);
    }
}

} // namespace

quint32 rgb(quint32 color) {
    if (static_cast<qint32>(color) < -1) return fromQColor(systemColor(static_cast<int>(color & 0xFF)));
    return color & 0xFFFFFF;
}

QColor toQColor(quint32 color) {
    const quint32 c = rgb(color);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

quint32 fromQColor(const QColor& color) {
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
