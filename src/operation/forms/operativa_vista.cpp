// The operating screen's side of the core's view hooks: the panels and the token are drawn
// from the core's state through their observers, so most hooks only make the rest of the
// screen follow: the data area shown or hidden with its focus ring and the touch tools, the
// operation buttons usable only once the panel arrived, the focus, the keyboard, the transit
// list and count, and the split-load boxes.
#include "controls/roundbutton/boton.h"
#include "dialogs/forms/transitos.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/listaspantalla.h"
#include "operation/forms/medianeriapantalla.h"
#include "operation/forms/operativa.h"
#include "operation/forms/opstouch.h"
#include "operation/forms/pesospantalla.h"
#include "operation/nucleooperativa.h"
#include "startup/general.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/kyb.h"

void Operativa::PrepararVista() {
    frMed = new MedianeriaPantalla(*m_nucleo, Galleta2, GalletaDatos);
    connect(this, &Operativa::CampoCambiado, frMed, &MedianeriaPantalla::Refrescar);
    SeguirPaneles();
}

void Operativa::SeguirPaneles() {
    const PanelesOperativa& pa = m_nucleo->Paneles;
    if (m_datosAplicados != int(pa.DatosVisibles)) setDatosVisibles(pa.DatosVisibles);
    // the bottom panel gives way to the operation while a platform is selected
    if (PanelBase && PanelBase->isHidden() == pa.PanelBaseVisible) PanelBase->setVisible(pa.PanelBaseVisible);
    if (m_botoneraAplicada != int(pa.BotoneraHabilitada)) {
        m_botoneraAplicada = pa.BotoneraHabilitada;
        for (Campo c : {Campo::EntraTara, Campo::EntraCarga, Campo::Salida, Campo::Cancela, Campo::Escena})
            MostrarCampo(c);
    }
    if (frMed) frMed->RefrescarModo();
}

void Operativa::setDatosVisibles(bool X) {
    m_datosAplicados = X;
    GalletaDatos->setVisible(X);
    // the column stands with the data it acts on
    if (Botonera) Botonera->setVisible(X);
    if (Galleta2) Galleta2->setVisible(X);
    if (!m_area) return;
    m_area->foco().ResetPosicion();
    const ConfigGeneral& g = General();
    if (!g.TouchScreen) {
        m_area->setConTeclado(false);
        return;
    }
    if (kyB::Cargado() || !X || !g.TecladoDatos) {
        if (X || !kyB::Cargado())
            m_area->setConTeclado(false);
        else
            kyB::Descargar();
    } else if (m_area->MostrarTeclado) {
        m_area->MostrarTeclado();
    }
    if (!X) opsTouch::Descargar();
}

bool Operativa::BotonUsable(Campo c) const {
    // the column is off while a panel moves: nothing starts before its panel arrived
    return m_nucleo->Pantalla.Habilitado(c) && m_nucleo->Paneles.BotoneraHabilitada;
}

void Operativa::RefrescarPaneles() {
    SeguirPaneles();
}

void Operativa::AnimarPaneles() {
    SeguirPaneles();
}

void Operativa::ParpadearPeso() {
    // the live weight blinks through ColorPesoVivo
}

void Operativa::ParpadearAlarmas() {
    // the panels' alarms and the UDP notice are drawn from the panels' state
}

void Operativa::ParpadearDespeje() {
    // the clearing sign is drawn from its panel's state
}

void Operativa::VueloTestigo() {
    // the token is drawn where the core keeps it through its observer
}

void Operativa::OcultarDespeje(int16_t) {
    // drawn from the panel's state
}

void Operativa::PlataformaSeleccionada(int16_t) {
    SeguirPaneles();
}

void Operativa::PlataformaLiberada(int16_t, bool) {
    SeguirPaneles();
}

void Operativa::DescargarTeclado() {
    if (kyB::Cargado()) kyB::Descargar();
}

void Operativa::RefrescarTransitos() {
    if (Transitos::Cargada()) Transitos::refresco();
    RefrescarBotonera();
}

void Operativa::EnfocarPrimeroVacio() {
    SeguirPaneles();
    if (m_area) m_area->foco().BuscaPrimeroVacio();
}

void Operativa::HabilitarBotonera(bool) {
    SeguirPaneles();
}

void Operativa::EnfocarPrimero() {
    // the area is shown before its first field can take the focus
    SeguirPaneles();
    if (m_area) m_area->foco().BuscaPrimero();
}

void Operativa::TestigoRetirado() {
    if (m_listasPantalla) m_listasPantalla->MostrarTestigo();
    // its transit may be gone with it
    RefrescarTransitos();
}
