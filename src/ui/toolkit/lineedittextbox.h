#pragma once
// A QLineEdit as the text box of the master-data service's type-ahead.
#include "data/textbox.h"

#include <QLineEdit>
#include <QPointer>

class LineEditTextBox : public TextBox {
public:
    explicit LineEditTextBox(QLineEdit* edit) : m_edit(edit) {}
    QString Text() const override;
    void setText(const QString& text) override;
    void setSelection(int start, int length) override;

private:
    QPointer<QLineEdit> m_edit;
};
