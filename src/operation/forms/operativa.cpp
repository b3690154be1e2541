#include "operation/forms/operativa.h"

#include "compat/dde/canaldde.h"
#include "compat/trebuc/vbconv.h"
#include "controls/roundbutton/boton.h"
#include "devices/plataforma.h"
#include "startup/general.h"
#include "startup/instalacion.h"
#include "startup/objetomarca.h"
#include "startup/portalservicio.h"
#include "ui/toolkit/enterpass.h"
#include "ui/toolkit/iconobandeja.h"
#include "ui/toolkit/tecladopantalla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

Operativa::Operativa(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Mirvex"));
    resize(1024, 768);
    m_fondo = new QLabel(this);
    m_fondo->setScaledContents(true);
    if (ObjetoMarca* marca = Marca()) m_fondo->setPixmap(marca->tapiz(0));
    setCentralWidget(m_fondo);
    m_masCosas = new zumbel::Boton(this);
    m_masCosas->setObjectName(QStringLiteral("MasCosas"));
    m_masCosas->setCaption(QString());
    m_masCosas->setPicture(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    m_masCosas->resize(64, 64);
    // the keys stay with the screen
    m_masCosas->setFocusPolicy(Qt::NoFocus);
    connect(m_masCosas, &zumbel::Boton::Click, this, &Operativa::AbrirPortal);
}

void Operativa::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    m_masCosas->move(width() - m_masCosas->width() - 8, height() - m_masCosas->height() - 8);
    m_masCosas->raise();
}

void Operativa::keyPressEvent(QKeyEvent* e) {
    const int codigo = TecladoPantalla::CodigoVirtual(e->key(), e->modifiers());
    if (codigo == 107 || codigo == 187) { // plus
        e->accept();
        AbrirPortal();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void Operativa::AbrirPortal() {
    PortalServicio* portal = PortalServicioActual();
    if (!portal || !m_cargado) return;
    if (!EnterPass::pass(this, 1)) return;
    portal->Mostrar(1);
    close();
}

Operativa::~Operativa() {
    QuitarPaneles();
    if (PantallaOperativaActual() == this) setPantallaOperativa(nullptr);
}

Plataforma* Operativa::ObjetoPlataforma(int16_t p) const {
    return p >= 0 && p < 8 ? m_plataformas[static_cast<size_t>(p)].get() : nullptr;
}

void Operativa::MostrarPanel(int16_t p) {
    if (p < 0 || p >= 8 || m_plataformas[static_cast<size_t>(p)]) return;
    auto plataforma = std::make_unique<Plataforma>();
    Plataforma* pl = plataforma.get();
    m_plataformas[static_cast<size_t>(p)] = std::move(plataforma);
    pl->WhoAmI(this, p, true);
}

void Operativa::QuitarPanel(int16_t p) {
    if (p < 0 || p >= 8 || !m_plataformas[static_cast<size_t>(p)]) return;
    std::unique_ptr<Plataforma> plataforma = std::move(m_plataformas[static_cast<size_t>(p)]);
    plataforma->WhoAmI(this, p, false);
}

void Operativa::QuitarPaneles() {
    m_timer.stop();
    for (int16_t p = 0; p < 8; ++p)
        QuitarPanel(p);
}

void Operativa::Timer() {
    for (int16_t p = 0; p < 8; ++p)
        if (Plataforma* pl = ObjetoPlataforma(p)) pl->Tic();
}

void Operativa::RefresError(int16_t, int16_t, int16_t) {}
void Operativa::RefresPlataforma(bool, bool, bool, float, int16_t) {}
void Operativa::AvisoUDP(bool, int16_t) {}
bool Operativa::ControlExterno(const QString&, trebuc::Variant&, int16_t) { return false; }
void Operativa::ForzarReferente(int16_t, int32_t) {}
bool Operativa::DatoValido(int16_t, const QString&) { return false; }
bool Operativa::Obligatorio(int16_t) { return false; }
void Operativa::Escape() {}
bool Operativa::ManiobraSalida() { return false; }
bool Operativa::FaseOrdenCarga(const QString&, int16_t) { return false; }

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
        close();
        portal->Lineas_Click();
        return;
    }
    if (const auto& lista = General().Plataformas) {
        for (double v : *lista) {
            const double p = trebuc::Vb::roundHalfEven(v);
            if (p >= 0 && p < 8) MostrarPanel(static_cast<int16_t>(p));
        }
    }
    if (!m_timer.isActive()) m_timer.start(kIntervaloTimer, [this] { Timer(); }, true);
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
        show();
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
    // command, one blank, argument
    const int blank = command.indexOf(' ');
    const QString word = (blank < 0 ? command : command.left(blank)).trimmed().toUpper();
    const QString argument = blank < 0 ? QString() : command.mid(blank + 1).trimmed();
    if (word == QLatin1String("SHOW") || word == QLatin1String("WAKEUP")) {
        if (!argument.isEmpty()) return false;
        if (m_sys) Restaurar();
        return true;
    }
    return false;
}

void Operativa::closeEvent(QCloseEvent* e) {
    m_cargado = false;
    QuitarPaneles();
    if (m_sys) {
        m_sys->Quita();
        m_sys.reset();
    }
    m_canal.reset();
    QMainWindow::closeEvent(e);
}
