#pragma once
// Colours as the screens store them: 0x00BBGGRR for an RGB colour, 0x800000nn for the
// system colour nn, which is looked up in the application palette when it is drawn.
#include "controls/roundbutton/zumbelexport.h"

#include <QColor>

namespace zumbel {

using ColorVB = quint32;

// The well-known system colours of the screens.
constexpr ColorVB ColorCaraBoton = 0x8000000F;  // button face
constexpr ColorVB ColorTextoBoton = 0x80000012; // button text

// The current RGB value of system colour index (0x00BBGGRR); an unknown index is black.
ZUMBEL_EXPORT ColorVB ColorSistema(int index);
// A system colour code (any value below -1 read as a signed 32-bit number) becomes its RGB
// value; anything else is returned as it is.
ZUMBEL_EXPORT ColorVB ColorReal(ColorVB color);
// Channels as drawn: each clamped to 0..255.
ZUMBEL_EXPORT ColorVB RGBVB(qint64 r, qint64 g, qint64 b);
ZUMBEL_EXPORT QColor AQColor(ColorVB color);

} // namespace zumbel
