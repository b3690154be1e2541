#include "controls/roundbutton/colorreal.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

namespace zumbel {

namespace {
struct Papel {
    QPalette::ColorGroup grupo;
    QPalette::ColorRole rol;
};

// The Windows system colour indices 0..30 in terms of the Qt palette; index 25 is unused.
constexpr Papel kSistema[] = {
    {QPalette::Active, QPalette::Midlight},        // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Active, QPalette::Mid},             // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Active, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tooltip background
    {QPalette::Active, QPalette::NoRole},          // 25
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 active caption gradient
    {QPalette::Active, QPalette::Mid},             // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
};
} // namespace

ColorVB ColorSistema(int index) {
    constexpr int cuantos = static_cast<int>(std::size(kSistema));
    if (index < 0 || index >= cuantos || kSistema[index].rol == QPalette::NoRole) return 0;
    const QColor c = QGuiApplication::palette().color(kSistema[index].grupo, kSistema[index].rol);
    return RGBVB(c.red(), c.green(), c.blue());
}

ColorVB ColorReal(ColorVB color) {
    if (static_cast<qint32>(color) < -1) return ColorSistema(static_cast<int>(color & 0xFF));
    return color;
}

ColorVB RGBVB(qint64 r, qint64 g, qint64 b) {
    const auto canal = [](qint64 v) { return static_cast<ColorVB>(std::clamp<qint64>(v, 0, 255)); };
    return canal(r) | (canal(g) << 8) | (canal(b) << 16);
}

QColor AQColor(ColorVB color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

} // namespace zumbel
