#include "setup/forms/editind.h"

EditInd::EditInd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditInd"));
}

void EditInd::ElIndi(int16_t x) {
    m_x = x;
}
