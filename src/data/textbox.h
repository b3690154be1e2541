#pragma once
// What the type-ahead of the master-data service needs of a text box: its text and, of the
// name box, the selection. The screens hand it their line edits through an adaptor
// (ui/toolkit/lineedittextbox.h); logic and its tests use any other implementation.
#include <QString>

class TextBox {
public:
    virtual ~TextBox() = default;
    virtual QString Text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Selects length characters from start (0-based).
    virtual void setSelection(int start, int length) = 0;
};
