// The keys of the operating screen: one filter on the application sees every key meant for
// this window before its focused control (the on-screen keyboard's included) and hands it to
// the key table; the weights strip, the manual weight box, the entries button and the switches.
#include "controls/roundbutton/boton.h"
#include "operation/dialogosoperativa.h"
#include "operation/forms/codigotecla.h"
#include "operation/forms/operativa.h"
#include "operation/forms/panelespantalla.h"
#include "operation/forms/pesospantalla.h"
#include "operation/nucleooperativa.h"
#include "operation/teclasoperativa.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// X keycodes of the digit keys: the main row, then the keypad from 0 to 9.
constexpr quint32 kFilaDigitos = 10; // 1 to 9, then 0
constexpr quint32 kTeclado[10] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};

} // namespace

int16_t CodigoTecla(const QKeyEvent& e) {
    const Qt::KeyboardModifiers m = e.modifiers();
    const int codigo = TecladoPantalla::CodigoVirtual(e.key(), m);
    if ((codigo >= 48 && codigo <= 57) || (codigo >= 96 && codigo <= 105))
        return static_cast<int16_t>(codigo);
    // the digit of the key pressed, whatever Shift or Num Lock made of its character
    const quint32 x = e.nativeScanCode();
    if (x != 0) {
        if (!(m & Qt::KeypadModifier) && x >= kFilaDigitos && x < kFilaDigitos + 10)
            return static_cast<int16_t>(x == kFilaDigitos + 9 ? 48 : 49 + (x - kFilaDigitos));
        if (m & Qt::KeypadModifier)
            for (int d = 0; d < 10; ++d)
                if (kTeclado[d] == x) return static_cast<int16_t>(96 + d);
    }
    return static_cast<int16_t>(codigo);
}

int16_t MascaraTecla(Qt::KeyboardModifiers m) {
    return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                (m & Qt::AltModifier ? 4 : 0));
}

// The screen as the key table reaches it, and the filter that feeds the table.
class TeclasPantalla : public QObject, public PantallaTeclas {
public:
    explicit TeclasPantalla(Operativa& op) : QObject(&op), m_op(op), m_teclas(op.Nucleo(), *this, op.TimRot) {
        qApp->installEventFilter(this);
    }
    TeclasOperativa& Teclas() { return m_teclas; }

    // A button's own visibility, in its panel or column: the bottom panel gives way while a
    // platform is selected, and its buttons' keys still work.
    bool BotonVisible(Boton b) const override {
        zumbel::Boton* w = boton(b);
        return w && w->isVisibleTo(w->parentWidget());
    }
    void PulsarBoton(Boton b) override {
        zumbel::Boton* w = boton(b);
        // not on a button that is off or taken away
        if (w && w->isVisibleTo(w->parentWidget()) && w->isEnabled()) Q_EMIT w->Click();
    }
    void AccesoPortal() override { m_op.AbrirPortal(); }
    void SiguienteSerie() override { m_op.SiguienteSerie(); }
    void EscenaCambiada() override { m_op.MostrarEscena(); }
    void TestigoRetirado() override { m_op.TestigoRetirado(); }
    int16_t ElegirPlataforma(const trebuc::Variant& lista) override {
        return Dialogos().ElegirPlataforma(lista);
    }
    void PesoManualAbierto() override {
        if (m_op.Galleta2) m_op.Galleta2->ColocarPesoManual();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != &m_op || e == m_entregando) return false;
        // a message or dialog over the screen keeps its keys
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &m_op) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        int16_t codigo = CodigoTecla(*k);
        const int16_t shift = MascaraTecla(k->modifiers());
        if (e->type() == QEvent::KeyRelease) {
            m_teclas.Form_KeyUp(codigo, shift, k->isAutoRepeat());
            return false;
        }
        if (codigo == 0) return false;
        QPointer<QObject> destino(o);
        m_teclas.Form_KeyDown(codigo, shift, k->isAutoRepeat());
        if (codigo == 0 || !destino) {
            k->accept();
            return true;
        }
        // delivered from here, so that its way up through the parents does not come back to
        // the table
        QEvent* antes = m_entregando;
        m_entregando = e;
        QCoreApplication::sendEvent(destino, e);
        m_entregando = antes;
        k->accept();
        return true;
    }

private:
    zumbel::Boton* boton(Boton b) const {
        return b == RepeTik ? m_op.RepeTik : b == Trans ? m_op.Trans : m_op.TarasMe;
    }
    Operativa& m_op;
    TeclasOperativa m_teclas;
    QEvent* m_entregando = nullptr;
};

void Operativa::PrepararTeclas() {
    m_teclas = new TeclasPantalla(*this);
    Galleta2 = new PesosPantalla(*m_nucleo, GalletaDatos);
    connect(this, &Operativa::CampoCambiado, Galleta2, &PesosPantalla::Refrescar);
    connect(Galleta2, &PesosPantalla::PesoManualPedido, this, [this] { Teclas().AbrirPesoManual(); });
    connect(Entradas, &zumbel::Boton::Click, this, [this] { Teclas().Entradas(); });
    ColocarGalleta2();
}

void Operativa::ColocarGalleta2() {
    // at the bottom of the data panel, which ends above the row of switches
    if (!Galleta2) return;
    Galleta2->setGeometry(0, std::max(0, GalletaDatos->height() - Galleta2->height()),
                          std::min(GalletaDatos->width(), 500), Galleta2->height());
    Galleta2->raise();
}

TeclasOperativa& Operativa::Teclas() const {
    return m_teclas->Teclas();
}

void Operativa::ColorPesoVivo(bool X) {
    if (Galleta2) Galleta2->ColorPesoVivo(X);
}
