#include "dialogs/forms/transitos.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/operativa.h"
#include "operation/forms/opstouch.h"
#include "ui/toolkit/kyb.h"

#include <QLineEdit>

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
        if (auto* tecla = findChild<QWidget*>(QStringLiteral("frTou"))) tecla->setVisible(visible);
    };
    m_area->CajaPeso = [this]() -> QWidget* { return findChild<QLineEdit*>(QStringLiteral("Pes")); };
}
