/*
 * Builds the shared pieces of a bottom-strip list in two stages. Cabecera and Flecha create the
 * widgets and hand them back through reference parameters; ConstruirGrilla then fits them to the
 * primary screen and lets the browser build its rows. Qt parent links own the widgets, so callers
 * need not delete the pointers they receive. A trebuc::VbError raised in the second stage is
 * turned into a message and a false result.
 */
#include "dialogs/forms/piezaslista.h"

#include "compat/trebuc/utilidades.h"
#include "data/basedatos.h"
#include "startup/general.h"
#include "ui/toolkit/adaptadorgrilla.h"
#include "ui/toolkit/clsgrilla3d.h"
#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace PiezasLista {

QRect Pantalla() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

void Flecha(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, QFrame*& fr, ShapeControl*& sh,
            QLabel*& im) {
    fr = new QFrame(padre);
    fr->setObjectName(QStringLiteral("fr") + QString::fromLatin1(nombre));
    fr->resize(kFlecha, kFlecha);
    sh = new ShapeControl(fr);
    sh->setObjectName(QStringLiteral("sh") + QString::fromLatin1(nombre));
    sh->setShape(ShapeControl::Circle);
    sh->setGeometry(0, 0, kFlecha, kFlecha);
    // Created after the shape in the same frame, so it stacks above it; a 24-pixel icon centred in
    // 40 leaves 8 pixels of the circle on each side.
    im = new QLabel(fr);
    im->setObjectName(QStringLiteral("im") + QString::fromLatin1(nombre));
    im->setPixmap(padre->style()->standardIcon(icono).pixmap(24, 24));
    im->setAlignment(Qt::AlignCenter);
    im->setGeometry(0, 0, kFlecha, kFlecha);
}

void Cabecera(QWidget* padre, QWidget*& Panel, QLabel*& Label1, QWidget*& Pic, QTableView*& grd) {
    Panel = new QWidget(padre);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("TXT0000"), Panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(6, 0, 400, kAltoPanel);

    Pic = new QWidget(padre);
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->hide();
    grd = new QTableView(padre);
    grd->setObjectName(QStringLiteral("grd"));
}

bool ConstruirGrilla(clsGrilla3D* grilla, QWidget* Panel, QWidget* Pic, QTableView* grd,
                     const std::function<std::unique_ptr<AdaptadorGrilla>()>& crearAuxiliar) {
    const QRect p = Pantalla();
    Panel->setGeometry(0, 0, p.width(), kAltoPanel);
    // Only the place and width change here; the grid keeps the height it already has.
    grd->setGeometry(0, kAltoPanel, p.width(), grd->height());
    try {
        grilla->setPicture(Pic);
        grilla->setParrilla(grd);
        grilla->setAuxiliar(crearAuxiliar());
        // The limit is in twips, so AltoTeclado must be too: a 768-pixel screen leaves 744 pixels
        // under the panel, which at 15 twips per pixel is 11160 before the subtraction.
        grilla->setAltoMaximo(static_cast<float>(p.height() - kAltoPanel) * Utilidades::TwipsPixelY() -
                              General().AltoTeclado);
        grilla->Construir();
    } catch (const trebuc::VbError& e) {
        MostrarErrorBaseDatos(e);
        return false;
    }
    return true;
}

} // namespace PiezasLista
