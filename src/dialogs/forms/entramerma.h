#pragma once
// EntraMerma: the small window, shaped by its picture, in which a platform's shrinkage is typed
// with one decimal. It stands at the right edge of the screen, its bottom on the top of the
// operating screen's base panel. Enter accepts a valid value (an invalid one keeps it open,
// without a message) and Esc gives up.
#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;

class EntraMerma : public QDialog {
    Q_OBJECT
public:
    // Shows X tenths for editing and waits. True when a valid value was accepted: X then holds
    // it in tenths (0 to 999). X is untouched otherwise. altoPanelBase: the height of the
    // operating screen's base panel, in pixels; the window goes on the screen of amo (the
    // primary screen without one).
    static bool Accion(int16_t& X, int altoPanelBase, QWidget* amo = nullptr);

    explicit EntraMerma(QWidget* parent = nullptr);
    ~EntraMerma() override;

    QChar SeparadorLocal() const { return m_separador; }
    bool Aceptada() const { return m_aceptada; }

    // The controls, named as on the design.
    QLabel* Pic = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txMma = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap Dibujo() const;

    QChar m_separador;
    bool m_aceptada = false;
    int16_t m_valor = 0;
};
