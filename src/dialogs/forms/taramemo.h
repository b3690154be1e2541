#pragma once
// TaraMemo: the strip of the memorised vehicles across the bottom of the screen (or above the
// on-screen keyboard), drawn by the grid browser over the vehicle adapter, with a search box that
// filters as the operator types. Not modal: the operating screen is disabled and Seleccion waits
// in a nested event loop, so the screen's timers keep running. One instance at a time.
#include "ui/toolkit/clienteteclado.h"

#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace zumbel {
class Boton;
}
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class ShapeControl;
class Temporizador;
class clsGrilla3D;
class flatButt;

class TaraMemo : public QWidget, public ClienteTeclado {
    Q_OBJECT
public:
    // True with id the chosen vehicle's code. ActConUno: a single vehicle is taken without showing
    // the list; mute: no message when there is none. pantalla (the operating screen) is disabled
    // while the list is shown and takes the focus back after.
    static bool Seleccion(QString& id, bool ActConUno, bool mute = false, QWidget* pantalla = nullptr);
    // While the list is shown: closed without a choice.
    static void Desmontar();
    static bool Cargada();
    static TaraMemo* Abierta();

    explicit TaraMemo(QWidget* parent = nullptr);
    ~TaraMemo() override;

    // The on-screen keyboard types into the search box.
    QWidget* hWndCpo() const override;
    void setConTeclado(bool X) override;

    bool Accion = false;

    // The controls, named as on the design.
    QWidget* Panel = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Pic = nullptr;
    QTableView* grd = nullptr;
    QFrame* frArr = nullptr;
    QFrame* frAba = nullptr;
    QFrame* frTou = nullptr;
    QLabel* imArr = nullptr;
    QLabel* imAba = nullptr;
    QLabel* imTou = nullptr;
    ShapeControl* shArr = nullptr;
    ShapeControl* shAba = nullptr;
    ShapeControl* shTou = nullptr;
    QFrame* frBusca = nullptr;
    QLabel* LbAcc = nullptr;
    QLineEdit* Entrada = nullptr;
    zumbel::Boton* DarSalida = nullptr;
    zumbel::Boton* Cancelar = nullptr;
    ShapeControl* Shape1[2] = {nullptr, nullptr};
    Temporizador* AutoRe = nullptr;
    clsGrilla3D* mGrill = nullptr;
    flatButt* Arriba = nullptr;
    flatButt* Abajo = nullptr;
    flatButt* Toca = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // False when the engine failed (told); filas the vehicles listed.
    bool ConstruirGrilla(int32_t& filas);
    void Disponer();
    void ConTeclado(bool k);
    void ColocarBotones(bool k);
    void RecortarLista();
    void CerrarLista(bool accion);
    void Filtrar(const QString& texto);
    // The typed character goes to the search box when the box's filter takes it.
    void AlBuscador(const QString& texto);

    QPointer<QWidget> m_pantalla;
    QEventLoop* m_espera = nullptr;
};
