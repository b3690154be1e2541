#include "ui/toolkit/disenotwips.h"

#include "compat/trebuc/utilidades.h"

#include <QLabel>

namespace twips {

int px(double twips) { return Utilidades::TwipsAPixeles(twips); }

QRect rectTwips(double left, double top, double width, double height) {
    return QRect(px(left), px(top), px(width), px(height));
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const char* token, const QRect& sitio) {
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setGeometry(sitio);
    l->setText(QLatin1String(token));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace twips
