#pragma once
// Transitos: the strip of the vehicles in transit across the bottom of the screen, drawn by the
// grid browser over the transit adapter. The operator gives exit to the selected transit, edits
// it, or deletes it after a confirmation. One instance at a time, loaded and unloaded by
// Seleccion; refresco and Desmontar arrive from the operating screen's timers while it is shown.
#include "dialogs/forms/taramemo.h"
#include "setup/forms/cfgrevis.h"
#include "setup/forms/cfgtaras.h"
#include "operation/puertosoperativa.h"

#include <QDialog>
#include <QPointer>
#include <cstdint>

namespace zumbel {
class Boton;
}
class QFrame;
class QLabel;
class QTableView;
class ShapeControl;
class clsGrilla3D;
class flatButt;

class Transitos : public QDialog {
    Q_OBJECT
public:
    // The action chosen (0 none, 1 give exit, 2 edit); id then holds the transit's number.
    // asumir: a single transit is taken without showing the list; mute: no message when there
    // is none.
    static int16_t Seleccion(int32_t& id, bool asumir, bool mute = false);
    // While the list is shown: rebuilt from the database, closed with 0 once it is empty.
    static void refresco();
    // While the list is shown: closed with 0.
    static void Desmontar();
    // True from the list's load to its unload.
    static bool Cargada();
    static Transitos* Abierta();

    explicit Transitos(QWidget* parent = nullptr);
    ~Transitos() override;

    int16_t Accion = 0;

    // The controls, named as on the design.
    QWidget* Panel = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Pic = nullptr;
    QTableView* grd = nullptr;
    QFrame* frArr = nullptr;
    QFrame* frAba = nullptr;
    QLabel* imArr = nullptr;
    QLabel* imAba = nullptr;
    ShapeControl* shArr = nullptr;
    ShapeControl* shAba = nullptr;
    zumbel::Boton* DarSalida = nullptr;
    zumbel::Boton* Editar = nullptr;
    zumbel::Boton* Eliminar = nullptr;
    zumbel::Boton* Cancelar = nullptr;
    ShapeControl* Shape1[2] = {nullptr, nullptr};
    clsGrilla3D* mGrill = nullptr;
    flatButt* Arriba = nullptr;
    flatButt* Abajo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // 0 no transits, 1 the one transit taken, 2 the list to show; false when the engine failed.
    bool CargarLista(bool asumir, int16_t& carga);
    void ColocarBotones();
    void RecortarLista();
    void Cerrar(int16_t accion);
    void Borrar();
};

// The lists as the operating screen installs them for the core.
class DialogosListasPantalla : public DialogosListas {
public:
    // pantalla: the operating screen, disabled while the memorised-vehicle list is shown.
    explicit DialogosListasPantalla(QWidget* pantalla = nullptr) : m_pantalla(pantalla) {}

    int16_t SeleccionTransito(int32_t& id, bool asumir, bool mute) override {
        return Transitos::Seleccion(id, asumir, mute);
    }
    void RefrescoTransitos() override { Transitos::refresco(); }
    void DesmontarTransitos() override { Transitos::Desmontar(); }
    bool TransitosCargada() const override { return Transitos::Cargada(); }
    bool SeleccionTaraMemo(QString& codigo, bool actConUno, bool mute) override {
        return TaraMemo::Seleccion(codigo, actConUno, mute, m_pantalla);
    }
    void DesmontarTaraMemo() override { TaraMemo::Desmontar(); }
    bool TaraMemoCargada() const override { return TaraMemo::Cargada(); }
    int16_t OpcionesTransitos(int x, int y, int ancho) override {
        return static_cast<int16_t>(cfgtrans::Editar(x, y, ancho, m_pantalla));
    }
    int16_t OpcionesTaras(int x, int y) override { return static_cast<int16_t>(cfgtaras::Editar(x, y, m_pantalla)); }

private:
    QPointer<QWidget> m_pantalla;
};
