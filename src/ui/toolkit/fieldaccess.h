#pragma once
// What the focus ring needs of the controls it moves through. The ring holds its controls as
// plain object handles and asks this interface about them, so that it works on real widgets
// (QtFieldAccess) and on stand-ins alike. A control that lacks a property answers nothing
// (nullopt) or ignores the assignment: the ring passes such failures over.
#include <QString>
#include <cstdint>
#include <optional>

class QObject;

class FieldAccess {
public:
    virtual ~FieldAccess() = default;

    // The control's own Visible flag (not whether its container is shown).
    virtual bool visible(QObject* control) = 0;
    // Locked (read-only); nullopt when the control has no such property.
    virtual std::optional<bool> locked(QObject* control) = 0;
    // Colours are 0x00BBGGRR, or 0x800000nn for system colour nn.
    virtual void setForeColour(QObject* control, uint32_t colour) = 0;
    virtual void setBackColour(QObject* control, uint32_t colour) = 0;
    virtual void setFocus(QObject* control) = 0;

    // The control's default value as text; nullopt when it cannot answer.
    virtual std::optional<QString> text(QObject* control) = 0;
    virtual std::optional<int> selStart(QObject* control) = 0;
    virtual std::optional<int> selLength(QObject* control) = 0;
    // As in a text box: setting the start collapses the selection there, the length extends it.
    virtual void setSelStart(QObject* control, int start) = 0;
    virtual void setSelLength(QObject* control, int length) = 0;

    // Top and height of a control in twips. The top is measured from the client area of
    // container (the control's own frame's offset inside the container included).
    virtual std::optional<float> top(QObject* control, QObject* container) = 0;
    virtual std::optional<float> height(QObject* control) = 0;

    // The container that the ring lifts above the on-screen keyboard (twips).
    virtual float containerTop(QObject* container) = 0;
    virtual void setContainerTop(QObject* container, float top) = 0;
    virtual QString containerCaption(QObject* container) = 0;
};
