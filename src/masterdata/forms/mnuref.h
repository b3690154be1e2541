#pragma once
// MnuRef: the small popup in which the operator picks a customer, supplier, product,
// transporter or auxiliary reference by typing the beginning of its name. The list narrows with
// each character, the one name left is completed with its tail selected, and its code shows
// beside the box. Only the form that opened it is disabled while it is open: other windows and
// their timers go on. Keys that still arrive at the owner's window once it is open (typed before
// the popup took the keyboard) go on into its name box. With the on-screen keyboard loaded it
// stands above it and takes its keys through the owner's keyboard target.
#include "compat/dao/dao.h"
#include "masterdata/reglasmnuref.h"
#include "operation/selectorreferencia.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QueryModel;
class Temporizador;

class MnuRef : public QWidget {
    Q_OBJECT
public:
    // Size of the popup without the keyboard, in pixels.
    static constexpr QSize kTamano{420, 300};
    // Names read as the list is built; the rest follow a slice at a time.
    static constexpr int kPrimerasFilas = 256;
    // How long the refusal stays shown.
    static constexpr int kPlazoError = 2000;

    // The popup of kind ref over amo, filtered by Nom; waits until it closes. True when
    // accepted: Cod the code shown (0 none), Nom the box's text. False when cancelled, or at
    // once when a popup is already open: Cod 0, Nom "".
    static bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom);
    // The open popup, or nullptr.
    static MnuRef* Abierta();

    ~MnuRef() override;

    // The controls, named as on the design.
    QLabel* lbEnt = nullptr;
    QLineEdit* txEnt = nullptr;
    QTableView* grd = nullptr;
    QLabel* lbErr = nullptr;
    QToolButton* Acepto = nullptr;
    QToolButton* Cancelo = nullptr;
    QueryModel* Lista() const { return m_lista; }

    // Enter in the name box or Acepto; Cancelo or Esc.
    void IntentarAceptar();
    void Cancelar();

Q_SIGNALS:
    void Oculto();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    MnuRef();
    void Refrescar();
    void Resaltar(int fila);
    void Escribir();
    void FilaElegida(int fila, bool filtrar);
    void Cerrar();

    dao::Database m_db;
    QueryModel* m_lista = nullptr;
    Temporizador* m_tim = nullptr;
    QPointer<QWidget> m_amo;
    int16_t m_ref = 0;
    bool m_libre = false;
    bool m_aceptada = false;
    bool m_guarda = false;
    ReglasMnuRef::Escritura m_escritura;
};

// The popup as the operation reaches it; the program installs one at start.
class SelectorMnuRef : public SelectorReferencia {
public:
    bool Accion(QWidget* amo, int16_t ref, int32_t& Cod, QString& Nom) override {
        return MnuRef::Accion(amo, ref, Cod, Nom);
    }
};
