#pragma once
// TraePes: the window of the download of an indicator's stored weighings. Modeless, owned by
// the service portal; everything it does is in DescargaPesadas, the window only shows it.
#include "dialogs/descargapesadas.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ReservaDispositivos;

class TraePes : public QDialog {
    Q_OBJECT
public:
    // The portal's opener: one window at a time, on the program's device pool.
    static void Abrir(QWidget* amo);

    explicit TraePes(ReservaDispositivos& reserva, QWidget* parent = nullptr);
    ~TraePes() override;

    DescargaPesadas& Descarga() { return *m_descarga; }

    // A kind label (0 to 3) dropped at pos of the assignment panel.
    void SoltarEn(int16_t k, const QPoint& pos);

    // The controls, named as on the design.
    QComboBox* listind = nullptr;
    QPlainTextEdit* LasPesadas = nullptr;
    QLabel* lbstatus = nullptr;
    QRadioButton* numerar = nullptr;
    QRadioButton* mantener = nullptr;
    QGroupBox* PanelAsig = nullptr;
    QFrame* Divisor = nullptr;
    std::array<QLabel*, 4> Cod{};
    std::array<QLabel*, 4> Asig{};
    QPushButton* Traer = nullptr;
    QPushButton* Borrar = nullptr;
    QPushButton* AlSistema = nullptr;
    QPushButton* Salir = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refrescar();
    void colocarEtiquetas();

    std::unique_ptr<DescargaPesadas> m_descarga;
    bool m_refrescando = false;
};
