#include "dialogs/forms/transitos.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/operativa.h"
#include "operation/forms/opstouch.h"
#include "operation/nucleooperativa.h"
#include "startup/general.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/kyb.h"
#include "ui/toolkit/shapecontrol.h"

#include <QEvent>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace {

constexpr int kAnchoBarra = 48;
constexpr int kAltoBarra = 20;

// Keeps the bar in the corner of the area's bottom row whenever the row is laid out anew.
class VigiaFondo : public QObject {
public:
    VigiaFondo(QObject* padre, std::function<void()> f) : QObject(padre), m_f(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show) m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

void Operativa::EnlazarToque() {
    m_area->DescargarSelector = [] { opsTouch::Descargar(); };
    m_area->MostrarTeclado = [this] {
        // the keyboard and the transit list would cover each other
        if (Transitos::Cargada()) Transitos::Desmontar();
        kyB::Mostrar(this, m_area);
    };
    m_area->AbrirSelector = [this](int16_t tipo, int x, int y) {
        QWidget* marco = m_area->parentWidget();
        const QPoint p = marco ? marco->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
        opsTouch::Activar(this, tipo, p.x(), p.y());
    };
    m_area->FocoRepetido = [this](int16_t ix) { m_area->CambioFoco(ix); };
    m_area->TeclaTactil = [this](bool visible) {
        if (frTou) frTou->setVisible(visible);
    };
    m_area->CajaPeso = [this]() -> QWidget* { return findChild<QLineEdit*>(QStringLiteral("Pes")); };
    CrearBarraToque();
}

void Operativa::CrearBarraToque() {
    QFrame* fondo = m_area->Fila(ReglasCampos::FilaFondo);
    // on the data panel itself, so the weights strip laid over the area never covers it
    auto* marco = new QFrame(GalletaDatos);
    marco->setObjectName(QStringLiteral("frTou"));
    marco->resize(kAnchoBarra, kAltoBarra);
    auto* sh = new ShapeControl(marco);
    sh->setObjectName(QStringLiteral("shTou"));
    sh->setShape(ShapeControl::RoundedRectangle);
    sh->setGeometry(marco->rect());
    imTou = new QLabel(marco);
    imTou->setObjectName(QStringLiteral("imTou"));
    imTou->setGeometry(marco->rect());
    imTou->setAlignment(Qt::AlignCenter);
    imTou->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16));
    frTou = marco;
    frTou->hide();
    if (!General().TouchScreen) return;
    m_toca = new flatButt(this);
    m_toca->Inicio(sh, imTou);
    connect(m_toca, &flatButt::ClickIzq, this, &Operativa::Toca_ClickIzq);
    fondo->installEventFilter(new VigiaFondo(frTou, [this] { ColocarBarraToque(); }));
    ColocarBarraToque();
    // the keyboard is not up yet, so the bar is the way to call it
    frTou->setVisible(!kyB::Cargado());
}

void Operativa::ColocarBarraToque() {
    if (!frTou) return;
    const QWidget* fondo = m_area->Fila(ReglasCampos::FilaFondo);
    const QPoint esquina = fondo->mapTo(GalletaDatos, fondo->rect().bottomRight());
    // the row may reach under the base panel: the bar stays where it can be seen
    const int derecha = std::min(esquina.x() + 1, GalletaDatos->width());
    const int abajo = std::min(esquina.y() + 1, GalletaDatos->height());
    frTou->move(derecha - frTou->width(), abajo - frTou->height());
    frTou->raise();
}

void Operativa::Toca_ClickIzq() {
    if (!m_nucleo->Paneles.DatosVisibles || !General().TouchScreen || kyB::Cargado()) return;
    if (m_area->MostrarTeclado) m_area->MostrarTeclado();
}
