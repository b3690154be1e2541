#include "dialogs/forms/piezaslista.h"

#include "ui/toolkit/shapecontrol.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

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
    im = new QLabel(fr);
    im->setObjectName(QStringLiteral("im") + QString::fromLatin1(nombre));
    im->setPixmap(padre->style()->standardIcon(icono).pixmap(24, 24));
    im->setAlignment(Qt::AlignCenter);
    im->setGeometry(0, 0, kFlecha, kFlecha);
}

} // namespace PiezasLista
