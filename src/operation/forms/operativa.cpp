#include "operation/forms/operativa.h"

#include "compat/dde/canaldde.h"
#include "compat/trebuc/iconobandeja.h"
#include "startup/objetomarca.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

Operativa::Operativa(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Mirvex"));
    resize(1024, 768);
    m_fondo = new QLabel(this);
    m_fondo->setScaledContents(true);
    if (ObjetoMarca* marca = Marca()) m_fondo->setPixmap(marca->tapiz(0));
    setCentralWidget(m_fondo);
}

Operativa::~Operativa() {
    if (PantallaOperativaActual() == this) setPantallaOperativa(nullptr);
}

bool Operativa::AbrirCanal(const QString& programFolder) {
    m_canal = std::make_unique<dde::ServidorDde>(programFolder, QStringLiteral("Operativa"));
    m_canal->setManejador([this](const QString& c) { return LinkExecute(c); });
    return m_canal->escuchar();
}

void Operativa::Arranque(bool escon) {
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
    if (m_sys) {
        m_sys->Quita();
        m_sys.reset();
    }
    m_canal.reset();
    QMainWindow::closeEvent(e);
}
