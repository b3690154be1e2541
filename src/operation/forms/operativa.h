#pragma once
// The operating screen: a view of the operation core (NucleoOperativa), which holds every state,
// text and flag of the weighing; the window binds its widgets to the core's data-entry model and
// forwards clicks and keys to the core's named actions. It holds what the start-up and the
// outside channel need of it: ToyCargao, Arranque (shown, or hidden behind the notification-area
// icon) and the DDE topic "Operativa" with its SHOW and WAKEUP commands; the platforms listed as
// shown in the general settings, activated at start and let go when the screen closes. Its
// service button and the plus key lead to the service portal after the level-1 password; a start
// with nothing installed goes to the portal's first configuration instead.
//
// Layout: the background; ZonaPaneles, the area of the platform panels; GalletaDatos, the data
// panel, with Botonera, the column of the operation buttons, at its left; PanelBase along the
// bottom with the service button at its left and the row of list buttons at its right, shown
// while no platform is selected.
#include "compat/dao/dao.h"
#include "compat/trebuc/clock.h"
#include "operation/datospantalla.h"
#include "operation/plataformasreales.h"
#include "operation/puertosoperativa.h"
#include "startup/pantallaoperativa.h"

#include <QMainWindow>
#include <array>
#include <memory>

class EscenaPantalla;
class MedianeriaPantalla;
class IconoBandeja;
class ListasPantalla;
class PanelesPantalla;
class PesosPantalla;
class TeclasOperativa;
class TeclasPantalla;
class AreaDatos;
class CamposReferencia;
class NucleoOperativa;
class Plataforma;
class QLabel;
class ShapeControl;
class flatButt;
namespace zumbel {
class Boton;
}
namespace dde {
class ServidorDde;
}

class Operativa : public QMainWindow, public PantallaOperativa, public VistaOperativa {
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
    // The code chosen in the touch picker into the focused field (empty: on as Enter), then the
    // first empty field; none left closes the picker and may register at once
    // (operativa_peticiones.cpp).
    void TomaReferente(const QString& X);
    // The focus ring of the data area on place ix (the core asks for it).
    void EnfocarCampo(int16_t ix) override;
    // Hidden behind the icon.
    bool Oculta() const { return m_sys != nullptr; }
    // Opens the DDE topic of the program folder; false when another copy holds it.
    bool AbrirCanal(const QString& programFolder);

    // The operation the screen shows.
    NucleoOperativa& Nucleo() const { return *m_nucleo; }

    // The service button.
    zumbel::Boton* MasCosas() const { return m_masCosas; }
    // The operation buttons, the cancel and the review of past weighings.
    zumbel::Boton* EntraTara = nullptr;
    zumbel::Boton* EntraCarga = nullptr;
    zumbel::Boton* Salida = nullptr;
    zumbel::Boton* Cancela = nullptr;
    zumbel::Boton* RepeTik = nullptr;
    // The list buttons of the row (their lists come with their own windows), the work-series
    // mark and the transit note.
    zumbel::Boton* Trans = nullptr;
    // Laid over Trans while it is off, so the note still shows under the pointer.
    zumbel::Boton* oculto = nullptr;
    zumbel::Boton* Entradas = nullptr;
    zumbel::Boton* TarasMe = nullptr;
    QWidget* frmserie = nullptr;
    QLabel* lbSerie = nullptr;
    QLabel* lbNota = nullptr;
    // Start of the screen, base row and series (h57): the note's window, outlined by its shape,
    // at the right edge above the base panel; the version and the service-edition mark.
    QWidget* Nota = nullptr;
    QLabel* LbVersion = nullptr;
    QLabel* lbServicio = nullptr;
    QLabel* lbEspecial = nullptr;
    void DisponerNota();
    // The row laid out and the transit count shown anew.
    void RefrescarBotonera() override;
    // The data-entry rows laid out for the selection.
    void DisponerDatos() override;
    // The shares of a split load in the split editor, over this screen.
    bool EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const trebuc::Variant& pc,
                      int32_t neto) override;
    // The active series' letter, shown only with more than one series.
    void MostrarSerie();
    // The panels taken away, the next work series made active, the same panels made again.
    void SiguienteSerie();
    // The press-and-hold timer of the service button and of the base panel.
    trebuc::ClockTimer TimRot;
    // The button that starts an operation of kind tipo (1 to 3); nullptr for any other.
    zumbel::Boton* BotonOperacion(int16_t tipo) const;
    // The column of the operation buttons, stacked as the core lays them out for the selection.
    QWidget* Botonera = nullptr;
    // The bottom panel, the area of the platform panels and the data panel.
    QWidget* PanelBase = nullptr;
    QWidget* ZonaPaneles = nullptr;
    QWidget* GalletaDatos = nullptr;
    // Height of the bottom panel, in pixels.
    static constexpr int kAltoBase = 88;
    // The platform object of platform p while it is in use; nullptr otherwise.
    Plataforma* ObjetoPlataforma(int16_t p) const;
    // Transits and memorised vehicles: the list buttons' reactions and the transit token.
    ListasPantalla* Listas() const { return m_listasPantalla; }
    bool TestigoVisible() const override;

    // ---- keys, weights and the manual weight box (operativa_teclas.cpp) ----
    // The key table every key of this window passes first.
    TeclasOperativa& Teclas() const;
    // The weights of the operation and the manual weight box.
    PesosPantalla* Galleta2 = nullptr;
    void ColorPesoVivo(bool X) override;

    // ---- the scene (operativa_escena.cpp) ----
    EscenaPantalla* Escena = nullptr;
    // The scene's trucks swapped: the truck came in loaded (the core's EntradaCargada).
    bool EscenaInvertida() const;
    void setEscenaInvertida(bool X);
    // The scene and the weights' lines drawn from the core's flags.
    void MostrarEscena();

    // ---- touch mode (operativa_toque.cpp) ----
    // The touch bar that calls the on-screen keyboard back, at the data area's bottom right.
    QWidget* frTou = nullptr;
    QLabel* imTou = nullptr;
    void Toca_ClickIzq();

    // ---- the core's view hooks and the split-load boxes (operativa_vista.cpp) ----
    void RefrescarPaneles() override;
    void AnimarPaneles() override;
    void ParpadearPeso() override;
    void ParpadearAlarmas() override;
    void ParpadearDespeje() override;
    void VueloTestigo() override;
    void OcultarDespeje(int16_t ptf) override;
    void PlataformaSeleccionada(int16_t ptf) override;
    void PlataformaLiberada(int16_t ptf, bool abortada) override;
    void DescargarTeclado() override;
    void RefrescarTransitos() override;
    void EnfocarPrimeroVacio() override;
    void HabilitarBotonera(bool X) override;
    void EnfocarPrimero() override;
    // The token taken off by Esc: undrawn, and the transit list and count anew.
    void TestigoRetirado();
    // The data area (GalletaDatos with the weights strip) shown or hidden: the focus ring starts
    // again, and in touch mode the keyboard and the picker follow.
    void setDatosVisibles(bool X);
    // The split-load boxes: OpMed, PorCto and Parcial.
    MedianeriaPantalla* frMed = nullptr;

private:
    void PrepararVista();
    // The data area, the button column and the split boxes made to follow the panels' state.
    void SeguirPaneles();
    // Button c of the column may be pressed: the core's flag, and the column is on.
    bool BotonUsable(Campo c) const;
    int m_datosAplicados = -1; // the data area's state last applied, -1 none yet
    int m_botoneraAplicada = -1;

Q_SIGNALS:
    // A field of the data-entry model changed its text or a flag.
    void CampoCambiado(Campo c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Restaurar();
    // Takes platform p into use (a new object, activated) / lets it go (deactivated, dropped).
    void MostrarPanel(int16_t p);
    void QuitarPanel(int16_t p);
    void QuitarPaneles();
    // The unload: the operation ended, the token's transit withdrawn, the shown platforms kept
    // in the general settings and written, the panels removed.
    void Descargar();
    // The bottom panel and its buttons (operativa_base.cpp).
    void CrearBase();
    void DisponerBase();
    // The column's width and the heights the core stacks it by, once its buttons have their
    // captions; then the buttons at the places the core gave them, beside the data panel.
    void DimensionarBotonera();
    void ColocarBotonera();
    // A field of the model shown as it is now.
    void MostrarCampo(Campo c);
    void RepeTikPulsado(int boton);
    void RepeTikSoltado();
    // Touch mode: the data area's focus changes open the picker or the keyboard
    // (operativa_toque.cpp).
    void EnlazarToque();
    void CrearBarraToque();
    void ColocarBarraToque();
    flatButt* m_toca = nullptr;
    void CrearEscena();
    // The base row's captions and tips from the text catalogue.
    void AplicarTextosBase();
    // keys and weights (operativa_teclas.cpp)
    void PrepararTeclas();
    void ColocarGalleta2();
    TeclasPantalla* m_teclas = nullptr;
    PanelesPantalla* m_paneles = nullptr;
    std::unique_ptr<CamposReferencia> m_campos;
    AreaDatos* m_area = nullptr;
    dao::Database m_base;
    PlataformasReales m_puertos;
    std::unique_ptr<NucleoOperativa> m_nucleo;
    bool m_cargado = true;
    int m_botonRepeTik = 0;
    void TimRotTick();
    bool m_panelBasePulsado = false;
    bool m_masCosasRetenido = false; // TimRot's "off" tag
    std::unique_ptr<IconoBandeja> m_sys;
    std::unique_ptr<dde::ServidorDde> m_canal;
    QLabel* m_fondo = nullptr;
    ShapeControl* m_shn = nullptr; // the note's outline
    zumbel::Boton* m_masCosas = nullptr;
    ListasPantalla* m_listasPantalla = nullptr; // transits and memorised vehicles (h50)
};
