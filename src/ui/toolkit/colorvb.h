#pragma once
// Colours as the program stores them: 0x00BBGGRR for an RGB colour, 0x800000nn for the
// system colour nn. Widgets keep their back colour in the palette (the background role), and
// a drawing that must survive repaints as a texture of the same brush.
#include <QColor>
#include <QImage>
#include <QtGlobal>

class QWidget;

namespace ColorVB {

// The RGB value (0x00BBGGRR) of a colour; a system colour code (below -1 as a signed 32-bit
// number) becomes the current colour of that system element.
quint32 rgb(quint32 color);
QColor toQColor(quint32 color);
quint32 fromQColor(const QColor& color);

// The back colour of a widget (its background role's colour), as 0x00BBGGRR.
quint32 backColor(const QWidget* w);
// Sets the back colour; a picture kept on the widget is dropped, as a new back colour clears it.
void setBackColor(QWidget* w, quint32 color);
// Keeps image as the widget's persistent drawing (painted from its top-left corner);
// the back colour stays what it was.
void setPicture(QWidget* w, const QImage& image);
// The persistent drawing, or a null image when the widget shows only its back colour.
QImage picture(const QWidget* w);

} // namespace ColorVB
