#pragma once
// The start-up entry of the miscellaneous options: the value "Mirvex" of the current user's
// start-up key (an XDG autostart file here), holding the command that starts this program.
#include <QString>

class RegistroWindows;

namespace Autoarranque {

// A command line argument as the desktop-entry format wants it in an Exec key: quoted when it
// holds a reserved character, "%" doubled, and the file's own escaping of backslashes.
QString ArgumentoExec(const QString& argumento);
// The command for this program: its executable, then --folder and the program folder when the
// program folder is not the executable's own.
QString Valor(const QString& ejecutable, const QString& carpetaPrograma);

// True when the entry exists and holds exactly valor (an entry of another installation is not
// this program's).
bool Existe(RegistroWindows& registro, const QString& valor);
// Writes the entry with valor, or removes it; then tells whether the entry is now this
// program's (false after a write that failed, true after a removal that failed).
bool Poner(RegistroWindows& registro, const QString& valor);
bool Quitar(RegistroWindows& registro, const QString& valor);

} // namespace Autoarranque
