#pragma once
// EdiPlata: the settings of one weighing platform on four pages (summed indicators and the UDP
// link, ticket printers and masks, manoeuvre outputs, remote displays) with the two automation
// options above them. Accept writes the platform's record in memory when the masks and the UDP
// fields pass; Cancel and the close box change nothing.
#include "setup/edicionplataforma.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class Temporizador;

class EdiPlata : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloTim = 10; // ms
    static constexpr int kPasoTim = 6;       // pixels a tick

    explicit EdiPlata(QWidget* parent = nullptr);

    // Platform x (0-based) of CfgPlataformas(); the caller then shows the dialog modally.
    void LaPlata(int16_t x);

    // The exit card in front: 0 "Salida de carga", 1 "Entrada de carga".
    int CartaDelante() const { return m_delante; }
    // Brings the card behind to the front (what a click on it does).
    void TraerCarta();

    QLabel* LblNum = nullptr;
    QGroupBox* frImpr3 = nullptr;
    QCheckBox* ckAcAlDet = nullptr;
    QGroupBox* frImpr2 = nullptr;
    QCheckBox* ckRegSola = nullptr;
    QPushButton* Acepto = nullptr;
    QPushButton* Cancelo = nullptr;
    QTabBar* TabStrip = nullptr;
    QFrame* frIndis = nullptr;
    QFrame* frImpr1 = nullptr;
    QFrame* frManio = nullptr;
    QFrame* frRepes = nullptr;

    QCheckBox* UsoEnTar = nullptr;
    QCheckBox* UsoEnBru = nullptr;
    QCheckBox* UsoEnSal = nullptr;
    QLabel* LbImEn = nullptr;
    QComboBox* ImEn = nullptr;
    QComboBox* WnEn = nullptr;
    QLabel* LbFmtEn = nullptr;
    QComboBox* MskDE = nullptr;
    QLabel* avMskDE = nullptr;
    std::array<QFrame*, 2> frSa{};
    std::array<QLabel*, 2> lbSa{};
    std::array<QComboBox*, 2> ImSa{};
    std::array<QComboBox*, 2> WnSa{};
    std::array<QComboBox*, 2> MskDS{};
    std::array<QLabel*, 2> avMskDS{};
    QLabel* imCa = nullptr;
    QLabel* imFa = nullptr;
    Temporizador* Tim = nullptr;

    QListWidget* sumPes = nullptr;
    QListWidget* InDispo = nullptr;
    QPushButton* Agregar = nullptr;
    QPushButton* Suprimir = nullptr;
    QCheckBox* opTxUdp = nullptr;
    QCheckBox* opRxUDP = nullptr;
    QFrame* frOpTx = nullptr;
    QLineEdit* txHostTx = nullptr;
    QLabel* avHostTx = nullptr;
    QFrame* frOpRx = nullptr;
    QLineEdit* txPortRx = nullptr;
    QLabel* avPortRx = nullptr;

    QListWidget* lstReps = nullptr;
    QListWidget* reDispo = nullptr;
    QPushButton* AgregR = nullptr;
    QPushButton* SuprimR = nullptr;

    QComboBox* lstManio = nullptr;
    QFrame* frbits = nullptr;
    std::array<QCheckBox*, 48> ckMan{};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CrearImpresoras();
    void CrearIndicadores();
    void CrearManiobra();
    void CrearRepetidores();
    void ReglasUso();
    void ReglaImpresora(int ticket);
    void ReglaUDP(QCheckBox* pulsada);
    void ElegirPagina(int indice);
    void Agregar_(QListWidget* disponibles, QListWidget* lista);
    void Suprimir_(QListWidget* lista);
    void TimTic();
    void ElegirCarpetaPdf(int ticket);
    QComboBox* Impresora(int ticket) const { return ticket == 0 ? ImEn : ImSa[ticket - 1]; }
    QComboBox* Windows(int ticket) const { return ticket == 0 ? WnEn : WnSa[ticket - 1]; }
    QComboBox* Mascara(int ticket) const { return ticket == 0 ? MskDE : MskDS[ticket - 1]; }
    EdicionPlataforma::Pagina Pagina() const;
    void Aceptar();

    int16_t m_x = 0;
    EdicionPlataforma::ImpresorasWindows m_sistema;
    QString m_carpetaPdf; // the PDF printer's folder, kept on accept
    int m_delante = 0;
    int m_yDelante = 0, m_yDetras = 0;
    int m_fase = 0; // 0 still; 1 the front card going down; 2 it coming up behind
};
