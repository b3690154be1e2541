#pragma once
// A password box of the toolkit's dialogs: every character shows as "@", and it takes at most
// ClaveOperador::kLargoCaja characters.
class QLineEdit;
class QWidget;

QLineEdit* NuevaCajaClave(QWidget* padre, const char* nombre);
