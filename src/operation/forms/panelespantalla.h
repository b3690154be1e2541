#pragma once
// The platform panels of the operating screen bound to the operation core: one PanelPlataforma
// per panel of PanelesOperativa, the platform switches and the UDP error label. Each panel is
// drawn when the core says it changed; a press on a panel asks for its platform, a switch
// gives its platform a panel or takes it away.
#include <QObject>
#include <array>
#include <cstdint>

class NucleoOperativa;
class PanelPlataforma;
class QCheckBox;
class QLabel;
class QWidget;

class PanelesPantalla : public QObject {
    Q_OBJECT
public:
    // The panels go on parent; their places are laid out on its size.
    PanelesPantalla(NucleoOperativa& nucleo, QWidget* parent);
    ~PanelesPantalla() override;

    // Home places of the panels in rows from the top left, the operating place at the top left
    // and the parked one below the parent's height; then every panel drawn.
    void Disponer();
    // Every panel drawn as the core has it.
    void Dibujar();
    void Dibujar(int16_t i);

    PanelPlataforma* Panel(int16_t i) const { return m_paneles[static_cast<size_t>(i)]; }
    QCheckBox* Interruptor(int16_t p) const { return m_interruptores[static_cast<size_t>(p)]; }
    QLabel* lbErrUDP() const { return m_errUDP; }

Q_SIGNALS:
    // A press on the panel of platform p.
    void PanelPulsado(int16_t p);
    // The switch of platform p changed by the operator.
    void InterruptorPulsado(int16_t p);
    // The core told of a change beyond a single panel (the selection, the bottom panel, the
    // alarms).
    void RestoCambiado();

private:
    void resto();
    NucleoOperativa& m_nucleo;
    QWidget* m_parent;
    std::array<PanelPlataforma*, 8> m_paneles{};
    std::array<QCheckBox*, 8> m_interruptores{};
    QLabel* m_errUDP = nullptr;
};
