#pragma once
// Tab "Varios" of the general options: six cards stacked in a cascade, one slid to the front
// at a time by its title (start-up, export file, error tolerance, decimals, split weighings,
// VAT rates). The start-up entry changes only with the options' Accept, and only when its box
// was changed: Cancel leaves it as it was.
#include "setup/forms/paginaopciones.h"
#include "setup/mazovarios.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Temporizador;

class PaginaVarios : public PaginaOpciones {
    Q_OBJECT
public:
    explicit PaginaVarios(ConfigGeneral& copia, QWidget* parent = nullptr);

    void Cargar() override;
    void Tomar(ConfigGeneral& destino) override;
    bool Comprobar() override;
    void MostrarRechazo() override;
    void TrasAceptar() override;

    const MazoVarios& Mazo() const { return m_mazo; }
    // The command this program's start-up entry holds.
    static QString ValorAutoarranque();

    // The controls, named as on the design.
    std::array<QFrame*, MazoVarios::kTarjetas> picVarios{};
    std::array<QLabel*, MazoVarios::kTarjetas> lbVarios{};
    QFrame* shVarios = nullptr;
    Temporizador* timVar = nullptr;
    QCheckBox* ckOculto = nullptr;
    QCheckBox* Autoexec = nullptr;
    QCheckBox* HabilAscii = nullptr;
    QPushButton* ConfASCII = nullptr;
    QLineEdit* Toler = nullptr;
    QLineEdit* dcPes = nullptr;
    QLineEdit* dcPre = nullptr;
    QLineEdit* dcImp = nullptr;
    QComboBox* MediaEn = nullptr;
    QCheckBox* Incremento = nullptr;
    std::array<QLineEdit*, 4> txIVA{};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Tic();
    void Colocar();
    void Configurar();

    MazoVarios m_mazo = MazoVarios::Diseno();
    bool m_autoCargado = false;
    QLineEdit* m_rechazo = nullptr;
};
