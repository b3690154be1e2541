#pragma once
// EditInd: the settings of one weighing indicator (its model and the fields its driver reads).
// The caller sets the indicator with ElIndi, shows the dialog modally and reads the record after.
#include <QDialog>
#include <cstdint>

class EditInd : public QDialog {
    Q_OBJECT
public:
    explicit EditInd(QWidget* parent = nullptr);

    // Indicator x (0-based) of CfgIndicadores(); the caller then shows the dialog modally.
    void ElIndi(int16_t x);

private:
    int16_t m_x = 0;
};
