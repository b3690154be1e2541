#include "operation/forms/operativa.h"

#include "dialogs/forms/mediane.h"
#include "operation/camposreferencia.h"
#include "operation/forms/areadatos.h"
#include "operation/forms/listaspantalla.h"
#include "operation/forms/panelespantalla.h"
#include "operation/teclasoperativa.h"

#include "compat/dde/canaldde.h"
#include "compat/trebuc/vbconv.h"
#include "controls/roundbutton/boton.h"
#include "data/basedatos.h"
#include "devices/plataforma.h"
#include "operation/nucleooperativa.h"
#include "operation/ordenexterna.h"
#include "startup/configplataformas.h"
#include "startup/general.h"
#include "startup/instalacion.h"
#include "startup/objetomarca.h"
#include "startup/portalservicio.h"
#include "ui/toolkit/enfocar.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/flatbutt.h"
#include "ui/toolkit/iconobandeja.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <cmath>

Operativa::Operativa(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Mirvex"));
    resize(1024, 768);
    m_fondo = new QLabel(this);
    m_fondo->setScaledContents(true);
    // the picture is drawn to the window's size: it must not hold the window at its own
    // 1024x768, taller than a screen of that size less its panels and the title bar
    m_fondo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_fondo->setMinimumSize(1, 1);
    if (ObjetoMarca* marca = Marca()) m_fondo->setPixmap(marca->tapiz(0));
    setCentralWidget(m_fondo);
    // the start-up has opened, upgraded and compacted this same file already
    AbrirBaseDatos(m_base);
    m_nucleo = std::make_unique<NucleoOperativa>(m_base, m_puertos, m_puertos, *this);
    ZonaPaneles = new QWidget(m_fondo);
    ZonaPaneles->setObjectName(QStringLiteral("ZonaPaneles"));
    GalletaDatos = new QWidget(m_fondo);
    GalletaDatos->setObjectName(QStringLiteral("GalletaDatos"));
    // the panels are drawn from the core's panel state; a press asks for its platform
    m_paneles = new PanelesPantalla(*m_nucleo, ZonaPaneles);
    connect(m_paneles, &PanelesPantalla::PanelPulsado, this,
            [this](int16_t p) { m_nucleo->PedirPlataforma(p); });
    connect(m_paneles, &PanelesPantalla::InterruptorPulsado, this,
            [this](int16_t p) { Teclas().ConmutarPanel(p); });
    connect(m_paneles, &PanelesPantalla::RestoCambiado, this, [this] {
        if (m_area) SeguirPaneles();
    });
    m_nucleo->Paneles.Cargada = true;
    // the data-entry fields, bound to the core's model
    m_campos = std::make_unique<CamposReferencia>(*m_nucleo);
    m_area = new AreaDatos(*m_nucleo, *m_campos, GalletaDatos);
    // the lookup stands over the data area, takes the keys typed on after the first letter and
    // the on-screen keyboard's, and hands the focus back to the ring
    m_campos->Amo = m_area;
    m_campos->Siguiente = [this] {
        int16_t t = 13;
        m_area->foco().SaltoFoco(t);
    };
    m_campos->Reenfocar = [this] { m_area->foco().ColoresYFoco(); };
    EnlazarToque();
    CrearBase();
    AplicarTextosBase();
    m_listasPantalla = new ListasPantalla(*m_nucleo, m_fondo, PanelBase, Trans, TarasMe, lbNota);
    PrepararTeclas();
    CrearEscena();
    DimensionarBotonera();
    MostrarSerie();
    m_nucleo->Pantalla.setObservador([this](Campo c) {
        MostrarCampo(c);
        if (m_area) m_area->Refrescar(c);
        Q_EMIT CampoCambiado(c);
    });
    for (int c = 0; c < DatosPantalla::kCampos; ++c)
        MostrarCampo(static_cast<Campo>(c));
    PrepararVista();
}

void Operativa::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    DisponerBase();
    ColocarGalleta2();
}

void Operativa::AbrirPortal() {
    PortalServicio* portal = PortalServicioActual();
    if (!portal || !m_cargado) return;
    // never while a platform is in use or a transit travels to one
    if (m_nucleo->Ocupada() || m_nucleo->OperacionEnCurso != 0 || m_nucleo->TestigoVisible) return;
    if (!EnterPass::pass(this, 1)) return;
    portal->Mostrar(1);
    close();
}

Operativa::~Operativa() {
    if (m_cargado) Descargar();
    // the panels watch the core: they go first
    delete m_listasPantalla;
    m_listasPantalla = nullptr;
    delete m_paneles;
    m_paneles = nullptr;
    // the touch bar's button watches a frame of the data area
    delete m_toca;
    m_toca = nullptr;
    delete m_area;
    m_area = nullptr;
    m_campos.reset();
    m_nucleo.reset();
    m_base.Close();
    if (PantallaOperativaActual() == this) setPantallaOperativa(nullptr);
}

bool Operativa::TestigoVisible() const {
    return m_nucleo && m_nucleo->TestigoVisible;
}

Plataforma* Operativa::ObjetoPlataforma(int16_t p) const {
    return m_puertos.Objeto(p);
}

// The core owns the platforms: a panel brings its platform into use, its removal lets it go.
void Operativa::MostrarPanel(int16_t p) {
    m_nucleo->CrearPanel(p);
}

void Operativa::QuitarPanel(int16_t p) {
    m_nucleo->QuitarPanel(p);
}

void Operativa::QuitarPaneles() {
    m_nucleo->Parar();
    for (int16_t p = 0; p < 8; ++p)
        QuitarPanel(p);
}

void Operativa::Descargar() {
    m_cargado = false;
    // an operation under way is ended before its platform goes, so nothing stays half-written
    m_nucleo->TerminarAlCerrar();
    if (m_nucleo->TestigoVisible) {
        m_nucleo->TestigoVisible = false;
        m_nucleo->Almacen.RetiradaTransito();
    }
    QList<double> mostradas;
    for (int16_t p = 0; p <= UltimaPlataforma() && p < 8; ++p)
        if (ObjetoPlataforma(p)) mostradas << p;
    General().Plataformas = mostradas;
    QuitarPaneles();
    m_nucleo->Paneles.Cargada = false;
    GrabarGeneral();
}

bool Operativa::AbrirCanal(const QString& programFolder) {
    m_canal = std::make_unique<dde::ServidorDde>(programFolder, QStringLiteral("Operativa"));
    m_canal->setManejador([this](const QString& c) { return LinkExecute(c); });
    return m_canal->escuchar();
}

void Operativa::Arranque(bool escon) {
    if (PortalServicio* portal = PortalServicioActual(); portal && NadaInstalado()) {
        // the first configuration, before any platform is taken into use; nothing of this
        // screen is touched once it is closed
        portal->Mostrar(3);
        m_cargado = false;
        close();
        portal->Lineas_Click();
        return;
    }
    if (const auto& lista = General().Plataformas) {
        for (double v : *lista) {
            // only configured platforms, by their whole number
            if (v != std::floor(v) || v < 0 || v > UltimaPlataforma() || v >= 8) continue;
            MostrarPanel(static_cast<int16_t>(v));
        }
    }
    // the idle lists come up by themselves when they are always to be seen
    m_nucleo->Paneles.TimVisi = General().TransitosSiempreVisible || General().VehiculosSiempreVisible;
    m_nucleo->Arrancar();
    if (escon) {
        if (!m_sys) {
            m_sys = std::make_unique<IconoBandeja>();
            connect(m_sys.get(), &IconoBandeja::DblClick, this, &Operativa::Restaurar);
        }
        if (width() == 0 || height() == 0) {
            if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
        }
        m_sys->Muestra(windowIcon(), QStringLiteral("Mirvex"));
        hide();
    } else {
        // the main form fills the screen
        showMaximized();
    }
}

void Operativa::Restaurar() {
    show();
    raise();
    activateWindow();
    if (m_sys) {
        m_sys->Quita();
        m_sys.reset();
    }
}

bool Operativa::LinkExecute(const QString& command) {
    if (!m_cargado) return false;
    return OrdenExterna::Atender(command, *m_nucleo, [this] {
        if (m_sys) Restaurar();
    });
}

void Operativa::closeEvent(QCloseEvent* e) {
    if (m_cargado) Descargar();
    if (m_sys) {
        m_sys->Quita();
        m_sys.reset();
    }
    m_canal.reset();
    QMainWindow::closeEvent(e);
}

bool Operativa::EditarMedias(TablaMedias& tabla, int16_t& ix, int32_t falta, const trebuc::Variant& pc,
                             int32_t neto) {
    return Mediane::EditarMedias(this, tabla, ix, falta, pc, neto);
}

void Operativa::DisponerDatos() {
    if (!m_area) return;
    m_area->setGeometry(GalletaDatos->rect());
    ColocarBotonera();
    // the bottom row keeps clear of the column's foot
    m_area->DisponerDatos(m_nucleo->ModoSalida, Botonera->geometry().bottom() + 1 - GalletaDatos->y());
}
