#pragma once
// ImprSiNo: the small window that asks, over the button the operator pressed, whether the
// ticket is printed and, for an exit, whether it is the total or the partial one. What it asks
// and what the answer means come from DecisionImpresion; the window shows and reports. S, N
// and Esc answer from anywhere on it.
#include "printing/decisionimpresion.h"

#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
namespace zumbel {
class Boton;
}

class ImprSiNo : public QDialog {
    Q_OBJECT
public:
    // img: the button pressed (its picture is shown, the window stands over it); sali: an exit.
    // impr: print the ticket; ttal: the total ticket. False when the operator cancelled.
    // Returns at once, showing nothing, when the settings leave nothing to ask.
    static bool DecidoImpr(QWidget* img, bool sali, bool& impr, bool& ttal);

    // The picture a control shows: a round button's Picture; a flat button's (given its frame)
    // is the picture of the control over its face; a label's pixmap; a button's icon. None else.
    static QPixmap ImagenDe(const QWidget* img);

    explicit ImprSiNo(QWidget* parent = nullptr);
    ~ImprSiNo() override;

    // Shows and places the controls of the plan, with the picture in Monito and on DoIt.
    void Preparar(const DecisionImpresion::Planteamiento& p, const QPixmap& imagen);
    // Top edge at img's vertical middle, centred on it horizontally (on the screen without img).
    void Colocar(const QWidget* img);
    DecisionImpresion::Respuesta RespuestaDada() const { return m_respuesta; }

    // The controls, named as on the design.
    QLabel* Monito = nullptr;
    zumbel::Boton* DoIt = nullptr;
    QPushButton* SiTicket = nullptr;
    QPushButton* NoTicket = nullptr;
    QFrame* frmOptar = nullptr;
    QRadioButton* TkTot = nullptr;
    QRadioButton* TkPar = nullptr;
    zumbel::Boton* Cancelo = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Responder(DecisionImpresion::Respuesta r);

    DecisionImpresion::Respuesta m_respuesta = DecisionImpresion::Respuesta::Cancelar;
    QFrame* m_fondo = nullptr;
};
