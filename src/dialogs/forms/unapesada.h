#pragma once
// UnaPesada: the window in which an operator looks at, corrects, prints or deletes one stored
// weighing, or corrects a transit and gives it exit. Everything it shows and decides is the
// model's (EdicionPesada); the window binds the widgets, walks the focus ring, filters keys and
// waits. It has no close box: only its buttons (and Esc, F2, F4, F6) close it. While it is open
// the operating screen is disabled and its base panel hidden; its timers keep running.
#include "data/svrdat.h"
#include "dialogs/edicionpesada.h"
#include "operation/puertosoperativa.h"
#include "ui/toolkit/clienteteclado.h"

#include <QPointer>
#include <QWidget>
#include <array>

class BuffPes;
class Enfocar;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class flatButt;
namespace zumbel {
class Boton;
}

class UnaPesada : public QWidget, public ClienteTeclado {
    Q_OBJECT
public:
    // Shows bff (a transit when Entrada) over amo, waits until a button closes the dialog,
    // copies the boxes back into bff for the answers 1 to 3 and returns the answer (0 to 4).
    static int16_t Editar(BuffPes& bff, bool Entrada = false, QWidget* amo = nullptr);
    // The dialog while Editar waits, or nullptr.
    static UnaPesada* Actual();

    // Keyboard client: the ring's field, or the window the picker or the keyboard set.
    void setConTeclado(bool X) override;
    QWidget* hWndCpo() const override;
    void sethWndCpo(QWidget* X);

    const EdicionPesada& Modelo() const { return m_modelo; }
    // The widget of a field of the model (QLineEdit, QLabel, QFrame or button).
    QWidget* Control(CampoEd c) const { return m_controles[static_cast<size_t>(c)]; }
    QLineEdit* Caja(CampoEd c) const;
    QDateTimeEdit* pkEnt() const { return m_pkEnt; }
    QDateTimeEdit* pkSal() const { return m_pkSal; }
    QFrame* frTou() const { return m_frTou; }
    Enfocar* Anillo() const { return m_anillo; }

Q_SIGNALS:
    void Oculto();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit UnaPesada(QWidget* amo);
    ~UnaPesada() override;

    void construir();
    QLineEdit* caja(CampoEd c, QWidget* marco, int x, int y, int ancho, int largo, bool derecha);
    QLabel* etiqueta(const QString& texto, QWidget* marco, int x, int y, int ancho);
    QFrame* marco(CampoEd c, int y, int alto);
    zumbel::Boton* boton(CampoEd c, const QString& caption, int y);
    void refrescar(CampoEd c);
    void disponer();
    void cargarAnillo();
    void pulsar(CampoEd boton);
    void CerrarEdicion();
    void Toca_ClickIzq();
    bool navegar(QKeyEvent* e);
    CampoEd campoDe(QObject* o) const;

    SvrDat m_servicio;
    EdicionPesada m_modelo;
    QPointer<QWidget> m_amo;
    std::array<QWidget*, EdicionPesada::kCampos> m_controles{};
    QDateTimeEdit* m_pkEnt = nullptr;
    QDateTimeEdit* m_pkSal = nullptr;
    QWidget* m_botonera = nullptr;
    QFrame* m_frTou = nullptr;
    flatButt* m_toca = nullptr;
    Enfocar* m_anillo = nullptr;
    bool m_cerrando = false;
};

// The dialogs port of the operation core, on the windows of the weighing dialogs.
class DialogosPantalla : public DialogosOperativa {
public:
    // amo: the operating screen the dialogs are shown over (may be nullptr).
    explicit DialogosPantalla(QWidget* amo = nullptr) : m_amo(amo) {}
    void setAmo(QWidget* amo) { m_amo = amo; }
    int16_t EditarPesada(BuffPes& bff, bool Entrada) override {
        return UnaPesada::Editar(bff, Entrada, m_amo);
    }
    int32_t SeleccionRevision(int16_t& m) override;

private:
    QPointer<QWidget> m_amo;
};
