#pragma once
// Fields the settings dialogs share: text boxes that take digits only and select their whole
// text when they get the focus, and the line under a field that says why Accept was refused.
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// maxLength: at most that many characters; 0 leaves the box's limit.
void CampoNumerico(QLineEdit* caja, int maxLength = 0);
// Only the whole-text selection on focus.
void SeleccionarAlEntrar(QLineEdit* caja);

// A hidden red line of text; PonerAviso shows it with a message, or hides it for "".
QLabel* LineaAviso(QWidget* padre, const char* nombre, const QRect& sitio);
void PonerAviso(QLabel* aviso, const QString& mensaje);

// The big framed number of the device or platform a dialog edits, at the dialog's top left.
QLabel* NumeroDispositivo(QWidget* padre);
