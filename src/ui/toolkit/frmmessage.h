#pragma once
// frmMessage: the program's own message box. One line or a short paragraph, one of four
// icons and a fixed set of round buttons, answered with the usual message-box codes (1 OK,
// 2 Cancel, 4 Retry, 6 Yes, 7 No, 0 closed without a button). Borderless, rounded, dragged by
// its body. A new box is made for every message; nothing carries over.
#include "compat/trebuc/variant.h"

#include <QDialog>
#include <QList>
#include <cstdint>

class QLabel;
class ShapeControl;
namespace zumbel {
class Boton;
}

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);
    ~frmMessage() override;

    // Shows msg and waits for the answer. flg is an icon value (16 stop, 32 question,
    // 48 exclamation, 64 information) plus a button set (0 OK, 1 OK Cancel, 3 Yes No Cancel,
    // 4 Yes No, 5 Retry Cancel); Empty counts as 0. cap is the window caption, the
    // executable's name when Empty.
    int16_t VerModal(const QString& msg, const trebuc::Variant& flg = trebuc::Variant(),
                     const trebuc::Variant& cap = trebuc::Variant());
    // The same box without waiting, above amo when amo is a window. A button closes and deletes
    // the box (make it with new); the answer goes nowhere.
    void VerNoModal(const QString& msg, const trebuc::Variant& flg = trebuc::Variant(),
                    const trebuc::Variant& cap = trebuc::Variant(), QWidget* amo = nullptr);

    int16_t Respuesta() const { return m_answer; }
    bool EsModal() const { return m_modal; }

    // The controls, named as on the design.
    QLabel* lbl = nullptr;
    QLabel* imCrit = nullptr;
    QLabel* imQues = nullptr;
    QLabel* imExcl = nullptr;
    QLabel* imgInf = nullptr;
    zumbel::Boton* retry = nullptr;
    zumbel::Boton* ok = nullptr;
    zumbel::Boton* yes = nullptr;
    zumbel::Boton* no = nullptr;
    zumbel::Boton* cancel = nullptr;
    ShapeControl* sh = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Preparar(const QString& msg, const trebuc::Variant& flg, const trebuc::Variant& cap);
    void Pulsar(int16_t respuesta);
    bool TeclaSiNo(const QString& tecla);

    int16_t m_answer = 0;
    bool m_modal = false;
    float m_sitioDerecho = 0; // twips: where the rightmost button stands
    float m_paso = 0;         // twips between two neighbouring buttons
};
