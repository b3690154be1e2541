#pragma once
// The operating screen. For now it holds what the start-up and the outside channel need of it:
// ToyCargao, Arranque (shown, or hidden behind the notification-area icon) and the DDE topic
// "Operativa" with its SHOW and WAKEUP commands; and the platforms listed as shown in the
// general settings, activated at start and let go when the screen closes, so that their
// indicators are read and their displays and UDP links fed with no panels yet. Its service
// button and the plus key lead to the service portal after the level-1 password; a start with
// nothing installed goes to the portal's first configuration instead.
#include "compat/trebuc/clock.h"
#include "devices/amoplataforma.h"
#include "startup/pantallaoperativa.h"

#include <QMainWindow>
#include <array>
#include <memory>

class IconoBandeja;
class Plataforma;
class QLabel;
namespace zumbel {
class Boton;
}
namespace dde {
class ServidorDde;
}

class Operativa : public QMainWindow, public PantallaOperativa, public AmoPlataforma {
    Q_OBJECT
public:
    explicit Operativa(QWidget* parent = nullptr);
    ~Operativa() override;

    // True from the screen's load to its unload.
    bool ToyCargao() const override { return m_cargado; }
    // Starts the screen's work: shown, or (escon) hidden behind its notification-area icon.
    // With nothing installed the screen unloads and the service portal opens the installation.
    void Arranque(bool escon = false) override;
    // The way into the service portal: the level-1 password, then the portal in maintenance
    // mode, and this screen unloads.
    void AbrirPortal();
    // The DDE execute handler: true accepts the command.
    bool LinkExecute(const QString& command);
    // Hidden behind the icon.
    bool Oculta() const { return m_sys != nullptr; }
    // Opens the DDE topic of the program folder; false when another copy holds it.
    bool AbrirCanal(const QString& programFolder);

    // The service button.
    zumbel::Boton* MasCosas() const { return m_masCosas; }

    // Main timer interval (no animated trucks on this screen yet).
    static constexpr int kIntervaloTimer = 500;
    // The platform object of platform p while it is in use; nullptr otherwise.
    Plataforma* ObjetoPlataforma(int16_t p) const;

    // What the platforms report.
    void RefresError(int16_t p, int16_t ni, int16_t res) override;
    void RefresPlataforma(bool e, bool n, bool z, float pso, int16_t p) override;
    void AvisoUDP(bool ok, int16_t Num) override;
    // What the terminals ask through their platform. This screen runs no weighing yet: it takes
    // no request, knows no code and asks for nothing.
    bool ControlExterno(const QString& id, trebuc::Variant& msk, int16_t ptfQueLoPide) override;
    void ForzarReferente(int16_t t, int32_t Cod) override;
    bool DatoValido(int16_t t, const QString& Cod) override;
    bool Obligatorio(int16_t t) override;
    void Escape() override;
    bool ManiobraSalida() override;
    bool FaseOrdenCarga(const QString& id, int16_t f) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Restaurar();
    // Takes platform p into use (a new object, activated) / lets it go (deactivated, dropped).
    void MostrarPanel(int16_t p);
    void QuitarPanel(int16_t p);
    void QuitarPaneles();
    void Timer();
    std::array<std::unique_ptr<Plataforma>, 8> m_plataformas;
    trebuc::ClockTimer m_timer;
    bool m_cargado = true;
    std::unique_ptr<IconoBandeja> m_sys;
    std::unique_ptr<dde::ServidorDde> m_canal;
    QLabel* m_fondo = nullptr;
    zumbel::Boton* m_masCosas = nullptr;
};
