#include "ui/toolkit/lineedittextbox.h"

#include <QLineEdit>

QString LineEditTextBox::Text() const { return m_edit ? m_edit->text() : QString(); }

void LineEditTextBox::setText(const QString& text) {
    if (m_edit) m_edit->setText(text);
}

void LineEditTextBox::setSelection(int start, int length) {
    if (!m_edit) return;
    // the cursor ends at the start, so the next character typed replaces the completed part
    m_edit->setSelection(start + length, -length);
}
