#pragma once
// Puts the catalogue's texts into a form: window title, captions of labels, buttons, frames,
// menus, actions and tabs, and tooltips, wherever they are designed as "TXT" and four digits.
// Every form calls AplicarTextos on itself when it loads; its group is its objectName().
#include "startup/catalogotextos.h"

#include <QIcon>
#include <QString>

class QObject;
class QTabBar;
class QTabWidget;
class QWidget;

namespace Literal {

// The token rule on a control's caption: when titulo is a token, the control's caption becomes
// the text it stands for (one trailing apostrophe removed), empty when there is none. Controls:
// labels, buttons, group boxes, menus, actions, or any object with a "Caption" property.
void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QObject* control);
// The same for one tab of a tab widget or a tab bar.
void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QTabWidget* pestanas, int indice);
void AplicarTitulo(const QString& titulo, const GrupoTextos& grupo, QTabBar* pestanas, int indice);
// The token rule on a tooltip (widgets and actions).
void AplicarToolTip(const QString& ayuda, const GrupoTextos& grupo, QObject* control);

// The whole form, from the catalogue group named like the form. The window title keeps a
// trailing apostrophe; every tab widget is left showing its last tab; a button named "Acepto"
// gets the accept picture. Controls in other windows parented to the form are not touched.
void AplicarTextos(QWidget* formulario);

// The picture of every "Acepto" button; the style's OK icon until the program sets its own.
QIcon IconoAcepto();
void PonerIconoAcepto(const QIcon& icono);

} // namespace Literal
