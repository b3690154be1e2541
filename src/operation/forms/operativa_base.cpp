// The bottom panel of the operating screen and its buttons, bound to the core's flags.
#include "controls/roundbutton/boton.h"
#include "operation/dialogosoperativa.h"
#include "operation/forms/operativa.h"
#include "operation/nucleooperativa.h"
#include "startup/general.h"
#include "ui/toolkit/gradiente.h"

#include <QLabel>
#include <QStyle>

namespace {

constexpr int kLadoBoton = 72;
constexpr int kSeparacion = 8;

zumbel::Boton* nuevoBoton(QWidget* padre, const char* nombre, const QString& texto, QStyle::StandardPixmap icono) {
    auto* b = new zumbel::Boton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setCaption(texto);
    b->setPicture(padre->style()->standardIcon(icono).pixmap(24, 24));
    b->resize(kLadoBoton, kLadoBoton);
    // the keys stay with the screen
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

void Operativa::CrearBase() {
    PanelBase = new QWidget(m_fondo);
    PanelBase->setObjectName(QStringLiteral("PanelBase"));
    PanelBase->setAutoFillBackground(true);
    EntraTara = nuevoBoton(PanelBase, "EntraTara", QStringLiteral("Tara"), QStyle::SP_ArrowDown);
    EntraCarga = nuevoBoton(PanelBase, "EntraCarga", QStringLiteral("Carga"), QStyle::SP_ArrowUp);
    Salida = nuevoBoton(PanelBase, "Salida", QStringLiteral("Salida"), QStyle::SP_ArrowRight);
    Cancela = nuevoBoton(PanelBase, "Cancela", QStringLiteral("Cancelar"), QStyle::SP_DialogCancelButton);
    RepeTik = nuevoBoton(PanelBase, "RepeTik", QStringLiteral("Pesadas"), QStyle::SP_FileDialogContentsView);
    RepeTik->setHidden(General().AccesoPesadasAnteriores < 0);
    m_masCosas = nuevoBoton(PanelBase, "MasCosas", QString(), QStyle::SP_FileDialogDetailedView);
    connect(m_masCosas, &zumbel::Boton::Click, this, &Operativa::AbrirPortal);
    connect(EntraTara, &zumbel::Boton::Click, this, [this] { m_nucleo->ArranqueManual(TipoOperacion::EntradaTara); });
    connect(EntraCarga, &zumbel::Boton::Click, this,
            [this] { m_nucleo->ArranqueManual(TipoOperacion::EntradaCarga); });
    connect(Salida, &zumbel::Boton::Click, this, [this] { m_nucleo->ArranqueManual(TipoOperacion::Salida); });
    connect(Cancela, &zumbel::Boton::Click, this, [this] { m_nucleo->Cancela(); });
    connect(RepeTik, &zumbel::Boton::MouseDown, this, [this](int boton, int, float, float) { RepeTikPulsado(boton); });
    connect(RepeTik, &zumbel::Boton::MouseUp, this, [this](int, int, float, float) { RepeTikSoltado(); });
    connect(RepeTik, &zumbel::Boton::Click, this, [this] {
        // the review of past weighings comes with its own window
        m_botonRepeTik = 0;
    });
}

void Operativa::DisponerBase() {
    if (!PanelBase) return;
    const int alto = height();
    const int ancho = width();
    PanelBase->setGeometry(0, alto - kAltoBase, ancho, kAltoBase);
    const int y = (kAltoBase - kLadoBoton) / 2;
    int x = kSeparacion;
    for (zumbel::Boton* b : {m_masCosas, EntraTara, EntraCarga, Salida, Cancela}) {
        b->move(x, y);
        x += kLadoBoton + kSeparacion;
    }
    // the row of list buttons from the right edge leftwards
    int derecha = ancho - 4;
    if (RepeTik->isVisibleTo(PanelBase)) {
        RepeTik->move(derecha - RepeTik->width(), y);
        derecha -= RepeTik->width() + 4;
    }
    ZonaPaneles->setGeometry(0, 0, ancho, alto - kAltoBase);
    GalletaDatos->setGeometry(ancho / 2, 8, ancho / 2 - 8, alto - kAltoBase - 16);
    GalletaDatos->raise();
    Gradiente g;
    g.setGrado(64);
    g.setProfundidad(12);
    g.setModo(1);
    g.PintarGradiente(PanelBase);
    PanelBase->raise();
}

zumbel::Boton* Operativa::BotonOperacion(int16_t tipo) const {
    switch (tipo) {
    case TipoOperacion::EntradaTara:
        return EntraTara;
    case TipoOperacion::EntradaCarga:
        return EntraCarga;
    case TipoOperacion::Salida:
        return Salida;
    default:
        return nullptr;
    }
}

void Operativa::MostrarCampo(Campo c) {
    zumbel::Boton* b = c == Campo::EntraTara    ? EntraTara
                       : c == Campo::EntraCarga ? EntraCarga
                       : c == Campo::Salida     ? Salida
                       : c == Campo::Cancela    ? Cancela
                                                : nullptr;
    if (!b) return;
    const DatosPantalla& d = m_nucleo->Pantalla;
    b->setEnabled(d.Habilitado(c));
    b->setVisible(d.Visible(c));
}

void Operativa::RepeTikPulsado(int boton) {
    m_botonRepeTik = boton;
}

void Operativa::RepeTikSoltado() {
    const int boton = m_botonRepeTik;
    m_botonRepeTik = 0;
    if (boton != 2) return;
    // the options stand over the button and keep it from being pressed again while open
    RepeTik->setEnabled(false);
    Dialogos().OpcionesRevision();
    RepeTik->setEnabled(true);
}
