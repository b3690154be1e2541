#pragma once
// Word-processor tickets: a .docx document filled with a weighing's values and printed through
// LibreOffice, and new documents for the Word mask editor. The document itself is never
// written: the ticket is a filled copy in a temporary folder, removed with this object.
#include "printing/mezclamascara.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTemporaryDir;

class WordMerge {
public:
    WordMerge();
    // A conversion still running is killed and its files removed; its answer never comes.
    ~WordMerge();
    WordMerge(const WordMerge&) = delete;
    WordMerge& operator=(const WordMerge&) = delete;

    // A new blank document saved as NomDoc, made from the template plantilla when given (else
    // BaseFmt.dotx of the program folder, else a built-in blank one). False when it fails.
    bool NuevoDocumento(const QString& NomDoc, const QString& plantilla = QString());

    // A filled copy of the document NomDoc (a relative path is taken from the program folder):
    // every field token replaced by its value of tagdat. False when the document cannot be read
    // or filled (UltimoError says why, naming the file).
    bool ConstruirDocumento(const QString& NomDoc, const ListaCamposWord& tagdat);

    // Prints the filled copy: converted to PDF and handed to the system printer impre as one
    // request of ncop copies. fin comes once, later, from the event loop; true when the print
    // service took the request.
    void ImprimirDocumento(int ncop, const QString& impre, std::function<void(bool ok)> fin);
    // The filled copy converted to PDF and kept as fichero; fin as for ImprimirDocumento.
    void GuardarPdf(const QString& fichero, std::function<void(bool ok)> fin);

    // The document's own "@" tokens ("@" and two digits) replaced by tagdat's values, in the
    // open document (the filled copy). False when no document is open or it cannot be filled.
    bool MezclarConDocumento(const ListaCamposWord& tagdat);
    // Cuts the paragraph "@@" desde, the paragraph "@@" hasta after it and what lies between
    // them from the open document; what lay between goes to the program's block clipboard and
    // the document's insertion point is where the block stood. False when no document is open
    // or a marker is missing (nothing is cut then).
    bool CortarBloqueDocumento(const QString& desde, const QString& hasta);
    // Pastes the block clipboard at the insertion point of the open document (its start when
    // nothing was cut from it), then fills its "@" tokens as MezclarConDocumento does.
    bool PegarBloqueDocumento(const ListaCamposWord& tagdat);
    // Saves the open document as path joined with Nom, ".docx" added unless Nom ends so; the
    // folder and name are remembered on success. A failure leaves an older file as it was.
    bool GuardarDocumentoEn(const QString& path, const QString& Nom);
    // Whether documents can be converted and printed here: LibreOffice is installed.
    static bool WordDisponible();
    const QString& CarpetaGuardado() const { return m_carpetaGuardado; }
    const QString& NombreGuardado() const { return m_nombreGuardado; }

    const QString& UltimoError() const { return m_error; }
    // The filled copy, while this object lives.
    const QString& Copia() const { return m_copia; }

    // The path of a document or template named by a mask or an editor.
    static QString RutaDocumento(const QString& ruta);

private:
    void fallo(const QString& error);

    bool cuerpo(const std::function<bool(QByteArray&)>& editar, const QString& que);

    std::unique_ptr<QTemporaryDir> m_carpeta;
    QString m_copia;
    int m_insercion = 0; // the insertion point, in top-level elements of the body
    QString m_carpetaGuardado, m_nombreGuardado;
    QString m_error;
    uint64_t m_conversion = 0;
    std::shared_ptr<int> m_vida = std::make_shared<int>(0);
};
