/*
 * Makes a password box ready for a dialog: named, masked, limited in length and owned by padre.
 * The mask character comes from a style that all these boxes share.
 */
#include "ui/toolkit/cajaclave.h"

#include "ui/toolkit/claveoperador.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace {

class EstiloArroba : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '@';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* estilo() {
    // A widget does not own the style it is given, so the application does. When the application
    // goes, the guarded pointer becomes null and a later call makes a new style.
    static QPointer<QStyle> s;
    if (!s) {
        s = new EstiloArroba;
        s->setParent(qApp);
    }
    return s;
}

} // namespace

QLineEdit* NuevaCajaClave(QWidget* padre, const char* nombre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setStyle(estilo());
    c->setEchoMode(QLineEdit::Password);
    c->setMaxLength(ClaveOperador::kLargoCaja);
    return c;
}
