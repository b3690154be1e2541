/*
 * Offers two buttons, each opening its own utility dialog over the options window. A click builds
 * the utility as a local object and hands it to Mostrar, which places it, blocks in exec and then
 * emits UtilidadCerrada. The dialog is destroyed when the click handler ends, so it still exists
 * while directly connected slots run.
 */
#include "setup/forms/pagbasedatos.h"

#include "data/forms/utilidb.h"
#include "data/forms/utilidbx.h"
#include "ui/toolkit/disenotwips.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>

using twips::rectTwips;

PaginaBaseDatos::PaginaBaseDatos(ConfigGeneral& copia, QWidget* parent) : PaginaOpciones(copia, parent) {
    setObjectName(QStringLiteral("BaseDatos"));
    ImportoZorb = new QPushButton(QStringLiteral("TXT0099"), this);
    ImportoZorb->setObjectName(QStringLiteral("ImportoZorb"));
    ImportoZorb->setGeometry(rectTwips(600, 480, 5400, 480));
    LimpioYTal = new QPushButton(QStringLiteral("TXT0100"), this);
    LimpioYTal->setObjectName(QStringLiteral("LimpioYTal"));
    LimpioYTal->setGeometry(rectTwips(600, 1200, 5400, 480));
    raya = new QFrame(this);
    raya->setObjectName(QStringLiteral("raya"));
    raya->setFrameShape(QFrame::HLine);
    raya->setGeometry(rectTwips(240, 1920, 8400, 30));

    connect(ImportoZorb, &QPushButton::clicked, this, [this] {
        UtiliDBx utilidad(window());
        Mostrar(&utilidad);
    });
    connect(LimpioYTal, &QPushButton::clicked, this, [this] {
        UtiliDB utilidad(window());
        Mostrar(&utilidad);
    });
}

void PaginaBaseDatos::Mostrar(QDialog* utilidad) {
    // centred across the screen, its top just below the tab's line
    const QWidget* form = window();
    const QScreen* pantalla = form->screen();
    const int ancho = pantalla ? pantalla->geometry().width() : form->width();
    // The line's position is relative to this page; mapTo turns it into a distance from the
    // window's top.
    const int arribaRaya = mapTo(form, raya->geometry().topLeft()).y();
    constexpr int kBajoRaya = 32; // pixels
    utilidad->move((ancho - utilidad->width()) / 2, form->geometry().top() + arribaRaya + kBajoRaya);
    utilidad->exec();
    Q_EMIT UtilidadCerrada();
}
