#pragma once
// PortalTec: the full-screen service portal, the one way from the operating screen into
// maintenance (mode 1), technical service (mode 2) and the first configuration (mode 3). Its
// bottom bar, the child named "Panel", carries the buttons of the mode; the screens it opens
// stay above that bar. It hands back to the operating screen only when no device object lives.
// One program-wide instance, loaded by Mostrar and unloaded when it closes.
#include "compat/trebuc/clock.h"
#include "setup/portal.h"

#include <QPointer>
#include <QWidget>
#include <array>

class PortalServicio;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
namespace zumbel {
class Boton;
}

class PortalTec : public QWidget {
    Q_OBJECT
public:
    // The bar's hold time before the work-series dialog opens, and the panel's step.
    static constexpr qint64 kPulsacionBarraMs = 2000;
    static constexpr qint64 kPasoPanelMs = 20;

    // The loaded portal, or nullptr.
    static PortalTec* Instancia();
    // Loads the portal when it is not loaded, takes mode m, lays its buttons out for it and
    // shows it modeless, without an owner.
    static void Mostrar(int16_t m);
    // The door the operating screen goes through (registered by the program at start).
    static PortalServicio& Puerta();

    ~PortalTec() override;

    // The installation diagram, modal, centred above the bar.
    void Lineas_Click();
    // Mode 2 goes back to mode 1. Modes 1 and 3 leave to the operating screen, unless a device
    // object still lives (a driver that is ending may still hold its port).
    void Volver_Click();

    int16_t modo() const { return m_modo; }
    bool DatosVisibles() const { return m_datosVisibles; }
    int ArribaDatos() const { return m_arribaDatos; }
    bool PulsandoBarra() const { return m_pulsandoBarra; }
    const Portal::Visibilidad& Visibilidad() const { return m_vis; }

    // The controls, named as on the design.
    QWidget* Panel = nullptr;
    QPushButton* Servicio = nullptr;
    QToolButton* botVerPes = nullptr;
    QToolButton* botTarMem = nullptr;
    QToolButton* botDatos = nullptr;
    QToolButton* Trae = nullptr;
    QToolButton* Lineas = nullptr;
    QToolButton* cfgFlags = nullptr;
    QToolButton* Masks = nullptr;
    QToolButton* Windw = nullptr;
    QToolButton* Monitor = nullptr; // the traffic monitor of the lines
    QFrame* frmserie = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lbSerie = nullptr;
    zumbel::Boton* Volver = nullptr;
    zumbel::Boton* Salir = nullptr;
    QFrame* PanelDatos = nullptr;
    QPushButton* BotCli = nullptr;
    QPushButton* BotPrv = nullptr;
    QPushButton* BotPrd = nullptr;
    QPushButton* BotTrp = nullptr;
    std::array<QPushButton*, 7> BotAux{}; // 1..6
    QLabel* Titulo1 = nullptr;
    QLabel* Titulo2 = nullptr;
    QLabel* tapiz1 = nullptr;
    QLabel* tapiz2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LbVersion = nullptr;
    QLabel* lbEspecial = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    PortalTec();

    // Each bar button tells, under the pointer, the catalogue text of what it opens.
    void AplicarAyudas();
    void VerDatos(bool ver);
    void PintarBarra();
    void ColocarDatos();
    void RotularSerie();
    void ColocarBotones();
    void HabilitarAbridores();
    void Timer();
    void TimRot_Timer();
    void AbrirSeries();
    bool Tecla(QKeyEvent* e);
    void Pulsar(Portal::BotonLetra b);

    void Servicio_Click();
    void botVerPes_Click();
    void botTarMem_Click();
    void botDatos_Click();
    void Trae_Click();
    void BotRef_Click(int i);
    void BotAux_Click(int16_t i);
    void Salir_Click();
    void cfgFlags_Click();
    void Masks_Click();
    void Windw_Click();
    void Monitor_Click();

    int16_t m_modo = Portal::kMantenimiento;
    bool m_datosVisibles = false;
    int m_arribaDatos = 0;
    bool m_pulsandoBarra = false;
    bool m_volviendo = false; // closing to hand back to the operating screen
    int m_modales = 0;        // screens of the portal open modally
    Portal::Visibilidad m_vis;
    trebuc::ClockTimer m_timer;
    trebuc::ClockTimer m_timRot;
};
