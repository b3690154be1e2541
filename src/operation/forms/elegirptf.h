#pragma once
// frElegirPtf: the small modal chooser among the platforms that could take an entry. Up to four
// flat buttons with the platforms' numbers stand side by side, then the cancel button; a click
// or the platform's digit answers, Enter and Esc cancel. What is offered and how keys answer
// come from EleccionPlataforma; this window shows it and reports.
#include "compat/trebuc/variant.h"
#include "operation/eleccionplataforma.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class ShapeControl;
class flatButt;

class frElegirPtf : public QDialog {
    Q_OBJECT
public:
    // The chooser with Arr's platforms (0-based, in order), its bottom-right corner on (X, Y) in
    // screen pixels, modal over parent. The platform chosen, −1 for none; −1 at once, showing
    // nothing, when Arr is not a list.
    static int16_t Pregunta(const trebuc::Variant& Arr, int X, int Y, QWidget* parent = nullptr);

    explicit frElegirPtf(QWidget* parent = nullptr);
    ~frElegirPtf() override;

    // The buttons of Arr laid out and the window sized to them; no answer yet.
    void PrepararBotones(const trebuc::Variant& Arr);
    // 1-based number chosen, 0 none.
    int16_t Respuesta() const { return m_respuesta; }

    // The controls, named as on the design.
    QLabel* Label1 = nullptr;
    std::array<QFrame*, EleccionPlataforma::kBotones> frBot{};
    std::array<QLabel*, EleccionPlataforma::kBotones> lb{};
    QFrame* frX = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Responder(int16_t respuesta);

    std::array<ShapeControl*, EleccionPlataforma::kBotones> m_sh{};
    std::array<QFrame*, EleccionPlataforma::kBotones> m_im{};
    std::array<flatButt*, EleccionPlataforma::kBotones> m_bot{};
    ShapeControl* m_shX = nullptr;
    QLabel* m_imX = nullptr;
    flatButt* m_botX = nullptr;
    EleccionPlataforma m_eleccion{trebuc::Variant()};
    int16_t m_respuesta = 0;
};
