// The scene of the operating screen: which way the weighing goes. The core keeps the flag
// (EntradaCargada: the loaded truck came in); the picture, the weights' places and F6 follow it.
#include "operation/forms/escenapantalla.h"
#include "operation/forms/operativa.h"
#include "operation/forms/pesospantalla.h"
#include "operation/nucleooperativa.h"
#include "ui/toolkit/gradiente.h"

#include <QLabel>
#include <QLineEdit>

void Operativa::CrearEscena() {
    Escena = new EscenaPantalla(Botonera);
    connect(Escena, &EscenaPantalla::Pulsada, this, [this] { setEscenaInvertida(!EscenaInvertida()); });
    Gradiente g;
    g.setGrado(64);
    g.setProfundidad(12);
    g.setModo(4);
    g.PintarGradiente(Escena->Escena);
    MostrarEscena();
}

bool Operativa::EscenaInvertida() const {
    return Escena && Escena->Invertida();
}

void Operativa::setEscenaInvertida(bool X) {
    m_nucleo->Pantalla.EntradaCargada = X;
    MostrarEscena();
}

void Operativa::MostrarEscena() {
    if (!Escena) return;
    const DatosPantalla& d = m_nucleo->Pantalla;
    const bool X = d.EntradaCargada;
    Escena->setInvertida(X);
    Escena->setVisible(d.Visible(Campo::Escena));
    Escena->setEnabled(BotonUsable(Campo::Escena));
    // the weights' lines follow the scene
    if (Galleta2) Galleta2->Colocar();
}
