#pragma once
// The focus ring's access to real Qt widgets. Text boxes are QLineEdit, or a widget that
// edits through one (spin and date boxes, editable combo boxes), or a plain/rich text edit.
// Locked is the read-only flag, or a dynamic property "Locked" on any other control.
// Colours go into the widget's palette; a system colour is the application palette's colour
// of the matching role.
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/fieldaccess.h"

#include <QColor>

class QtFieldAccess : public FieldAccess {
public:
    // The one instance every ring on real widgets uses (it holds no state).
    static QtFieldAccess& shared();
    // The ring's settings with the height of the primary screen.
    static FocusSettings screenSettings();
    // The RGB colour of a 0x00BBGGRR value or of a 0x800000nn system colour.
    static QColor colour(uint32_t value);
    // The key code the ring expects for a Qt key: 13 Enter, 27 Esc, 37 to 40 the arrows;
    // every other key gets 255, which the ring leaves alone.
    static int16_t keyCode(int qtKey);

    bool visible(QObject* control) override;
    std::optional<bool> locked(QObject* control) override;
    void setForeColour(QObject* control, uint32_t colour) override;
    void setBackColour(QObject* control, uint32_t colour) override;
    void setFocus(QObject* control) override;
    std::optional<QString> text(QObject* control) override;
    std::optional<int> selStart(QObject* control) override;
    std::optional<int> selLength(QObject* control) override;
    void setSelStart(QObject* control, int start) override;
    void setSelLength(QObject* control, int length) override;
    std::optional<float> top(QObject* control, QObject* container) override;
    std::optional<float> height(QObject* control) override;
    float containerTop(QObject* container) override;
    void setContainerTop(QObject* container, float top) override;
    QString containerCaption(QObject* container) override;
};
