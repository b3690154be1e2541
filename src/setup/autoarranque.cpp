/*
 * Builds the command that starts this program and writes, removes and checks it as a start-up
 * entry. Poner and Quitar both finish by reading the entry back through Existe, which demands an
 * exact match, so callers should pass the string that Valor builds.
 */
#include "setup/autoarranque.h"

#include "compat/trebuc/registrowindows.h"

#include <QDir>
#include <QFileInfo>

namespace Autoarranque {

namespace {

// under the software root
const QString kClave = QStringLiteral("Microsoft\\Windows\\CurrentVersion\\Run");
const QString kNombre = QStringLiteral("Mirvex");

} // namespace

QString ArgumentoExec(const QString& argumento) {
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool citar = argumento.isEmpty();
    for (QChar c : argumento)
        if (reservados.contains(c)) citar = true;
    QString s;
    if (citar) s += '"';
    for (QChar c : argumento) {
        // Inside quotes these characters take a backslash, which the final replacement doubles:
        // a$b becomes "a\\$b", and a single backslash ends up as four. A percent sign is doubled
        // even without quotes.
        if (citar && (c == '"' || c == '`' || c == '$' || c == '\\')) s += '\\';
        if (c == '%') s += '%';
        s += c;
    }
    if (citar) s += '"';
    // the value is itself a string of the file: its backslashes are escaped once more
    s.replace('\\', QStringLiteral("\\\\"));
    return s;
}

QString Valor(const QString& ejecutable, const QString& carpetaPrograma) {
    QString v = ArgumentoExec(ejecutable);
    const QString propia = QFileInfo(ejecutable).absolutePath();
    // Both paths are cleaned first, so a trailing slash alone does not add --folder.
    if (QDir::cleanPath(carpetaPrograma) != QDir::cleanPath(propia))
        v += QStringLiteral(" --folder ") + ArgumentoExec(QDir::cleanPath(carpetaPrograma));
    return v;
}

bool Existe(RegistroWindows& registro, const QString& valor) {
    const trebuc::Variant v = registro.LeeValor(registro.RaizSoftware(), kClave, kNombre);
    return !v.isNull() && !v.isEmpty() && v.toString() == valor;
}

bool Poner(RegistroWindows& registro, const QString& valor) {
    const QString raiz = registro.RaizSoftware();
    if (registro.LeeValor(raiz, kClave, kNombre).isNull()) registro.CreaClave(raiz, kClave);
    registro.PonValor(raiz, kClave, kNombre, valor);
    return Existe(registro, valor);
}

bool Quitar(RegistroWindows& registro, const QString& valor) {
    // The path ends in the entry's own name, not at the key that holds it. valor plays no part in
    // the removal; it only serves the answer.
    registro.BorraClave(registro.RaizSoftware(), kClave + '\\' + kNombre);
    return Existe(registro, valor);
}

} // namespace Autoarranque
