#pragma once
// One key of one section of an INI file, read and written by name (Fichero, Seccion, Valor).
// Files are Windows-1252 with CR LF lines; a write changes only the key's line.
#include <QString>

class FicheroIni {
public:
    QString Fichero;
    QString Seccion;
    // The key's value (text after "=", blanks around removed); "" when absent.
    QString Valor(const QString& clave) const;
    bool Existe(const QString& clave) const;
    // Writes or adds the key in the section (the section is appended when missing).
    bool setValor(const QString& clave, const QString& valor);
};
