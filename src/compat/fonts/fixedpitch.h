#pragma once
// Fixed-pitch faces as the station's font configuration (fontconfig) ranks them.
//
// Windows always had Courier New. Here a family may be missing, and the generic "monospace" may
// answer with a face that is not fixed pitch as a whole (a dual-width one, such as the mono face
// that the print system's fonts bring), so only faces that the configuration marks monospaced are
// taken: those are the ones that Qt's font database reports as fixed pitch too.
#include <QFont>
#include <QString>
#include <fontconfig/fontconfig.h>

namespace FixedPitch {

// The station's first fixed-pitch family for a wanted one: the family itself when it is
// installed and fixed pitch, else its metric twin where the configuration has one (Courier New
// gives Liberation Mono), else the preferred monospaced face. Empty only on a station without
// any fixed-pitch face. A null config is the station's current one.
QString Family(const QString& wanted = QString(), FcConfig* config = nullptr);

// The system's fixed font (its size), in a fixed-pitch family when the system's own is not one.
QFont SystemFont();

// A font of Family(wanted) at that size in points.
QFont Font(const QString& wanted, int pointSize);

// Font(wanted, pointSize) whose characters each take a whole number of pixels on the screen, the
// rest of their advance taken up as spacing: text in it stays in the columns of a ruler of cells
// however long the line.
QFont CellFont(const QString& wanted, int pointSize);

} // namespace FixedPitch
