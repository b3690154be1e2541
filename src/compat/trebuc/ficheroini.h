#pragma once
// One key of one section of an INI file, read and written by name (Fichero, Seccion, Valor).
// The program's INI store does the file work (installed at start-up), so these keys follow the
// same rules as every section reader and writer: Windows-1252, CR LF lines, the section rewritten
// whole through a temporary file.
#include <QString>

class FicheroIni {
public:
    // What FicheroIni needs of the INI store; the store implements it and installs itself.
    class Store {
    public:
        virtual ~Store() = default;
        // The body of the section ("" when absent); false when the file cannot be read.
        virtual bool readSection(const QString& fichero, const QString& seccion, QString& cuerpo) = 0;
        // True when linea is a key line of clave; valor then receives its value.
        virtual bool isKeyLine(const QString& linea, const QString& clave, QString& valor) = 0;
        // Replaces the section's body (appends the section when missing); false when not written.
        virtual bool writeSection(const QString& fichero, const QString& seccion, const QString& cuerpo) = 0;
    };
    // Without a store nothing is read (every key is missing) and nothing is written.
    static void setStore(Store* store);
    static Store* store();

    QString Fichero;
    QString Seccion;
    // The key's value (text after "=", blanks around removed); "" when absent.
    QString Valor(const QString& clave) const;
    bool Existe(const QString& clave) const;
    // Writes or adds the key in the section (the section is appended when missing). Other lines
    // of the section keep their order; empty lines at its end are dropped.
    bool setValor(const QString& clave, const QString& valor);
};
