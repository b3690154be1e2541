#pragma once
// The INI file store: the only code that reads or writes the program's INI files.
//
// Files live in the program folder and are Windows-1252 text with CR LF lines:
//   Mirvex.INI      every configuration section (GENERAL, CANAL n, PLATAFORMA n ...)
//   BQACTV##.INI    the active work block's overrides (## = active block, two digits)
//   Servicio.INI    the service edition's station file (key lines, no section header)
//
// A file is made of sections. A section starts at a header line "[NAME]" (found without regard to
// letter case, and only at the start of a line) and its body runs to the next line that begins
// with "[" or to the end of the file. A key line is KEY=VALUE: the key is the text left of the
// first "=", the value the text right of it, both with blanks (spaces, not tabs) removed around
// them; keys compare without regard to case. Other lines are ignored.
//
// How a section reader works:
//     QString texto;
//     if (!AlmacenIni::LeerFicheroPrincipal(texto)) return;          // keep current values
//     QString cuerpo = AlmacenIni::ExtraerSeccion(texto, "GENERAL");
//     while (!cuerpo.isEmpty()) {
//         const QString linea = Utilidades::CortaHasta(cuerpo, "\r\n");
//         QString valor;
//         if (AlmacenIni::LeerClave(linea, "DecimalesPeso", valor)) ...
//     }
// How a section writer works:
//     QString cuerpo;
//     AlmacenIni::AgregarClave(cuerpo, "DecimalesPeso", trebuc::Variant(int16_t(2)));
//     ...
//     AlmacenIni::GrabarSeccion(true, "GENERAL", cuerpo);
//
// Nothing is cached: every read and every section write reads the file again, so two writes in a
// row see each other. Nothing here shows a message or throws.
//
// Start-up: setFolder(program folder), setActiveBlockSource(the BloqueActivo setting) and
// installForFicheroIni() (the key-level FicheroIni class of the utility library then works
// through this store).
#include "compat/trebuc/variant.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>

class QIODevice;

namespace AlmacenIni {

inline constexpr const char* NombreFicheroPrincipal = "Mirvex.INI";
inline constexpr const char* NombreFicheroServicio = "Servicio.INI";

// ---- where the files are ---------------------------------------------------------------------

// The program folder. Empty (the default): names are taken relative to the current folder.
void setFolder(const QString& folder);
QString folder();
// Asked at every access to the block file; without one the block is 0.
void setActiveBlockSource(std::function<int()> source);

QString RutaFicheroPrincipal();
// "BQACTV##.INI" for the active block at the time of the call.
QString RutaFicheroBloque();
QString RutaFicheroServicio();

// ---- whole files -------------------------------------------------------------------------------

// The whole file as text; false (texto left as it was) when it cannot be read.
bool LeerFicheroPrincipal(QString& texto);
bool LeerFicheroBloque(QString& texto);
bool LeerFicheroServicio(QString& texto);
// Replaces the whole station file; false when it was not written (the old file is then intact).
bool GrabarFicheroServicio(const QString& texto);

// Any INI file by path (the FicheroIni helper and tools use these).
bool LeerFichero(const QString& ruta, QString& texto);

// A file read once for a reader of some of its sections: each section is decoded when asked,
// so a long line elsewhere in the file costs a search, not a decode per reader.
class FicheroLeido {
public:
    // False when the file cannot be read.
    bool leer(const QString& ruta);
    // As ExtraerSeccion on the whole text.
    QString seccion(const QString& nombre) const;

private:
    QByteArray m_bytes;
};

// ---- sections and keys (text only) --------------------------------------------------------------

// The body of section seccion in a file's text, "" when absent or empty. The body keeps the line
// break of its last line when an (empty) line follows before the next header.
QString ExtraerSeccion(const QString& texto, const QString& seccion);
// True when linea is a key line whose key is clave; valor then receives the value.
bool LeerClave(const QString& linea, const QString& clave, QString& valor);
// For numbered keys (UsoDirecto3): true when the key begins with clave and the rest reads as a
// non-zero number, which goes to indice (rounded, halves to even). The number is not range
// checked: callers check it against their tables.
bool LeerClaveIndice(const QString& linea, const QString& clave, int16_t& indice, QString& valor);
// Appends "clave= value" (CR LF before it unless texto is empty). An array is written as its
// elements joined with "|" (leading empty elements vanish); Null and Empty as "".
void AgregarClave(QString& texto, const QString& clave, const trebuc::Variant& valor);

// The file text after writing section seccion with body texto into viejo: replaced when present
// (its header keeps its stored spelling), appended when absent, removed when texto is "".
QString TextoConSeccion(const QString& viejo, const QString& seccion, const QString& texto);

// ---- section writes ------------------------------------------------------------------------------

// Writes section seccion into the main file (principal) or the active block's file. A missing file
// is created. The file is replaced through a temporary file and a rename, so a failed write leaves
// it as it was; a file that exists but cannot be read is never rewritten. False when not written.
bool GrabarSeccion(bool principal, const QString& seccion, const QString& texto);
// The same on any INI file by path.
bool GrabarSeccionFichero(const QString& ruta, const QString& seccion, const QString& texto);

// Section writes gathered while it lives: each file is read once, takes every section in
// memory, and is written once by Terminar (or on destruction). Reads of those files meanwhile
// see the gathered text. The exit writes every settings section this way, so a long file costs
// one read and one write, not one per section.
class LoteEscritura {
public:
    LoteEscritura();
    ~LoteEscritura();
    LoteEscritura(const LoteEscritura&) = delete;
    LoteEscritura& operator=(const LoteEscritura&) = delete;
    // Writes every file that changed; false when one could not be written (it is then as it was).
    bool Terminar();

    struct Fichero {
        QByteArray bytes;    // the text as the sections written so far leave it
        QByteArray original; // as read; a missing file is empty
        bool existia = false;
    };

private:
    QMap<QString, Fichero> m_ficheros;
    LoteEscritura* m_anterior;
    friend struct LoteAcceso;
};

// Makes FicheroIni (compat/trebuc) read and write through this store.
void installForFicheroIni();

// ---- the file layer --------------------------------------------------------------------------------

// The bytes under the store. The default reads with QFile and writes into a QSaveFile; tests
// install their own to make a read or a write fail part-way.
class FileLayer {
public:
    virtual ~FileLayer() = default;
    // The whole file; false when it cannot be read.
    virtual bool read(const QString& path, QByteArray& bytes);
    // Writes bytes into the temporary file being prepared; the number written, or -1.
    virtual qint64 write(QIODevice& file, const QByteArray& bytes);
};
// nullptr puts the default layer back. The layer is not owned.
void setFileLayer(FileLayer* layer);

} // namespace AlmacenIni
