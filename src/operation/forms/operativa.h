#pragma once
// The operating screen. For now it holds what the start-up and the outside channel need of it:
// ToyCargao, Arranque (shown, or hidden behind the notification-area icon) and the DDE topic
// "Operativa" with its SHOW and WAKEUP commands.
#include "startup/pantallaoperativa.h"

#include <QMainWindow>
#include <memory>

class IconoBandeja;
class QLabel;
namespace dde {
class ServidorDde;
}

class Operativa : public QMainWindow, public PantallaOperativa {
    Q_OBJECT
public:
    explicit Operativa(QWidget* parent = nullptr);
    ~Operativa() override;

    // True from the screen's load to its unload.
    bool ToyCargao() const override { return m_cargado; }
    // Starts the screen's work: shown, or (escon) hidden behind its notification-area icon.
    void Arranque(bool escon = false) override;
    // The DDE execute handler: true accepts the command.
    bool LinkExecute(const QString& command);
    // Hidden behind the icon.
    bool Oculta() const { return m_sys != nullptr; }
    // Opens the DDE topic of the program folder; false when another copy holds it.
    bool AbrirCanal(const QString& programFolder);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Restaurar();
    bool m_cargado = true;
    std::unique_ptr<IconoBandeja> m_sys;
    std::unique_ptr<dde::ServidorDde> m_canal;
    QLabel* m_fondo = nullptr;
};
